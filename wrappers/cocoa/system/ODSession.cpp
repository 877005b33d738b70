/*
 * Reaches the directory service through its default session and reads the node names that session
 * knows.
 */
#include "wrappers/cocoa/system/ODSession.h"

#include "wrappers/cocoa/bundles/NSException.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/Frameworks.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<ODSession>("ODSession");
}

framework::Ref<ODSession> ODSession::DefaultSession() {
    // Must come before the class lookup below, which finds ODSession only once its framework is
    // loaded.
    LoadFramework("OpenDirectory");
    return framework::New<ODSession>(objc::send<objc::Id>(NSClassFromString("ODSession"), "defaultSession"), false);
}

std::vector<framework::String> ODSession::NodeNames() const {
    objc::Id error = nullptr;
    objc::Id names = objc::send<objc::Id>(id(), "nodeNamesAndReturnError:", &error);
    if (error) throw NSException(error);
    // Reached only without an error; a nil list then becomes an empty vector.
    return names ? framework::New<NSArray>(names, false)->StringValues() : std::vector<framework::String>{};
}

}  // namespace Cocoa
