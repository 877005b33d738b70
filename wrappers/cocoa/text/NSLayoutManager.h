#pragma once
#include <cstdint>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSArray;
class NSTextContainer;
class NSTextStorage;

// A native layout manager: lays the characters of a text storage out into its ordered text containers.
class NSLayoutManager : public NSObject {
public:
    using NSObject::NSObject;
    NSLayoutManager() { NSLayoutManager::Constructor(); }

    // NilObjectException for a nil container or storage, before anything is sent.
    virtual void AddTextContainer(const framework::Ref<NSTextContainer>& container);
    using NSObject::Constructor;
    virtual void Constructor();
    // The index crosses as the same 32 bits; one beyond the list raises and leaves it as it was.
    virtual void InsertTextContainer(const framework::Ref<NSTextContainer>& container, int32_t index);
    virtual void RemoveTextContainer(int32_t index);
    virtual void ReplaceTextStorage(const framework::Ref<NSTextStorage>& storage);

    bool ShowsControlCharacters() const;
    void ShowsControlCharacters(bool shows);
    bool ShowsInvisibleCharacters() const;
    void ShowsInvisibleCharacters(bool shows);
    // The native containers, not converted.
    framework::Ref<NSArray> TextContainers() const;
    framework::Ref<NSTextStorage> TextStorage() const;

    framework::String ClassName() const override { return "Cocoa.NSLayoutManager"; }
};

}  // namespace Cocoa
