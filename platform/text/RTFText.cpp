/*
 * Turns RTF bytes into an attributed string in two steps: a single scan collects plain text with
 * runs and paragraphs that hold style numbers, then a build step makes the Objective-C objects
 * from them. A stack of groups carries the formatting state: an opening brace copies the top,
 * control words change it and a closing brace drops it. The top group's destination decides
 * whether characters reach the text, a table, a field instruction, a picture or nothing. Styles
 * refer to fonts, colours, links and attachments by number, so the build has to follow the
 * complete scan.
 */
#include "platform/text/RTFText.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <climits>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/framework/Hex.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

using objc::CGFloat;
using objc::Id;

// Bits of the font manager's trait mask; bold italic is 1 | 2 = 3.
constexpr objc::NSUInteger kItalicMask = 1, kBoldMask = 2;
// Deeper groups are read as part of the group at this depth: their state is not kept apart.
constexpr std::size_t kMaxDepth = 512;
// Tab stops past this count are dropped. Each opening brace copies the paragraph's tabs, so the
// limit also bounds what deep nesting can hold.
constexpr std::size_t kMaxTabs = 256;
// Twenty twips make a point, so this is 50,000 points. The sum of two values within the limit
// still fits an int, which the first-line indent relies on.
constexpr int kMaxTwips = 1'000'000;
constexpr char16_t kAttachmentCharacter = 0xFFFC;
// Underline styles and their patterns as the attributed string keeps them.
constexpr int kSingle = 1, kThick = 2, kDouble = 9, kDot = 0x100, kDash = 0x200, kDashDot = 0x300,
              kDashDotDot = 0x400, kByWord = 0x8000;
// Leaves the side to the writing direction of the text, until \ql, \qr, \qc or \qj picks one and
// again after \pard.
constexpr int kNaturalAlignment = 4;

// Passed by value in messages that expect an NSRange, so the order and the types of the fields
// must match it.
struct Range {
    objc::NSUInteger location = 0, length = 0;
};
// Stands for NSSize in messages, both as an argument and as a returned value, so its layout must
// match too.
struct Size {
    CGFloat width = 0, height = 0;
};

// Takes a long, so that a value is bounded before it is narrowed to int.
int clamp(long value, int low, int high) { return static_cast<int>(std::clamp<long>(value, low, high)); }

// The character formatting in force, as one comparable value. The defaulted comparison makes it a
// key of Styles, so a field added here also separates runs without further code.
struct CharacterStyle {
    int font = INT_MIN;  // a number of the font table; INT_MIN: the document's default
    // Half points, as \fs counts them: 24 is a 12-point font.
    int halfPoints = 24;
    bool bold = false, italic = false, hidden = false;
    int underline = 0, strike = 0;
    int foreground = 0, background = 0;  // colour table indexes; 0 leaves the colour unset
    int superscript = 0, baselineHalfPoints = 0, kernTwips = 0;
    // Indexes into links_ and attachments_, with -1 for none. Each attachment gets an index of its
    // own, so two pictures side by side have different styles and stay in separate runs.
    int link = -1, attachment = -1;
    auto operator<=>(const CharacterStyle&) const = default;
};

// Compares by position first and then by type, the order in which the tab stops are sorted for the
// paragraph style.
struct Tab {
    // The type is 0 for left, 1 for right, 2 for centre and 3 for decimal.
    int twips = 0, type = 0;
    auto operator<=>(const Tab&) const = default;
};

struct ParagraphStyle {
    int alignment = kNaturalAlignment;
    // Lengths in twips. A positive line is the least line height, a negative one the greatest, and
    // 0 sets neither.
    int left = 0, right = 0, first = 0, before = 0, after = 0, line = 0;
    std::vector<Tab> tabs;
    auto operator<=>(const ParagraphStyle&) const = default;
};

// Where the characters of a group go. Only Text reaches the string; the other values feed a table,
// a field's instruction, a picture's bytes or a graphic's file name, and Skip discards.
enum class Destination { Text, Skip, FontTable, ColourTable, FieldInstruction, Picture, Graphic };

// The state one brace level holds. A nested group starts as a copy, except for the star and the
// two ownership flags, which belong to the group that met the word.
struct Group {
    CharacterStyle character;
    ParagraphStyle paragraph;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
    int codePage = 0;  // 0: the document's
    // An index into fieldInstructions_, or -1 outside a field. The groups inside a field inherit
    // it, which is how the result finds the instruction held by its sibling group.
    int field = -1;
    // An owns flag marks the group whose closing brace finishes the picture or graphic.
    bool starred = false, ownsPicture = false, ownsGraphic = false;
    int nextTabType = 0;
};

struct Font {
    std::string name;
    int codePage = 0;
};

// An entry without components keeps set false, which tells "no colour chosen" from black.
struct Colour {
    bool set = false;
    int red = 0, green = 0, blue = 0;
};

enum class PictureKind { None, PNG, JPEG, DIB };

struct Picture {
    PictureKind kind = PictureKind::None;
    std::string bytes;
    // The first hex digit of a byte until its second arrives; -1 when none is waiting.
    int pendingNibble = -1;
    // The size to draw at, in twips. Unless both are above 0, the image's own size is used.
    int goalWidth = 0, goalHeight = 0;
};

// Each distinct style once, numbered in the order first met.
template <typename Style>
struct Styles {
    std::map<Style, int> numbers;
    // Points at the keys inside the map, whose nodes stay in place as others are added. Copying
    // the whole struct would leave the copy's pointers aimed at the original.
    std::vector<const Style*> order;

    // For the styles A, B, A the results are 0, 1, 0, and order ends with two entries.
    int intern(const Style& style) {
        auto [at, added] = numbers.try_emplace(style, static_cast<int>(order.size()));
        if (added) order.push_back(&at->first);
        return at->second;
    }
};

// A run reaches to the start of the next one, or to the end of the text, so no end is stored.
struct Run {
    std::size_t start;
    int style;
};

// The end is exclusive and takes in the newline that closes the paragraph.
struct Paragraph {
    std::size_t start, end;
    int style;
};

// A charset without a case gives the fallback argument. The font table passes 0 for it, which
// flushBytes reads as the document's own code page.
int codePageOfCharset(int charset, int document) {
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return document;
    }
}

struct CloseConverter {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, CloseConverter>;

// Takes the first name ICU can open. For 1251 the order is windows-1251, cp1251, ibm-1251 and last
// windows-1252, so an unknown page still converts as Western text; null comes back only when that
// fails as well.
Converter openConverter(int codePage) {
    std::vector<std::string> names;
    if (codePage == 10000) names = {"macintosh"};
    else if (codePage == 65001) names = {"UTF-8"};
    else names = {"windows-" + std::to_string(codePage), "cp" + std::to_string(codePage), "ibm-" + std::to_string(codePage)};
    names.emplace_back("windows-1252");
    for (const auto& name : names) {
        UErrorCode status = U_ZERO_ERROR;
        Converter converter(ucnv_open(name.c_str(), &status));
        if (U_SUCCESS(status) && converter) return converter;
    }
    return nullptr;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// The URL a field's instruction names when it is a hyperlink: the first quoted (or bare) argument.
std::string hyperlinkOf(const std::string& instruction) {
    std::size_t at = instruction.find_first_not_of(" \t\r\n");
    // The comparison is case-sensitive, and any other kind of field gives an empty string, which
    // linkOf turns into no link.
    if (at == std::string::npos || instruction.compare(at, 9, "HYPERLINK") != 0) return {};
    at = instruction.find_first_not_of(" \t\r\n", at + 9);
    while (at != std::string::npos && instruction[at] == '\\') {  // switches such as \l or \o "tip"
        at = instruction.find_first_of(" \t", at);
        if (at != std::string::npos) at = instruction.find_first_not_of(" \t\r\n", at);
    }
    if (at == std::string::npos) return {};
    // HYPERLINK "a b" gives a b, while the bare HYPERLINK a b gives a. A quote that is never
    // closed takes the rest of the instruction.
    if (instruction[at] == '"') {
        std::size_t end = instruction.find('"', at + 1);
        return instruction.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    }
    // With no blank after the argument the count becomes very large, and substr stops at the end
    // of the string.
    return instruction.substr(at, instruction.find_first_of(" \t\r\n", at) - at);
}

// A device-independent bitmap becomes a BMP file: the file header the data lacks, with the offset of
// the pixels after the info header and the palette.
std::string bitmapFile(const std::string& dib) {
    // Reads a little-endian number from its highest byte down: 28 00 00 00 gives 40. It checks no
    // bounds, so the size test below has to come before the first call.
    auto little = [&](std::size_t at, int bytes) {
        uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(dib[at + i]);
        return value;
    };
    if (dib.size() < 40) return {};
    uint32_t header = little(0, 4), bits = little(14, 2), used = little(32, 4);
    if (header < 40 || header > dib.size()) return {};
    // A palette count of 0 means the full palette for depths up to 8 bits. With 8 bits and a
    // 40-byte header that is 256 entries of 4 bytes, and the pixels start at 14 + 40 + 1024 =
    // 1078.
    uint64_t palette = used ? used : (bits <= 8 ? 1u << bits : 0);
    uint64_t offset = 14 + uint64_t{header} + palette * 4, size = 14 + uint64_t{dib.size()};
    // The sums are 64-bit, so a huge palette count cannot wrap around and pass this test. The size
    // must also fit the 4-byte field of the file header.
    if (offset > size || size > UINT32_MAX) return {};
    std::string file = "BM";  // then the file's size, two reserved words and the offset of the pixels
    // Twelve bytes, each number lowest byte first, complete the 14-byte header after the two
    // letters.
    for (uint64_t value : {size, uint64_t{0}, offset})
        for (int i = 0; i < 4; ++i) file += static_cast<char>(value >> (8 * i) & 0xFF);
    return file + dib;
}

// Only bytes of the format the picture names go to the decoders, which would otherwise try every
// format they know on them.
constexpr std::string_view kPNGSignature = "\x89PNG\r\n\x1a\n", kJPEGSignature = "\xff\xd8\xff", kBMPSignature = "BM";

bool hasSignature(PictureKind kind, std::string_view bytes) {
    switch (kind) {
    case PictureKind::PNG: return bytes.starts_with(kPNGSignature);
    case PictureKind::JPEG: return bytes.starts_with(kJPEGSignature);
    // The bitmap has had its file header added by now; one that bitmapFile refused arrives empty
    // and fails here.
    case PictureKind::DIB: return bytes.starts_with(kBMPSignature);
    case PictureKind::None: return false;
    }
    return false;
}

// A file of a package that is a picture the decoders read: PNG, JPEG, BMP, GIF or TIFF.
bool isPicture(std::string_view bytes) {
    // The TIFF signatures contain a NUL, so their length is given; without it the view would end
    // before that byte.
    for (std::string_view signature : {kPNGSignature, kJPEGSignature, kBMPSignature, std::string_view("GIF8"),
                                       std::string_view("II*\0", 4), std::string_view("MM\0*", 4)})
        if (bytes.starts_with(signature)) return true;
    return false;
}

// Names and links as the document holds them: UTF-8 when they are, otherwise each byte a Latin-1 character.
Id stringOf(const std::string& bytes) {
    // These are Foundation's numbers for the two encodings. Bytes that are not valid UTF-8 make
    // the first attempt return nil; Latin-1 has a character for each byte value, so the second
    // takes them.
    constexpr objc::NSUInteger kUTF8 = 4, kLatin1 = 5;
    Id made = nullptr;
    for (objc::NSUInteger encoding : {kUTF8, kLatin1}) {
        // Allocates anew on each pass, because an initializer that returns nil has already given
        // up its receiver.
        made = objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSString"), "alloc"), "initWithBytes:length:encoding:",
                              bytes.data(), static_cast<objc::NSUInteger>(bytes.size()), encoding);
        if (made) break;
    }
    return objc::send<Id>(made, "autorelease");
}

// GNUstep refuses text holding a surrogate that is no half of a pair, which a \u word can name alone:
// such a code unit reads as U+FFFD.
void replaceUnpairedSurrogates(std::u16string& text) {
    // The call moves at forward, by two units for a proper pair, so the loop has no step of its
    // own. One unit replaces one unit, which keeps the positions in runs and paragraphs valid.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const char32_t character = objc::nextCodePoint(text, at);
        if (character >= 0xD800 && character <= 0xDFFF) text[start] = 0xFFFD;
    }
}

Id number(double value) { return objc::send<Id>(objc::lookUpClass("NSNumber"), "numberWithDouble:", value); }
Id integer(objc::NSInteger value) { return objc::send<Id>(objc::lookUpClass("NSNumber"), "numberWithInteger:", value); }

// Good for one document: call read() once and then build(), since nothing resets the state. The
// input and the file wrappers are only referred to and must outlive the reader.
class Reader {
public:
    Reader(std::string_view input, Id fileWrappers) : in_(input), fileWrappers_(fileWrappers) {}

    void read() {
        // A base group lies beneath the document's own and is never popped, so group() always has
        // an element to return.
        groups_.emplace_back();
        // Anything before the first brace is passed over. Without a brace the position is npos and
        // the loop does not run.
        at_ = in_.find('{');
        while (at_ < in_.size() && !finished_) {
            char c = in_[at_++];
            switch (c) {
            case '{': open(); break;
            case '}': close(); break;
            case '\\': control(); break;
            case '\r':
            case '\n': break;
            default: character(static_cast<unsigned char>(c)); break;
            }
        }
        // Input that stops before its last brace still yields its pending bytes and its last
        // paragraph. After a regular end both calls find nothing left to do.
        flushBytes();
        endParagraph(false);
        replaceUnpairedSurrogates(text_);
    }

    Id build(Id* documentAttributes) {
        objc::Owned string = objc::newNSString(text_);
        if (!string.get()) return nullptr;
        objc::Owned result(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSMutableAttributedString"), "alloc"),
                                          "initWithString:", string.get()));
        objc::send(result.get(), "beginEditing");
        for (std::size_t i = 0; i < runs_.size(); ++i) {
            // Runs starting at 0 and 5 in a text of 9 units cover 5 and 4 units.
            std::size_t end = i + 1 < runs_.size() ? runs_[i + 1].start : text_.size();
            if (end > runs_[i].start)
                objc::send(result.get(), "setAttributes:range:", attributesOf(runs_[i].style),
                           Range{runs_[i].start, end - runs_[i].start});
        }
        // Paragraph styles go on after the runs, because setAttributes:range: replaces everything
        // its range held and would remove them.
        Id key = Constant("NSParagraphStyleAttributeName");
        for (const Paragraph& paragraph : paragraphs_)
            if (paragraph.end > paragraph.start)
                objc::send(result.get(), "addAttribute:value:range:", key, paragraphStyleOf(paragraph.style),
                           Range{paragraph.start, paragraph.end - paragraph.start});
        objc::send(result.get(), "endEditing");
        if (documentAttributes) *documentAttributes = documentAttributesOf();
        return result.take();
    }

private:
    Group& group() { return groups_.back(); }

    // Groups.

    void open() {
        // Waiting bytes belong to the outer group's code page and style, so they are converted
        // before a new group is on top.
        flushBytes();
        skipFallback_ = 0;
        if (groups_.size() >= kMaxDepth) {
            // Counts the braces that pushed nothing, so that as many closing braces pop nothing
            // either.
            ++flattened_;
            return;
        }
        Group inner = group();
        // Were an ownership flag inherited, the first nested group to close would finish the
        // picture before its data was complete.
        inner.starred = false;
        inner.ownsPicture = false;
        inner.ownsGraphic = false;
        groups_.push_back(std::move(inner));
    }

    void close() {
        // Has to run while the group is still on top, as its code page and destination govern the
        // conversion.
        flushBytes();
        skipFallback_ = 0;
        if (flattened_ > 0) {
            --flattened_;
            return;
        }
        // The finishing steps come before the pop: attach looks for the surrounding group directly
        // beneath the top. A font entry that lacks its semicolon is stored here.
        if (group().destination == Destination::FontTable) commitFont();
        if (group().ownsPicture) finishPicture();
        if (group().ownsGraphic) finishGraphic();
        if (groups_.size() <= 2) {  // the document's own group: its paragraph settings end the last paragraph
            endParagraph(false);
            finished_ = true;
            return;
        }
        groups_.pop_back();
        // The outer style applies again, so the next character has to check whether a new run
        // begins.
        dirty_ = true;
    }

    // Control words and symbols.

    void control() {
        if (at_ >= in_.size()) return;
        char c = in_[at_];
        if (isLetter(c)) return word();
        ++at_;
        // Returns before the flush below, so that neighbouring escaped bytes collect. In code page
        // 932, \'82\'a0 is one character and must reach the converter as two bytes together.
        if (c == '\'') return escapedByte();
        flushBytes();
        // A control symbol counts as one fallback character, and its own effect is then dropped.
        if (consumeFallback()) return;
        switch (c) {
        // The star waits in the group for the next control word, which takes it and clears it.
        case '*': group().starred = true; break;
        case '~': symbol(0x00A0); break;
        case '-': symbol(0x00AD); break;
        case '_': symbol(0x2011); break;
        // A backslash before a line end means the same as \par.
        case '\r':
        case '\n': paragraphBreak(); break;
        case '{':
        case '}':
        case '\\': symbol(static_cast<unsigned char>(c)); break;
        default: break;
        }
    }

    void word() {
        std::size_t start = at_;
        while (at_ < in_.size() && isLetter(in_[at_])) ++at_;
        // The whole word is consumed but only 32 letters are compared, which is longer than any
        // name handled here.
        std::string_view name = in_.substr(start, std::min<std::size_t>(at_ - start, 32));
        // A hyphen belongs to the number only when a digit follows: \li-720 gives -720, while in
        // \b-x the hyphen stays text.
        bool negative = at_ < in_.size() && in_[at_] == '-' && at_ + 1 < in_.size() && isDigit(in_[at_ + 1]);
        if (negative) ++at_;
        bool hasValue = at_ < in_.size() && isDigit(in_[at_]);
        long value = 0;
        // Held at INT_MAX after each digit, so further digits are consumed without effect.
        for (; at_ < in_.size() && isDigit(in_[at_]); ++at_) value = std::min<long>(value * 10 + (in_[at_] - '0'), INT_MAX);
        if (negative) value = -value;
        // One space ends the word and is part of it; a second one is text.
        if (at_ < in_.size() && in_[at_] == ' ') ++at_;
        // Comes ahead of the fallback and destination checks, because the raw bytes that follow
        // may contain braces and must be stepped over even where they are not wanted.
        if (name == "bin") return binary(hasValue ? value : 0);
        flushBytes();
        if (name == "u") return unicode(value);
        if (consumeFallback()) return;
        bool starred = std::exchange(group().starred, false);
        dispatch(name, hasValue, value, starred);
    }

    void dispatch(std::string_view name, bool hasValue, long value, bool starred) {
        Destination destination = group().destination;
        // Once a group is skipped, its words change nothing, and nested groups inherit the
        // skipping.
        if (destination == Destination::Skip) return;
        if (destinationWord(name, starred)) return;
        if (destination == Destination::FontTable) return fontTableWord(name, value);
        if (destination == Destination::ColourTable) return colourTableWord(name, value);
        if (destination == Destination::Picture) return pictureWord(name, value);
        if (destination == Destination::Graphic) return;
        // The first function that knows the word ends the chain. What none of them knows goes to
        // characterWord, which ignores names it does not recognise.
        if (documentWord(name, value) || specialCharacter(name) || paragraphWord(name, hasValue, value)) return;
        characterWord(name, hasValue, value);
    }

    // Words that start a destination: the group's text from here on goes there, or nowhere.
    bool destinationWord(std::string_view name, bool starred) {
        static const std::string_view kSkipped[] = {
            "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
            "footerf", "footnote", "annotation", "atnid", "atnauthor", "listtable", "listoverridetable",
            "revtbl", "rsidtbl", "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore",
            "pntxta", "pntxtb", "nonshppict", "objdata", "xe", "tc", "txe", "filetbl", "pgdsctbl", "private"};
        Group& current = group();
        // Where text is read, a star skips only words that the tests below do not know: \*\shppict
        // and \*\fldinst are followed, while an unknown starred word drops its group.
        bool skipped = starred || std::find(std::begin(kSkipped), std::end(kSkipped), name) != std::end(kSkipped);
        // Inside these destinations a word can only start a skipped group; it cannot open a field
        // or picture.
        if (current.destination != Destination::Text) {  // tables, instructions and pictures hold no text
            if (skipped) current.destination = Destination::Skip;
            return skipped;
        }
        if (name == "fonttbl") return current.destination = Destination::FontTable, true;
        if (name == "colortbl") return current.destination = Destination::ColourTable, true;
        if (name == "field") {
            // Each field has its own instruction string, so a field nested in another's result
            // does not disturb the outer one.
            current.field = static_cast<int>(fieldInstructions_.size());
            fieldInstructions_.emplace_back();
            return true;
        }
        if (name == "fldinst") return current.destination = Destination::FieldInstruction, true;
        if (name == "fldrslt") {
            current.destination = Destination::Text;
            // The link is worked out when the result begins, so the instruction has to come first.
            // The link then lives in the group's character style and ends with the group.
            if (current.field >= 0) current.character.link = linkOf(hyperlinkOf(fieldInstructions_[current.field]));
            dirty_ = true;
            return true;
        }
        if (name == "pict") {
            current.destination = Destination::Picture;
            current.ownsPicture = true;
            picture_ = Picture{};
            return true;
        }
        if (name == "NeXTGraphic") {
            current.destination = Destination::Graphic;
            current.ownsGraphic = true;
            graphicName_.clear();
            return true;
        }
        // Both are read as ordinary text groups. Writers put the same picture in \shppict and
        // again in \nonshppict, and skipping the latter keeps it from appearing twice.
        if (name == "shppict" || name == "result") return current.destination = Destination::Text, true;
        if (skipped) current.destination = Destination::Skip;
        return skipped;
    }

    void fontTableWord(std::string_view name, long value) {
        if (name == "f") {
            // A new number also ends the previous entry, in case it had no semicolon.
            commitFont();
            font_ = {};
            // INT_MIN is kept out of the range because it means that no entry is open.
            fontNumber_ = clamp(value, INT_MIN + 1, INT_MAX);
        } else if (name == "fcharset") {
            font_.codePage = codePageOfCharset(clamp(value, 0, 255), 0);
        } else if (name == "cpg") {
            font_.codePage = clamp(value, 0, 65535);
        }
    }

    void commitFont() {
        // Makes a repeated call harmless: after the semicolon has stored an entry, the closing
        // brace finds none open.
        if (fontNumber_ == INT_MIN) return;
        std::size_t end = font_.name.find_last_not_of(' ');
        // A name made only of spaces is erased whole, and fontOf then uses the user's font. Spaces
        // before and after a name go too, since it is looked up as a family name.
        font_.name.erase(end == std::string::npos ? 0 : end + 1);
        font_.name.erase(0, font_.name.find_first_not_of(' '));
        // When a number is defined twice, the later entry wins.
        fonts_[fontNumber_] = font_;
        fontNumber_ = INT_MIN;
        font_ = {};
    }

    void colourTableWord(std::string_view name, long value) {
        // Any component marks the entry as set, so \red0\green0\blue0; is black, whereas a lone
        // semicolon chooses no colour.
        if (name == "red") colour_.red = clamp(value, 0, 255), colour_.set = true;
        else if (name == "green") colour_.green = clamp(value, 0, 255), colour_.set = true;
        else if (name == "blue") colour_.blue = clamp(value, 0, 255), colour_.set = true;
    }

    void pictureWord(std::string_view name, long value) {
        // A format without a word here leaves the kind at None, and finishPicture then leaves the
        // picture out.
        if (name == "pngblip") picture_.kind = PictureKind::PNG;
        else if (name == "jpegblip") picture_.kind = PictureKind::JPEG;
        else if (name == "dibitmap") picture_.kind = PictureKind::DIB;
        else if (name == "picwgoal") picture_.goalWidth = clamp(value, 0, kMaxTwips);
        else if (name == "pichgoal") picture_.goalHeight = clamp(value, 0, kMaxTwips);
    }

    bool documentWord(std::string_view name, long value) {
        if (name == "ansi") documentCodePage_ = 1252;
        else if (name == "mac") documentCodePage_ = 10000;
        else if (name == "pc") documentCodePage_ = 437;
        else if (name == "pca") documentCodePage_ = 850;
        else if (name == "ansicpg") documentCodePage_ = clamp(value, 1, 65535);
        else if (name == "deff") defaultFont_ = clamp(value, INT_MIN + 1, INT_MAX);
        else if (name == "uc") group().unicodeSkip = clamp(value, 0, 255);
        else if (name == "paperw" || name == "paperh" || name == "margl" || name == "margr" || name == "margt" ||
                 name == "margb" || name == "vieww" || name == "viewh" || name == "viewkind" || name == "viewscale")
            documentSettings_[std::string(name)] = clamp(value, 0, kMaxTwips);
        else return false;
        return true;
    }

    bool specialCharacter(std::string_view name) {
        static const std::pair<std::string_view, char16_t> kCharacters[] = {
            {"tab", '\t'},        {"cell", '\t'},       {"nestcell", '\t'},   {"line", 0x2028},
            {"emdash", 0x2014},   {"endash", 0x2013},   {"emspace", 0x2003},  {"enspace", 0x2002},
            {"qmspace", 0x2005},  {"bullet", 0x2022},   {"lquote", 0x2018},   {"rquote", 0x2019},
            {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"ltrmark", 0x200E}, {"rtlmark", 0x200F},
            {"zwj", 0x200D},      {"zwnj", 0x200C},     {"zwbo", 0x200B},     {"page", 0x000C}};
        // Table rows end like paragraphs and cells become tabs: a\cell b\cell\row reads as a, tab,
        // b, tab, newline.
        if (name == "par" || name == "row" || name == "nestrow" || name == "sect") {
            paragraphBreak();
            return true;
        }
        for (const auto& [word, character] : kCharacters)
            if (name == word) {
                symbol(character);
                return true;
            }
        return false;
    }

    bool paragraphWord(std::string_view name, bool hasValue, long value) {
        ParagraphStyle& paragraph = group().paragraph;
        // Bounded once for the words below that store a length; those with limits of their own use
        // the raw value.
        int twips = clamp(value, -kMaxTwips, kMaxTwips);
        static const std::pair<std::string_view, int> kAlignments[] = {{"ql", 0}, {"qr", 1}, {"qc", 2}, {"qj", 3}};
        for (const auto& [word, alignment] : kAlignments)
            if (name == word) return paragraph.alignment = alignment, true;
        // Returns to the defaults, which also clears the tab stops and any tab type still waiting.
        if (name == "pard") paragraph = {}, group().nextTabType = 0;
        else if (name == "li") paragraph.left = twips;
        else if (name == "ri") paragraph.right = twips;
        else if (name == "fi") paragraph.first = twips;
        else if (name == "sb") paragraph.before = twips;
        else if (name == "sa") paragraph.after = twips;
        else if (name == "sl") paragraph.line = twips;
        else if (name == "tqr") group().nextTabType = 1;
        else if (name == "tqc") group().nextTabType = 2;
        else if (name == "tqdec") group().nextTabType = 3;
        else if (name == "deftab") defaultTab_ = clamp(value, 1, kMaxTwips);
        else if (name == "tx" || name == "tb") {
            // The waiting type applies to one stop and falls back to left: \tqr\tx2880\tx4320
            // gives a right tab at 144 points and a left one at 216.
            if (hasValue && paragraph.tabs.size() < kMaxTabs)
                paragraph.tabs.push_back({twips, std::exchange(group().nextTabType, 0)});
        } else return false;
        return true;
    }

    void characterWord(std::string_view name, bool hasValue, long value) {
        CharacterStyle& style = group().character;
        // A toggle is on when it stands alone or has a value other than 0, so \b and \b1 switch
        // bold on and \b0 switches it off.
        bool on = !hasValue || value != 0;
        // Set even when nothing changes in the end; startRun then finds the same style and
        // continues the run.
        dirty_ = true;
        static const std::pair<std::string_view, int> kUnderlines[] = {
            {"ul", kSingle},      {"uld", kSingle | kDot},          {"uldash", kSingle | kDash},
            {"uldashd", kSingle | kDashDot}, {"uldashdd", kSingle | kDashDotDot}, {"uldb", kDouble},
            {"ulth", kThick},     {"ulw", kSingle | kByWord},       {"ulwave", kSingle}};
        for (const auto& [word, underline] : kUnderlines)
            if (name == word) return void(style.underline = on ? underline : 0);
        if (name == "plain") {
            // The link comes from the surrounding field, not from formatting, so \plain must not
            // remove it.
            int link = style.link;
            style = {};
            style.link = link;
            group().codePage = 0;
        } else if (name == "b") style.bold = on;
        else if (name == "i") style.italic = on;
        else if (name == "v") style.hidden = on;
        else if (name == "ulnone") style.underline = 0;
        else if (name == "strike") style.strike = on ? kSingle : 0;
        else if (name == "striked") style.strike = on ? kDouble : 0;
        else if (name == "f") {
            style.font = clamp(value, INT_MIN + 1, INT_MAX);
            // Bytes after \f are read in that font's code page, so the font table has to come
            // earlier in the document. An unknown font falls back to the document's page.
            auto found = fonts_.find(style.font);
            group().codePage = found == fonts_.end() ? 0 : found->second.codePage;
        } else if (name == "fs") style.halfPoints = hasValue ? clamp(value, 2, 3276) : 24;
        else if (name == "cf") style.foreground = clamp(value, 0, INT_MAX);
        else if (name == "cb" || name == "highlight") style.background = clamp(value, 0, INT_MAX);
        else if (name == "super") style.superscript = 1;
        else if (name == "sub") style.superscript = -1;
        else if (name == "nosupersub") style.superscript = 0, style.baselineHalfPoints = 0;
        else if (name == "up") style.baselineHalfPoints = clamp(hasValue ? value : 6, 0, 3276);
        else if (name == "dn") style.baselineHalfPoints = -clamp(hasValue ? value : 6, 0, 3276);
        else if (name == "expndtw") style.kernTwips = clamp(value, -kMaxTwips, kMaxTwips);
    }

    // Characters.

    void unicode(long value) {
        // RTF writes the code unit as a signed 16-bit number, so values above 32767 arrive
        // negative: -3913 becomes 61623.
        symbol(static_cast<char16_t>(static_cast<uint16_t>(clamp(value, -32768, 65535))));
        skipFallback_ = group().unicodeSkip;
    }

    // A character that stands in for the one a \u word gave: skipped, whatever its form.
    bool consumeFallback() {
        if (skipFallback_ == 0) return false;
        --skipFallback_;
        return true;
    }

    void binary(long length) {
        // Limited to what the input still holds, and a negative length counts as 0.
        std::size_t count = static_cast<std::size_t>(std::clamp<long>(length, 0, static_cast<long>(in_.size() - at_)));
        std::string_view bytes = in_.substr(at_, count);
        at_ += count;
        flushBytes();
        // The whole block counts as a single fallback character, however long it is.
        if (consumeFallback()) return;
        // Binary data is taken as it is, without the hex decoding that ordinary picture characters
        // go through.
        if (group().destination == Destination::Picture) picture_.bytes.append(bytes);
    }

    void escapedByte() {
        int high = at_ < in_.size() ? framework::HexDigitValue(in_[at_]) : -1;
        int low = at_ + 1 < in_.size() ? framework::HexDigitValue(in_[at_ + 1]) : -1;
        // Only the \' is lost when two hex digits do not follow; the characters after it are read
        // as usual.
        if (high < 0 || low < 0) return;
        at_ += 2;
        // The digits are already consumed, so the whole escape counts as one fallback character.
        if (consumeFallback()) return;
        byte(static_cast<unsigned char>(high << 4 | low));
    }

    void character(unsigned char c) {
        if (consumeFallback()) return;
        // Raw control characters other than the tab are no text, though one can still use up a
        // fallback count.
        if (c < 0x20 && c != '\t') return;
        byte(c);
    }

    void byte(unsigned char c) {
        switch (group().destination) {
        case Destination::Text:
            if (c < 0x80) {
                flushBytes();
                symbol(c);
            } else {
                bytes_ += static_cast<char>(c);
            }
            break;
        case Destination::FontTable:
            if (c == ';') commitFont();
            else if (fontNumber_ != INT_MIN && c < 0x80) font_.name += static_cast<char>(c);
            break;
        case Destination::ColourTable:
            // Each semicolon adds an entry, even an empty one, which keeps the numbers in step
            // with \cf: after ;\red255; index 1 is the red one.
            if (c == ';') colours_.push_back(std::exchange(colour_, Colour{}));
            break;
        case Destination::FieldInstruction:
            // An instruction outside a field has nowhere to go and is dropped.
            if (group().field >= 0) fieldInstructions_[group().field] += static_cast<char>(c);
            break;
        case Destination::Picture: pictureNibble(framework::HexDigitValue(static_cast<char>(c))); break;
        case Destination::Graphic:
            if (c >= 0x20) graphicName_ += static_cast<char>(c);
            break;
        case Destination::Skip: break;
        }
    }

    void pictureNibble(int nibble) {
        // Blanks and other characters between the hex digits are passed over without losing a
        // waiting digit.
        if (nibble < 0) return;
        if (picture_.pendingNibble < 0) {
            picture_.pendingNibble = nibble;
            return;
        }
        // The digits 8 and 9 make the byte 0x89.
        picture_.bytes += static_cast<char>(picture_.pendingNibble << 4 | nibble);
        picture_.pendingNibble = -1;
    }

    // Bytes of the current code page, converted together so that a double-byte character keeps its two.
    void flushBytes() {
        if (bytes_.empty()) return;
        // The page chosen by the group's font comes first, then the document's.
        int codePage = group().codePage ? group().codePage : documentCodePage_;
        // Converters are kept by page, so a document that switches between fonts opens each only
        // once.
        auto& converter = converters_[codePage];
        if (!converter) converter = openConverter(codePage);
        // Leaves room for a surrogate pair per byte and a little more for the terminator.
        std::u16string converted(bytes_.size() * 2 + 2, u'\0');
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = converter ? ucnv_toUChars(converter.get(), converted.data(), static_cast<int32_t>(converted.size()),
                                                   bytes_.data(), static_cast<int32_t>(bytes_.size()), &status)
                                   : 0;
        bytes_.clear();
        // A failed conversion drops these bytes, and reading goes on after them.
        if (U_FAILURE(status)) return;
        // Goes through symbol, so hidden text and the group's destination apply to converted
        // characters as well.
        for (int32_t i = 0; i < length; ++i) symbol(converted[i]);
    }

    // Returns whether the character entered the text, which paragraphBreak needs to know.
    bool symbol(char16_t c) {
        if (group().destination == Destination::FieldInstruction) {
            if (group().field >= 0 && c < 0x80) fieldInstructions_[group().field] += static_cast<char>(c);
            return false;
        }
        if (group().destination != Destination::Text || group().character.hidden) return false;
        // Whatever comes first clears the flag, so a not sign later in the text is kept.
        if (std::exchange(afterGraphic_, false) && c == 0x00AC) return false;  // the sign a graphic's group ends with
        // Runs begin only when a character arrives, so a series of formatting words makes no empty
        // runs.
        if (dirty_) startRun(group().character);
        text_ += c;
        return true;
    }

    void paragraphBreak() {
        // A break in hidden or skipped text adds no newline, and so must not end a paragraph
        // either.
        if (symbol('\n')) endParagraph(true);
    }

    void endParagraph(bool always) {
        // At the end of the document a paragraph is added only if text is left: a\par b gives the
        // ranges 0 to 2 and 2 to 3, while a\par alone gives just the first.
        if (!always && paragraphStart_ >= text_.size()) return;
        // The settings in force at the end of a paragraph govern all of it, including text that
        // came before they were changed.
        paragraphs_.push_back({paragraphStart_, text_.size(), paragraphStyles_.intern(group().paragraph)});
        paragraphStart_ = text_.size();
    }

    void startRun(const CharacterStyle& character) {
        dirty_ = false;
        int style = characterStyles_.intern(character);
        // Words that changed nothing in the end, such as \b\b0, let the current run continue.
        if (!runs_.empty() && runs_.back().style == style) return;
        // A run that has gained no text yet takes the new style instead of staying behind empty.
        if (!runs_.empty() && runs_.back().start == text_.size()) runs_.back().style = style;
        else runs_.push_back({text_.size(), style});
    }

    int linkOf(const std::string& url) {
        // An empty address gives -1, so the text of a field that is no hyperlink stays plain.
        if (url.empty()) return -1;
        links_.push_back(url);
        return static_cast<int>(links_.size() - 1);
    }

    void finishPicture() {
        Picture picture = std::exchange(picture_, Picture{});
        std::string bytes = picture.kind == PictureKind::DIB ? bitmapFile(picture.bytes) : picture.bytes;
        // Fails for an unknown format and for data that does not match the declared one, which
        // leaves the picture out of the text.
        if (!hasSignature(picture.kind, bytes)) return;
        Id data = AutoreleasedData(bytes);
        Id rep = objc::send<Id>(objc::lookUpClass("NSBitmapImageRep"), "imageRepWithData:", data);
        if (!rep) return;
        Size size = objc::send<Size>(rep, "size");
        // Goals of 2880 by 1440 twips draw the image at 144 by 72 points, whatever its pixel size.
        if (picture.goalWidth > 0 && picture.goalHeight > 0)
            size = {picture.goalWidth / CGFloat{20}, picture.goalHeight / CGFloat{20}};
        objc::Owned wrapper(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSFileWrapper"), "alloc"),
                                           "initRegularFileWithContents:", data));
        // The last name can only mean a bitmap, since the signature check has turned away a
        // picture without a kind.
        const char* name = picture.kind == PictureKind::PNG    ? "image.png"
                           : picture.kind == PictureKind::JPEG ? "image.jpg"
                                                               : "image.bmp";
        objc::send(wrapper.get(), "setPreferredFilename:", AutoreleasedString(name));
        attach(wrapper.get(), rep, size);
    }

    // A graphic of an RTFD package, named by its file: the package's file of that name as an attachment,
    // its image decoded when it is a picture. A name the package lacks leaves the graphic out.
    void finishGraphic() {
        // Set even when the file is not found, so that the sign after the group is dropped in that
        // case too.
        afterGraphic_ = true;
        std::size_t end = graphicName_.find_last_not_of(' ');
        std::string name = graphicName_.substr(0, end == std::string::npos ? 0 : end + 1);
        name.erase(0, name.find_first_not_of(' '));
        // Without file wrappers, as when plain RTF is read, a named graphic is left out.
        Id wrapper = fileWrappers_ && !name.empty()
                         ? objc::send<Id>(fileWrappers_, "objectForKey:", stringOf(name))
                         : nullptr;
        if (!wrapper) return;
        Id rep = nullptr;
        // A wrapper that is no regular file, or no picture, is still attached, but without an
        // image cell.
        if (objc::send<objc::BOOL>(wrapper, "isRegularFile") & 1) {
            Id data = objc::send<Id>(wrapper, "regularFileContents");
            if (isPicture(BytesOf(data))) rep = objc::send<Id>(objc::lookUpClass("NSBitmapImageRep"), "imageRepWithData:", data);
        }
        attach(wrapper, rep, rep ? objc::send<Size>(rep, "size") : Size{});
    }

    // The attachment stands in the text of the group around the one that named it.
    void attach(Id wrapper, Id rep, Size size) {
        // Runs before close() pops the picture's group, so the surrounding text is one level below
        // the top.
        const Group& outer = groups_.size() >= 2 ? groups_[groups_.size() - 2] : group();
        if (outer.destination != Destination::Text) return;
        objc::Owned attachment(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSTextAttachment"), "alloc"), "init"));
        objc::send(attachment.get(), "setFileWrapper:", wrapper);
        if (rep) {
            objc::Owned image(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSImage"), "alloc"), "initWithSize:", size));
            objc::send(image.get(), "addRepresentation:", rep);
            objc::Owned cell(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSTextAttachmentCell"), "alloc"),
                                            "initImageCell:", image.get()));
            objc::send(attachment.get(), "setAttachmentCell:", cell.get());
        }
        attachments_.push_back(std::move(attachment));
        CharacterStyle style = outer.character;
        // The number goes into a copy of the surrounding style, so the attachment keeps the link
        // and font around it and the group itself stays unchanged.
        style.attachment = static_cast<int>(attachments_.size() - 1);
        startRun(style);
        text_ += kAttachmentCharacter;
        // The next character must leave this run, or it would carry the attachment as well.
        dirty_ = true;
    }

    // The attributed string's attributes.

    Id attributesOf(int index) {
        // Sized on first use, when the scan is over and the number of styles is final. Runs of one
        // style then share a single dictionary.
        if (attributes_.empty()) attributes_.resize(characterStyles_.order.size());
        if (!attributes_[index].get()) attributes_[index] = makeAttributes(*characterStyles_.order[index]);
        return attributes_[index].get();
    }

    objc::Owned makeAttributes(const CharacterStyle& style) {
        objc::Owned info(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSMutableDictionary"), "alloc"), "init"));
        // A nil value is left out, since a dictionary does not accept one; colourOf and fontOf
        // rely on this to omit an attribute.
        auto set = [&](const char* key, Id value) {
            if (value) objc::send(info.get(), "setObject:forKey:", value, Constant(key));
        };
        set("NSFontAttributeName", fontOf(style));
        if (style.underline) set("NSUnderlineStyleAttributeName", integer(style.underline));
        if (style.strike) set("NSStrikethroughStyleAttributeName", integer(style.strike));
        set("NSForegroundColorAttributeName", colourOf(style.foreground));
        set("NSBackgroundColorAttributeName", colourOf(style.background));
        if (style.superscript) set("NSSuperscriptAttributeName", integer(style.superscript));
        // An offset of 6 half points raises the text by 3 points.
        if (style.baselineHalfPoints) set("NSBaselineOffsetAttributeName", number(style.baselineHalfPoints / 2.0));
        if (style.kernTwips) set("NSKernAttributeName", number(style.kernTwips / 20.0));
        if (style.link >= 0) set("NSLinkAttributeName", linkValue(links_[style.link]));
        if (style.attachment >= 0) set("NSAttachmentAttributeName", attachments_[style.attachment].get());
        return info;
    }

    static Id linkValue(const std::string& url) {
        Id text = stringOf(url);
        Id made = objc::send<Id>(objc::lookUpClass("NSURL"), "URLWithString:", text);
        // Text that NSURL does not accept is kept as a plain string, so the link is not lost.
        return made ? made : text;
    }

    Id colourOf(int index) const {
        // Index 0, a number beyond the table and an entry without components mean no colour. The
        // size is cast to int first, so an empty table gives -1 and not a huge unsigned number.
        if (index <= 0 || index > static_cast<int>(colours_.size()) - 1 || !colours_[index].set) return nullptr;
        const Colour& colour = colours_[index];
        return objc::send<Id>(objc::lookUpClass("NSColor"), "colorWithCalibratedRed:green:blue:alpha:",
                              colour.red / CGFloat{255}, colour.green / CGFloat{255}, colour.blue / CGFloat{255},
                              CGFloat{1});
    }

    Id fontOf(const CharacterStyle& style) {
        // Only the fields that select a font are in the key, so styles that differ in colour or
        // underline share one.
        auto key = std::make_tuple(style.font, style.halfPoints, style.bold, style.italic);
        auto found = fontCache_.find(key);
        if (found != fontCache_.end()) return found->second;
        CGFloat size = style.halfPoints / CGFloat{2};
        objc::NSUInteger traits = (style.bold ? kBoldMask : 0) | (style.italic ? kItalicMask : 0);
        Id manager = objc::send<Id>(objc::lookUpClass("NSFontManager"), "sharedFontManager");
        // A style that names no font uses the number given by \deff.
        auto entry = fonts_.find(style.font == INT_MIN ? defaultFont_ : style.font);
        Id font = nullptr;
        if (entry != fonts_.end() && !entry->second.name.empty())
            font = objc::send<Id>(manager, "fontWithFamily:traits:weight:size:", stringOf(entry->second.name),
                                  static_cast<unsigned>(traits), style.bold ? 9 : 5, static_cast<float>(size));
        if (!font) {  // a family this system lacks: the user's font, with the traits asked for
            font = objc::send<Id>(objc::lookUpClass("NSFont"), "userFontOfSize:", size);
            if (font && style.bold) font = objc::send<Id>(manager, "convertFont:toHaveTrait:", font, kBoldMask);
            if (font && style.italic) font = objc::send<Id>(manager, "convertFont:toHaveTrait:", font, kItalicMask);
        }
        // A failed lookup is stored too and is not tried again.
        return fontCache_[key] = font;
    }

    Id paragraphStyleOf(int index) {
        if (paragraphObjects_.empty()) paragraphObjects_.resize(paragraphStyles_.order.size());
        // Made once for each distinct style, so equal paragraphs share an object.
        if (!paragraphObjects_[index].get()) paragraphObjects_[index] = makeParagraphStyle(*paragraphStyles_.order[index]);
        return paragraphObjects_[index].get();
    }

    objc::Owned makeParagraphStyle(const ParagraphStyle& style) const {
        objc::Owned made(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSMutableParagraphStyle"), "alloc"), "init"));
        Id paragraph = made.get();
        auto points = [](int twips) { return twips / CGFloat{20}; };
        objc::send(paragraph, "setAlignment:", objc::NSUInteger(style.alignment));
        // The text system keeps no negative indent: each is clamped at 0, the first line's after RTF's
        // first-line indent is added to the left one.
        objc::send(paragraph, "setHeadIndent:", std::max(CGFloat{0}, points(style.left)));
        // With \li720 and \fi-360 the later lines start at 36 points and the first at 18.
        objc::send(paragraph, "setFirstLineHeadIndent:", std::max(CGFloat{0}, points(style.left + style.first)));
        // A tail indent of 0 or less is measured from the right edge, hence the sign.
        objc::send(paragraph, "setTailIndent:", -std::max(CGFloat{0}, points(style.right)));
        objc::send(paragraph, "setParagraphSpacingBefore:", std::max(CGFloat{0}, points(style.before)));
        objc::send(paragraph, "setParagraphSpacing:", std::max(CGFloat{0}, points(style.after)));
        // A positive \sl is a least line height and a negative one a limit: \sl-240 keeps lines to
        // 12 points at most.
        if (style.line > 0) objc::send(paragraph, "setMinimumLineHeight:", points(style.line));
        if (style.line < 0) objc::send(paragraph, "setMaximumLineHeight:", -points(style.line));
        if (defaultTab_ > 0) objc::send(paragraph, "setDefaultTabInterval:", points(defaultTab_));
        if (!style.tabs.empty()) {
            Id tabs = objc::send<Id>(objc::lookUpClass("NSMutableArray"), "array");
            // Stops may come in any order in the document. The style is a key inside the map and
            // cannot change, so a copy is sorted.
            std::vector<Tab> sorted = style.tabs;
            std::sort(sorted.begin(), sorted.end());
            for (const Tab& tab : sorted) {
                objc::Owned stop(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSTextTab"), "alloc"),
                                                "initWithType:location:", objc::NSUInteger(tab.type), points(tab.twips)));
                objc::send(tabs, "addObject:", stop.get());
            }
            objc::send(paragraph, "setTabStops:", tabs);
        }
        return made;
    }

    Id documentAttributesOf() const {
        Id info = objc::send<Id>(objc::lookUpClass("NSMutableDictionary"), "dictionary");
        auto set = [&](const char* key, Id value) {
            if (value) objc::send(info, "setObject:forKey:", value, Constant(key));
        };
        // -1 means the document did not give the setting; stored values are clamped to 0 or more,
        // so the two cannot be confused.
        auto setting = [&](const char* name) {
            auto found = documentSettings_.find(name);
            return found == documentSettings_.end() ? -1 : found->second;
        };
        auto size = [&](const char* width, const char* height) -> Id {
            // A size is reported only when both its width and its height were given.
            if (setting(width) < 0 || setting(height) < 0) return nullptr;
            Size points{setting(width) / CGFloat{20}, setting(height) / CGFloat{20}};
            return objc::send<Id>(objc::lookUpClass("NSValue"), "valueWithSize:", points);
        };
        set("NSDocumentTypeDocumentAttribute", Constant("NSRTFTextDocumentType"));
        set("NSPaperSizeDocumentAttribute", size("paperw", "paperh"));
        set("NSViewSizeDocumentAttribute", size("vieww", "viewh"));
        static const std::pair<const char*, const char*> kMargins[] = {{"margl", "NSLeftMarginDocumentAttribute"},
                                                                       {"margr", "NSRightMarginDocumentAttribute"},
                                                                       {"margt", "NSTopMarginDocumentAttribute"},
                                                                       {"margb", "NSBottomMarginDocumentAttribute"}};
        // Margins go from twips to points: \margl1440 becomes 72.
        for (const auto& [word, key] : kMargins)
            if (setting(word) >= 0) set(key, number(setting(word) / 20.0));
        if (setting("viewscale") >= 0) set("NSViewZoomDocumentAttribute", number(setting("viewscale")));
        if (setting("viewkind") >= 0) set("NSViewModeDocumentAttribute", integer(setting("viewkind")));
        return info;
    }

    // A view and not a copy: the data it came from must stay alive until the scan is done.
    std::string_view in_;
    Id fileWrappers_;
    std::string graphicName_;
    bool afterGraphic_ = false;
    // flattened_ counts open groups beyond the depth limit, and paragraphStart_ is the position in
    // text_ where the unfinished paragraph begins.
    std::size_t at_ = 0, flattened_ = 0, paragraphStart_ = 0;
    // dirty_ starts true so that the first character opens a run at position 0, which leaves no
    // text without attributes.
    bool finished_ = false, dirty_ = true;
    int skipFallback_ = 0, documentCodePage_ = 1252, defaultFont_ = 0, defaultTab_ = 0;
    std::vector<Group> groups_;
    // Escaped bytes not yet converted. They belong to the top group, so they are flushed before it
    // changes.
    std::string bytes_;
    std::map<int, Converter> converters_;
    std::map<int, Font> fonts_;
    Font font_;
    int fontNumber_ = INT_MIN;
    std::vector<Colour> colours_;
    Colour colour_;
    std::vector<std::string> fieldInstructions_, links_;
    Picture picture_;
    // Holds the attachments until their attributes are made, since the runs know them only by
    // index.
    std::vector<objc::Owned> attachments_;
    std::map<std::string, int> documentSettings_;
    std::u16string text_;
    std::vector<Run> runs_;
    std::vector<Paragraph> paragraphs_;
    Styles<CharacterStyle> characterStyles_;
    Styles<ParagraphStyle> paragraphStyles_;
    // Filled on demand during the build, with the style numbers as indexes.
    std::vector<objc::Owned> attributes_, paragraphObjects_;
    std::map<std::tuple<int, int, bool, bool>, Id> fontCache_;
};

// Blanks before the opening brace are accepted, and the version digit after the word is not
// checked.
bool isRTF(std::string_view bytes) {
    std::size_t at = bytes.find_first_not_of(" \t\r\n");
    return at != std::string_view::npos && bytes.substr(at, 5) == "{\\rtf";
}

}  // namespace

Id ReadRTF(Id data, Id* documentAttributes, Id fileWrappers) {
    std::string_view bytes = BytesOf(data);
    // Data that does not begin like RTF gives nil at once, and the caller's document attributes
    // are not touched.
    if (!isRTF(bytes)) return nullptr;
    return guarded<Id>("gnustep::ReadRTF", nullptr, [&] {
        // The reader lives only for this call; build() passes ownership of the string to the
        // caller.
        Reader reader(bytes, fileWrappers);
        reader.read();
        return reader.build(documentAttributes);
    });
}

}  // namespace gnustep
