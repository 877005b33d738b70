/*
 * Turns HTML data into an attributed string and a range of an attributed string back into HTML.
 * ReadHTML screens the bytes, has libxml2 parse them, and lets Reader walk the tree into a list of
 * text runs with styles; build then makes the native string from those runs. Links found on the
 * walk are autoreleased, so walk and build must run under the same autorelease pool. WriteHTML
 * goes the other way, run by run, and turns each newline into a paragraph boundary. Bold, italic,
 * underline, links and the title are what both directions carry.
 */
#include "platform/text/HTMLText.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

using objc::Id;

// Bits of the font manager's trait mask: handed to convertFont:toHaveTrait: on reading and tested
// in the answer of traitsOfFont: on writing.
constexpr objc::NSUInteger kItalicMask = 1, kBoldMask = 2;

// Passed to the Objective-C runtime in place of NSRange, by value and as an out parameter, so the
// order and type of the two fields must stay as they are.
struct Range {
    objc::NSUInteger location = 0, length = 0;
};

// Handed down the walk by value: what an element switches on reaches its children and is gone
// again for its next sibling.
struct Style {
    bool bold = false, italic = false, underline = false;
    Id link = nullptr;  // autoreleased
};

// The document's text as a string: bytes that are no UTF-8 make the document unreadable.
Id documentText(const std::string& text) {
    if (!objc::isUTF8(text)) throw framework::UnsupportedFormatException("The document's text is not UTF-8");
    return AutoreleasedString(text);
}

// The node type is checked first because libxml2 gives text and comment nodes names too. Case is
// ignored.
bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Elements that start on a line of their own and end it.
bool isBlock(const xmlNode* node) {
    for (const char* name : {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "li", "ul", "ol", "blockquote", "pre",
                             "table", "tr", "address", "center"})
        if (named(node, name)) return true;
    return false;
}

// What libxml2 allocates, freed on every way out: reading the document raises on text that is no UTF-8.
struct FreeText {
    void operator()(xmlChar* text) const { xmlFree(text); }
};
struct FreeDocument {
    void operator()(xmlDocPtr document) const { xmlFreeDoc(document); }
};
using Text = std::unique_ptr<xmlChar, FreeText>;
using Document = std::unique_ptr<xmlDoc, FreeDocument>;

// libxml2 joins the text of the node and its descendants into a new buffer, which is copied here
// and then freed; no content gives an empty string.
std::string contentOf(const xmlNode* node) {
    Text content(xmlNodeGetContent(node));
    return content ? reinterpret_cast<const char*>(content.get()) : "";
}

// Walks the parsed document into runs of text, collapsing white space as a browser does.
class Reader {
public:
    explicit Reader(Id baseURL) : baseURL_(baseURL) {}

    // Visits a node and its following siblings; element() calls back for the children. A null
    // node, as for an empty element, does nothing.
    void walk(const xmlNode* node, Style style) {
        for (; node; node = node->next) {
            if (node->type == XML_TEXT_NODE) {
                text(contentOf(node), style);
            } else if (node->type != XML_ELEMENT_NODE || named(node, "script") || named(node, "style")) {
                // Comments and other node kinds are passed over along with the whole content of
                // scripts and style sheets.
                continue;
            } else if (named(node, "title")) {
                // Kept apart from the runs, so the title never shows in the body; a later title
                // replaces an earlier one.
                title_ = contentOf(node);
            } else if (named(node, "br")) {
                append("\n", style);
            } else {
                element(node, style);
            }
        }
    }

    Id build(Id* documentAttributes) const {
        // The title is text of the document whether or not it is asked for: one that is no UTF-8 raises.
        Id title = title_.empty() ? nullptr : documentText(title_);
        // Held by an owner until the end, so that a run raising on bad text does not leak the
        // half-built string.
        objc::Owned result(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSMutableAttributedString"), "alloc"), "init"));
        for (const auto& [text, style] : runs_) {
            // Made before the allocation, which nothing would release if making them raised.
            Id string = documentText(text), info = attributes(style);
            objc::Owned run(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSAttributedString"), "alloc"),
                                           "initWithString:attributes:", string, info));
            objc::send(result.get(), "appendAttributedString:", run.get());
        }
        if (documentAttributes) {
            Id info = objc::send<Id>(objc::lookUpClass("NSMutableDictionary"), "dictionary");
            objc::send(info, "setObject:forKey:", Constant("NSHTMLTextDocumentType"), Constant("NSDocumentTypeDocumentAttribute"));
            if (title) objc::send(info, "setObject:forKey:", title, Constant("NSTitleDocumentAttribute"));
            *documentAttributes = info;
        }
        return result.take();
    }

private:
    void element(const xmlNode* node, Style style) {
        bool block = isBlock(node);
        // Broken before the style changes below, so the newline carries the style around the
        // block, not the block's own. For "<p>a</p><p>b</p>" the first call adds nothing, as there
        // is no text yet, and the second adds the one newline of "a\nb".
        if (block) breakLine(style);
        if (named(node, "b") || named(node, "strong")) style.bold = true;
        if (named(node, "i") || named(node, "em")) style.italic = true;
        if (named(node, "u")) style.underline = true;
        if (named(node, "a")) {
            // An anchor without an href keeps the link it inherited, if there is one.
            if (Text href{xmlGetProp(node, reinterpret_cast<const xmlChar*>("href"))})
                style.link = link(reinterpret_cast<const char*>(href.get()));
        }
        walk(node->children, style);
        if (block) endBlock();
    }

    // Resolves the address against the base URL. When no URL can be made of it, the string itself
    // becomes the link, so a link attribute may hold either type; inlineMarkup accepts both.
    Id link(const std::string& href) const {
        Id text = documentText(href);
        Id url = objc::send<Id>(objc::lookUpClass("NSURL"), "URLWithString:relativeToURL:", text, baseURL_);
        return url ? objc::send<Id>(url, "absoluteURL") : text;
    }

    // A block's trailing space is dropped, and its line ends before any text that follows.
    void endBlock() {
        if (!out_.empty() && out_.back() == ' ') {
            // The space leaves both the text and its last run, which must stay in step. A run that
            // held just that space is removed, so no empty run reaches build().
            out_.pop_back();
            runs_.back().first.pop_back();
            if (runs_.back().first.empty()) runs_.pop_back();
        }
        // Merely noted, not written: several blocks closing together give one newline, and the
        // last block of the document gives none.
        pendingBreak_ = true;
    }

    void breakLine(const Style& style) {
        // Nothing is added at the very start or after a newline, so blocks opening inside one
        // another share one break.
        if (!out_.empty() && out_.back() != '\n') append("\n", style);
        pendingBreak_ = false;
    }

    // Collapses white space across node borders too: after "a ", the raw text " b\n c" adds "b c".
    // Bytes of multi-byte UTF-8 characters never match the ASCII spaces tested here, so they pass
    // unchanged.
    void text(const std::string& raw, const Style& style) {
        std::string collapsed;
        for (char c : raw) {
            bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
            // Until this node has given a character, what counts is the end of the text gathered
            // so far.
            bool afterSpace = collapsed.empty() ? (out_.empty() || out_.back() == ' ' || out_.back() == '\n')
                                                : collapsed.back() == ' ';
            if (!space) collapsed += c;
            else if (!afterSpace) collapsed += ' ';
        }
        // A space after a closed block would begin the new line. If nothing else is left, the
        // break stays pending, so the white space between two blocks leaves no trace.
        if (pendingBreak_ && !collapsed.empty() && collapsed.front() == ' ') collapsed.erase(0, 1);
        if (collapsed.empty()) return;
        if (pendingBreak_) breakLine(Style{});
        append(collapsed, style);
    }

    // Keeps the runs, joined together, equal to out_, and extends the last run when the style is
    // unchanged.
    void append(const std::string& text, const Style& style) {
        out_ += text;
        if (!runs_.empty() && sameStyle(runs_.back().second, style)) runs_.back().first += text;
        else runs_.emplace_back(text, style);
    }

    static bool sameStyle(const Style& a, const Style& b) {
        // Links are compared by identity, not by address text.
        return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.link == b.link;
    }

    static Id attributes(const Style& style) {
        Id font = objc::send<Id>(objc::lookUpClass("NSFont"), "userFontOfSize:", objc::CGFloat{12});
        Id manager = objc::send<Id>(objc::lookUpClass("NSFontManager"), "sharedFontManager");
        // Each conversion starts from the result of the one before, so bold and italic add up.
        if (style.bold) font = objc::send<Id>(manager, "convertFont:toHaveTrait:", font, kBoldMask);
        if (style.italic) font = objc::send<Id>(manager, "convertFont:toHaveTrait:", font, kItalicMask);
        Id info = objc::send<Id>(objc::lookUpClass("NSMutableDictionary"), "dictionary");
        if (font) objc::send(info, "setObject:forKey:", font, Constant("NSFontAttributeName"));
        if (style.underline)
            objc::send(info, "setObject:forKey:", objc::send<Id>(objc::lookUpClass("NSNumber"), "numberWithInt:", 1),
                       Constant("NSUnderlineStyleAttributeName"));
        if (style.link) objc::send(info, "setObject:forKey:", style.link, Constant("NSLinkAttributeName"));
        return info;
    }

    Id baseURL_;
    std::string out_, title_;
    // Set when a block ends, cleared by breakLine().
    bool pendingBreak_ = false;
    std::vector<std::pair<std::string, Style>> runs_;
};

// One pass over the characters, so the ampersands it writes are not escaped again. Quotes are
// covered because the result also goes into the href attribute.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string text(Id string) { return string ? objc::toString(string).ToUTF8() : std::string(); }

// One run of characters with its attributes, as inline markup.
std::string inlineMarkup(const std::string& characters, Id attributes) {
    // Opening tags are added at the end and closing tags at the front, so they nest: a bold italic
    // link "x" becomes a, b, i, x, then closes i, b, a.
    std::string open, close;
    Id link = objc::send<Id>(attributes, "objectForKey:", Constant("NSLinkAttributeName"));
    if (link) {
        bool isURL = objc::send<objc::BOOL>(link, "isKindOfClass:", objc::lookUpClass("NSURL")) & 1;
        open += "<a href=\"" + escaped(text(isURL ? objc::send<Id>(link, "absoluteString") : link)) + "\">";
        close = "</a>" + close;
    }
    Id font = objc::send<Id>(attributes, "objectForKey:", Constant("NSFontAttributeName"));
    objc::NSUInteger traits =
        font ? objc::send<objc::NSUInteger>(objc::send<Id>(objc::lookUpClass("NSFontManager"), "sharedFontManager"),
                                            "traitsOfFont:", font)
             : 0;
    auto wrap = [&](bool on, const char* tag) {
        if (!on) return;
        open += std::string("<") + tag + ">";
        close = std::string("</") + tag + ">" + close;
    };
    wrap(traits & kBoldMask, "b");
    wrap(traits & kItalicMask, "i");
    Id underline = objc::send<Id>(attributes, "objectForKey:", Constant("NSUnderlineStyleAttributeName"));
    wrap(underline && objc::send<objc::NSInteger>(underline, "integerValue") != 0, "u");
    return open + escaped(characters) + close;
}

}  // namespace

Id ReadHTML(Id data, Id baseURL, Id* documentAttributes) {
    std::string_view bytes = BytesOf(data);
    // The parser takes the size as an int.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    // NUL bytes are no text: UTF-16 without a byte-order mark, or binary data. After a mark the parser
    // reads UTF-16 in the order the mark tells.
    bool marked = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    if (!marked && bytes.find('\0') != std::string_view::npos) return nullptr;
    Document document(htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                     HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER));
    if (!document) return nullptr;
    Reader reader(baseURL);
    // A document without a root element walks nothing and builds an empty string.
    reader.walk(xmlDocGetRootElement(document.get()), Style{});
    // The runs hold copies of the text, so the tree can go before the native string is built.
    document.reset();
    return reader.build(documentAttributes);
}

Id WriteHTML(Id text, objc::NSUInteger location, objc::NSUInteger length, Id documentAttributes) {
    Id string = objc::send<Id>(text, "string");
    std::string title =
        gnustep::text(objc::send<Id>(documentAttributes, "objectForKey:", Constant("NSTitleDocumentAttribute")));
    std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n";
    if (!title.empty()) html += "<title>" + escaped(title) + "</title>\n";
    html += "</head>\n<body>\n<p>";
    // Each turn handles one stretch of equal attributes, cut to the requested range by the
    // inRange: argument.
    for (objc::NSUInteger at = location; at < location + length;) {
        Range run{};
        Id attributes = objc::send<Id>(text, "attributesAtIndex:longestEffectiveRange:inRange:", at, &run,
                                       Range{location, length});
        std::string characters = gnustep::text(objc::send<Id>(string, "substringWithRange:", run));
        std::size_t start = 0;
        // Markup is made for each line separately, so inline tags are closed before their
        // paragraph ends: a bold "a\nb" gives two paragraphs, each with its own b element. Empty
        // pieces get no tags.
        for (std::size_t end; (end = characters.find('\n', start)) != std::string::npos; start = end + 1) {
            if (end > start) html += inlineMarkup(characters.substr(start, end - start), attributes);
            html += "</p>\n<p>";
        }
        if (start < characters.size()) html += inlineMarkup(characters.substr(start), attributes);
        // Moves on by at least one unit, so an empty run cannot hold the loop in place.
        at = run.location + run.length > at ? run.location + run.length : at + 1;
    }
    html += "</p>\n</body>\n</html>\n";
    // The data object copies the bytes, so it outlives the local string.
    return objc::send<Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", html.data(),
                          static_cast<objc::NSUInteger>(html.size()));
}

}  // namespace gnustep
