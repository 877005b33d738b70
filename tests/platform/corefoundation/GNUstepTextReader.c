/* GNUstep's own reader of its text format, alone: a program over GNUstep without the layer, which replaces
 * that reader. Each line of the file named is a text in hex; for each, and for each mutability option 0, 1
 * and 2, it writes a line with the format and the list read, spelled as the test spells the layer's lists,
 * or "error". */
#include <objc/message.h>
#include <objc/runtime.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef unsigned long NSUInteger;

static SEL selector(const char* name) { return sel_registerName(name); }
static Class cls(const char* name) { return (Class)objc_getClass(name); }

/* The looked-up method is cast to its exact signature, because arguments and floating-point
   results travel by type. The receiver and name are evaluated twice, so neither may have side
   effects; the further arguments are evaluated once. */
#define SEND(type, receiver, name, ...) \
    ((type)objc_msg_lookup((id)(receiver), selector(name)))((id)(receiver), selector(name), ##__VA_ARGS__)

static int isKind(id object, const char* name) {
    return SEND(unsigned char (*)(id, SEL, Class), object, "isKindOfClass:", cls(name)) & 1;
}

/* Starts as {0}. After the first add, bytes is terminated, and size leaves the terminator out. */
struct Text {
    char* bytes;
    size_t size, capacity;
};

static void add(struct Text* text, const char* piece) {
    size_t length = strlen(piece);
    /* The extra 1 is room for the terminator. A first piece of 2 characters gives a capacity of (0
       + 2 + 1) * 2 = 6, and realloc of the initial null acts as malloc. */
    if (text->size + length + 1 > text->capacity) {
        text->capacity = (text->size + length + 1) * 2;
        text->bytes = realloc(text->bytes, text->capacity);
    }
    memcpy(text->bytes + text->size, piece, length + 1);
    text->size += length;
}

/* qsort passes pointers to the elements, which are themselves pointers to text, hence the extra
   level. */
static int byText(const void* a, const void* b) { return strcmp(*(char* const*)a, *(char* const*)b); }

static void spell(id object, struct Text* out);

static void spellEntries(id dictionary, struct Text* out) {
    id keys = SEND(id (*)(id, SEL), dictionary, "allKeys");
    NSUInteger count = SEND(NSUInteger (*)(id, SEL), keys, "count");
    /* One spare slot keeps the request above zero for an empty dictionary. */
    char** entries = calloc(count + 1, sizeof(char*));
    for (NSUInteger i = 0; i < count; ++i) {
        struct Text entry = {0};
        id key = SEND(id (*)(id, SEL, NSUInteger), keys, "objectAtIndex:", i);
        spell(key, &entry);
        add(&entry, "=");
        spell(SEND(id (*)(id, SEL, id), dictionary, "objectForKey:", key), &entry);
        add(&entry, ";");
        entries[i] = entry.bytes;
    }
    /* A dictionary promises no order for its keys, so entries are sorted by their spelling; equal
       dictionaries then give equal lines. */
    qsort(entries, count, sizeof(char*), byText);
    for (NSUInteger i = 0; i < count; ++i) {
        add(out, entries[i]);
        free(entries[i]);
    }
    free(entries);
}

static void spell(id object, struct Text* out) {
    char piece[64];
    if (isKind(object, "NSString")) {
        NSUInteger length = SEND(NSUInteger (*)(id, SEL), object, "length");
        add(out, isKind(object, "NSMutableString") ? "MS\"" : "S\"");
        for (NSUInteger i = 0; i < length; ++i) {
            /* Units are written as four hex digits, so quotes, newlines and unpaired surrogates in
               a string cannot break the line: ab becomes S"00610062". */
            snprintf(piece, sizeof piece, "%04X", SEND(unsigned short (*)(id, SEL, NSUInteger), object, "characterAtIndex:", i));
            add(out, piece);
        }
        add(out, "\"");
    } else if (isKind(object, "NSNumber")) {
        const char* type = SEND(const char* (*)(id, SEL), object, "objCType");
        /* The number's type is spelled along with its value, so 1 as an integer and 1 as a double
           differ. Seventeen digits tell any two doubles apart, and Q is read unsigned to keep
           values above the signed range. */
        if (type[0] == 'd' || type[0] == 'f')
            snprintf(piece, sizeof piece, "N%s:%.17g", type, SEND(double (*)(id, SEL), object, "doubleValue"));
        else if (type[0] == 'Q')
            snprintf(piece, sizeof piece, "N%s:%llu", type, SEND(unsigned long long (*)(id, SEL), object, "unsignedLongLongValue"));
        else
            snprintf(piece, sizeof piece, "N%s:%lld", type, SEND(long long (*)(id, SEL), object, "longLongValue"));
        add(out, piece);
    } else if (isKind(object, "NSDate")) {
        snprintf(piece, sizeof piece, "D%.3f", SEND(double (*)(id, SEL), object, "timeIntervalSinceReferenceDate"));
        add(out, piece);
    } else if (isKind(object, "NSData")) {
        const unsigned char* bytes = SEND(const unsigned char* (*)(id, SEL), object, "bytes");
        NSUInteger length = SEND(NSUInteger (*)(id, SEL), object, "length");
        add(out, isKind(object, "NSMutableData") ? "MB<" : "B<");
        for (NSUInteger i = 0; i < length; ++i) {
            snprintf(piece, sizeof piece, "%02x", bytes[i]);
            add(out, piece);
        }
        add(out, ">");
    } else if (isKind(object, "NSArray")) {
        NSUInteger count = SEND(NSUInteger (*)(id, SEL), object, "count");
        add(out, isKind(object, "NSMutableArray") ? "MA(" : "A(");
        for (NSUInteger i = 0; i < count; ++i) {
            spell(SEND(id (*)(id, SEL, NSUInteger), object, "objectAtIndex:", i), out);
            /* The comma follows the last element too: an array of the one string a is A(S"0061",). */
            add(out, ",");
        }
        add(out, ")");
    } else if (isKind(object, "NSDictionary")) {
        add(out, isKind(object, "NSMutableDictionary") ? "MM{" : "M{");
        spellEntries(object, out);
        add(out, "}");
    } else {
        add(out, "?");
    }
}

int main(int argc, char** argv) {
    FILE* texts = argc > 1 ? fopen(argv[1], "r") : NULL;
    if (!texts) return 2;
    id pool = SEND(id (*)(id, SEL), cls("NSAutoreleasePool"), "new");
    /* A line has to fit with its newline and terminator, which allows texts of up to 32,767 bytes. */
    char line[65536];
    while (fgets(line, sizeof line, texts)) {
        /* Two digits make a byte, so "7b7d" gives 2. An empty line is a text of no bytes, and the
           spare byte below keeps its allocation above zero. */
        size_t length = strcspn(line, "\n") / 2;
        unsigned char* bytes = malloc(length + 1);
        for (size_t i = 0; i < length; ++i) {
            unsigned value = 0;
            sscanf(line + 2 * i, "%2x", &value);
            bytes[i] = (unsigned char)value;
        }
        id data = SEND(id (*)(id, SEL, const void*, NSUInteger), cls("NSData"), "dataWithBytes:length:", bytes, length);
        for (NSUInteger option = 0; option < 3; ++option) {
            id error = NULL;
            long format = 0;
            id list = SEND(id (*)(id, SEL, id, NSUInteger, long*, id*), cls("NSPropertyListSerialization"),
                           "propertyListWithData:options:format:error:", data, option, &format, &error);
            struct Text out = {0};
            /* Gives the buffer a terminated empty string before anything is spelled. */
            add(&out, "");
            if (list) spell(list, &out);
            if (list) printf("%ld %s\n", format, out.bytes);
            else printf("error\n");
            free(out.bytes);
        }
        free(bytes);
    }
    /* One pool serves the whole run, so autoreleased objects from all lines stay until here. */
    SEND(void (*)(id, SEL), pool, "release");
    fclose(texts);
    return 0;
}
