/*
 * Gathers the regular files of a package into a dictionary of new file wrappers keyed by name,
 * then reads its TXT.rtf as styled text with that dictionary at hand for the pictures. The folder
 * on disk and the folder wrapper both fill the dictionary through the same helper, so the reading
 * step takes either result. An entry that cannot be used is dropped without an error, and a source
 * with nothing usable gives an empty dictionary.
 */
#include "platform/text/RTFDPackage.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/framework/PathText.h"
#include "platform/framework/RegularFile.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"
#include "platform/text/RTFText.h"

namespace gnustep {

namespace {

using objc::Id;
using objc::Owned;

// A file of the package under its name, as a new regular file wrapper of the contents.
void addFile(Id files, const std::string& name, Id contents) {
    // A refused name leaves the dictionary as it was; the caller is not told.
    if (!framework::PathText::IsOneName(name)) return;
    Id key = AutoreleasedString(name);
    // Missing contents become empty data, so the file still appears in the package under its name.
    Owned file(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSFileWrapper"), "alloc"),
                              "initRegularFileWithContents:", contents ? contents : AutoreleasedData({})));
    objc::send(file.get(), "setPreferredFilename:", key);
    objc::send(files, "setObject:forKey:", file.get(), key);
}

Owned newFiles() { return Owned(objc::send<Id>(objc::lookUpClass("NSMutableDictionary"), "new")); }

// Only the low bit of the BOOL counts, and a nil wrapper answers false without being messaged.
bool isRegularFile(Id wrapper) { return wrapper && (objc::send<objc::BOOL>(wrapper, "isRegularFile") & 1); }

// Works on a copy, so paper size, margins and the rest of the RTF reader's attributes stay while
// the document type is replaced. Both branches yield an owned object, which the autorelease
// balances.
Id rtfdAttributes(Id read) {
    Id attributes = read ? objc::send<Id>(read, "mutableCopy") : objc::send<Id>(objc::lookUpClass("NSMutableDictionary"), "new");
    objc::send(attributes, "setObject:forKey:", Constant("NSRTFDTextDocumentType"), Constant("NSDocumentTypeDocumentAttribute"));
    return objc::send<Id>(attributes, "autorelease");
}

}  // namespace

Owned RTFDPackage::Read(Id files, Id* documentAttributes) {
    Id text = files ? objc::send<Id>(files, "objectForKey:", AutoreleasedString("TXT.rtf")) : nullptr;
    if (!isRegularFile(text)) return {};
    Id attributes = nullptr;
    Owned read(guarded<Id>("RTFDPackage::Read", nullptr, [&] {
        return ReadRTF(objc::send<Id>(text, "regularFileContents"), &attributes, files);
    }));
    // Written only after a successful read; otherwise the caller's variable keeps its value.
    if (read.get() && documentAttributes) *documentAttributes = rtfdAttributes(attributes);
    return read;
}

Owned RTFDPackage::Folder(const std::string& path) {
    Owned files = newFiles();
    std::error_code error;
    // The error_code overloads report failure without throwing: a folder that cannot be opened
    // gives no entries, and an error midway ends the loop with the files gathered so far.
    for (std::filesystem::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
        std::string name = entry->path().filename().string();
        std::optional<std::vector<uint8_t>> contents =
            framework::RegularFile::Read(path + "/" + name, SIZE_MAX, framework::RegularFile::Links::Refuse);
        if (contents)
            addFile(files.get(), name, AutoreleasedData({reinterpret_cast<const char*>(contents->data()), contents->size()}));
    }
    return files;
}

// A regular file wrapper holds the text alone, as a package of TXT.rtf and nothing else.
Owned RTFDPackage::Wrapper(Id wrapper) {
    Owned files = newFiles();
    if (isRegularFile(wrapper)) {
        addFile(files.get(), "TXT.rtf", objc::send<Id>(wrapper, "regularFileContents"));
        return files;
    }
    // A nil wrapper or one of another kind gives an empty dictionary, for which Read returns
    // nothing because it finds no TXT.rtf.
    if (!wrapper || !(objc::send<objc::BOOL>(wrapper, "isDirectory") & 1)) return files;
    Id children = objc::send<Id>(wrapper, "fileWrappers");
    Id names = objc::send<Id>(children, "allKeys");
    for (objc::NSUInteger i = 0, count = objc::send<objc::NSUInteger>(names, "count"); i < count; ++i) {
        Id name = objc::send<Id>(names, "objectAtIndex:", i);
        // The file goes under the parent's key, which may differ from the child's own preferred
        // name.
        Id child = objc::send<Id>(children, "objectForKey:", name);
        if (isRegularFile(child))
            addFile(files.get(), objc::toUTF8(name), objc::send<Id>(child, "regularFileContents"));
    }
    return files;
}

}  // namespace gnustep
