/* A plain C client handing the CoreFoundation layer input that once went wrong in it: an exception no C
 * caller can catch, a step past a buffer, a leak. Each case must come back with the function's failure value
 * (or its answer) and nothing left behind. Run under the address and leak checkers; it answers 1 when a case
 * came back wrong. One case can be run alone by naming it. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/corefoundation/CoreFoundation.h"

static CFStringRef newString(const char* text, CFStringEncoding encoding) {
    return CFStringCreateWithCString(NULL, text, encoding);
}

/* The buffers are exactly as long as given, so that the address checker sees a step past their end. */
static int cStringInto(const char* text, CFStringEncoding from, CFIndex size, CFStringEncoding to, const char* expected,
                       size_t expectedLength) {
    CFStringRef string = newString(text, from);
    char* buffer = malloc((size_t)size);
    Boolean converted = CFStringGetCString(string, buffer, size, to);
    int answered = expected ? converted && memcmp(buffer, expected, expectedLength) == 0 : !converted;
    free(buffer);
    CFRelease(string);
    return answered;
}

static int unicodeCStringPastItsBuffer(void) {
    return cStringInto(";K(~Ldh", kCFStringEncodingISOLatin1, 6, kCFStringEncodingUnicode, NULL, 0);
}

static int unicodeCStringThatFits(void) {
    return cStringInto("a\xe9", kCFStringEncodingISOLatin1, 5, kCFStringEncodingUnicode, "a\0\xe9\0\0", 5);
}

static int escapedCStringPastItsBuffer(void) {
    return cStringInto("abcdef\xe2\x82\xac", kCFStringEncodingUTF8, 12, kCFStringEncodingNonLossyASCII, NULL, 0);
}

static int escapedCStringThatFits(void) {
    return cStringInto("abcde\xe2\x82\xac", kCFStringEncodingUTF8, 12, kCFStringEncodingNonLossyASCII,
                       "abcde\\u20ac", 12);
}

static const struct {
    const char* name;
    int (*run)(void);
} kCases[] = {
    {"unicodeCStringPastItsBuffer", unicodeCStringPastItsBuffer},
    {"unicodeCStringThatFits", unicodeCStringThatFits},
    {"escapedCStringPastItsBuffer", escapedCStringPastItsBuffer},
    {"escapedCStringThatFits", escapedCStringThatFits},
};

int main(int argc, char** argv) {
    int failures = 0;
    for (size_t i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
        if (argc > 1 && strcmp(argv[1], kCases[i].name) != 0) continue;
        if (!kCases[i].run()) {
            fprintf(stderr, "FAILED: %s\n", kCases[i].name);
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
