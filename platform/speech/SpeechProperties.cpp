/*
 * Reads and writes the settings and state of a SpeechChannel by property name. PropertyValue and
 * SetPropertyValue turn the key into a UTF-8 string and look it up in two separate tables of small
 * functions, so a property can be readable, writable or both. A missing entry, a reader that gives
 * nil and a writer that refuses end alike: nil or false, with an NSError in the caller's slot. The
 * value makers at the end wrap C++ values in Foundation objects for these tables and for the
 * synthesizer class.
 */
#include "platform/speech/SpeechProperties.h"

#include <map>
#include <string>
#include <vector>

#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"

namespace speech {

namespace {

// The Carbon speech manager's "unknown info type": the code a key without a meaning is answered with.
constexpr objc::NSInteger kUnknownInfoType = -231;

// The object must answer floatValue, as NSNumber and NSString do.
float floatOf(objc::Id number) { return objc::send<float>(number, "floatValue"); }

bool isKindOf(objc::Id object, const char* className) {
    return objc::send<objc::BOOL>(object, "isKindOfClass:", objc::lookUpClass(className)) != 0;
}

// A null slot means that the caller does not want the error. The parentheses around the key make a
// std::string first, since two plain char pointers cannot be added.
void leaveError(objc::Id* error, const std::string& key, const char* what) {
    if (!error) return;
    objc::Id info = objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:",
                                         gnustep::AutoreleasedString(what + (" " + key)),
                                         gnustep::Constant("NSLocalizedDescriptionKey"));
    *error = objc::send<objc::Id>(objc::lookUpClass("NSError"), "errorWithDomain:code:userInfo:",
                                  gnustep::Constant("NSOSStatusErrorDomain"), kUnknownInfoType, info);
}

objc::Id status(SpeechChannel& channel) {
    Utterance* speaking = channel.current.get();
    // spokenUpTo is the start of the last word reported, so the word being spoken still counts as
    // left: in "Hello world", 11 long, with spokenUpTo at 6, 5 are left. With nothing under way
    // the answer is 0.
    objc::NSUInteger left = speaking ? speaking->NativeLength() - speaking->spokenUpTo : 0;
    return DictionaryOf({{"NSSpeechStatusOutputBusy", BooleanOf(speaking != nullptr)},
                         {"NSSpeechStatusOutputPaused", BooleanOf(speaking && speaking->IsPaused())},
                         {"NSSpeechStatusNumberOfCharactersLeft", IntegerOf(static_cast<objc::NSInteger>(left))},
                         {"NSSpeechStatusPhonemeCode", IntegerOf(0)}});
}

using Reader = objc::Id (*)(SpeechChannel&);
using Writer = bool (*)(SpeechChannel&, objc::Id);

// A reader may answer nil, as the output URL does while none is set; PropertyValue then reports an
// error just as for an unknown key.
const std::map<std::string, Reader>& readers() {
    static const auto* table = new std::map<std::string, Reader>{
        {"NSSpeechRateProperty", [](SpeechChannel& c) { return NumberOf(c.rate); }},
        {"NSSpeechVolumeProperty", [](SpeechChannel& c) { return NumberOf(c.volume); }},
        {"NSSpeechPitchBaseProperty", [](SpeechChannel& c) { return NumberOf(c.pitchBase); }},
        {"NSSpeechPitchModProperty", [](SpeechChannel& c) { return NumberOf(c.pitchMod); }},
        {"NSSpeechCurrentVoiceProperty", [](SpeechChannel& c) { return gnustep::AutoreleasedString(c.voice); }},
        {"NSSpeechStatusProperty", &status},
        {"NSSpeechErrorsProperty",
         [](SpeechChannel& c) { return DictionaryOf({{"NSSpeechErrorCount", IntegerOf(c.errorCount)}}); }},
        {"NSSpeechSynthesizerInfoProperty",
         [](SpeechChannel&) {
             return DictionaryOf(
                 {{"NSSpeechSynthesizerInfoIdentifier", gnustep::AutoreleasedString("espeak-ng")},
                  {"NSSpeechSynthesizerInfoVersion", gnustep::AutoreleasedString(SpeechEngine::Shared().Version())}});
         }},
        {"NSSpeechOutputToFileURLProperty", [](SpeechChannel& c) { return c.outputURL.get(); }},
    };
    return *table;
}

// Status, errors and synthesizer info have no entry here and so are read-only, while reset has its
// entry here alone. The comma in these lambdas stores the value first and then answers true.
// Volume is held to 0 through 1: 1.5 is stored as 1.0 and -0.2 as 0.0.
const std::map<std::string, Writer>& writers() {
    static const auto* table = new std::map<std::string, Writer>{
        {"NSSpeechRateProperty", [](SpeechChannel& c, objc::Id v) { return c.rate = floatOf(v), true; }},
        {"NSSpeechVolumeProperty",
         [](SpeechChannel& c, objc::Id v) { return c.volume = std::min(1.0f, std::max(0.0f, floatOf(v))), true; }},
        {"NSSpeechPitchBaseProperty", [](SpeechChannel& c, objc::Id v) { return c.pitchBase = floatOf(v), true; }},
        {"NSSpeechPitchModProperty", [](SpeechChannel& c, objc::Id v) { return c.pitchMod = floatOf(v), true; }},
        {"NSSpeechCurrentVoiceProperty",
         [](SpeechChannel& c, objc::Id v) {
             std::string voice = isKindOf(v, "NSString") ? objc::toUTF8(v) : "";
             if (!SpeechEngine::Shared().HasVoice(voice)) return false;
             c.voice = voice;
             return true;
         }},
        {"NSSpeechResetProperty", [](SpeechChannel& c, objc::Id) { return c.Reset(), true; }},
        {"NSSpeechOutputToFileURLProperty",
         [](SpeechChannel& c, objc::Id v) {
             // Anything but a file URL (NSNull among them) sends speech back to the device.
             bool file = isKindOf(v, "NSURL") && objc::send<objc::BOOL>(v, "isFileURL");
             // startSpeaking reads this URL when it is given none of its own, so a change counts
             // from the next text on.
             c.outputURL = file ? objc::retained(v) : objc::Owned();
             return true;
         }},
    };
    return *table;
}

}  // namespace

objc::Id NumberOf(float value) { return objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithFloat:", value); }

objc::Id IntegerOf(objc::NSInteger value) {
    return objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithInteger:", value);
}

objc::Id BooleanOf(bool value) {
    return objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithBool:", objc::BOOL{value ? objc::BOOL{1} : objc::BOOL{0}});
}

// Splits the pairs into two parallel arrays, as the Foundation call takes them: a value belongs to
// the key at the same index. No value may be nil, since NSDictionary raises on one.
objc::Id DictionaryOf(std::initializer_list<std::pair<const char*, objc::Id>> entries) {
    std::vector<objc::Id> keys, values;
    for (const auto& [key, value] : entries) {
        keys.push_back(gnustep::AutoreleasedString(key));
        values.push_back(value);
    }
    return objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObjects:forKeys:count:",
                                values.data(), keys.data(), static_cast<objc::NSUInteger>(keys.size()));
}

objc::Id PropertyValue(SpeechChannel& channel, objc::Id key, objc::Id* error) {
    std::string name = objc::toUTF8(key);
    auto reader = readers().find(name);
    objc::Id value = reader == readers().end() ? nullptr : reader->second(channel);
    if (!value) leaveError(error, name, "The synthesizer has no value for");
    return value;
}

bool SetPropertyValue(SpeechChannel& channel, objc::Id value, objc::Id key, objc::Id* error) {
    std::string name = objc::toUTF8(key);
    auto writer = writers().find(name);
    // An unknown key or a nil value stops here before a writer runs. Even reset, which ignores its
    // value, needs one that is not nil.
    bool done = writer != writers().end() && value && writer->second(channel, value);
    if (!done) leaveError(error, name, "The synthesizer cannot take this value for");
    return done;
}

}  // namespace speech
