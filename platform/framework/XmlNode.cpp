#include "platform/framework/XmlNode.h"

#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>

#include <memory>
#include <string>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/XmlNodeList.h"

namespace framework {

namespace {

String text(const xmlChar* utf8) { return String(utf8 ? reinterpret_cast<const char*>(utf8) : ""); }

// XPath reports its errors here rather than on standard error; the query's caller raises them.
void keepQuiet(void*, xmlError*) {}

// Making a context registers every XPath function anew, which costs more than a small query takes:
// each thread keeps one, pointed at the node of each query and cleared of the last query's error.
xmlXPathContext& queryContext(xmlDoc* document, xmlNode* node) {
    thread_local std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(xmlXPathNewContext(nullptr),
                                                                                         xmlXPathFreeContext);
    if (!context) throw XmlException("The XML query could not be started");
    context->doc = document;
    context->node = node;
    context->error = keepQuiet;
    xmlResetError(&context->lastError);
    return *context;
}

}  // namespace

XmlNode::XmlNode(std::shared_ptr<xmlDoc> document, xmlNode* node) : document_(std::move(document)), node_(node) {}

Ref<XmlNode> XmlNode::wrap(xmlNode* node) const { return node ? New<XmlNode>(document_, node) : nullptr; }

String XmlNode::Name() const {
    switch (node_->type) {
        case XML_TEXT_NODE:
            return "#text";
        case XML_CDATA_SECTION_NODE:
            return "#cdata-section";
        case XML_COMMENT_NODE:
            return "#comment";
        case XML_DOCUMENT_NODE:
            return "#document";
        default:
            break;
    }
    String name = text(node_->name);
    bool prefixed = (node_->type == XML_ELEMENT_NODE || node_->type == XML_ATTRIBUTE_NODE) && node_->ns &&
                    node_->ns->prefix;
    return prefixed ? text(node_->ns->prefix) + ":" + name : name;
}

String XmlNode::Value() const {
    if (node_->type == XML_ELEMENT_NODE || node_->type == XML_DOCUMENT_NODE) return String();
    std::unique_ptr<xmlChar, void (*)(void*)> content(xmlNodeGetContent(node_), xmlFree);
    return text(content.get());
}

int32_t XmlNode::ChildCount() const {
    int32_t count = 0;
    for (xmlNode* child = node_->children; child; child = child->next) ++count;
    return count;
}

Ref<XmlNode> XmlNode::Child(int32_t index) const {
    xmlNode* child = index >= 0 ? node_->children : nullptr;
    for (int32_t at = 0; child && at < index; ++at) child = child->next;
    if (!child) throw OutOfBoundsException("The node has no child at that index");
    return wrap(child);
}

Ref<XmlNode> XmlNode::FirstChild() const { return wrap(node_->children); }

Ref<XmlNode> XmlNode::NextSibling() const { return wrap(node_->next); }

Ref<XmlNodeList> XmlNode::Xql(const String& query) const {
    xmlXPathContext* context = &queryContext(document_.get(), node_);
    std::string expression = query.ToUTF8();
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.c_str()), context),
        xmlXPathFreeObject);
    if (!result) {
        // The quiet handler leaves only the place of the fault, not libxml2's wording.
        throw XmlException("The XML query fails at character " + std::to_string(context->lastError.int1 + 1) +
                               ": " + expression,
                           context->lastError.code);
    }
    std::vector<Ref<XmlNode>> nodes;
    if (result->type == XPATH_NODESET && result->nodesetval) {
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlNode* node = result->nodesetval->nodeTab[i];
            // A namespace in a node set is a namespace record, not a node; the framework has no such node.
            if (node->type != XML_NAMESPACE_DECL) nodes.push_back(wrap(node));
        }
    }
    return New<XmlNodeList>(std::move(nodes));
}

}  // namespace framework
