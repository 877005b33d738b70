/*
 * Turns absolute paths into URLs through one table of named callables, and a URL back into path
 * text through a second table, so that a test can loop over both and compare the answers. The
 * first table makes no URL until an entry is called with a path; the second is worked out in full
 * for the URL it is given. Both rest on CFURLRef and NSURL pointers being interchangeable, with
 * small casts between them. Results leave as owned URLs or copied strings, so they outlive the
 * wrappers and temporary objects used on the way.
 */
#pragma once
// The roads from a path to a URL and back, for the tests of what each road answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/URLAdditions.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/corefoundation/CFURL.h"

namespace urlroads {

using framework::FolderItem;
using framework::New;
using framework::Ref;
using framework::String;
using objc::Id;

// The two pointer types are unrelated to the compiler, hence the step through void. The cast takes
// no reference, so the result is valid only as long as the URL passed in.
inline CFURLRef cf(Id url) { return static_cast<CFURLRef>(static_cast<const void*>(url)); }
inline Id ns(const void* url) { return objc::as_id(url); }

// A CFString of the bytes, as the platform holds a path (a byte that is no UTF-8 as its stand-in).
inline CoreFoundation::Owned<CFStringRef> cfText(const std::string& bytes) {
    // take() hands the string's reference over to the CoreFoundation owner, which leaves one
    // release to do. Used as a temporary argument, the string lives until the end of the whole
    // call expression.
    return CoreFoundation::Owned<CFStringRef>{static_cast<CFStringRef>(static_cast<const void*>(objc::toNSString(String(bytes)).take()))};
}

inline std::string representation(Id url, bool resolve) {
    std::vector<uint8_t> buffer(8192);
    return CFURLGetFileSystemRepresentation(cf(url), resolve, buffer.data(), static_cast<CFIndex>(buffer.size()))
               ? std::string(reinterpret_cast<const char*>(buffer.data()))
               : "<none>";
}

inline std::string copiedPath(Id url) {
    // A Copy function returns a reference the caller must release, which the owner does after the
    // text has been converted.
    CoreFoundation::Owned<CFStringRef> path{CFURLCopyFileSystemPath(cf(url), kCFURLPOSIXPathStyle)};
    return path.get() ? objc::toUTF8(ns(path.get())) : "<none>";
}

inline std::string itemPath(const Ref<FolderItem>& item) { return item ? item->Path() : "<none>"; }

// Every decoding road's answer for the URL, by name.
inline std::vector<std::pair<std::string, std::string>> decoded(Id url) {
    // Declared first so that it is drained last: the strings in the result are copied out before
    // the autoreleased Objective-C objects behind them go away.
    objc::AutoreleasePool pool;
    Cocoa::NSURL wrapper(url, false);
    CoreFoundation::CFURL cfWrapper(cf(url), false);
    std::string text = objc::toUTF8(objc::send<Id>(url, "absoluteString"));
    auto item = [](const std::function<Ref<FolderItem>()>& make) {
        try {
            return itemPath(make());
        } catch (const std::exception&) {
            return std::string("<none>");
        }
    };
    // Starts from the URL's text alone, so it tests parsing of the escaped form and not the URL
    // object.
    std::string fromText = item([&] { return New<FolderItem>(String(text), FolderItem::PathTypeURL); });
    return {{"CFURLGetFileSystemRepresentation", representation(url, true)},
            {"CFURLCopyFileSystemPath", copiedPath(url)},
            {"NSURL.Path", wrapper.Path().ToUTF8()},
            {"CFURL.Path", cfWrapper.Path(true).ToUTF8()},
            {"NSURL.Item", item([&] { return wrapper.Item(); })},
            {"FilePath", gnustep::FilePath(url)},
            {"-[NSURL path]", objc::toUTF8(objc::send<Id>(url, "path"))},
            {"FolderItem of the text", fromText}};
}

// The folder of an absolute path, and its last name.
inline std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }
// The split is purely textual and leaves dots alone: "/T/lnk/../x" gives the folder "/T/lnk/.."
// and the name "x". For "/x" the folder is the empty string.
inline std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Every road from an absolute path to a URL, by name, each answering a URL the caller owns.
inline std::vector<std::pair<std::string, std::function<objc::Owned(const std::string&)>>> pathRoads() {
    // For the Create functions, whose result already carries a reference for the caller. The other
    // entries go through retained, because their URL belongs to a temporary wrapper or is
    // autoreleased.
    auto owned = [](const void* url) { return objc::Owned(objc::as_id(url)); };
    auto item = [](const std::string& path) { return New<FolderItem>(String(path)); };
    return {
        {"Cocoa.NSURL(FolderItem)", [item](const std::string& path) { return objc::retained(Cocoa::NSURL(item(path)).id()); }},
        {"CoreFoundation.CFURL(item, False)",
         [item](const std::string& path) { return objc::retained(ns(CoreFoundation::CFURL(item(path), false).Reference())); }},
        {"NSURL.CreateWithFile",
         [item](const std::string& path) { return objc::retained(Cocoa::NSURL::CreateWithFile(item(path))->id()); }},
        {"CFURLCreateWithFileSystemPath",
         [owned](const std::string& path) {
             return owned(CFURLCreateWithFileSystemPath(nullptr, cfText(path).get(), kCFURLPOSIXPathStyle, false));
         }},
        {"CFURLCreateFromFileSystemRepresentation",
         [owned](const std::string& path) {
             // Passes the raw bytes and their count, so a byte such as 0x80 reaches the call
             // without first becoming a string.
             return owned(CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const uint8_t*>(path.data()),
                                                                  static_cast<CFIndex>(path.size()), false));
         }},
        {"fileURLWithPath:",
         [](const std::string& path) {
             objc::Owned text = objc::toNSString(String(path));
             return objc::retained(objc::send<Id>(objc::lookUpClass("NSURL"), "fileURLWithPath:", text.get()));
         }},
        {"Cocoa.NSURL(scheme, host, path)",
         [](const std::string& path) { return objc::retained(Cocoa::NSURL(String("file"), String(""), String(path)).id()); }},
        {"NSURL.AppendComponent",
         [item](const std::string& path) {
             return objc::retained(Cocoa::NSURL(item(folderOf(path) + "/")).AppendComponent(String(nameOf(path)))->id());
         }},
        {"CFURLCreateCopyAppendingPathComponent",
         [owned](const std::string& path) {
             const std::string folderPath = folderOf(path);
             CoreFoundation::Owned<CFURLRef> folder{CFURLCreateFromFileSystemRepresentation(
                 nullptr, reinterpret_cast<const uint8_t*>(folderPath.data()), static_cast<CFIndex>(folderPath.size()), true)};
             // The folder was made with the directory flag true, while the appended name is
             // flagged as a file, so the URL ends in the name with no slash after it.
             return owned(CFURLCreateCopyAppendingPathComponent(nullptr, folder.get(), cfText(nameOf(path)).get(), false));
         }},
    };
}

}  // namespace urlroads
