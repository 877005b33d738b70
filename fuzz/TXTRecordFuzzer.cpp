// Feeds bytes to the TXT-record reader of the net services as a caller would, through NSNetService's class
// methods. Every record answers a dictionary of string keys and data values or nil, lets nothing escape
// and keeps nothing (the leak checker watches); a dictionary read is written as a record again, which
// reads back with the same entries.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace {

using objc::Id;

bool isKind(Id object, const char* className) {
    return object && (objc::send<objc::BOOL>(object, "isKindOfClass:", objc::lookUpClass(className)) & 1);
}

Id read(Id record) {
    Id dictionary = objc::send<Id>(objc::lookUpClass("NSNetService"), "dictionaryFromTXTRecordData:", record);
    if (!dictionary) return nullptr;
    fuzz::Require(isKind(dictionary, "NSDictionary"));
    Id keys = objc::send<Id>(dictionary, "allKeys");
    for (objc::NSUInteger i = 0, count = objc::send<objc::NSUInteger>(keys, "count"); i < count; ++i) {
        Id key = objc::send<Id>(keys, "objectAtIndex:", i);
        fuzz::Require(isKind(key, "NSString") && isKind(objc::send<Id>(dictionary, "objectForKey:", key), "NSData"));
    }
    return dictionary;
}

void run(const uint8_t* data, std::size_t size) {
    Id record = objc::send<Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", data, static_cast<objc::NSUInteger>(size));
    Id dictionary = read(record);
    if (!dictionary) return;
    Id written = objc::send<Id>(objc::lookUpClass("NSNetService"), "dataFromTXTRecordDictionary:", dictionary);
    if (!written) return;
    // The empty key, which the record's strings allow, is not written again.
    Id again = read(written);
    Id keys = objc::send<Id>(dictionary, "allKeys");
    for (objc::NSUInteger i = 0, count = objc::send<objc::NSUInteger>(keys, "count"); i < count; ++i) {
        Id key = objc::send<Id>(keys, "objectAtIndex:", i);
        if (objc::send<objc::NSUInteger>(key, "length") == 0) continue;
        Id value = objc::send<Id>(again, "objectForKey:", key);
        fuzz::Require(value && (objc::send<objc::BOOL>(value, "isEqual:", objc::send<Id>(dictionary, "objectForKey:", key)) & 1));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::Prepare({"NSNetService", "GSAvahiNetService"}, run, "\x03" "a=b" "\x01" "c");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return fuzz::RunOne(run, data, size); }
