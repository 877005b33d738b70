/*
 * Parses XML text into a tree and walks it by child, sibling and query, using a property list as
 * the main sample. The tests fix what callers build on: layout whitespace makes no nodes, so a
 * key's next sibling is its value; a failed load leaves the document alone; and faults come as
 * exceptions that say where they are. Nodes hold on to the tree they came from, and queries on
 * separate documents must not disturb each other.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/XmlDocument.h"
#include "platform/framework/XmlNodeList.h"

using namespace framework;

namespace {

// A bundle's property list as the property-list writer lays it out, with a nested dictionary after
// the top-level version.
const char* const kInfoPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>CFBundleName</key>
	<string>Équaliseur &amp; Co</string>
	<key>CFBundleShortVersionString</key>
	<string>12.3.1</string>
	<key>Empty</key>
	<string></string>
	<key>Blank</key>
	<string> </string>
	<key>Nested</key>
	<dict>
		<key>CFBundleShortVersionString</key>
		<string>2.0</string>
	</dict>
</dict>
</plist>
)";

Ref<XmlDocument> load(const String& text) {
    auto document = New<XmlDocument>();
    document->LoadXml(text);
    return document;
}

// The version lookup the plug-in scan makes: every key of every dictionary, the later match winning.
String shortVersion(const XmlDocument& document) {
    // Each match overwrites the one before. In the sample the outer dictionary gives 12.3.1 first
    // and the nested one then gives 2.0, which is the answer. Without any match the result is
    // empty.
    String version;
    auto dictionaries = document.Xql("//dict");
    for (int32_t d = 0; d < dictionaries->Length(); ++d) {
        auto dict = dictionaries->Item(d);
        for (int32_t c = 0; c < dict->ChildCount(); ++c) {
            auto key = dict->Child(c);
            auto value = key->NextSibling();
            // The order of the tests matters: FirstChild is null for an empty element and Child(0)
            // raises on one, so the counts are checked before either is used, and the sibling is
            // checked for null because the last child has none.
            if (key->Name() == "key" && key->ChildCount() > 0 && key->FirstChild()->Value() == "CFBundleShortVersionString" &&
                value && value->Name() == "string" && value->ChildCount() > 0)
                version = value->Child(0)->Value();
        }
    }
    return version;
}

TEST(XmlDocument, AKeysNextSiblingIsItsValueElement) {
    auto document = load(kInfoPlist);
    auto dictionaries = document->Xql("//dict");
    // Query results come in document order, so item 0 is the outer dictionary and item 1 the
    // nested one.
    ASSERT_EQ(dictionaries->Length(), 2);
    auto top = dictionaries->Item(0);
    std::vector<std::string> names;
    for (int32_t i = 0; i < top->ChildCount(); ++i) names.push_back(top->Child(i)->Name().ToUTF8());
    // Ten nodes for five pairs: the line breaks and tabs between the elements do not show up as
    // text nodes, which would shift every index used below.
    EXPECT_EQ(names, (std::vector<std::string>{"key", "string", "key", "string", "key", "string", "key", "string",
                                               "key", "dict"}));

    auto key = top->Child(2);
    EXPECT_EQ(key->FirstChild()->Name(), "#text");
    EXPECT_EQ(key->FirstChild()->Value().ToUTF8(), "CFBundleShortVersionString");
    EXPECT_EQ(key->NextSibling()->Child(0)->Value().ToUTF8(), "12.3.1");
    EXPECT_EQ(top->Child(1)->FirstChild()->Value().ToUTF8(), "Équaliseur & Co");
    EXPECT_EQ(top->Child(5)->ChildCount(), 0);                    // <string></string>
    EXPECT_EQ(top->Child(7)->FirstChild()->Value().ToUTF8(), " ");  // whitespace that is the whole content stays
    EXPECT_EQ(top->Child(9)->NextSibling(), nullptr);
    EXPECT_EQ(top->Child(5)->FirstChild(), nullptr);

    EXPECT_EQ(shortVersion(*document).ToUTF8(), "2.0");  // the nested dictionary comes later
    // The outer dictionary has five keys of its own; the sixth is inside the nested one and is not
    // a direct child.
    EXPECT_EQ(top->Xql("key")->Length(), 5);               // a query runs from the node it is asked of
}

TEST(XmlDocument, NodesAnswerTheirNamesAndValues) {
    auto document = load("<r xmlns:p='urn:p'><p:e a='1'>text<!--note--><![CDATA[<raw>]]></p:e><?pi data?></r>");
    auto e = document->FirstChild()->FirstChild();
    struct Case { Ref<XmlNode> node; const char* name; const char* value; };
    // Elements and the document have an empty value, as their text belongs to their child nodes.
    // The prefix stays part of an element's name, and a query can return an attribute as a node.
    for (const Case& c : {Case{document, "#document", ""}, Case{e, "p:e", ""}, Case{e->Child(0), "#text", "text"},
                          Case{e->Child(1), "#comment", "note"}, Case{e->Child(2), "#cdata-section", "<raw>"},
                          Case{document->FirstChild()->Child(1), "pi", "data"},
                          Case{document->Xql("//@a")->Item(0), "a", "1"}}) {
        EXPECT_EQ(c.node->Name().ToUTF8(), c.name);
        EXPECT_EQ(c.node->Value().ToUTF8(), c.value) << c.name;
    }
    // Between elements whitespace is layout, within text it is content.
    auto mixed = load("<p>\n  a <b>x</b> <i>y</i>\n</p>")->FirstChild();
    // The text, b and i are the three children. The space between b and i and the line break after
    // i are dropped, while the whitespace around the a is kept with it.
    ASSERT_EQ(mixed->ChildCount(), 3);
    EXPECT_EQ(mixed->Child(0)->Value().ToUTF8(), "\n  a ");
    EXPECT_EQ(mixed->Child(1)->NextSibling()->Name(), "i");
}

TEST(XmlDocument, TextThatIsNotXmlRaisesXmlException) {
    // In turn: nothing at all, no markup, a closing tag that does not match, an entity never
    // declared, and two root elements.
    for (const char* text : {"", "not a property list", "<plist><dict></plist>", "<a>&undefined;</a>",
                             "<?xml version='1.0'?><a/><b/>"}) {
        XmlDocument document;
        try {
            document.LoadXml(text);
            ADD_FAILURE() << "parsed: " << text;
        } catch (const XmlException& e) {
            EXPECT_NE(e.Message.ToUTF8().find("(line "), std::string::npos) << e.Message.ToUTF8();
        }
        EXPECT_EQ(document.ChildCount(), 0) << text;  // the document keeps what it had
    }
}

TEST(XmlDocument, QueriesAndIndexesOutsideTheNodesRaise) {
    auto document = load(kInfoPlist);
    // An unclosed predicate, a prefix bound to no namespace and an unknown function. The message
    // must repeat the query, so that a caller can tell which one was wrong.
    for (const char* query : {"//dict[", "//p:dict", "nosuchfunction()"}) {
        try {
            document->Xql(query);
            ADD_FAILURE() << "ran: " << query;
        } catch (const XmlException& e) {
            EXPECT_NE(e.Message.ToUTF8().find(query), std::string::npos) << e.Message.ToUTF8();
        }
    }
    EXPECT_EQ(document->Xql("count(//dict)")->Length(), 0);  // no nodes selected
    EXPECT_EQ(document->Xql("//array")->Length(), 0);
    auto dict = document->Xql("//dict")->Item(0);
    EXPECT_THROW(dict->Child(-1), OutOfBoundsException);
    EXPECT_THROW(dict->Child(dict->ChildCount()), OutOfBoundsException);
    // Two dictionaries have indexes 0 and 1, so 2 is the first one outside.
    EXPECT_THROW(document->Xql("//dict")->Item(2), OutOfBoundsException);
}

TEST(XmlDocument, NothingOutsideTheTextIsRead) {
    auto document = load(R"(<!DOCTYPE r [<!ENTITY secret SYSTEM "file:///etc/hostname">]><r>&secret;</r>)");
    // The DOCTYPE is the document's first child here, so the root element is its sibling.
    auto root = document->FirstChild()->NextSibling();
    ASSERT_NE(root, nullptr);
    // The entity names a file on disk. Its reference may leave a node behind or none, but no node
    // may carry content.
    for (int32_t i = 0; i < root->ChildCount(); ++i) EXPECT_TRUE(root->Child(i)->Value().IsEmpty());
}

TEST(XmlDocument, NodesOutliveTheirDocumentAndItsReload) {
    Ref<XmlNode> version;
    {
        auto document = load(kInfoPlist);
        // The text node of the second string element, held while its document first loads
        // something else and is then released.
        version = document->Xql("//string")->Item(1)->FirstChild();
        document->LoadXml("<other/>");
        EXPECT_EQ(document->FirstChild()->Name(), "other");
    }
    EXPECT_EQ(version->Value().ToUTF8(), "12.3.1");
    // An absolute path still finds the five outer keys, so the held node keeps the whole old tree
    // alive and not just itself.
    EXPECT_EQ(version->Xql("/plist/dict/key")->Length(), 5);
}

TEST(XmlDocument, EachQueryRunsInItsOwnDocumentAndReportsItsOwnFault) {
    auto plist = load(kInfoPlist), other = load("<r><dict/></r>");
    // The queries alternate between the two documents, twice over, so that any state left by one
    // would show in the count of the other.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(plist->Xql("//dict")->Length(), 2);
        EXPECT_EQ(other->Xql("//dict")->Length(), 1);
        EXPECT_EQ(other->Xql("//dict")->Item(0)->Xql("..")->Item(0)->Name(), "r");
    }
    // Positions count from 1. "//dict[" has seven characters and fails just past its end, at 8;
    // "/r/[" fails on the bracket itself, its fourth.
    for (auto [query, at] : {std::pair{"//dict[", "character 8:"}, std::pair{"/r/[", "character 4:"}}) {
        try {
            other->Xql(query);
            ADD_FAILURE() << "ran: " << query;
        } catch (const XmlException& e) {
            EXPECT_NE(e.Message.ToUTF8().find(at), std::string::npos) << e.Message.ToUTF8();
        }
    }
    // Five outer keys and one nested.
    EXPECT_EQ(plist->Xql("//key")->Length(), 6);  // a query after a fault runs as usual
}

}  // namespace
