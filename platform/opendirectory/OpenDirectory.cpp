/*
 * Builds the Objective-C classes ODSession and ODNode at load time and answers their methods with
 * C++ functions. Instance methods go on the class and the factory methods on its metaclass; the
 * factories turn a node name or type into an autoreleased ODNode whose only state is its name.
 * User and group names are read afresh from the system's database at each call. The factories and
 * the list methods run inside framework::guarded, since they are noexcept and a C++ exception
 * leaving one would end the process.
 */
#include <grp.h>
#include <pwd.h>

#include <string>
#include <vector>

#include "platform/corefoundation/CFError.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

// The system's user database as directory nodes: "/Local/Default" holds the users and groups that NSS
// answers, and "/Search" searches that one node. The session knows these two.
namespace opendirectory {

namespace {

constexpr const char* kLocalNode = "/Local/Default";
constexpr const char* kSearchNode = "/Search";
// The platform's node types and error codes, as callers pass and test them.
constexpr int32_t kLocalNodesType = 0x2200;
constexpr int32_t kAuthenticationType = 0x2201;
constexpr objc::NSInteger kUnknownNodeName = 2000;
constexpr objc::NSInteger kUnknownNodeType = 2001;

// The array comes autoreleased, so the caller must retain it to keep it. addObject: retains each
// string, which lets the Owned item drop its own reference at the end of each pass.
objc::Id stringArray(const std::vector<std::string>& texts) {
    objc::Id array = objc::send<objc::Id>(objc::lookUpClass("NSMutableArray"), "array");
    for (const std::string& text : texts) {
        objc::Owned item = objc::toNSString(text);
        objc::send(array, "addObject:", item.get());
    }
    return array;
}

objc::Id error(objc::NSInteger code, const std::string& description) {
    objc::Owned domain = objc::toNSString("com.apple.OpenDirectory"), text = objc::toNSString(description);
    // Foundation's own key, so that the error's localizedDescription answers the text.
    objc::Id info = objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:", text.get(),
                                         objc::as_id(kCFErrorLocalizedDescriptionKey));
    return objc::send<objc::Id>(objc::lookUpClass("NSError"), "errorWithDomain:code:userInfo:", domain.get(), code, info);
}

// The node's name lives in the instance's one ivar, a retained NSString.
objc::Id nameOf(objc::Id node) {
    objc::Id name = nullptr;
    object_getInstanceVariable(node, "nodeName", reinterpret_cast<void**>(&name));
    return name;
}

objc::Id makeNode(const std::string& name) {
    objc::Id node = objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("ODNode"), "alloc"), "init");
    // take() hands the new string's reference to the ivar, because object_setInstanceVariable
    // stores the pointer without retaining it; nodeDealloc releases it.
    object_setInstanceVariable(node, "nodeName", objc::toNSString(name).take());
    return objc::send<objc::Id>(node, "autorelease");
}

// +[ODSession defaultSession]: one session for the run.
objc::Id defaultSession(objc::Id cls, objc::Sel) noexcept {
    return framework::guarded(nullptr, [&]() -> objc::Id {
        // Filled at the first call that succeeds, with the class that call was sent to; the
        // reference from new is not released, so the session stays.
        static objc::Id session = objc::send<objc::Id>(cls, "new");
        return session;
    });
}

objc::Id nodeNames(objc::Id, objc::Sel, objc::Id*) noexcept {
    return framework::guarded(nullptr, [] { return stringArray({kLocalNode, kSearchNode}); });
}

objc::Id nodeWithName(objc::Id, objc::Sel, objc::Id, objc::Id name, objc::Id* failure) noexcept {
    return framework::guarded(nullptr, [&]() -> objc::Id {
        std::string text = objc::toString(name).ToUTF8();
        if (text == kLocalNode || text == kSearchNode) return makeNode(text);
        // The out parameter may be null and is written only on failure; a caller tells success by
        // the non-nil node.
        if (failure) *failure = error(kUnknownNodeName, "Unknown node name: " + text);
        return nullptr;
    });
}

objc::Id nodeWithType(objc::Id, objc::Sel, objc::Id, int32_t type, objc::Id* failure) noexcept {
    return framework::guarded(nullptr, [&]() -> objc::Id {
        if (type == kLocalNodesType) return makeNode(kLocalNode);
        if (type == kAuthenticationType) return makeNode(kSearchNode);
        if (failure) *failure = error(kUnknownNodeType, "Unknown node type: " + std::to_string(type));
        return nullptr;
    });
}

objc::Id nodeName(objc::Id self, objc::Sel) noexcept { return nameOf(self); }

// The search node searches the local node; the local node has no nodes below it.
objc::Id subnodeNames(objc::Id self, objc::Sel, objc::Id*) noexcept {
    return framework::guarded(nullptr, [&]() -> objc::Id {
        bool search = objc::toString(nameOf(self)).ToUTF8() == kSearchNode;
        return stringArray(search ? std::vector<std::string>{kLocalNode} : std::vector<std::string>{});
    });
}

std::vector<std::string> userNames() {
    std::vector<std::string> names;
    // getpwent walks one cursor shared by the whole process and may overwrite its entry at the
    // next call, so each name is copied at once and no other walk may run meanwhile. groupNames()
    // follows the same pattern.
    setpwent();
    while (passwd* entry = getpwent()) names.emplace_back(entry->pw_name);
    endpwent();
    return names;
}

std::vector<std::string> groupNames() {
    std::vector<std::string> names;
    setgrent();
    while (group* entry = getgrent()) names.emplace_back(entry->gr_name);
    endgrent();
    return names;
}

// -[ODNode recordNamesOfType:]: the names of the users ("dsRecTypeStandard:Users") or groups
// ("dsRecTypeStandard:Groups") the system's database answers, in its order.
objc::Id recordNames(objc::Id, objc::Sel, objc::Id type) noexcept {
    return framework::guarded(nullptr, [&]() -> objc::Id {
        // The receiver is not looked at, so both nodes answer the same records. An unknown type
        // gives an empty array, not nil.
        std::string kind = objc::toString(type).ToUTF8();
        if (kind == "dsRecTypeStandard:Users") return stringArray(userNames());
        if (kind == "dsRecTypeStandard:Groups") return stringArray(groupNames());
        return stringArray({});
    });
}

void nodeDealloc(objc::Id self, objc::Sel selector) noexcept {
    // Takes over the reference that makeNode stored. The name must be read before the superclass's
    // dealloc frees the instance; the release itself comes when this function ends.
    objc::Owned name{nameOf(self)};
    objc_super super{self, objc::lookUpClass("NSObject")};
    objc::function_cast<void (*)(objc::Id, objc::Sel)>(objc_msg_lookup_super(&super, selector))(self, selector);
}

template <typename Function>
void add(objc::ClassBuilder& builder, const char* selector, Function function, const char* types) {
    builder.AddMethod(objc::selector(selector), objc::function_cast<objc::Imp>(function), types);
}

void registerClasses() {
    objc::ClassRef root = objc::lookUpClass("NSObject");
    objc::ClassBuilder session(root, "ODSession");
    if (!session.Valid()) return;
    // In "@24@0:8^@16" the result is an object and the arguments take 24 bytes: self at 0, the
    // selector at 8 and a pointer to an object at 16.
    add(session, "nodeNamesAndReturnError:", &nodeNames, "@24@0:8^@16");
    objc::ClassRef sessionClass = session.Register();
    // Class methods live on the metaclass, which is the class of the class object.
    class_addMethod(object_getClass(objc::as_id(sessionClass)), objc::selector("defaultSession"),
                    objc::function_cast<objc::Imp>(&defaultSession), "@16@0:8");

    objc::ClassBuilder node(root, "ODNode");
    if (!node.Valid()) return;
    // The ivar must be added before Register() fixes the layout of the instances.
    node.AddIvar("nodeName", sizeof(objc::Id), alignof(objc::Id), "@");
    add(node, "nodeName", &nodeName, "@16@0:8");
    add(node, "subnodeNamesAndReturnError:", &subnodeNames, "@24@0:8^@16");
    add(node, "recordNamesOfType:", &recordNames, "@24@0:8@16");
    add(node, "dealloc", &nodeDealloc, "v16@0:8");
    objc::ClassRef nodeClass = node.Register();
    objc::ClassRef meta = object_getClass(objc::as_id(nodeClass));
    class_addMethod(meta, objc::selector("nodeWithSession:name:error:"), objc::function_cast<objc::Imp>(&nodeWithName),
                    "@40@0:8@16@24^@32");
    // The int32_t type takes 4 bytes at offset 24, so the error pointer stands at 28 and the total
    // is 28 + 8 = 36, against 40 for the name variant.
    class_addMethod(meta, objc::selector("nodeWithSession:type:error:"), objc::function_cast<objc::Imp>(&nodeWithType),
                    "@36@0:8@16i24^@28");
}

// GNUstep's classes are registered by its own libraries' initialisers, which run before ours.
[[gnu::constructor]] void registerAtLoad() { registerClasses(); }

}  // namespace

}  // namespace opendirectory
