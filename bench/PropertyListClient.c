/* A plain C client of the CoreFoundation layer, as the property-list benchmark runs it in a process of its
 * own: "convert <from> <to> bin|xml" reads the file's list with CFPropertyListCreateWithData and writes it
 * with CFPropertyListCreateData; "read <from>" only reads it. Either writes the seconds its calls of the layer
 * took, once the file's bytes are in memory, to "<from>.seconds". */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "platform/corefoundation/CoreFoundation.h"

static double now(void) {
    struct timespec at;
    clock_gettime(CLOCK_MONOTONIC, &at);
    return (double)at.tv_sec + (double)at.tv_nsec / 1e9;
}

/* The file's bytes, read straight into the data in pieces, so that they are never held twice. */
static CFDataRef readFile(const char* path) {
    FILE* file = fopen(path, "rb");
    if (!file) return NULL;
    fseek(file, 0, SEEK_END);
    long size = ftell(file);
    fseek(file, 0, SEEK_SET);
    CFMutableDataRef data = CFDataCreateMutable(NULL, size);
    uint8_t piece[1 << 16];
    for (size_t read; (read = fread(piece, 1, sizeof piece, file)) > 0;) CFDataAppendBytes(data, piece, (CFIndex)read);
    fclose(file);
    return data;
}

static int writeFile(const char* path, CFDataRef data) {
    FILE* file = fopen(path, "wb");
    if (!file) return 0;
    size_t length = (size_t)CFDataGetLength(data);
    int written = fwrite(CFDataGetBytePtr(data), 1, length, file) == length;
    return fclose(file) == 0 && written;
}

int main(int argc, char** argv) {
    int convert = argc == 5 && strcmp(argv[1], "convert") == 0;
    if (!convert && !(argc == 3 && strcmp(argv[1], "read") == 0)) {
        fprintf(stderr, "usage: %s convert <from> <to> bin|xml | read <from>\n", argv[0]);
        return 2;
    }
    CFDataRef input = readFile(argv[2]);
    if (!input) return 1;
    double begin = now();
    CFPropertyListRef list = CFPropertyListCreateWithData(NULL, input, kCFPropertyListImmutable, NULL, NULL);
    CFRelease(input);
    if (!list) return 1;
    int done = 1;
    if (convert) {
        CFPropertyListFormat format = strcmp(argv[4], "bin") == 0 ? kCFPropertyListBinaryFormat_v1_0 : kCFPropertyListXMLFormat_v1_0;
        CFDataRef output = CFPropertyListCreateData(NULL, list, format, 0, NULL);
        done = output && writeFile(argv[3], output);
        if (output) CFRelease(output);
    }
    CFRelease(list);
    char seconds[4096];
    snprintf(seconds, sizeof seconds, "%s.seconds", argv[2]);
    FILE* file = fopen(seconds, "w");
    if (file) {
        fprintf(file, "%f\n", now() - begin);
        fclose(file);
    }
    return done ? 0 : 1;
}
