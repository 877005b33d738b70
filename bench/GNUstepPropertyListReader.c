/* GNUstep's own property-list parser, alone, in a program over GNUstep without the layer (which replaces
 * that parser): "<from>" reads the file's list with NSPropertyListSerialization and writes the seconds the
 * parse took, once the file's bytes are in memory, to "<from>.seconds". The measure of the layer's text reader. */
#include <objc/message.h>
#include <objc/runtime.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef unsigned long NSUInteger;

#define SEND(type, receiver, name, ...) \
    ((type)objc_msg_lookup((id)(receiver), sel_registerName(name)))((id)(receiver), sel_registerName(name), ##__VA_ARGS__)

static double now(void) {
    struct timespec at;
    clock_gettime(CLOCK_MONOTONIC, &at);
    return (double)at.tv_sec + (double)at.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    id pool = SEND(id (*)(id, SEL), objc_getClass("NSAutoreleasePool"), "new");
    FILE* file = fopen(argv[1], "rb");
    if (!file) return 1;
    fseek(file, 0, SEEK_END);
    long size = ftell(file);
    fseek(file, 0, SEEK_SET);
    char* bytes = malloc(size > 0 ? (size_t)size : 1);
    size_t read = fread(bytes, 1, (size_t)size, file);
    fclose(file);
    if (read != (size_t)size) return 1;
    id data = SEND(id (*)(id, SEL, void*, NSUInteger, signed char), objc_getClass("NSData"), "dataWithBytesNoCopy:length:freeWhenDone:",
                   bytes, (NSUInteger)size, (signed char)1);
    double begin = now();
    id error = NULL;
    long format = 0;
    id list = SEND(id (*)(id, SEL, id, NSUInteger, long*, id*), objc_getClass("NSPropertyListSerialization"),
                   "propertyListWithData:options:format:error:", data, (NSUInteger)0, &format, &error);
    if (!list) return 1;
    SEND(void (*)(id, SEL), pool, "release");
    char seconds[4096];
    snprintf(seconds, sizeof seconds, "%s.seconds", argv[1]);
    FILE* out = fopen(seconds, "w");
    if (!out) return 1;
    fprintf(out, "%f\n", now() - begin);
    fclose(out);
    return 0;
}
