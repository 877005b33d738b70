#pragma once
#include "platform/framework/XmlNode.h"

namespace framework {

// An XML document: the root of its nodes. It starts empty; LoadXml replaces its content, while nodes
// taken from the earlier content stay valid.
class XmlDocument : public XmlNode {
public:
    XmlDocument();

    // Parses the text; raises XmlException, with the parser's message and line, for text that is not
    // well-formed XML. Nothing is fetched: no external DTD or entity is loaded.
    void LoadXml(const String& text);

    String ClassName() const override { return "XmlDocument"; }
};

}  // namespace framework
