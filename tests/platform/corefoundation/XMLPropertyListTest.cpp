#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"
#include "tests/harness/EveryLocale.h"
#include "tests/harness/OwnHelperServers.h"
#include "tests/harness/RunProgram.h"
#include "tests/harness/TestFiles.h"

using CoreFoundation::Owned;

namespace {

// Characters a writer of XML must carry over or escape: astral ones in keys and values, combining marks,
// the markup characters, a CDATA end, quotes, line ends, the empty string, and text that looks like an
// escape of an old style but is none; and long texts with an astral character or an escape across 64 Ki
// units, where a long text is written piece by piece; a leading U+FEFF, which no reader takes for a
// byte-order mark inside a string.
const std::vector<std::string> kTrickyStrings = {
    "😀", "a😀b𝄞", "e\xcc\x81 and \xc3\xa9", "👩‍👩‍👧", "&", "<", ">", "]]>", "<![CDATA[x]]>", "&amp;", "\"quoted\" 'single'",
    "", "tab\there", "line\nbreak", "cr\rand crlf\r\n", "\xef\xbf\xbd \xc2\xa0", " padded ", "\\UD83D\\UDE00 C:\\Users\\U0041",
    std::string(65535, 'a') + "😀" + std::string(65535, 'b') + "𝄞", std::string(65535, 'a') + "&<\r",
    "\xEF\xBB\xBFx", "\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBFx", "a\xEF\xBB\xBF",
};

Owned<CFStringRef> string(const std::string& text) {
    return Owned<CFStringRef>(CFStringCreateWithBytes(nullptr, reinterpret_cast<const uint8_t*>(text.data()),
                                                      static_cast<CFIndex>(text.size()), kCFStringEncodingUTF8, 0));
}

Owned<CFDataRef> data(const std::string& bytes) {
    return Owned<CFDataRef>(CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
}

std::string bytes(CFDataRef data) {
    return data ? std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), static_cast<std::size_t>(CFDataGetLength(data)))
                : std::string();
}

// A dictionary with each text as a key, whose value holds the text again, alone and inside an array.
Owned<CFDictionaryRef> listOf(const std::vector<std::string>& texts) {
    Owned<CFMutableDictionaryRef> list(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    for (const std::string& text : texts) {
        auto key = string(text), value = string(text + "|" + text);
        const void* elements[] = {value.get(), key.get()};
        Owned<CFArrayRef> array(CFArrayCreate(nullptr, elements, 2, &kCFTypeArrayCallBacks));
        CFDictionarySetValue(list.get(), key.get(), array.get());
    }
    return Owned<CFDictionaryRef>(list.take());
}

Owned<CFDataRef> write(CFPropertyListRef list, CFPropertyListFormat format) {
    CFErrorRef error = nullptr;
    Owned<CFDataRef> written(CFPropertyListCreateData(nullptr, list, format, 0, &error));
    Owned<CFErrorRef> held(error);
    EXPECT_TRUE(written.get() && !error) << format;
    return written;
}

Owned<CFPropertyListRef> read(CFDataRef data, CFPropertyListFormat expected) {
    CFErrorRef error = nullptr;
    CFPropertyListFormat format = 0;
    Owned<CFPropertyListRef> list(CFPropertyListCreateWithData(nullptr, data, kCFPropertyListImmutable, &format, &error));
    Owned<CFErrorRef> held(error);
    EXPECT_TRUE(list.get() && !error && format == expected) << bytes(data);
    return list;
}

// A value of every kind at the edges of its encodings: integers at each width and sign, reals at their
// limits, dates before and after the reference date, long and short data and strings, an array of more
// objects than one-byte references reach, and one object held twice.
Owned<CFArrayRef> everyKind() {
    std::vector<Owned<CFTypeRef>> values;
    for (long long whole : {0LL, 255LL, 256LL, 65535LL, 65536LL, 4294967295LL, 4294967296LL, -1LL, LLONG_MIN, LLONG_MAX})
        values.emplace_back(CFNumberCreate(nullptr, kCFNumberLongLongType, &whole));
    objc::Id largest = objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithUnsignedLongLong:", ULLONG_MAX);
    values.emplace_back(CFRetain(largest));
    for (double real : {0.1, -2.5e-300, 1e300, 1.0 / 0.0, -1.0 / 0.0}) values.emplace_back(CFNumberCreate(nullptr, kCFNumberDoubleType, &real));
    for (double seconds : {0.0, -1e9, 1e9}) values.emplace_back(CFDateCreate(nullptr, seconds));
    values.emplace_back(CFRetain(kCFBooleanTrue));
    values.emplace_back(CFRetain(kCFBooleanFalse));
    values.emplace_back(data("").take());
    values.emplace_back(data(std::string(300, '\xA5')).take());
    values.emplace_back(string("a string of more than fifteen ASCII characters").take());
    values.emplace_back(string("und eine längere Zeichenkette mit 😀").take());
    std::vector<Owned<CFNumberRef>> counted;
    std::vector<const void*> many;
    for (int i = 0; i < 300; ++i) {
        counted.emplace_back(CFNumberCreate(nullptr, kCFNumberIntType, &i));
        many.push_back(counted.back().get());
    }
    values.emplace_back(CFArrayCreate(nullptr, many.data(), static_cast<CFIndex>(many.size()), &kCFTypeArrayCallBacks));
    std::vector<const void*> all;
    for (const auto& value : values) all.push_back(value.get());
    all.push_back(values.back().get());
    return Owned<CFArrayRef>(CFArrayCreate(nullptr, all.data(), static_cast<CFIndex>(all.size()), &kCFTypeArrayCallBacks));
}

TEST(XMLPropertyList, TrickyStringsRoundTripThroughXMLAndBinary) {
    for (const std::string& text : kTrickyStrings) {
        ASSERT_EQ(objc::toUTF8(objc::as_id(string(text).get())), text);
        auto list = listOf({text});
        auto xml = write(list.get(), kCFPropertyListXMLFormat_v1_0);
        auto fromXML = read(xml.get(), kCFPropertyListXMLFormat_v1_0);
        EXPECT_TRUE(CFEqual(fromXML.get(), list.get())) << text << "\n" << bytes(xml.get());

        auto binary = write(list.get(), kCFPropertyListBinaryFormat_v1_0);
        auto fromBinary = read(binary.get(), kCFPropertyListBinaryFormat_v1_0);
        EXPECT_TRUE(CFEqual(fromBinary.get(), list.get())) << text;
        // A list read from either format writes the same XML text.
        EXPECT_EQ(bytes(write(fromBinary.get(), kCFPropertyListXMLFormat_v1_0).get()), bytes(xml.get())) << text;
        EXPECT_EQ(bytes(write(fromXML.get(), kCFPropertyListXMLFormat_v1_0).get()), bytes(xml.get())) << text;
    }
    std::string emoji = bytes(write(listOf({"😀"}).get(), kCFPropertyListXMLFormat_v1_0).get());
    EXPECT_NE(emoji.find("<key>😀</key>"), std::string::npos) << emoji;
    EXPECT_NE(emoji.find("<string>😀|😀</string>"), std::string::npos) << emoji;
}

TEST(PropertyListWriters, EveryKindOfValueRoundTripsInBothFormats) {
    auto list = everyKind();
    for (CFPropertyListFormat format : {kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0}) {
        auto written = write(list.get(), format);
        EXPECT_TRUE(CFEqual(read(written.get(), format).get(), list.get())) << format;
    }
}

// Seeded random lists of strings built from awkward UTF-16 units (a pair, an unpaired surrogate, NUL,
// U+FFFE, markup), numbers, data and nested collections.
class RandomLists {
public:
    // The list, and in holdsLone whether one of its strings holds an unpaired surrogate.
    Owned<CFTypeRef> Next(bool& holdsLone) {
        holdsLone = false;
        return value(0, holdsLone);
    }

private:
    Owned<CFTypeRef> value(int depth, bool& holdsLone) {
        switch (pick(depth < 3 ? 6 : 4)) {
            case 0: return Owned<CFTypeRef>(text(holdsLone).take());
            case 1: {
                long long whole = static_cast<long long>(random_()) - (1LL << 31);
                return Owned<CFTypeRef>(CFNumberCreate(nullptr, kCFNumberLongLongType, &whole));
            }
            case 2: {
                std::string bytes(pick(40), '\0');
                for (char& byte : bytes) byte = static_cast<char>(random_());
                return Owned<CFTypeRef>(::data(bytes).take());
            }
            case 3: return Owned<CFTypeRef>(CFRetain(pick(2) ? kCFBooleanTrue : kCFBooleanFalse));
            case 4: {
                std::vector<Owned<CFTypeRef>> values;
                std::vector<const void*> elements;
                for (std::size_t i = pick(4); i > 0; --i) elements.push_back(values.emplace_back(value(depth + 1, holdsLone)).get());
                return Owned<CFTypeRef>(CFArrayCreate(nullptr, elements.data(), static_cast<CFIndex>(elements.size()), &kCFTypeArrayCallBacks));
            }
            default: {
                Owned<CFMutableDictionaryRef> dictionary(
                    CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
                // Keys of their own, so that no entry replaces another.
                for (std::size_t i = pick(4); i > 0; --i)
                    CFDictionarySetValue(dictionary.get(), text(holdsLone, std::u16string(i, u'k')).get(), value(depth + 1, holdsLone).get());
                return Owned<CFTypeRef>(dictionary.take());
            }
        }
    }

    // Keys hold no unpaired surrogate: Foundation's dictionaries copy their keys, and a copy of such a string
    // is nil. No string starts with one: GNUstep makes other characters of such a string.
    Owned<CFStringRef> text(bool& holdsLone, const std::u16string& key = u"s") {
        static const std::u16string kUnits[] = {u"a", u"Z", u" ", u"\u00e9", u"\U0001F600", u"&", u"<", u"\r",
                                                std::u16string(1, u'\0'), u"\xFFFE", u"\xD800", u"\xDC00"};
        std::u16string units = key;
        for (std::size_t i = pick(6); i > 0; --i) units += kUnits[pick(std::size(kUnits) - (key == u"s" ? 0 : 2))];
        // Pieces side by side may pair up: the string's own units tell.
        for (std::size_t at = 0; at < units.size();)
            if (char32_t c = objc::nextCodePoint(units, at); c >= 0xD800 && c <= 0xDFFF) holdsLone = true;
        return Owned<CFStringRef>(static_cast<CFStringRef>(static_cast<const void*>(objc::newNSString(units).take())));
    }

    std::size_t pick(std::size_t count) { return random_() % count; }

    std::mt19937 random_{64};
};

// Whatever either writer writes reads back equal; a string with an unpaired surrogate, which neither format
// can hold, is refused by both with an error.
TEST(PropertyListWriters, RandomListsReadBackEqualOrAreRefusedByBothFormats) {
    RandomLists lists;
    int written = 0, refused = 0;
    for (int i = 0; i < 400; ++i) {
        bool holdsLone = false;
        Owned<CFTypeRef> list = lists.Next(holdsLone);
        for (CFPropertyListFormat format : {kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0}) {
            CFErrorRef error = nullptr;
            Owned<CFDataRef> data(CFPropertyListCreateData(nullptr, list.get(), format, 0, &error));
            Owned<CFErrorRef> held(error);
            EXPECT_EQ(data.get() == nullptr, error != nullptr) << i;
            if (holdsLone) {
                EXPECT_EQ(data.get(), nullptr) << i << " " << format;
            }
            if (!data.get()) {
                ++refused;
                continue;
            }
            ++written;
            CFErrorRef readError = nullptr;
            Owned<CFPropertyListRef> back(CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListImmutable, nullptr, &readError));
            Owned<CFErrorRef> heldRead(readError);
            EXPECT_TRUE(back.get() && CFEqual(back.get(), list.get())) << i << " " << format << "\n" << bytes(data.get());
        }
    }
    EXPECT_GT(written, 100);
    EXPECT_GT(refused, 100);
}

TEST(XMLPropertyList, KeepsTheFormatsShape) {
    const char* source =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>zeta</key><array><true/><false/><array/><dict/></array>"
        "<key>alpha</key><integer>-9000000000</integer><key>real</key><real>0.1</real>"
        "<key>infinite</key><real>-infinity</real><key>date</key><date>1999-12-31T23:59:59Z</date>"
        "<key>data</key><data>AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7</data>"
        "<key>😀</key><string>x &lt;&amp;&gt;</string></dict></plist>";
    auto list = read(data(source).get(), kCFPropertyListXMLFormat_v1_0);
    EXPECT_EQ(bytes(write(list.get(), kCFPropertyListXMLFormat_v1_0).get()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>alpha</key>\n\t<integer>-9000000000</integer>\n"
              "\t<key>data</key>\n\t<data>\n"
              "\tAAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4\n"
              "\tOTo7\n"
              "\t</data>\n"
              "\t<key>date</key>\n\t<date>1999-12-31T23:59:59Z</date>\n"
              "\t<key>infinite</key>\n\t<real>-infinity</real>\n"
              "\t<key>real</key>\n\t<real>0.1</real>\n"
              "\t<key>zeta</key>\n\t<array>\n\t\t<true/>\n\t\t<false/>\n\t\t<array/>\n\t\t<dict/>\n\t</array>\n"
              "\t<key>😀</key>\n\t<string>x &lt;&amp;&gt;</string>\n"
              "</dict>\n"
              "</plist>\n");
    std::string alone = bytes(write(string("alone").get(), kCFPropertyListXMLFormat_v1_0).get());
    EXPECT_EQ(alone.substr(alone.find("<plist")), "<plist version=\"1.0\">\n<string>alone</string>\n</plist>\n");
}

std::string body(const std::string& value) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + value + "\n</plist>\n";
}

// What other writers put down, CDATA, references and spare signs and spaces included, reads as they meant.
// CDATA sections anywhere in a string, their line ends made line feeds and every XML character kept (across
// the scan's blocks of eight bytes too); what only looks like one in markup (a comment, a processing
// instruction, an attribute value, the document type's literals and internal subset) is no section; and a
// document in another encoding is decoded, its sections too. Whole documents are read as they stand.
TEST(XMLPropertyList, ReadsTheFormatAsOtherWritersWriteIt) {
    struct Case {
        std::string in, out;
        bool whole = false;
    };
    for (const Case& c : {Case{"<string><![CDATA[a<b & ]]>c</string>", "<string>a&lt;b &amp; c</string>"},
                          Case{"<string>&#x1F600;&#13;&#x41;</string>", "<string>😀&#13;A</string>"},
                          Case{"<string>\\U0041 stays</string>", "<string>\\U0041 stays</string>"},
                          Case{"<string/>", "<string></string>"},
                          Case{"<integer> +42 </integer>", "<integer>42</integer>"},
                          Case{"<integer>18446744073709551615</integer>", "<integer>18446744073709551615</integer>"},
                          Case{"<real>1E3</real>", "<real>1000</real>"},
                          Case{"<real>+infinity</real>", "<real>+infinity</real>"},
                          Case{"<date> 2001-01-01T00:00:00Z </date>", "<date>2001-01-01T00:00:00Z</date>"},
                          Case{"<data>\n  AAEC\n  /w==\n</data>", "<data>\nAAEC/w==\n</data>"},
                          Case{"<dict><!-- a note --><key>k</key> <true/>\n</dict>", "<dict>\n\t<key>k</key>\n\t<true/>\n</dict>"},
                          Case{"<string><![CDATA[a\r\nb\rc\r\r\nd\r]]></string>", "<string>a\nb\nc\n\nd\n</string>"},
                          Case{"<string><![CDATA[]]]]><![CDATA[]>]]>x<![CDATA[ ]] ]> ]]]></string>", "<string>]]]&gt;x ]] ]&gt; ]</string>"},
                          Case{"<string><![CDATA[abcdef\xc3\xa9" "123456\xf0\x9f\x98\x80x\xe2\x82\xac]]></string>",
                               "<string>abcdef\xc3\xa9" "123456\xf0\x9f\x98\x80x\xe2\x82\xac</string>"},
                          Case{"<string><![CDATA[\x7f\xc2\x80\xef\xbf\xbd\xef\xb7\x90\xf4\x8f\xbf\xbf\xee\x80\x80\xed\x9f\xbf]]></string>",
                               "<string>\x7f\xc2\x80\xef\xbf\xbd\xef\xb7\x90\xf4\x8f\xbf\xbf\xee\x80\x80\xed\x9f\xbf</string>"},
                          Case{"<string><![CDATA[a]]>b&amp;<![CDATA[<c> & \xc3\xa9]]><![CDATA[]]></string>", "<string>ab&amp;&lt;c&gt; &amp; \xc3\xa9</string>"},
                          Case{"<dict><key><![CDATA[k\r\n]]></key><string><![CDATA[v\t]]></string></dict>",
                               "<dict>\n\t<key>k\n</key>\n\t<string>v\t</string>\n</dict>"},
                          Case{"<string><!-- <![CDATA[x]]> -->y<?pi <![CDATA[z]]> ?></string>", "<string>y</string>"},
                          Case{"<string a=\"]]>\" b='\"-->?>'>y<![CDATA[z]]></string>", "<string>yz</string>"},
                          Case{"<?xml version=\"1.0\"?><!DOCTYPE plist SYSTEM \"x<![CDATA[\" [<!-- <![CDATA[ --> <?p <![CDATA[ ?> "
                               "<!ATTLIST plist v CDATA \"]]>\"> <!ELEMENT plist ANY>]><plist><string><![CDATA[q]]></string></plist>",
                               "<string>q</string>", true},
                          Case{"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string><![CDATA[caf\xc3\xa9]]><![CDATA[ caf\xe9]]></string></plist>",
                               "<string>caf\xc3\x83\xc2\xa9 caf\xc3\xa9</string>", true},
                          Case{"<?xml version='1.0' encoding = 'Utf8' standalone='yes' ?><plist><string><![CDATA[caf\xc3\xa9]]></string></plist>",
                               "<string>caf\xc3\xa9</string>", true}}) {
        auto list = read(data(c.whole ? c.in : "\xef\xbb\xbf \n" + body(c.in)).get(), kCFPropertyListXMLFormat_v1_0);
        std::string written = bytes(write(list.get(), kCFPropertyListXMLFormat_v1_0).get());
        EXPECT_EQ(written.substr(written.find("<plist")), "<plist version=\"1.0\">\n" + c.out + "\n</plist>\n") << c.in;
    }
}

// Reals read as strtod reads them in the C locale, in the XML and the text format alike, whatever the
// user's locale: correctly rounded, an infinity beyond the largest and a zero below the least.
TEST(PropertyListReaders, RealsReadCorrectlyRoundedInEveryLocale) {
    testing_support::ExpectSameInEveryLocale([] {
        objc::AutoreleasePool pool;
        const struct {
            const char* text;
            double value;
        } reals[] = {{"1e400", HUGE_VAL},   {"-1e400", -HUGE_VAL}, {"1.7976931348623159e308", HUGE_VAL},
                     {"1.7976931348623157e308", 1.7976931348623157e308}, {"1e-400", 0.0}, {"-1e-400", -0.0},
                     {"4.9e-324", 4.9e-324}, {"0.1", 0.1},            {"-2.5", -2.5}};
        std::ostringstream wrong;
        for (const auto& real : reals)
            for (const std::string& list : {body("<real>" + std::string(real.text) + "</real>"), "<*R" + std::string(real.text) + ">"}) {
                Owned<CFPropertyListRef> read(CFPropertyListCreateWithData(nullptr, data(list).get(), 0, nullptr, nullptr));
                double value = 0;
                if (!read.get() || CFGetTypeID(read.get()) != CFNumberGetTypeID() ||
                    !CFNumberGetValue(static_cast<CFNumberRef>(read.get()), kCFNumberDoubleType, &value) || value != real.value ||
                    std::signbit(value) != std::signbit(real.value))
                    wrong << list << " read as " << value << "\n";
            }
        return wrong.str();
    });
}

// The reason the document is refused for, as the error describes it.
std::string reasonRefusing(const std::string& text) {
    CFErrorRef error = nullptr;
    Owned<CFPropertyListRef> list(CFPropertyListCreateWithData(nullptr, data(text).get(), 0, nullptr, &error));
    Owned<CFErrorRef> held(error);
    EXPECT_FALSE(list.get()) << text.substr(0, 200);
    if (!error) return "";
    Owned<CFStringRef> reason(CFErrorCopyDescription(error));
    char chars[1024] = "";
    CFStringGetCString(reason.get(), chars, sizeof chars, kCFStringEncodingUTF8);
    return chars;
}

TEST(XMLPropertyList, ListsTheFormatCannotMeanGiveAReason) {
    const std::string entity = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e \"x\">]><plist><string>&e;</string></plist>";
    // Entities that unfold a billion times in an attribute: a document declaring entities is read within
    // libxml2's limits, also where a large text lifts them.
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
    for (char name = 'b'; name <= 'g'; ++name) {
        laughs += std::string("<!ENTITY ") + name + " \"";
        for (int i = 0; i < 20; ++i) laughs += std::string("&") + static_cast<char>(name - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><plist version=\"&g;\"><string>" + std::string(11'000'000, 'x') + "</string></plist>";
    for (const std::string& text :
         {body("<integer>1.5</integer>"), body("<integer>99999999999999999999</integer>"), body("<real>one</real>"),
          body("<date>2020-13-01T00:00:00Z</date>"), body("<data>@@</data>"), body("<dict><key>a</key></dict>"),
          body("<dict><string>a</string><true/></dict>"), body("<array>text<true/></array>"), body("<true>x</true>"),
          body("<string><b/></string>"), body("<unknown/>"), body("<true/><false/>"), body(""),
          std::string("<?xml version=\"1.0\"?><dict/>"), body("<string>unclosed"), entity, laughs})
        EXPECT_FALSE(reasonRefusing(text).empty()) << text.substr(0, 200);
    // CDATA sections libxml2 refuses, with its reason, the line of an element after one counted as the
    // document stands; a section in a container, or where only markup may stand, or in bytes of another
    // encoding that are no UTF-8 as they stand.
    const struct {
        std::string text, reason;
    } sections[] = {
        {body("<string><![CDATA[never ends</string>"), "CData section not finished\nnever ends</string>\n</plist"},
        {body("<string><![CDATA[a\xc3(]]></string>"), "Input is not proper UTF-8, indicate encoding !\nBytes: 0xC3 0x28 0x5D 0x5D"},
        {body("<string><![CDATA[ab\xe2\x82]]></string>"), "Input is not proper UTF-8, indicate encoding !\nBytes: 0xE2 0x82 0x5D 0x5D"},
        {body("<string><![CDATA[a\xc0\xaf]]></string>"), "Input is not proper UTF-8, indicate encoding !\nBytes: 0xC0 0xAF 0x5D 0x5D"},
        {body("<string><![CDATA[a\x01]]></string>"), "Unregistered error message"},
        {body("<string><![CDATA[a\xef\xbf\xbe]]></string>"), "Char 0xFFFE out of allowed range"},
        {body("<string><![CDATA[a\xed\xa0\x80]]></string>"), "Char 0xD800 out of allowed range"},
        {"<plist><array>\n<string><![CDATA[a\n\rb\r\n]]></string>\n<string></strin></array></plist>",
         "Opening and ending tag mismatch: string line 5 and strin"},
        {body("<string a=\"<![CDATA[x]]>\">y</string>"), "Unescaped '<' not allowed in attributes values"},
        {"<?xml version=\"1.0\"?><!DOCTYPE plist [<!ATTLIST plist v CDATA \"<![CDATA[]]>\">]><plist><string><![CDATA[q]]></string></plist>",
         "Unescaped '<' not allowed in attributes values"},
        {"<plist><string>a</string></plist><![CDATA[abc]]>", "Extra content at the end of the document"},
        {"<?xml version=\"1.0\" encoding=\"US-ASCII\"?><plist><string><![CDATA[caf\xc3\xa9]]></string></plist>", "CData section not finished\nc"},
    };
    for (const auto& section : sections)
        EXPECT_EQ(reasonRefusing(section.text), "Malformed XML property list: " + section.reason) << section.text;
    EXPECT_EQ(reasonRefusing(body("<array><![CDATA[]]></array>")), "<array> holds text between its elements");
}

// The process's resident memory in MB.
long residentMB() {
    std::istringstream status(harness::fileText("/proc/self/status"));
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6)) / 1024;
    return 0;
}

// Entities that unfold a billion times, declared past a name longer than libxml2's limit on names (the
// document type's, or a processing instruction's before it) and used in an attribute, directly or as a
// default; any entity declared or used at all. Each document is refused with an error, read by a process
// of its own that ends itself once it has grown by 200 MB (no address-space limit holds under the
// sanitizers), and a plain list next to them still reads.
TEST(XMLPropertyList, EntitiesAreRefusedWithinAFewMegabytes) {
    if (!std::getenv("CORVANE_BOUNDED_READ")) {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
        harness::ProgramResult run = harness::runProgram({std::filesystem::read_symlink("/proc/self/exe").string(), filter},
                                                         harness::environmentWith({"CORVANE_BOUNDED_READ=1"}), 300);
        EXPECT_EQ(run.status, 0) << run.output;
        return;
    }
    std::thread([start = residentMB()] {
        for (;; std::this_thread::sleep_for(std::chrono::milliseconds(5)))
            if (long now = residentMB(); now - start > 200) {
                std::fprintf(stderr, "The read grew by %ld MB\n", now - start);
                std::_Exit(3);
            }
    }).detach();
    std::string laughs = "<!ENTITY a \"" + std::string(50, 'a') + "\">";
    for (char name = 'b'; name <= 'j'; ++name) {
        laughs += std::string("<!ENTITY ") + name + " \"";
        for (int i = 0; i < 10; ++i) laughs += std::string("&") + static_cast<char>(name - 1) + ";";
        laughs += "\">";
    }
    const std::string longName(60'000, 'p'), declaration = "<?xml version=\"1.0\"?>", value = "<string>x</string></plist>";
    for (const std::string& text :
         {declaration + "<!DOCTYPE " + longName + " [" + laughs + "]><plist version=\"&j;\">" + value,
          declaration + "<!DOCTYPE " + longName + " [" + laughs + "<!ATTLIST plist version CDATA \"&j;\">]><plist>" + value,
          declaration + "<?" + longName + "?><!DOCTYPE plist [" + laughs + "]><plist version=\"&j;\">" + value,
          declaration + "<!DOCTYPE plist [<!ENTITY e \"x\">]><plist>" + value,
          declaration + "<!DOCTYPE plist [<!ENTITY % e \"x\">]><plist>" + value,
          declaration + "<plist version=\"&e;\">" + value, declaration + "<plist><string>&e;</string></plist>"}) {
        CFErrorRef error = nullptr;
        Owned<CFPropertyListRef> list(CFPropertyListCreateWithData(nullptr, data(text).get(), 0, nullptr, &error));
        Owned<CFErrorRef> held(error);
        EXPECT_FALSE(list.get()) << text.substr(0, 200);
        EXPECT_TRUE(error) << text.substr(0, 200);
    }
    EXPECT_TRUE(read(data(body("<string>" + std::string(11'000'000, 'x') + "</string>")).get(), kCFPropertyListXMLFormat_v1_0).get());
}

// UTF-8 text as the units of UTF-16 (width 2) or UTF-32 (width 4).
std::u32string unitsOf(const std::string& utf8, std::size_t width) {
    std::u16string utf16 = objc::charactersOfUTF8(utf8);
    std::u32string units;
    for (std::size_t at = 0; at < utf16.size();) units += width == 2 ? char32_t{utf16[at++]} : objc::nextCodePoint(utf16, at);
    return units;
}

// The units' bytes, after a byte-order mark or not.
std::string unitBytes(const std::u32string& units, std::size_t width, bool bigEndian, bool mark) {
    std::string out;
    for (char32_t unit : (mark ? U"\uFEFF" : U"") + units)
        for (std::size_t i = 0; i < width; ++i) out += static_cast<char>(unit >> 8 * (bigEndian ? width - 1 - i : i) & 0xFF);
    return out;
}

// XML in UTF-16 or UTF-32 after a byte-order mark, and in UTF-16 without one, where "<?" tells it, reads as
// the list its UTF-8 form holds, through the CF reader and Foundation's; a unit that is no character, or a
// text that ends inside a unit, is refused with an error.
TEST(XMLPropertyList, ReadsTheEncodingsEveryXMLReaderTells) {
    auto list = listOf(kTrickyStrings);
    std::string xml = bytes(write(list.get(), kCFPropertyListXMLFormat_v1_0).get());
    const struct {
        std::size_t width;
        bool bigEndian, mark;
    } encodings[] = {{2, false, true}, {2, true, true}, {4, false, true}, {4, true, true}, {2, false, false}, {2, true, false}};
    for (const auto& e : encodings) {
        std::string declared = xml;
        declared.replace(declared.find("UTF-8"), 5, e.width == 2 ? "UTF-16" : "UTF-32");
        std::string text = unitBytes(unitsOf(declared, e.width), e.width, e.bigEndian, e.mark);
        std::string name = std::to_string(e.width) + (e.bigEndian ? " BE" : " LE") + (e.mark ? " with a mark" : "");
        EXPECT_TRUE(CFEqual(read(::data(text).get(), kCFPropertyListXMLFormat_v1_0).get(), list.get())) << name;
        objc::AutoreleasePool pool;
        objc::Id native = objc::send<objc::Id>(objc::lookUpClass("NSPropertyListSerialization"), "propertyListWithData:options:format:error:",
                                               objc::as_id(::data(text).get()), objc::NSUInteger{0},
                                               static_cast<CFPropertyListFormat*>(nullptr), static_cast<objc::Id*>(nullptr));
        EXPECT_TRUE(native && CFEqual(native, list.get())) << name;
        std::u32string lone = unitsOf(body("<string>\u00A7</string>"), e.width);
        lone[lone.find(U'\u00A7')] = 0xD800;
        std::string cut = unitBytes(unitsOf(body("<string>a</string>"), e.width), e.width, e.bigEndian, e.mark);
        for (const std::string& refused : {unitBytes(lone, e.width, e.bigEndian, e.mark), cut.substr(0, cut.size() - 1)}) {
            CFErrorRef error = nullptr;
            Owned<CFPropertyListRef> none(CFPropertyListCreateWithData(nullptr, data(refused).get(), 0, nullptr, &error));
            Owned<CFErrorRef> held(error);
            EXPECT_TRUE(!none.get() && error) << name;
        }
    }
}

// python3's plistlib, a reader of its own, reads what the layer writes in both formats alike; what it read,
// written back in the binary format (its XML writer turns carriage returns into line feeds), is the list
// the layer wrote.
TEST(XMLPropertyList, AnotherReaderGetsTheSameList) {
    if (testing_support::RunProgram({"python3", "-c", "import plistlib"}) != 0)
        GTEST_SKIP() << "python3 with plistlib is not installed";
    auto strings = listOf(kTrickyStrings);
    auto values = everyKind();
    const void* both[] = {strings.get(), values.get()};
    Owned<CFArrayRef> list(CFArrayCreate(nullptr, both, 2, &kCFTypeArrayCallBacks));
    std::string folder = testfiles::home();
    testfiles::write(folder + "/layer.plist", bytes(write(list.get(), kCFPropertyListXMLFormat_v1_0).get()));
    testfiles::write(folder + "/layer.bplist", bytes(write(list.get(), kCFPropertyListBinaryFormat_v1_0).get()));
    const char* script =
        "import plistlib, sys\n"
        "folder = sys.argv[1]\n"
        "with open(folder + '/layer.plist', 'rb') as f: value = plistlib.load(f)\n"
        "with open(folder + '/layer.bplist', 'rb') as f: assert plistlib.load(f) == value\n"
        "with open(folder + '/python.bplist', 'wb') as f: plistlib.dump(value, f, fmt=plistlib.FMT_BINARY)\n";
    ASSERT_EQ(testing_support::RunProgram({"python3", "-c", script, folder}), 0);
    auto fromBinary = read(data(testfiles::read(folder + "/python.bplist")).get(), kCFPropertyListBinaryFormat_v1_0);
    EXPECT_TRUE(CFEqual(fromBinary.get(), list.get()));
}

// The binary format holds each distinct value once, however many equal objects stand for it, with
// references of three bytes past 65,536 objects; the layer and python3's plistlib read it back equal.
TEST(XMLPropertyList, TheBinaryFormatHoldsEqualValuesOnce) {
    std::vector<Owned<CFTypeRef>> values;
    for (int copy = 0; copy < 3; ++copy) {
        for (const std::string& text : kTrickyStrings) values.emplace_back(string(text).take());
        values.emplace_back(CFDateCreate(nullptr, 1234));
        values.emplace_back(::data("\x01\x02").take());
        double real = 1;
        values.emplace_back(CFNumberCreate(nullptr, kCFNumberDoubleType, &real));
        values.emplace_back(CFRetain(kCFBooleanTrue));
    }
    for (long long i = 0; i < 70'000; ++i) values.emplace_back(CFNumberCreate(nullptr, kCFNumberLongLongType, &i));
    std::vector<CFTypeRef> elements;
    for (const auto& value : values) elements.push_back(value.get());
    Owned<CFArrayRef> list(CFArrayCreate(nullptr, elements.data(), static_cast<CFIndex>(elements.size()), &kCFTypeArrayCallBacks));
    std::string binary = bytes(write(list.get(), kCFPropertyListBinaryFormat_v1_0).get());
    ASSERT_GT(binary.size(), 32u);
    std::string trailer = binary.substr(binary.size() - 32);
    uint64_t objects = 0;
    for (int i = 8; i < 16; ++i) objects = objects << 8 | static_cast<uint8_t>(trailer[i]);
    EXPECT_EQ(objects, 1 + kTrickyStrings.size() + 4 + 70'000);
    EXPECT_EQ(trailer[7], 3);
    EXPECT_TRUE(CFEqual(read(::data(binary).get(), kCFPropertyListBinaryFormat_v1_0).get(), list.get()));
    if (testing_support::RunProgram({"python3", "-c", "import plistlib"}) != 0) GTEST_SKIP() << "python3 with plistlib is not installed";
    std::string folder = testfiles::home();
    testfiles::write(folder + "/shared.plist", bytes(write(list.get(), kCFPropertyListXMLFormat_v1_0).get()));
    testfiles::write(folder + "/shared.bplist", binary);
    const char* script =
        "import plistlib, sys\n"
        "with open(sys.argv[1] + '/shared.plist', 'rb') as f: value = plistlib.load(f)\n"
        "with open(sys.argv[1] + '/shared.bplist', 'rb') as f: assert plistlib.load(f) == value\n";
    EXPECT_EQ(testing_support::RunProgram({"python3", "-c", script, folder}), 0);
}

// XML 1.0 has no way to carry most control characters, U+FFFE or a lone surrogate, not even as a reference:
// such a list is refused in XML with a reason. The binary format holds the others and still takes them.
TEST(XMLPropertyList, WhatXMLCannotHoldIsRefusedWithAReason) {
    Owned<CFMutableStringRef> lone(CFStringCreateMutableCopy(nullptr, 0, string("a😀").get()));
    objc::send(objc::as_id(lone.get()), "deleteCharactersInRange:", CFRange{2, 1});
    struct Case {
        Owned<CFStringRef> text;
        bool binaryHoldsIt;
    };
    Case cases[] = {{string(std::string("nul\0here", 8)), true}, {string("\x1b[0m"), true}, {string("bell\x07"), true},
                    {string("\xEF\xBF\xBE" "AB"), true}, {string("\xEF\xBF\xBE"), true}, {Owned<CFStringRef>(lone.take()), false}};
    for (const Case& c : cases) {
        const void* elements[] = {c.text.get()};
        Owned<CFArrayRef> list(CFArrayCreate(nullptr, elements, 1, &kCFTypeArrayCallBacks));
        CFErrorRef error = nullptr;
        EXPECT_EQ(CFPropertyListCreateData(nullptr, list.get(), kCFPropertyListXMLFormat_v1_0, 0, &error), nullptr);
        Owned<CFErrorRef> held(error);
        ASSERT_TRUE(error);
        EXPECT_EQ(CFErrorGetCode(error), kCFPropertyListWriteInvalidError);
        Owned<CFStringRef> reason(CFErrorCopyDescription(error));
        char text[128] = "";
        CFStringGetCString(reason.get(), text, sizeof text, kCFStringEncodingUTF8);
        EXPECT_NE(std::string(text).find("cannot hold"), std::string::npos) << text;
        EXPECT_FALSE(CFPropertyListIsValid(list.get(), kCFPropertyListXMLFormat_v1_0));

        Owned<CFWriteStreamRef> stream(CFWriteStreamCreateWithAllocatedBuffers(nullptr, nullptr));
        CFWriteStreamOpen(stream.get());
        CFStringRef errorText = nullptr;
        EXPECT_EQ(CFPropertyListWriteToStream(list.get(), stream.get(), kCFPropertyListXMLFormat_v1_0, &errorText), 0);
        Owned<CFStringRef> heldText(errorText);
        EXPECT_TRUE(errorText);

        if (!c.binaryHoldsIt) continue;
        auto binary = write(list.get(), kCFPropertyListBinaryFormat_v1_0);
        EXPECT_TRUE(CFEqual(read(binary.get(), kCFPropertyListBinaryFormat_v1_0).get(), list.get()));
    }
}

TEST(XMLPropertyList, ObjectsOfOtherKindsAreNoPropertyList) {
    int one = 1;
    Owned<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberIntType, &one));
    const void* keys[] = {number.get()};
    const void* values[] = {number.get()};
    Owned<CFDictionaryRef> numberKey(CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks,
                                                        &kCFTypeDictionaryValueCallBacks));
    const void* nulls[] = {number.get(), kCFNull};
    Owned<CFArrayRef> holdsNull(CFArrayCreate(nullptr, nulls, 2, &kCFTypeArrayCallBacks));
    for (CFTypeRef list : {static_cast<CFTypeRef>(kCFNull), static_cast<CFTypeRef>(numberKey.get()),
                           static_cast<CFTypeRef>(holdsNull.get())}) {
        for (CFPropertyListFormat format : {kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0}) {
            CFErrorRef error = nullptr;
            EXPECT_EQ(CFPropertyListCreateData(nullptr, list, format, 0, &error), nullptr) << format;
            Owned<CFErrorRef> held(error);
            EXPECT_TRUE(error);
            EXPECT_FALSE(CFPropertyListIsValid(list, format)) << format;
        }
    }
}

}  // namespace
