/*
 * Opens directory nodes through a session and lists the names beneath a node. Both factories
 * unwrap the session, message the native class with an error slot and hand node and error to one
 * shared check, so a platform error surfaces as an exception. Nothing here loads the OpenDirectory
 * framework itself; ODSession::DefaultSession does that before it answers the session a factory
 * needs.
 */
#include "wrappers/cocoa/system/ODNode.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/bundles/NSException.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/system/ODSession.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {

const bool registered = RegisterWrapper<ODNode>("ODNode");

objc::Id sessionOf(const framework::Ref<ODSession>& session) {
    if (!session) throw framework::NilObjectException("The directory session is nil");
    return session->id();
}

// The node the platform answered, or its error raised; the answer is not looked at after an error.
framework::Ref<ODNode> nodeOrRaise(objc::Id node, objc::Id error) {
    // The error is tested first. With neither error nor node, the caller still gets a wrapper, one
    // around nothing, so testing the returned reference for nil does not detect that case.
    if (error) throw NSException(error);
    return framework::New<ODNode>(node, false);
}

}  // namespace

framework::Ref<ODNode> ODNode::CreateFromSessionAndName(const framework::Ref<ODSession>& session,
                                                        const framework::String& name) {
    objc::Id native = sessionOf(session);
    objc::Owned text = objc::toNSString(name);
    objc::Id error = nullptr;
    objc::Id node = objc::send<objc::Id>(NSClassFromString("ODNode"), "nodeWithSession:name:error:", native, text.get(),
                                         &error);
    return nodeOrRaise(node, error);
}

framework::Ref<ODNode> ODNode::CreateFromSessionAndType(const framework::Ref<ODSession>& session, int32_t type) {
    objc::Id native = sessionOf(session);
    objc::Id error = nullptr;
    objc::Id node = objc::send<objc::Id>(NSClassFromString("ODNode"), "nodeWithSession:type:error:", native, type, &error);
    return nodeOrRaise(node, error);
}

std::vector<framework::String> ODNode::SubnodeNames() const {
    objc::Id error = nullptr;
    objc::Id names = objc::send<objc::Id>(id(), "subnodeNamesAndReturnError:", &error);
    if (error) throw NSException(error);
    // A nil list without an error counts as no subnodes and gives an empty vector.
    return names ? framework::New<NSArray>(names, false)->StringValues() : std::vector<framework::String>{};
}

}  // namespace Cocoa
