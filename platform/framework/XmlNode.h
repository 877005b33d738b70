#pragma once
#include <cstdint>
#include <memory>

#include "platform/framework/Object.h"
#include "platform/framework/String.h"

struct _xmlDoc;
struct _xmlNode;

namespace framework {

class XmlNodeList;

// One node of an XML document. Nodes keep their document alive; whitespace between elements is no
// node, so an element's next sibling is the next element (or other markup).
class XmlNode : public Object {
public:
    XmlNode(std::shared_ptr<_xmlDoc> document, _xmlNode* node);

    // An element's or attribute's name with its prefix; "#text", "#cdata-section", "#comment" and
    // "#document" for those kinds of node.
    String Name() const;
    // The text of a text, CDATA, comment or processing-instruction node or attribute; empty for
    // elements and documents, whose text lies in their child nodes.
    String Value() const;
    int32_t ChildCount() const;
    // The child at index (counted from 0); raises OutOfBoundsException outside the children.
    Ref<XmlNode> Child(int32_t index) const;
    Ref<XmlNode> FirstChild() const;   // nil when there is none
    Ref<XmlNode> NextSibling() const;  // nil when there is none
    // The nodes an XPath expression selects, from this node, in document order. Raises XmlException
    // for an expression that does not compile; an expression that selects no nodes gives an empty list.
    Ref<XmlNodeList> Xql(const String& query) const;

    String ClassName() const override { return "XmlNode"; }

protected:
    XmlNode() = default;
    Ref<XmlNode> wrap(_xmlNode* node) const;

    std::shared_ptr<_xmlDoc> document_;
    _xmlNode* node_ = nullptr;
};

}  // namespace framework
