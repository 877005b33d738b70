/* A plain C client of the CoreFoundation layer, written as every C program for CoreFoundation is: no
 * autorelease pool anywhere. It asks for the shared objects, and makes, reads, copies, writes and releases
 * values and property lists; run under the leak checker, it must end with every object gone and without a
 * word from Foundation about a missing pool (the test fails on either). It answers 1 when a value came
 * back wrong. */
#include <stdio.h>
#include <string.h>

#include "platform/corefoundation/CoreFoundation.h"

/* Becomes the exit status in main; a failed check is counted and the run goes on, so the releases
   after it still happen. */
static int failures = 0;

static void check(int condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

/* The caller owns the new string and must release it. The text is read as UTF-8. */
static CFStringRef newString(const char* text) { return CFStringCreateWithCString(NULL, text, kCFStringEncodingUTF8); }

/* The objects Foundation keeps for the run, asked for first, before anything else has made them. */
static void sharedObjects(void) {
    /* Get functions hand out objects the caller does not own, so nothing is released here; the
       Copy call below gives a reference that must be. */
    check(CFRunLoopGetCurrent() != NULL && CFRunLoopGetMain() != NULL, "CFRunLoopGetCurrent");
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.01, 0);
    CFURLRef url = CFBundleCopyBundleURL(CFBundleGetMainBundle());
    check(url != NULL && CFLocaleGetSystem() != NULL, "CFBundleGetMainBundle");
    CFRelease(url);
}

static void numbersAndDates(void) {
    int small = 42;
    /* 2 to the 40th does not fit in 32 bits, so a number narrowed on the way would read back as
       something else. */
    long long wide = 1LL << 40;
    double real = 2.5;
    float single = 0.25f;
    /* CFNumberCreate reads through an untyped pointer, so the type constant has to match the
       variable it points to. */
    CFNumberRef numbers[] = {CFNumberCreate(NULL, kCFNumberIntType, &small), CFNumberCreate(NULL, kCFNumberLongLongType, &wide),
                             CFNumberCreate(NULL, kCFNumberDoubleType, &real), CFNumberCreate(NULL, kCFNumberFloatType, &single)};
    long long wideBack = 0;
    check(CFNumberGetValue(numbers[1], kCFNumberLongLongType, &wideBack) && wideBack == wide, "CFNumberGetValue");
    /* Compares an integer with a floating value, 42 against 2.5, so the order must come from the
       values and not from how they are stored. */
    check(CFNumberCompare(numbers[0], numbers[2], NULL) == kCFCompareGreaterThan, "CFNumberCompare");
    check(CFBooleanGetValue(kCFBooleanTrue) && !CFBooleanGetValue(kCFBooleanFalse), "CFBooleanGetValue");
    for (size_t i = 0; i < sizeof numbers / sizeof numbers[0]; ++i) CFRelease(numbers[i]);

    /* Times are seconds from the start of 2001, which puts 1000.5 well before now. The half is
       exact in binary, so the check below can use plain equality. */
    CFDateRef date = CFDateCreate(NULL, 1000.5), now = CFDateCreate(NULL, CFAbsoluteTimeGetCurrent());
    check(CFDateGetAbsoluteTime(date) == 1000.5, "CFDateGetAbsoluteTime");
    check(CFDateCompare(date, now, NULL) == kCFCompareLessThan, "CFDateCompare");
    CFRelease(now);
    CFRelease(date);
}

static void strings(void) {
    /* Two spaces stand at either end for the trim, and the last letter is an e followed by a
       combining acute accent, for the normalization to join. */
    CFStringRef text = newString("  Grüße, 😀 und e\xcc\x81  ");
    /* 0xE9 is é in Latin-1, so these two bytes make the string "cé". */
    const uint8_t latin[] = {'c', 0xE9};
    CFStringRef fromBytes = CFStringCreateWithBytes(NULL, latin, 2, kCFStringEncodingISOLatin1, 0);
    CFStringRef copy = CFStringCreateCopy(NULL, text);
    /* A maximum length of 0 sets no limit. The edits build on one another: trimming drops the
       outer spaces, form C joins e and accent into é, upper case turns ß into SS, lower case makes
       that ss and not ß again, and the append adds "cé". The result is "grüsse, 😀 und écé". */
    CFMutableStringRef mutableText = CFStringCreateMutableCopy(NULL, 0, text);
    CFStringTrimWhitespace(mutableText);
    CFStringNormalize(mutableText, kCFStringNormalizationFormC);
    CFStringUppercase(mutableText, NULL);
    CFStringLowercase(mutableText, NULL);
    CFStringAppend(mutableText, fromBytes);
    char buffer[64];
    /* CFStringGetCString fails if the text and its terminator do not fit; this text takes 24 bytes
       of the 64. */
    check(CFStringGetCString(mutableText, buffer, sizeof buffer, kCFStringEncodingUTF8) &&
              strcmp(buffer, "grüsse, 😀 und écé") == 0,
          "CFString edits");
    CFStringRef comma = newString(",");
    /* The text has a single comma, so one range is expected. No match at all would give NULL and
       not an empty array, hence the test of the pointer first. */
    CFArrayRef found = CFStringCreateArrayWithFindResults(NULL, text, comma, CFRangeMake(0, CFStringGetLength(text)), 0);
    check(found && CFArrayGetCount(found) == 1, "CFStringCreateArrayWithFindResults");
    CFStringRef description = CFCopyDescription(text), typeName = CFCopyTypeIDDescription(CFStringGetTypeID());
    check(description && typeName, "CFCopyDescription");
    CFRelease(typeName);
    CFRelease(description);
    CFRelease(found);
    CFRelease(comma);
    CFRelease(mutableText);
    CFRelease(copy);
    CFRelease(fromBytes);
    CFRelease(text);
}

static void collections(void) {
    CFStringRef key = newString("key");
    int one = 1;
    CFNumberRef value = CFNumberCreate(NULL, kCFNumberIntType, &one);
    const void* keys[] = {key};
    const void* values[] = {value};
    /* The kCFType callbacks make the collection retain what it holds, so the references made above
       stay this function's own and are released at the end. */
    CFArrayRef array = CFArrayCreate(NULL, values, 1, &kCFTypeArrayCallBacks);
    CFArrayRef arrayCopy = CFArrayCreateCopy(NULL, array);
    CFMutableArrayRef mutableArray = CFArrayCreateMutableCopy(NULL, 0, array);
    /* The mutable copy becomes [1, "key"], while the array it came from and the immutable copy
       must stay at one element and equal. */
    CFArrayAppendValue(mutableArray, key);
    check(CFArrayGetCount(mutableArray) == 2 && CFEqual(arrayCopy, array), "CFArray copies");
    CFDictionaryRef dictionary = CFDictionaryCreate(NULL, keys, values, 1, &kCFTypeDictionaryKeyCallBacks,
                                                    &kCFTypeDictionaryValueCallBacks);
    CFDictionaryRef dictionaryCopy = CFDictionaryCreateCopy(NULL, dictionary);
    CFMutableDictionaryRef mutableDictionary = CFDictionaryCreateMutableCopy(NULL, 0, dictionary);
    /* Number and string swap roles, so the mutable copy holds "key" to 1 and 1 to "key". The
       lookup in the other copy compares pointers: the value must be the very object put in, not an
       equal one. */
    CFDictionarySetValue(mutableDictionary, value, key);
    check(CFDictionaryGetCount(mutableDictionary) == 2 && CFDictionaryGetValue(dictionaryCopy, key) == value,
          "CFDictionary copies");
    const uint8_t bytes[] = {0, 1, 2};
    CFDataRef data = CFDataCreate(NULL, bytes, 3);
    CFMutableDataRef mutableData = CFDataCreateMutableCopy(NULL, 0, data);
    /* The same three bytes are appended to a copy that already holds them, which gives 3 + 3 = 6. */
    CFDataAppendBytes(mutableData, bytes, 3);
    check(CFDataGetLength(mutableData) == 6, "CFData copies");
    CFRelease(mutableData);
    CFRelease(data);
    CFRelease(mutableDictionary);
    CFRelease(dictionaryCopy);
    CFRelease(dictionary);
    CFRelease(mutableArray);
    CFRelease(arrayCopy);
    CFRelease(array);
    CFRelease(value);
    CFRelease(key);
}

static void errorsAndIdentifiers(void) {
    CFStringRef reason = newString("Nothing there");
    /* The key is a constant of the library and is not released; the reason is made here and is. */
    const void* keys[] = {kCFErrorLocalizedDescriptionKey};
    const void* values[] = {reason};
    CFDictionaryRef info = CFDictionaryCreate(NULL, keys, values, 1, &kCFTypeDictionaryKeyCallBacks,
                                              &kCFTypeDictionaryValueCallBacks);
    CFErrorRef error = CFErrorCreate(NULL, kCFErrorDomainPOSIX, 2, info);
    CFStringRef description = CFErrorCopyDescription(error);
    CFDictionaryRef infoCopy = CFErrorCopyUserInfo(error);
    /* With a localized description in the user info, the error's description is that text, so it
       can be compared with the reason given. */
    check(CFEqual(description, reason) && CFEqual(infoCopy, info), "CFError");
    CFRelease(infoCopy);
    CFRelease(description);
    CFRelease(error);
    CFRelease(info);
    CFRelease(reason);

    CFUUIDRef uuid = CFUUIDCreate(NULL);
    CFStringRef uuidText = CFUUIDCreateString(NULL, uuid);
    /* The identifier goes out to text and comes back, and must be equal to the first. The one read
       back is a reference of its own, with its own release. */
    CFUUIDRef again = CFUUIDCreateFromString(NULL, uuidText);
    check(CFEqual(uuid, again), "CFUUID");
    CFRelease(again);
    CFRelease(uuidText);
    CFRelease(uuid);

    /* The space in the folder name has to be escaped inside a URL, so an equal path coming back
       shows that it is escaped and unescaped again. */
    CFStringRef path = newString("/tmp/Some Folder/Info.plist");
    CFURLRef url = CFURLCreateWithFileSystemPath(NULL, path, kCFURLPOSIXPathStyle, 0);
    CFStringRef pathBack = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
    CFStringRef last = CFURLCopyLastPathComponent(url);
    check(CFEqual(pathBack, path) && last, "CFURL");
    CFRelease(last);
    CFRelease(pathBack);
    CFRelease(url);
    CFRelease(path);
}

/* Holds a negative integer, one too wide for 32 bits, an escaped ampersand, characters beyond the
   basic plane in a key and in a text, and empty containers and an empty string inside an array.
   The real 2.5 is exact in binary and survives a round trip unchanged. */
static const char kXML[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
    "<key>integer</key><integer>-7</integer><key>wide</key><integer>9000000000</integer>"
    "<key>real</key><real>2.5</real><key>date</key><date>2021-03-04T05:06:07Z</date>"
    "<key>data</key><data>AAEC/w==</data><key>yes</key><true/>"
    "<key>text \xf0\x9f\x98\x80</key><string>Grüße &amp; \xf0\x9f\x98\x80</string>"
    "<key>nested</key><array><dict/><array/><string></string></array>"
    "</dict></plist>";

/* Reads with containers and leaves mutable and checks that the format found in the data is the one
   it was written in. The caller owns the list and must be ready for NULL. */
static CFPropertyListRef readBack(CFDataRef data, CFPropertyListFormat expected) {
    CFPropertyListFormat format = 0;
    CFErrorRef error = NULL;
    CFPropertyListRef list = CFPropertyListCreateWithData(NULL, data, kCFPropertyListMutableContainersAndLeaves, &format, &error);
    check(list && !error && format == expected, "CFPropertyListCreateWithData");
    return list;
}

static void propertyLists(void) {
    CFDataRef xml = CFDataCreate(NULL, (const uint8_t*)kXML, (CFIndex)strlen(kXML));
    CFStringRef errorText = NULL;
    /* This older call reports failure as a string, not as a CFError. The immutable list it gives
       is what the lists read back below are compared with. */
    CFPropertyListRef list = CFPropertyListCreateFromXMLData(NULL, xml, kCFPropertyListImmutable, &errorText);
    check(list && !errorText && CFPropertyListIsValid(list, kCFPropertyListXMLFormat_v1_0) &&
              CFPropertyListIsValid(list, kCFPropertyListBinaryFormat_v1_0),
          "CFPropertyListCreateFromXMLData");

    CFPropertyListFormat formats[] = {kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0};
    for (size_t i = 0; i < 2; ++i) {
        CFErrorRef error = NULL;
        CFDataRef written = CFPropertyListCreateData(NULL, list, formats[i], 0, &error);
        CFPropertyListRef back = readBack(written, formats[i]);
        check(back && CFEqual(back, list), "CFPropertyListCreateData reads back equal");

        /* The stream gathers what is written in memory of its own; the bytes are fetched as a
           property after it is closed. */
        CFWriteStreamRef out = CFWriteStreamCreateWithAllocatedBuffers(NULL, NULL);
        CFWriteStreamOpen(out);
        /* Both writing calls go to the same open stream, so it ends up holding the list twice.
           That is why the length is compared with 2 times that of the data written above. */
        check(CFPropertyListWrite(back, out, formats[i], 0, &error) > 0 && !error, "CFPropertyListWrite");
        check(CFPropertyListWriteToStream(back, out, formats[i], &errorText) > 0 && !errorText, "CFPropertyListWriteToStream");
        CFWriteStreamClose(out);
        CFDataRef streamed = CFWriteStreamCopyProperty(out, kCFStreamPropertyDataWritten);
        check(streamed && CFDataGetLength(streamed) == 2 * CFDataGetLength(written), "written to the stream");

        /* The stream reads the bytes of the written data in place, and kCFAllocatorNull keeps it
           from freeing them. The data must therefore outlive the stream, as the order of the
           releases below sees to. */
        CFReadStreamRef in = CFReadStreamCreateWithBytesNoCopy(NULL, CFDataGetBytePtr(written), CFDataGetLength(written),
                                                               kCFAllocatorNull);
        CFReadStreamOpen(in);
        CFPropertyListFormat format = 0;
        /* A length of 0 reads to the end of the stream. */
        CFPropertyListRef fromStream = CFPropertyListCreateWithStream(NULL, in, 0, kCFPropertyListMutableContainers, &format, &error);
        check(fromStream && CFEqual(fromStream, list) && format == formats[i], "CFPropertyListCreateWithStream");
        CFReadStreamClose(in);
        CFRelease(fromStream);
        CFRelease(in);
        CFRelease(streamed);
        CFRelease(out);
        CFRelease(back);
        CFRelease(written);
    }
    /* The older writing call takes no format: it writes XML. */
    CFDataRef legacy = CFPropertyListCreateXMLData(NULL, list);
    check(legacy && CFDataGetLength(legacy) > 0, "CFPropertyListCreateXMLData");
    CFRelease(legacy);
    CFRelease(list);
    CFRelease(xml);
}

static void propertyListErrors(void) {
    /* A dictionary left open after a key without a value, a binary header with no proper body, and
       text in neither form. */
    const char* broken[] = {"<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key></plist>", "bplist00 broken",
                            "no list at all"};
    for (size_t i = 0; i < sizeof broken / sizeof broken[0]; ++i) {
        CFDataRef data = CFDataCreate(NULL, (const uint8_t*)broken[i], (CFIndex)strlen(broken[i]));
        CFErrorRef error = NULL;
        CFStringRef errorText = NULL;
        /* Passing NULL for the format is allowed when it is not wanted. On failure the error
           belongs to the caller, as does the text of the older call, so a pass releases both
           besides the data. */
        check(!CFPropertyListCreateWithData(NULL, data, 0, NULL, &error) && error, "a broken list reports a CFError");
        check(!CFPropertyListCreateFromXMLData(NULL, data, 0, &errorText) && errorText, "a broken list reports a text");
        CFRelease(errorText);
        CFRelease(error);
        CFRelease(data);
    }
    CFErrorRef error = NULL;
    /* kCFNull is a proper CF object but not one of the property list types, so the writer must
       refuse it and report an error. */
    check(!CFPropertyListCreateData(NULL, kCFNull, kCFPropertyListXMLFormat_v1_0, 0, &error) && error,
          "null is no property list");
    CFRelease(error);
}

int main(void) {
    sharedObjects();
    numbersAndDates();
    strings();
    collections();
    errorsAndIdentifiers();
    propertyLists();
    propertyListErrors();
    return failures ? 1 : 0;
}
