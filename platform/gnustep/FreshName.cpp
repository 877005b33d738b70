/*
 * Makes names from a fixed prefix and twelve random letters or digits, handing each to the
 * caller's function until it answers anything but EEXIST, at most a hundred times. The same
 * pattern recognises such names later.
 */
#include "platform/gnustep/FreshName.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>

namespace gnustep {

namespace {

constexpr char kPrefix[] = ".corvane-", kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLetters = 12;

}  // namespace

int MakeUnderFreshName(const std::function<int(const std::string& name)>& make, std::string& made) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[kRandomLetters] = {};
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return errno;
        made = kPrefix;
        // The terminating NUL is left out, giving 36 characters: byte 40 picks index 4, an e.
        for (unsigned char byte : random) made += kLetters[byte % (sizeof kLetters - 1)];
        int failure = make(made);
        if (failure != EEXIST) return failure;
    }
    return EEXIST;
}

bool IsFreshName(const std::string& name) {
    const std::size_t prefix = sizeof kPrefix - 1;
    return name.size() == prefix + kRandomLetters && name.compare(0, prefix, kPrefix) == 0 &&
           name.find_first_not_of(kLetters, prefix) == std::string::npos;
}

}  // namespace gnustep
