#pragma once
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace testing_support {

// The locales a user may run us under, among them the ones whose rules trip text code: a decimal comma
// (de_DE, fr_FR), a dotless i (tr_TR) and multi-byte text (ja_JP). scripts/setup makes them.
inline constexpr const char* kEveryLocale[] = {"C", "C.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "tr_TR.UTF-8",
                                               "ja_JP.UTF-8"};

// Runs `wrongAnswers` in a fresh process per locale that calls setlocale(LC_ALL, "") first, as programs do.
// It answers what differed from the expected ("" when all held); the child prints that and fails the case.
inline void ExpectSameInEveryLocale(const std::function<std::string()>& wrongAnswers) {
    std::optional<std::string> before;
    if (const char* value = std::getenv("LC_ALL")) before = value;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* locale : kEveryLocale) {
        setenv("LC_ALL", locale, 1);
        EXPECT_EXIT(
            {
                if (!std::setlocale(LC_ALL, "")) {
                    std::fprintf(stderr, "locale %s is not installed\n", locale);
                    std::_Exit(2);
                }
                const std::string wrong = wrongAnswers();
                std::fputs(wrong.c_str(), stderr);
                std::_Exit(wrong.empty() ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << "under " << locale;
    }
    if (before)
        setenv("LC_ALL", before->c_str(), 1);
    else
        unsetenv("LC_ALL");
}

}  // namespace testing_support
