/*
 * Parses XML text into a libxml2 tree and makes the document the root node of that tree. LoadXml
 * builds and trims the new tree on the side and swaps it in last, so text that fails to parse
 * leaves the earlier content in place.
 */
#include "platform/framework/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>
#include <string>

#include "platform/framework/FrameworkExceptions.h"

namespace framework {

namespace {

// The last holder frees the entire tree, so single nodes need no owner of their own.
std::shared_ptr<xmlDoc> own(xmlDoc* document) { return std::shared_ptr<xmlDoc>(document, xmlFreeDoc); }

bool isText(const xmlNode* node) {
    return node && (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE);
}

// Whitespace beside an element is layout, not content: it leaves the tree. Whitespace that is an
// element's whole content, or that lies within text, stays.
void dropLayoutWhitespace(xmlNode* parent) {
    for (xmlNode* child = parent->children; child;) {
        // Taken now, because the child may be freed below.
        xmlNode* next = child->next;
        // In "<a> <b/> </a>" both blanks touch b and go; in "<a> </a>" the blank has no neighbour
        // and stays.
        bool besideMarkup = (child->prev && !isText(child->prev)) || (next && !isText(next));
        if (child->type == XML_TEXT_NODE && besideMarkup && xmlIsBlankNode(child)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            dropLayoutWhitespace(child);
        }
        child = next;
    }
}

XmlException parseFailure(const xmlError* error) {
    if (!error) return XmlException("The text is not XML");
    // libxml2 ends its messages with a newline, which would split the text from the line number
    // added below.
    std::string message = error->message ? error->message : "The text is not XML";
    while (!message.empty() && message.back() == '\n') message.pop_back();
    return XmlException(message + " (line " + std::to_string(error->line) + ")", error->code);
}

}  // namespace

XmlDocument::XmlDocument() {
    document_ = own(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    // An xmlDoc begins with the same fields as an xmlNode, so the document can stand as a node
    // itself.
    node_ = reinterpret_cast<xmlNode*>(document_.get());
}

void XmlDocument::LoadXml(const String& text) {
    std::string utf8 = text.ToUTF8();
    // The parser takes the length as an int, so a larger size would not survive the cast.
    if (utf8.size() > static_cast<std::size_t>(INT_MAX)) throw XmlException("The XML text is too long to parse");
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!context) throw XmlException("The XML parser could not be started");
    // The text is UTF-8 now, whatever its declaration says; errors come back here, not on standard error.
    xmlDoc* parsed = xmlCtxtReadMemory(context.get(), utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // The error belongs to the context, so it is copied into the exception while the context still
    // lives.
    if (!parsed) throw parseFailure(xmlCtxtGetLastError(context.get()));
    auto document = own(parsed);
    dropLayoutWhitespace(reinterpret_cast<xmlNode*>(parsed));
    // node_ points into the tree that document_ owns, so the two must change together.
    document_ = std::move(document);
    node_ = reinterpret_cast<xmlNode*>(parsed);
}

}  // namespace framework
