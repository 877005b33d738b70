// Runs a PCRE2 search and hands back the match as copied strings. The pattern is compiled anew on
// each search, so changes to SearchPattern or Options take effect at the next one. The code unit
// width must be defined before pcre2.h is included, because it selects the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/framework/RegEx.h"

#include <pcre2.h>

#include <memory>

#include "platform/framework/FrameworkExceptions.h"

namespace framework {

String RegExMatch::SubExpressionString(int32_t index) const {
    if (index < 0 || index >= SubExpressionCount()) throw OutOfBoundsException("No such sub-expression");
    return subExpressions_[static_cast<std::size_t>(index)];
}

Ref<RegExMatch> RegEx::Search(const String& target) const {
    std::string pattern = SearchPattern.ToUTF8();
    // PCRE2_UNGREEDY swaps the meaning of quantifiers: "a+" turns lazy and "a+?" greedy.
    uint32_t flags = PCRE2_UTF | (Options.CaseSensitive ? 0 : PCRE2_CASELESS) | (Options.Greedy ? 0 : PCRE2_UNGREEDY);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &error, &errorOffset,
                      nullptr),
        pcre2_code_free);
    if (!code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        throw UnsupportedFormatException(String("The regular expression does not compile: ") +
                                         reinterpret_cast<const char*>(message));
    }
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(code.get(), nullptr), pcre2_match_data_free);
    std::string subject = target.ToUTF8();
    int found = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
                            Options.MatchEmpty ? 0 : PCRE2_NOTEMPTY, data.get(), nullptr);
    // Both no match and an error while matching are negative, and either gives nil.
    if (found < 0) return nullptr;
    PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    std::vector<String> parts;
    // The count ends at the last group that matched: "(a)|(b)" gives 2 parts on "a", but 3 on "b",
    // where the unset first group becomes an empty string.
    for (int i = 0; i < found; ++i) {
        PCRE2_SIZE start = ovector[2 * i], end = ovector[2 * i + 1];
        parts.emplace_back(start == PCRE2_UNSET ? std::string() : subject.substr(start, end - start));
    }
    return New<RegExMatch>(std::move(parts));
}

}  // namespace framework
