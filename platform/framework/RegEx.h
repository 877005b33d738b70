#pragma once
#include <cstdint>
#include <vector>

#include "platform/framework/Object.h"
#include "platform/framework/String.h"

namespace framework {

// The options of a regular expression search.
struct RegExOptions {
    bool CaseSensitive = false;
    bool Greedy = true;
    bool MatchEmpty = true;
};

// One match: the whole match and each sub-expression.
class RegExMatch : public Object {
public:
    explicit RegExMatch(std::vector<String> subExpressions) : subExpressions_(std::move(subExpressions)) {}

    int32_t SubExpressionCount() const { return static_cast<int32_t>(subExpressions_.size()); }
    String SubExpressionString(int32_t index) const;

    String ClassName() const override { return "RegExMatch"; }

private:
    std::vector<String> subExpressions_;
};

// A regular expression over PCRE2, in UTF-8.
class RegEx : public Object {
public:
    String SearchPattern;
    RegExOptions Options;

    // The first match in the text, or nil; raises UnsupportedFormatException for a pattern that
    // does not compile.
    Ref<RegExMatch> Search(const String& target) const;

    String ClassName() const override { return "RegEx"; }
};

}  // namespace framework
