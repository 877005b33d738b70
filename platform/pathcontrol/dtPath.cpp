/*
 * Drives a native pop-up button from a folder path. SetPath splits the path into its chain of
 * parents and rebuild() fills the menu from that list, so the items and components_ must keep the
 * same order. A user's choice arrives through target_, Pick() makes one from code, and both end in
 * picked(), which either raises Clicked for a component or asks for a folder. A pick does not
 * change the path by itself; a handler that wants the new path shown calls SetPath.
 */
#include "platform/pathcontrol/dtPath.h"

#include "platform/framework/FolderItem.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Callback.h"
#include "platform/framework/gui/Native.h"
#include "platform/objc/Send.h"

using framework::String;
namespace native = framework::gui::native;
using framework::gui::Rect;
using framework::gui::Size;

namespace {

// One hook serves every dtPath in the process and stays until it is replaced; setting an empty
// function brings the open panel back.
std::function<String()> chooseHook;
constexpr objc::NSInteger kOKButton = 1;

std::vector<String> componentsOf(const String& path) {
    std::vector<String> components;
    if (path.IsEmpty()) return components;
    // Walks up until there is no parent: "/usr/share" gives "/usr/share", "/usr" and "/".
    for (auto item = framework::New<framework::FolderItem>(path); item; item = item->Parent())
        components.push_back(item->NativePath());
    return components;
}

String displayName(const String& component) { return framework::New<framework::FolderItem>(component)->Name(); }

objc::Id smallIcon(const String& component) {
    objc::Id workspace = objc::send<objc::Id>(native::cls("NSWorkspace"), "sharedWorkspace");
    objc::Id icon = objc::send<objc::Id>(workspace, "iconForFile:", native::autoreleasedString(component));
    if (!icon) return nullptr;
    // A copy is resized, since the workspace may hand the same image to others.
    objc::Id copy = objc::send<objc::Id>(objc::send<objc::Id>(icon, "copy"), "autorelease");
    objc::send(copy, "setScalesWhenResized:", objc::BOOL{1});
    objc::send(copy, "setSize:", Size{16, 16});
    return copy;
}

}  // namespace

dtPath::dtPath()
    : RectControl(objc::Owned(objc::send<objc::Id>(objc::send<objc::Id>(native::cls("NSPopUpButton"), "alloc"),
                                                   "initWithFrame:pullsDown:", Rect{}, objc::BOOL{0}))),
      target_(std::make_unique<framework::gui::ActionTarget>([this](objc::Id) { picked(); })) {
    objc::send(Handle(), "setTarget:", target_->Handle());
    objc::send(Handle(), "setAction:", framework::gui::ActionTarget::Action());
    rebuild();
}

// The button does not retain its target, and target_ is destroyed before the base class lets go of
// the button, so the link is cut first.
dtPath::~dtPath() { objc::send(Handle(), "setTarget:", objc::Id{nullptr}); }

void dtPath::SetStyle(int style) { style_ = style; }

void dtPath::SetPath(const String& path) {
    path_ = path;
    components_ = componentsOf(path);
    rebuild();
}

void dtPath::rebuild() {
    objc::send(Handle(), "removeAllItems");
    objc::Id menu = objc::send<objc::Id>(Handle(), "menu");
    for (const String& component : components_) {
        objc::send(Handle(), "addItemWithTitle:", native::autoreleasedString(displayName(component)));
        objc::Id item = objc::send<objc::Id>(Handle(), "lastItem");
        objc::send(item, "setImage:", smallIcon(component));
        objc::send(item, "setToolTip:", native::autoreleasedString(component));
    }
    // For "/usr/share" the components take items 0 to 2, the separator 3 and the chooser 4; with
    // no path the chooser alone is item 0.
    if (!components_.empty())
        objc::send(menu, "addItem:", objc::send<objc::Id>(native::cls("NSMenuItem"), "separatorItem"));
    objc::send(Handle(), "addItemWithTitle:", native::autoreleasedString("Choose\u2026"));
    objc::send(Handle(), "selectItemAtIndex:", objc::NSInteger{0});
}

void dtPath::Open() {
    if (OpenEvent) OpenEvent(*this);
}

void dtPath::Pick(int index) {
    objc::send(Handle(), "selectItemAtIndex:", objc::NSInteger(index));
    // Selecting an item from code does not send the button's action, so picked() is called
    // directly.
    picked();
}

void dtPath::picked() {
    // Both numbers are read before the selection goes back to 0, which would otherwise hide what
    // was picked.
    int index = int(objc::send<objc::NSInteger>(Handle(), "indexOfSelectedItem"));
    int count = int(objc::send<objc::NSInteger>(Handle(), "numberOfItems"));
    // The pop-up shows the path itself again whatever was picked; a handler may then change the path.
    objc::send(Handle(), "selectItemAtIndex:", objc::NSInteger{0});
    if (index >= 0 && index < int(components_.size())) {
        // A copy: the handler may set another path, which rebuilds the list of components.
        const String component = components_[index];
        if (Clicked) Clicked(*this, index, component);
    } else if (index == count - 1) {
        String chosen = chooseFolder();
        if (!chosen.IsEmpty() && Clicked) Clicked(*this, -1, chosen);
    }
}

String dtPath::chooseFolder() {
    if (chooseHook) return chooseHook();
    objc::Id panel = objc::send<objc::Id>(native::cls("NSOpenPanel"), "openPanel");
    objc::send(panel, "setCanChooseDirectories:", objc::BOOL{1});
    objc::send(panel, "setCanChooseFiles:", objc::BOOL{0});
    objc::send(panel, "setAllowsMultipleSelection:", objc::BOOL{0});
    objc::Id start = path_.IsEmpty() ? objc::Id{nullptr} : native::autoreleasedString(path_);
    if (objc::send<objc::NSInteger>(panel, "runModalForDirectory:file:types:", start, objc::Id{nullptr},
                                    objc::Id{nullptr}) != kOKButton)
        return String();
    return objc::toString(objc::send<objc::Id>(panel, "filename"));
}

void dtPath::SetChooseFolderHookForTesting(std::function<String()> hook) { chooseHook = std::move(hook); }
