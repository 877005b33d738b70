#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/bundles/NSException.h"
#include "wrappers/cocoa/system/NSTimer.h"
#include "wrappers/cocoa/system/NSUserDefaults.h"
#include "wrappers/cocoa/system/ODNode.h"
#include "wrappers/cocoa/system/ODSession.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/Frameworks.h"

using framework::New;
using framework::Ref;
using framework::String;

namespace {

bool has(const std::vector<String>& names, const String& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(ODSession, TheDefaultSessionKnowsTheLocalNode) {
    auto first = Cocoa::ODSession::DefaultSession(), second = Cocoa::ODSession::DefaultSession();
    EXPECT_NE(first, second);
    EXPECT_TRUE(*first == *second);  // the one native session
    EXPECT_TRUE(has(first->NodeNames(), "/Local/Default"));
    // It loads the directory services by name, once.
    ASSERT_EQ(Cocoa::LoadedFrameworks().size(), 1u);
    EXPECT_EQ(Cocoa::LoadedFrameworks()[0]->FolderItemValue()->Name(), "OpenDirectory.framework");
}

TEST(ODNode, TheLocalNodeAnswersItsNameTypeAndSubnodes) {
    auto session = Cocoa::ODSession::DefaultSession();
    auto local = Cocoa::ODNode::CreateFromSessionAndName(session, "/Local/Default");
    EXPECT_EQ(objc::toString(objc::send<objc::Id>(local->id(), "nodeName")), "/Local/Default");
    EXPECT_TRUE(local->SubnodeNames().empty());
    auto byType = Cocoa::ODNode::CreateFromSessionAndType(session, 0x2200);
    EXPECT_EQ(objc::toString(objc::send<objc::Id>(byType->id(), "nodeName")), "/Local/Default");
    auto search = Cocoa::ODNode::CreateFromSessionAndName(session, "/Search");
    EXPECT_EQ(search->SubnodeNames(), std::vector<String>{"/Local/Default"});

    objc::Owned users = objc::toNSString("dsRecTypeStandard:Users");
    objc::Id names = objc::send<objc::Id>(local->id(), "recordNamesOfType:", users.get());
    EXPECT_TRUE(objc::send<objc::BOOL>(names, "containsObject:", objc::toNSString("root").get()));
}

TEST(ODNode, UnknownNamesAndTypesRaiseThePlatformsError) {
    auto session = Cocoa::ODSession::DefaultSession();
    struct Case {
        std::function<void()> open;
        int32_t code;
        const char* text;
    };
    const Case cases[] = {
        {[&] { Cocoa::ODNode::CreateFromSessionAndName(session, "/No/Such/Node"); }, 2000,
         "Unknown node name: /No/Such/Node"},
        {[&] { Cocoa::ODNode::CreateFromSessionAndName(session, "/LDAPv3/nowhere"); }, 2000,
         "Unknown node name: /LDAPv3/nowhere"},
        {[&] { Cocoa::ODNode::CreateFromSessionAndType(session, -1); }, 2001, "Unknown node type: -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            c.open();
            ADD_FAILURE() << "no exception";
        } catch (const Cocoa::NSException& raised) {
            EXPECT_EQ(raised.ErrorNumber, c.code);
            EXPECT_EQ(raised.Message, c.text);
            EXPECT_EQ(raised.Domain, "com.apple.OpenDirectory");
        }
    }
    EXPECT_THROW(Cocoa::ODNode::CreateFromSessionAndName(nullptr, "/Local/Default"), framework::NilObjectException);
}

// What the directory's methods are handed that is no text ends in nil: nothing the layer raised reaches
// the caller.
TEST(ODNode, ANameOrTypeThatIsNoTextAnswersNil) {
    Cocoa::ODSession::DefaultSession();  // loads the directory services
    objc::ClassRef node = objc::lookUpClass("ODNode");
    ASSERT_TRUE(node);
    objc::Id number = objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithInt:", 7);
    objc::Id failure = nullptr, made = nullptr;
    EXPECT_NO_THROW(made = objc::send<objc::Id>(node, "nodeWithSession:name:error:", objc::Id{}, number, &failure));
    EXPECT_EQ(made, nullptr);
    objc::Id local = objc::send<objc::Id>(node, "nodeWithSession:type:error:", objc::Id{}, int32_t{0x2200}, &failure);
    ASSERT_TRUE(local);
    objc::Id names = nullptr;
    EXPECT_NO_THROW(names = objc::send<objc::Id>(local, "recordNamesOfType:", number));
    EXPECT_EQ(names, nullptr);
}

TEST(ODNode, TheFactoryMakesTheDirectoryWrappers) {
    auto session = Cocoa::ODSession::DefaultSession();
    EXPECT_EQ(Cocoa::NSObjectFromID(session->id(), false, false)->ClassName(), "Cocoa.ODSession");
    auto node = Cocoa::ODNode::CreateFromSessionAndName(session, "/Search");
    EXPECT_EQ(Cocoa::NSObjectFromID(node->id(), false, false)->ClassName(), "Cocoa.ODNode");
}

TEST(Ownership, DefaultsTimerAndDirectoryWrappersLeaveTheCountAsTheyFoundIt) {
    auto session = Cocoa::ODSession::DefaultSession();
    auto node = Cocoa::ODNode::CreateFromSessionAndName(session, "/Local/Default");
    objc::Id defaults = objc::send<objc::Id>(objc::lookUpClass("NSUserDefaults"), "standardUserDefaults");
    ownership::ExpectBalanced({
        {"NSTimer", [] { return ownership::made("NSObject"); }, ownership::wrapAs<Cocoa::NSTimer>()},
        {"NSUserDefaults", [&] { return objc::retained(defaults).take(); }, ownership::wrapAs<Cocoa::NSUserDefaults>()},
        {"ODSession", [&] { return objc::retained(session->id()).take(); }, ownership::wrapAs<Cocoa::ODSession>()},
        {"ODNode", [&] { return objc::retained(node->id()).take(); }, ownership::wrapAs<Cocoa::ODNode>()},
    });
}

}  // namespace
