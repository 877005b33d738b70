#pragma once
// The CDATA sections of an XML document in UTF-8 that stand in element content, found and checked before
// the parser reads the document. The parser takes a section one character at a time, about twice the time
// of text of its size; it is handed the document with each section found here emptied instead, so that it
// still checks the markup around the sections and meets them in order, and the reader takes each
// section's text from here.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corefoundation {

class CDATAScan {
public:
    // Finds the sections of the document whose text is well-formed UTF-8 of XML's characters, up to the first
    // that is not or any markup the scan cannot place: that and what follows are left to the parser, which
    // gives its own reason. None where the declaration names an encoding other than UTF-8, unless the parser
    // ignores it (encodingIgnored).
    CDATAScan(std::string_view document, bool encodingIgnored);

    // The document for the parser: the one scanned, or a copy of it with the sections found emptied.
    std::string_view Document() const { return emptied_.empty() ? document_ : std::string_view(emptied_); }
    std::size_t Count() const { return sections_.size(); }
    // The text of the section the parser met as its k-th, its line ends made line feeds as the parser makes
    // them: a view of the document, or of normalised where a carriage return had to change.
    std::string_view Text(std::size_t k, std::string& normalised) const;
    // The line feeds in the k-th section, lines the parser did not count as it met the section emptied.
    std::size_t LineFeeds(std::size_t k) const { return sections_[k].lineFeeds; }

private:
    struct Section {
        std::size_t start, length;  // of the text between "<![CDATA[" and "]]>"
        std::size_t lineFeeds = 0;
        bool carriageReturns = false;
    };

    void scan(bool encodingIgnored);
    std::size_t afterProlog(std::size_t at, bool encodingIgnored) const;
    void scanContent(std::size_t at);
    // The section's text checked; false where the parser is to find what is wrong with it.
    bool check(Section& section) const;
    void empty();

    std::string_view document_;
    std::string emptied_;
    std::vector<Section> sections_;
};

}  // namespace corefoundation
