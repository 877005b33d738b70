// The "Plugins" page: the scan of the AAX and RTAS/TDM plug-in folders, and the moves between a type's
// plug-in folder and its "(Unused)" folder.
#include <sys/stat.h>

#include <set>
#include <utility>

#include "app/mainwindow.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Scheduler.h"
#include "platform/framework/SpecialFolder.h"
#include "platform/framework/XmlDocument.h"
#include "platform/framework/XmlNodeList.h"
#include "wrappers/corefoundation/CFReadStream.h"
#include "wrappers/corefoundation/CFURL.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace mainwindow {

using framework::FolderItem;
using framework::Ref;
using framework::String;

namespace {

struct PluginFolder {
    const char* path;
    const char* extension;
    const char* type;
    const char* active;
    const char* found;
    const char* notFound;
    const char* error;
};

const PluginFolder kRTASFolders[] = {
    {"/Digidesign/Plug-Ins", ".dpm", "RTAS/TDM", "Y", "Found RTAS/TDM plugins folder",
     "Failed to find RTAS/TDM plugins folder", "Error opening RTAS/TDM plugins folder"},
    {"/Digidesign/Plug-Ins (Unused)", ".dpm", "RTAS/TDM", "N", "Found RTAS/TDM unused plugins folder",
     "Failed to find RTAS/TDM unused plugins folder", "Error opening RTAS/TDM unused plugins folder"},
};

const PluginFolder kAAXFolders[] = {
    {"/Avid/Audio/Plug-Ins", ".aaxplugin", "AAX", "Y", "Found AAX plugins folder",
     "Failed to find AAX plugins folder", "Error whilst scanning AAX plugins folder"},
    {"/Avid/Audio/Plug-Ins (Unused)", ".aaxplugin", "AAX", "N", "Found AAX unused plugins folder",
     "Failed to find AAX unused plugins folder", "Error whilst scanning AAX unused plugins folder"},
};

Ref<FolderItem> underSharedApplicationData(const char* path) {
    return framework::GetFolderItem(framework::SpecialFolder::SharedApplicationData()->NativePath() + path,
                                    FolderItem::PathTypeNative);
}

// A folder by its device and inode, whatever path or link led to it.
using FolderIdentity = std::pair<dev_t, ino_t>;

bool enterOnce(const FolderItem& folder, std::set<FolderIdentity>& entered) {
    struct stat info {};
    if (stat(folder.Path().c_str(), &info) != 0) return true;  // listing it will show what is wrong
    return entered.insert({info.st_dev, info.st_ino}).second;
}

// Links may lead back to a folder above; each folder is entered once, so such a loop ends.
void enumerate(mainwindow& window, const Ref<FolderItem>& root, const String& extension,
               std::vector<Ref<FolderItem>>& found, std::set<FolderIdentity>& entered) {
    if (!root) throw framework::NilObjectException("No folder to search for plugins");
    if (!root->Exists() || !root->Directory()) {
        window.ptlog(root->NativePath() + ": isn't a folder, doesn't exist or can't be opened");
        return;
    }
    if (!enterOnce(*root, entered)) return;
    const int32_t count = root->Count();
    for (int32_t index = 1; index <= count; ++index) {
        Ref<FolderItem> item = root->Item(index);
        if (!item) continue;  // gone since the folder was counted
        if (item->NativePath().RightB(extension.LenB()) == extension) {
            found.push_back(item);  // a bundle's contents are never entered
        } else if (item->Directory()) {
            enumerate(window, item, extension, found, entered);
        }
        framework::YieldToScheduler();
    }
}

// The value of the first child of a node that has one, else nothing.
bool firstChildValue(const Ref<framework::XmlNode>& node, String& value) {
    if (!node || node->ChildCount() < 1) return false;
    value = node->Child(0)->Value();
    return true;
}

// Every dictionary's "CFBundleShortVersionString" key followed by a string; the last one found wins.
String shortVersionIn(const framework::XmlDocument& document, String version) {
    Ref<framework::XmlNodeList> dictionaries = document.Xql("//dict");
    for (int32_t d = 0; d < dictionaries->Length(); ++d) {
        Ref<framework::XmlNode> dictionary = dictionaries->Item(d);
        for (int32_t c = 0; c < dictionary->ChildCount(); ++c) {
            Ref<framework::XmlNode> child = dictionary->Child(c);
            String key, value;
            if (child->Name() == "key" && firstChildValue(child, key) && key == "CFBundleShortVersionString") {
                Ref<framework::XmlNode> sibling = child->NextSibling();
                if (sibling && sibling->Name() == "string" && firstChildValue(sibling, value)) version = value;
            }
            framework::YieldToScheduler();
        }
        framework::YieldToScheduler();
    }
    return version;
}

// Moving to a folder that is not there would rename the bundle to the folder's name: such a move is
// refused as the framework refuses a missing destination.
void moveinto(mainwindow& window, FolderItem& bundle, const Ref<FolderItem>& folder) {
    if (!folder || !folder->Directory()) {
        window.ptlog("Error: " + std::to_string(FolderItem::DestDoesNotExistError));
        return;
    }
    bundle.MoveFileTo(folder);
    if (bundle.LastErrorCode() != 0) window.ptlog("Error: " + std::to_string(bundle.LastErrorCode()));
}

}  // namespace

void mainwindow::scanpluginsbutton_Action(PushButton&) { scanplugins(); }

void mainwindow::scanplugins() {
    auto list = pluginlist();  // found by name: once per scan, not once per row
    list->DeleteAllRows();
    auto scanFolder = [this, &list](const PluginFolder& folder) {
        try {
            // No item at all means a parent folder is missing too: the folder is not there either.
            Ref<FolderItem> root = underSharedApplicationData(folder.path);
            if (!root || !root->Exists()) return ptlog(folder.notFound);
            ptlog(folder.found);
            std::vector<Ref<FolderItem>> found;
            enumerateplugins(root, folder.extension, found);
            for (const Ref<FolderItem>& bundle : found) {
                std::vector<String> version = readplist(bundle);
                if (version.size() < 2) throw framework::NilObjectException("No version read for " + bundle->NativePath());
                list->AddRow({bundle->NativePath(), folder.type, folder.active, bundle->Name(), version[1]});
                framework::YieldToScheduler();
            }
        } catch (...) {
            // One bad bundle ends its own folder's listing; the rows already added stay.
            ptlog(folder.error);
        }
    };
    if (scanrtasplugins()->State() == 1) {
        ptlog("Scanning RTAS/TDM plugins...");
        for (const PluginFolder& folder : kRTASFolders) scanFolder(folder);
    }
    if (scanaaxplugins()->State() == 1) {
        ptlog("Scanning AAX plugins...");
        for (const PluginFolder& folder : kAAXFolders) scanFolder(folder);
    }
}

void mainwindow::enumerateplugins(const Ref<FolderItem>& root, const String& extension,
                                  std::vector<Ref<FolderItem>>& found) {
    std::set<FolderIdentity> entered;
    enumerate(*this, root, extension, found, entered);
}

// An empty answer stands for no array at all: the bundle is nil or gone.
std::vector<String> mainwindow::readplist(const Ref<FolderItem>& bundle) {
    std::vector<String> result{String(), String()};
    if (!bundle || !bundle->Exists()) return {};
    Ref<FolderItem> contents = bundle->Child("Contents");
    Ref<FolderItem> file = contents ? contents->Child("Info.plist") : nullptr;
    if (!file || !file->Exists()) return result;
    auto stream = framework::New<CoreFoundation::CFReadStream>(CoreFoundation::NewCFURL(file));
    if (!stream->Open()) return result;
    int32_t format = 0;
    String errorText;
    auto plist = CoreFoundation::PropertyListFromStream(stream, 0, format, errorText);
    // Both stored forms become XML text, so one reader finds the version in either.
    auto document = framework::New<framework::XmlDocument>();
    document->LoadXml(CoreFoundation::PropertyListToXML(plist));
    result[1] = shortVersionIn(*document, result[1]);
    return result;
}

void mainwindow::activateselectedpluginsbutton_Action(PushButton&) {
    auto list = pluginlist();
    for (int row = 0; row < list->RowCount(); ++row) {
        if (list->Selected(row) && list->Cell(row, 2) == "N") ptlog("Activate:" + list->Cell(row, 0));
        framework::YieldToScheduler();
    }
    scanplugins();
}

void mainwindow::deactivateselectedpluginsbutton_Action(PushButton&) {
    Ref<FolderItem> aaxUnused = underSharedApplicationData(kAAXFolders[1].path);
    Ref<FolderItem> rtasUnused = underSharedApplicationData(kRTASFolders[1].path);
    auto list = pluginlist();
    for (int row = 0; row < list->RowCount(); ++row) {
        if (list->Selected(row) && list->Cell(row, 2) == "Y") {
            ptlog("De-activate:" + list->Cell(row, 0));
            auto bundle = framework::New<FolderItem>(list->Cell(row, 0), FolderItem::PathTypeNative);
            String type = list->Cell(row, 1);
            if (type == "AAX") {
                moveinto(*this, *bundle, aaxUnused);
            } else if (type == "RTAS/TDM") {
                moveinto(*this, *bundle, rtasUnused);
            } else {
                ptlog("Unknown plugin type");
            }
        }
        framework::YieldToScheduler();
    }
    scanplugins();
}

}  // namespace mainwindow
