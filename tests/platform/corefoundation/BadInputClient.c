/* A plain C client handing the CoreFoundation layer input that once went wrong in it: an exception no C
 * caller can catch, a step past a buffer, a leak. Each case must come back with the function's failure value
 * (or its answer) and nothing left behind. Run under the address and leak checkers; it answers 1 when a case
 * came back wrong. One case can be run alone by naming it. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "platform/corefoundation/CoreFoundation.h"

static CFStringRef newString(const char* text, CFStringEncoding encoding) {
    return CFStringCreateWithCString(NULL, text, encoding);
}

static CFURLRef newURL(const char* text, const char* base) {
    CFStringRef string = newString(text, kCFStringEncodingMacRoman);
    CFStringRef baseString = base ? newString(base, kCFStringEncodingUTF8) : NULL;
    CFURLRef baseURL = baseString ? CFURLCreateWithString(NULL, baseString, NULL) : NULL;
    CFURLRef url = CFURLCreateWithString(NULL, string, baseURL);
    if (baseURL) CFRelease(baseURL);
    if (baseString) CFRelease(baseString);
    CFRelease(string);
    return url;
}

static void release(CFTypeRef object) {
    if (object) CFRelease(object);
}

static int uuidOfText(const char* text) {
    CFStringRef string = newString(text, kCFStringEncodingUTF8);
    CFUUIDRef uuid = CFUUIDCreateFromString(NULL, string);
    release(uuid);
    CFRelease(string);
    return uuid == NULL;
}

static int uuidOfAccentedText(void) { return uuidOfText("\xc3\xa9"); }
static int uuidOfControlCharacter(void) { return uuidOfText("\xc2\x95"); }

/* A Linux path may be any bytes: those that are no text make a URL that gives them back unchanged. */
static int fileURLOfBytesThatAreNoText(void) {
    const uint8_t path[] = {'/', 't', 0x88, 0xe9};
    uint8_t back[16] = {0};
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(NULL, path, sizeof path, 0);
    int answered = url != NULL && CFURLGetFileSystemRepresentation(url, 1, back, sizeof back) &&
                   memcmp(back, path, sizeof path) == 0 && back[sizeof path] == 0;
    release(url);
    return answered;
}

static int queryUnescapedToBytesThatAreNoText(void) {
    CFURLRef url = newURL("[?%FF", "x:/");
    CFStringRef none = newString("", kCFStringEncodingUTF8);
    CFStringRef query = CFURLCopyQueryString(url, none);
    release(query);
    CFRelease(none);
    release(url);
    return url != NULL && query == NULL;
}

static int deletingTheLastComponentOfAFileURLWithoutAPath(void) {
    CFURLRef url = newURL("file:", "x:/");
    CFURLRef shorter = CFURLCreateCopyDeletingLastPathComponent(NULL, url);
    release(shorter);
    release(url);
    return url != NULL && shorter == NULL;
}

static int hostWithABadEscape(void) {
    CFURLRef url = newURL("e://[::1]?&%", NULL);
    CFStringRef host = CFURLCopyHostName(url);
    CFURLRef shorter = CFURLCreateCopyDeletingLastPathComponent(NULL, url);
    release(shorter);
    release(host);
    release(url);
    return url != NULL && host == NULL && shorter == NULL;
}

/* A string with a scheme needs no base: read against a base without one it is the absolute URL. */
static int schemeAgainstABaseWithoutOne(void) {
    CFURLRef url = newURL("e:", "//");
    CFStringRef scheme = CFURLCopyScheme(url);
    CFStringRef expected = newString("e", kCFStringEncodingUTF8);
    int answered = url != NULL && CFURLGetBaseURL(url) == NULL && scheme && CFEqual(scheme, expected);
    CFRelease(expected);
    release(scheme);
    release(url);
    return answered;
}

static char* home(const char* name) {
    static char path[4096];
    snprintf(path, sizeof path, "%s/%s", getenv("HOME"), name);
    return path;
}

static void writeFile(const char* path, const void* bytes, size_t length) {
    FILE* file = fopen(path, "wb");
    fwrite(bytes, 1, length, file);
    fclose(file);
}

static CFURLRef folderURL(const char* path) {
    return CFURLCreateFromFileSystemRepresentation(NULL, (const uint8_t*)path, (CFIndex)strlen(path), 1);
}

/* 39 bytes that start as a binary property list, whose trailer names an offset size there is none of. */
static int bundleWithABrokenBinaryInfo(void) {
    uint8_t info[39] = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    info[13] = 9;
    info[14] = 1;
    char* folder = home("Broken.bundle");
    mkdir(folder, 0755);
    char file[4200];
    snprintf(file, sizeof file, "%s/Info.plist", folder);
    writeFile(file, info, sizeof info);
    CFURLRef url = folderURL(folder);
    CFBundleRef bundle = CFBundleCreate(NULL, url);
    int answered = bundle == NULL || CFBundleGetInfoDictionary(bundle) != NULL;
    release(bundle);
    release(url);
    return answered;
}

/* A folder whose name is no text is a bundle like the others, and does not keep them from being listed. */
static int bundlesBesideANameThatIsNoText(void) {
    static const char kInfo[] = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
                                "<string>com.example.plain</string></dict></plist>";
    char folder[4096], path[4200];
    snprintf(folder, sizeof folder, "%s", home("Bundles"));
    mkdir(folder, 0755);
    snprintf(path, sizeof path, "%s/Plain.bundle", folder);
    mkdir(path, 0755);
    snprintf(path, sizeof path, "%s/Plain.bundle/Info.plist", folder);
    writeFile(path, kInfo, strlen(kInfo));
    snprintf(path, sizeof path, "%s/\xff\xfe.bundle", folder);
    mkdir(path, 0755);
    CFURLRef url = folderURL(folder);
    CFArrayRef bundles = CFBundleCreateBundlesFromDirectory(NULL, url, NULL);
    CFStringRef expected = newString("com.example.plain", kCFStringEncodingUTF8);
    int plain = 0;
    for (CFIndex i = 0; bundles && i < CFArrayGetCount(bundles); ++i) {
        CFStringRef identifier = CFBundleGetIdentifier((CFBundleRef)CFArrayGetValueAtIndex(bundles, i));
        plain += identifier && CFEqual(identifier, expected);
    }
    int answered = bundles && CFArrayGetCount(bundles) == 2 && plain == 1;
    CFRelease(expected);
    release(bundles);
    release(url);
    return answered;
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

static int realBeyondTheLargestInteger(void) {
    double real = 9223372036854775808.0; /* 2^63 */
    long long whole = 0;
    CFNumberRef number = CFNumberCreate(NULL, kCFNumberDoubleType, &real);
    Boolean exact = CFNumberGetValue(number, kCFNumberSInt64Type, &whole);
    CFRelease(number);
    return !exact && whole == 9223372036854775807LL;
}

/* Foundation raises for a NULL element: its dictionary after releasing itself, its array from a placeholder. */
static int collectionsWithANullValue(void) {
    CFStringRef key = newString("key", kCFStringEncodingUTF8);
    const void* keys[] = {key};
    const void* values[] = {NULL};
    CFDictionaryRef dictionary = CFDictionaryCreate(NULL, keys, values, 1, &kCFTypeDictionaryKeyCallBacks,
                                                    &kCFTypeDictionaryValueCallBacks);
    CFArrayRef array = CFArrayCreate(NULL, values, 1, &kCFTypeArrayCallBacks);
    release(array);
    release(dictionary);
    CFRelease(key);
    return dictionary == NULL && array == NULL;
}

static const struct {
    const char* name;
    int (*run)(void);
} kCases[] = {
    {"uuidOfAccentedText", uuidOfAccentedText},
    {"uuidOfControlCharacter", uuidOfControlCharacter},
    {"fileURLOfBytesThatAreNoText", fileURLOfBytesThatAreNoText},
    {"queryUnescapedToBytesThatAreNoText", queryUnescapedToBytesThatAreNoText},
    {"deletingTheLastComponentOfAFileURLWithoutAPath", deletingTheLastComponentOfAFileURLWithoutAPath},
    {"hostWithABadEscape", hostWithABadEscape},
    {"schemeAgainstABaseWithoutOne", schemeAgainstABaseWithoutOne},
    {"bundleWithABrokenBinaryInfo", bundleWithABrokenBinaryInfo},
    {"bundlesBesideANameThatIsNoText", bundlesBesideANameThatIsNoText},
    {"unicodeCStringPastItsBuffer", unicodeCStringPastItsBuffer},
    {"unicodeCStringThatFits", unicodeCStringThatFits},
    {"escapedCStringPastItsBuffer", escapedCStringPastItsBuffer},
    {"escapedCStringThatFits", escapedCStringThatFits},
    {"realBeyondTheLargestInteger", realBeyondTheLargestInteger},
    {"collectionsWithANullValue", collectionsWithANullValue},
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
