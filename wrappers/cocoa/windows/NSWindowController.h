#pragma once
#include "wrappers/cocoa/windows/NSResponder.h"

namespace Cocoa {

class NSDocument;
class NSString;
class NSWindow;

// A native window controller: it shows and closes its window and keeps the window's title in step
// with its document. Object getters never answer nil: a wrapper around nil stands for none.
class NSWindowController : public NSResponder {
public:
    using NSResponder::NSResponder;
    NSWindowController() = default;
    // A new controller of the window, held by this wrapper only; NilObjectException for nil, and a
    // wrapper around nil makes a controller without a window.
    explicit NSWindowController(const framework::Ref<NSWindow>& window);

    virtual void Close();
    virtual void DocumentEdited(bool edited);  // write-only
    virtual void ShowWindow();
    virtual void SynchronizeWindowTitleWithDocumentName();
    // A new string with the title's text; NilObjectException for a nil display name.
    virtual framework::Ref<NSString> WindowTitleForDocumentDisplayName(const framework::Ref<NSString>& displayName);

    framework::Ref<NSDocument> Document() const;
    void Document(const framework::Ref<NSDocument>& document);  // nil accepted
    bool IsWindowLoaded() const;
    bool ShouldCascadeWindows() const;
    void ShouldCascadeWindows(bool cascade);
    bool ShouldCloseDocument() const;
    void ShouldCloseDocument(bool close);
    framework::Ref<NSWindow> Window() const;
    void Window(const framework::Ref<NSWindow>& window);  // nil accepted
    framework::Ref<NSString> WindowFrameAutosaveName() const;  // the controller's own string
    void WindowFrameAutosaveName(const framework::Ref<NSString>& name);  // nil, or a string equal to nil, clears it

    framework::String ClassName() const override { return "Cocoa.NSWindowController"; }

private:
    bool flag(const char* selector) const;
    void setFlag(const char* selector, bool value);
};

}  // namespace Cocoa
