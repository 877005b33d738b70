#include <dlfcn.h>
#include <gio/gio.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/PathText.h"
#include "platform/gnustep/foundation/Additions.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using File = std::unique_ptr<GFile, Unref>;
using Enumerator = std::unique_ptr<GFileEnumerator, Unref>;
using Info = std::unique_ptr<GFileInfo, Unref>;

// Holds what a GIO call reports, so that every way out frees it.
struct Error {
    GError* error = nullptr;
    ~Error() {
        if (error) g_error_free(error);
    }
    bool is(GIOErrorEnum code) const { return g_error_matches(error, G_IO_ERROR, code); }
};

constexpr auto copyFlags = static_cast<GFileCopyFlags>(G_FILE_COPY_NOFOLLOW_SYMLINKS | G_FILE_COPY_ALL_METADATA);

File fileAt(const std::string& path) { return File(g_file_new_for_path(path.c_str())); }

bool isFolder(GFile* file) {
    return g_file_query_file_type(file, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr) == G_FILE_TYPE_DIRECTORY;
}

std::vector<std::string> childNames(GFile* folder, bool& readable) {
    std::vector<std::string> names;
    Enumerator children(g_file_enumerate_children(folder, G_FILE_ATTRIBUTE_STANDARD_NAME,
                                                  G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, nullptr));
    readable = children != nullptr;
    while (children) {
        Info info(g_file_enumerator_next_file(children.get(), nullptr, nullptr));
        if (!info) break;
        names.emplace_back(g_file_info_get_name(info.get()));
    }
    return names;
}

// Contents, modes, times and links as links; a folder with everything in it. Never replaces an item.
bool copyTree(GFile* from, GFile* to) {
    if (!isFolder(from)) return g_file_copy(from, to, copyFlags, nullptr, nullptr, nullptr, nullptr);
    bool readable = false;
    std::vector<std::string> names = childNames(from, readable);
    if (!readable || !g_file_make_directory(to, nullptr, nullptr)) return false;
    for (const std::string& name : names) {
        File child(g_file_get_child(from, name.c_str())), copy(g_file_get_child(to, name.c_str()));
        if (!copyTree(child.get(), copy.get())) return false;
    }
    // Last, so that filling the folder does not change its times again.
    return g_file_copy_attributes(from, to, copyFlags, nullptr, nullptr);
}

bool destroyTree(GFile* file) {
    if (isFolder(file)) {
        bool readable = false;
        for (const std::string& name : childNames(file, readable)) {
            File child(g_file_get_child(file, name.c_str()));
            if (!destroyTree(child.get())) return false;
        }
    }
    return g_file_delete(file, nullptr, nullptr);
}

bool moveTree(GFile* from, GFile* to) {
    Error error;
    if (g_file_move(from, to, static_cast<GFileCopyFlags>(copyFlags | G_FILE_COPY_NO_FALLBACK_FOR_MOVE), nullptr,
                    nullptr, nullptr, &error.error))
        return true;
    // Another volume: copy the whole tree first, so the original goes only once its copy is complete.
    bool acrossVolumes = error.is(G_IO_ERROR_NOT_SUPPORTED) || error.is(G_IO_ERROR_WOULD_RECURSE);
    return acrossVolumes && copyTree(from, to) && destroyTree(from);
}

// What an operation reports in the tag: 0 when done; -1 when it was refused before any file was touched
// (an unknown operation, no source folder, a name that is no entry of the folder) or when a copy, move,
// link or destroy failed; for a recycle that GIO refused, -100 minus GIO's error code: -101 not found,
// -114 permission denied, -115 no Trash on the item's volume, -100 any other failure.
constexpr objc::NSInteger kDone = 0;
constexpr objc::NSInteger kRefused = -1;
constexpr objc::NSInteger kTrashErrorBase = -100;

objc::NSInteger outcome(bool done) { return done ? kDone : kRefused; }

// The freedesktop.org Trash of the item's volume; an item GIO cannot trash stays where it is.
objc::NSInteger trash(GFile* file) {
    Error error;
    if (g_file_trash(file, nullptr, &error.error)) return kDone;
    return kTrashErrorBase - (error.error && error.error->domain == G_IO_ERROR ? error.error->code : 0);
}

bool link(GFile* target, GFile* at) {
    std::unique_ptr<char, decltype(&g_free)> path(g_file_get_path(target), g_free);
    return path && g_file_make_symbolic_link(at, path.get(), nullptr, nullptr);
}

std::string operationName(const char* symbol) {
    auto* constant = static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, symbol));
    return constant ? objc::toString(*constant).ToUTF8() : "";
}

enum class Operation { Recycle, Copy, Move, Link, Destroy, Unknown };

Operation operationFor(const std::string& name) {
    struct Named {
        const char* symbol;
        Operation operation;
    };
    for (Named named : {Named{"NSWorkspaceRecycleOperation", Operation::Recycle},
                        Named{"NSWorkspaceCopyOperation", Operation::Copy},
                        Named{"NSWorkspaceMoveOperation", Operation::Move},
                        Named{"NSWorkspaceLinkOperation", Operation::Link},
                        Named{"NSWorkspaceDestroyOperation", Operation::Destroy}}) {
        if (!name.empty() && name == operationName(named.symbol)) return named.operation;
    }
    return Operation::Unknown;
}

objc::NSInteger perform(Operation operation, const std::string& source, const std::string& destination,
                        const std::string& name) {
    if (!framework::PathText::IsOneName(name)) return kRefused;
    File from = fileAt(source + "/" + name);
    File to = fileAt(destination + "/" + name);
    bool needsDestination = operation == Operation::Copy || operation == Operation::Move || operation == Operation::Link;
    if (needsDestination && destination.empty()) return kRefused;
    switch (operation) {
        case Operation::Recycle: return trash(from.get());
        case Operation::Copy: return outcome(copyTree(from.get(), to.get()));
        case Operation::Move: return outcome(moveTree(from.get(), to.get()));
        case Operation::Link: return outcome(link(from.get(), to.get()));
        case Operation::Destroy: return outcome(destroyTree(from.get()));
        case Operation::Unknown: break;
    }
    return kRefused;
}

std::vector<std::string> namesIn(objc::Id files) {
    std::vector<std::string> names;
    auto count = objc::send<objc::NSUInteger>(files, "count");
    for (objc::NSUInteger i = 0; i < count; ++i)
        names.push_back(objc::toString(objc::send<objc::Id>(files, "objectAtIndex:", i)).ToUTF8());
    return names;
}

// -[NSWorkspace performFileOperation:source:destination:files:tag:]. Every named item is tried; the
// answer is YES only when all of them were done. The tag receives 0 then, else the code of the first
// item that failed (see kDone above).
objc::BOOL performFileOperation(objc::Id, objc::Sel, objc::Id operation, objc::Id source, objc::Id destination,
                                objc::Id files, objc::NSInteger* tag) noexcept {
    objc::NSInteger code = kRefused;
    try {
        Operation which = operationFor(objc::toString(operation).ToUTF8());
        std::string from = objc::toString(source).ToUTF8();
        std::string to = objc::toString(destination).ToUTF8();
        if (which != Operation::Unknown && !from.empty()) {
            code = kDone;
            for (const std::string& name : namesIn(files)) {
                objc::NSInteger itemCode = perform(which, from, to, name);
                if (code == kDone) code = itemCode;
            }
        }
    } catch (const std::exception& caught) {
        std::fprintf(stderr, "performFileOperation: %s\n", caught.what());
        code = kRefused;
    } catch (...) {
        std::fprintf(stderr, "performFileOperation: an unknown exception\n");
        code = kRefused;
    }
    if (tag) *tag = code;
    return code == kDone ? 1 : 0;
}

}  // namespace

void AddWorkspaceMethods() {
    objc::ClassRef workspace = objc_getClass("NSWorkspace");
    objc::Sel selector = sel_registerName("performFileOperation:source:destination:files:tag:");
    Method existing = class_getInstanceMethod(workspace, selector);
    class_replaceMethod(workspace, selector, objc::function_cast<objc::Imp>(&performFileOperation),
                        existing ? method_getTypeEncoding(existing) : "C56@0:8@16@24@32@40^q48");
}

}  // namespace gnustep
