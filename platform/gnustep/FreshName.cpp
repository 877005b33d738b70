#include "platform/gnustep/FreshName.h"

#include <sys/random.h>

#include <cerrno>

namespace gnustep {

int MakeUnderFreshName(const std::function<int(const std::string& name)>& make, std::string& made) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[12] = {};
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return errno;
        made = ".corvane-";
        for (unsigned char byte : random) made += kLetters[byte % (sizeof kLetters - 1)];
        int failure = make(made);
        if (failure != EEXIST) return failure;
    }
    return EEXIST;
}

}  // namespace gnustep
