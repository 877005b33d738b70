// NSSpeechSynthesizer over the in-process engine. GNUstep's class talks to a speech server that it starts
// on first use and that dies without a sound card; at load the class hands its objects to a run-time
// subclass that speaks here, on a worker thread, and reports to its delegate on the main run loop.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/AsciiCase.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/gnustep/foundation/URLAdditions.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"
#include "platform/speech/SpeechChannel.h"
#include "platform/speech/SpeechProperties.h"
#include "platform/speech/SpeechQueue.h"

// Gives zero-filled instance memory, so the channel pointer of a new object starts as null.
extern "C" objc::Id NSAllocateObject(objc::ClassRef cls, objc::NSUInteger extraBytes, void* zone);

namespace speech {

namespace {

constexpr const char* kChannel = "_channel";
objc::ClassRef buildSynthesizerClass(objc::ClassRef base);

// The instance variable holds a plain pointer to a shared_ptr on the heap, because the Objective-C
// runtime runs no C++ constructor or destructor for a variable added this way. initWithVoice fills
// it and releaseChannel deletes it. The reference lets both assign to it.
std::shared_ptr<SpeechChannel>*& channelSlot(objc::Id self) {
    return gnustep::instanceVariable<std::shared_ptr<SpeechChannel>*>(self, kChannel);
}

// Null until initWithVoice has succeeded and again after releaseChannel. The methods below test
// for that and then do nothing or answer zero or nil.
SpeechChannel* channelOf(objc::Id self) {
    std::shared_ptr<SpeechChannel>* slot = channelSlot(self);
    return slot ? slot->get() : nullptr;
}

// The object goes; speech of its still under way stops, and its events no longer find it.
void releaseChannel(objc::Id self) {
    // The slot is emptied first, so nothing reached from here on finds the channel through the
    // object. An object whose initialiser failed has no slot and needs no more.
    std::shared_ptr<SpeechChannel>* slot = std::exchange(channelSlot(self), nullptr);
    if (!slot) return;
    if ((*slot)->current) (*slot)->current->RequestStop(Immediate);
    (*slot)->owner = nullptr;
    // Drops this object's share alone: jobs and waiting events hold their own, and the cleared
    // owner keeps those events from being sent.
    delete slot;
}

// Keeps the language and adds a region only when exactly two letters follow the first dash:
// "en-gb" becomes "en_GB", "fr" stays "fr", and "en-gb-scotland" becomes "en".
std::string languageToLocale(const std::string& language) {
    std::string locale = language.substr(0, language.find('-'));
    // The 3 is the dash and two letters: in "en-gb" the size 5 less the dash's position 2.
    if (auto dash = language.find('-'); dash != std::string::npos && language.size() - dash == 3)
        for (char letter : language.substr(dash)) locale += letter == '-' ? '_' : framework::AsciiUpper(letter);
    return locale;
}

// An empty list gives an empty array, not nil.
objc::Id stringArray(const std::vector<std::string>& texts) {
    std::vector<objc::Id> strings;
    for (const std::string& text : texts) strings.push_back(gnustep::AutoreleasedString(text));
    return objc::send<objc::Id>(objc::lookUpClass("NSArray"), "arrayWithObjects:count:", strings.data(),
                                static_cast<objc::NSUInteger>(strings.size()));
}

// ---- Class methods ----

void initialize(objc::Id, objc::Sel) noexcept {}

// A class counts as its own ancestor here, so the speaking class itself passes as well as its
// subclasses.
bool inheritsFrom(objc::ClassRef cls, objc::ClassRef ancestor) {
    for (; cls; cls = objc::superclassOf(cls))
        if (cls == ancestor) return true;
    return false;
}

objc::Id allocWithZone(objc::Id self, objc::Sel, void* zone) noexcept {
    // In a class method self is the class that was sent the message.
    auto cls = reinterpret_cast<objc::ClassRef>(self);
    // Built on first use, not while the libraries load and Foundation is not yet running.
    static objc::ClassRef built = buildSynthesizerClass(objc::lookUpClass("NSSpeechSynthesizer"));
    // A subclass of ours is allocated as itself; the public class as the one that speaks.
    return NSAllocateObject(inheritsFrom(cls, built) ? cls : built, 0, zone);
}

objc::Id availableVoices(objc::Id, objc::Sel) noexcept {
    // These functions are noexcept, so an exception that left one would end the process. The work
    // therefore runs inside guarded, whose second argument is the answer to fall back on.
    return gnustep::guarded<objc::Id>("availableVoices", nullptr, [] {
        std::vector<std::string> identifiers;
        for (const Voice& voice : SpeechEngine::Shared().Voices()) identifiers.push_back(voice.identifier);
        return stringArray(identifiers);
    });
}

objc::Id defaultVoice(objc::Id, objc::Sel) noexcept {
    return gnustep::guarded<objc::Id>("defaultVoice", nullptr,
                                      [] { return gnustep::AutoreleasedString(SpeechEngine::Shared().DefaultVoice()); });
}

// Finds the voice by its exact identifier, as availableVoices lists it, and answers nil when there
// is none.
objc::Id attributesForVoice(objc::Id, objc::Sel, objc::Id identifier) noexcept {
    return gnustep::guarded<objc::Id>("attributesForVoice:", nullptr, [&]() -> objc::Id {
        std::string wanted = objc::toUTF8(identifier);
        for (const Voice& voice : SpeechEngine::Shared().Voices()) {
            if (voice.identifier != wanted) continue;
            // Both 0 and any unlisted number come out as neuter.
            const char* gender = voice.gender == 1 ? "NSVoiceGenderMale" : voice.gender == 2 ? "NSVoiceGenderFemale"
                                                                                             : "NSVoiceGenderNeuter";
            return DictionaryOf({{"NSVoiceIdentifier", gnustep::AutoreleasedString(voice.identifier)},
                                 {"NSVoiceName", gnustep::AutoreleasedString(voice.name)},
                                 {"NSVoiceLanguage", gnustep::AutoreleasedString(voice.language)},
                                 {"NSVoiceLocaleIdentifier", gnustep::AutoreleasedString(languageToLocale(voice.language))},
                                 {"NSVoiceGender", gnustep::AutoreleasedString(gender)},
                                 {"NSVoiceAge", IntegerOf(voice.age)}});
        }
        return nullptr;
    });
}

// Asks this process's own queue; speech of other applications does not show.
objc::BOOL isAnyApplicationSpeaking(objc::Id, objc::Sel) noexcept { return AnyoneSpeaking() ? 1 : 0; }

// ---- Instance methods ----

objc::Id initWithVoice(objc::Id self, objc::Sel, objc::Id voice) noexcept {
    return gnustep::guarded<objc::Id>("initWithVoice:", nullptr, [&]() -> objc::Id {
        // No voice given means the engine's default, which is how plain init works. The default is
        // checked like any other, so init too can fail.
        std::string identifier = voice ? objc::toUTF8(voice) : SpeechEngine::Shared().DefaultVoice();
        if (!SpeechEngine::Shared().HasVoice(identifier)) {
            objc::send(self, "release");  // an initialiser that fails gives its object back
            return nullptr;
        }
        auto channel = std::make_shared<SpeechChannel>();
        channel->owner = self;
        channel->voice = identifier;
        // Stored last, when owner and voice are set, so that other methods never see a half-filled
        // channel.
        channelSlot(self) = new std::shared_ptr<SpeechChannel>(std::move(channel));
        return self;
    });
}

objc::Id init(objc::Id self, objc::Sel selector) noexcept { return initWithVoice(self, selector, nullptr); }

// The common path of both start methods. The checks for text, path and file all come before the
// text under way is stopped, so a refused request leaves the current speech alone. An answer of 1
// means that the text is queued, not that it has been spoken.
objc::BOOL startSpeaking(objc::Id self, objc::Id text, objc::Id url) {
    SpeechChannel* channel = channelOf(self);
    if (!channel || !text) return 0;
    // A URL given with the call goes before the one set through NSSpeechOutputToFileURLProperty;
    // with neither, the sound goes to the device.
    objc::Id target = url ? url : channel->outputURL.get();
    std::unique_ptr<AiffFile> file;
    if (target) {
        // Only a file URL whose path names a file is written: nothing is made for any other.
        std::string path = gnustep::FilePath(target);
        if (path.empty()) return 0;
        file = std::make_unique<AiffFile>(path, SpeechEngine::Shared().SampleRate());
        // The file is opened here and not on the worker, so a path that cannot be opened is told
        // at once by the return value. Later write failures reach the delegate as an error event.
        if (!file->IsOpen()) return 0;
    }
    // A new text ends the one under way, as the delegate is told.
    if (channel->current) channel->current->RequestStop(Immediate);
    // The settings are gathered once, at this point, so the rate, volume or voice set on the
    // channel afterwards counts for the next text. The replaced utterance lives on in its job
    // until its own end has been delivered.
    channel->current = std::make_shared<Utterance>(text, channel->Settings(), std::move(file));
    // Hands over the shared_ptr itself and not the plain pointer, so that the job holds a share of
    // the channel and can outlast this object.
    Speak(*channelSlot(self), channel->current);
    return 1;
}

objc::BOOL startSpeakingString(objc::Id self, objc::Sel, objc::Id text) noexcept {
    return gnustep::guarded<objc::BOOL>("startSpeakingString:", 0, [&] { return startSpeaking(self, text, nullptr); });
}

objc::BOOL startSpeakingStringToURL(objc::Id self, objc::Sel, objc::Id text, objc::Id url) noexcept {
    return gnustep::guarded<objc::BOOL>("startSpeakingString:toURL:", 0, [&] {
        // A missing URL is refused here, because startSpeaking would take null to mean the
        // channel's own output and might play the text aloud.
        return url ? startSpeaking(self, text, url) : objc::BOOL{0};
    });
}

// 1 is a word and 2 a sentence; 0 and any other number, such as 7, mean immediately.
Boundary boundaryOf(objc::NSUInteger value) { return value == 1 ? Word : value == 2 ? Sentence : Immediate; }

// Leaves a request and returns. The worker meets it at its next PassBoundary call, and the text
// stays current until its end is delivered on the main thread. With nothing under way this does
// nothing.
void stopSpeakingAtBoundary(objc::Id self, objc::Sel, objc::NSUInteger boundary) noexcept {
    if (SpeechChannel* channel = channelOf(self); channel && channel->current)
        channel->current->RequestStop(boundaryOf(boundary));
}

// Immediate travels as a number and back through boundaryOf, so its value must be neither 1 nor 2.
void stopSpeaking(objc::Id self, objc::Sel selector) noexcept { stopSpeakingAtBoundary(self, selector, Immediate); }

// The paused text stays current, so isSpeaking still answers yes; the paused state is told through
// NSSpeechStatusProperty.
void pauseSpeakingAtBoundary(objc::Id self, objc::Sel, objc::NSUInteger boundary) noexcept {
    if (SpeechChannel* channel = channelOf(self); channel && channel->current)
        channel->current->RequestPause(boundaryOf(boundary));
}

void continueSpeaking(objc::Id self, objc::Sel) noexcept {
    if (SpeechChannel* channel = channelOf(self); channel && channel->current) channel->current->Continue();
}

// True as soon as startSpeaking has accepted a text, even while it waits in the queue, and until
// deliverSpeechEvents handles its end.
objc::BOOL isSpeaking(objc::Id self, objc::Sel) noexcept {
    SpeechChannel* channel = channelOf(self);
    return channel && channel->current ? 1 : 0;
}

objc::Id delegate(objc::Id self, objc::Sel) noexcept {
    SpeechChannel* channel = channelOf(self);
    return channel ? channel->delegate : nullptr;
}

void setDelegate(objc::Id self, objc::Sel, objc::Id delegate) noexcept {
    // Counts for events already waiting too, since the delegate is read when an event is handed
    // over: setting nil silences them.
    if (SpeechChannel* channel = channelOf(self)) channel->delegate = delegate;
}

objc::Id voice(objc::Id self, objc::Sel) noexcept {
    return gnustep::guarded<objc::Id>("voice", nullptr, [&]() -> objc::Id {
        SpeechChannel* channel = channelOf(self);
        return channel ? gnustep::AutoreleasedString(channel->voice) : nullptr;
    });
}

// An unknown voice answers 0 and leaves the old one in place; nil chooses the default voice.
objc::BOOL setVoice(objc::Id self, objc::Sel, objc::Id voice) noexcept {
    return gnustep::guarded<objc::BOOL>("setVoice:", 0, [&]() -> objc::BOOL {
        SpeechChannel* channel = channelOf(self);
        std::string identifier = voice ? objc::toUTF8(voice) : SpeechEngine::Shared().DefaultVoice();
        if (!channel || !SpeechEngine::Shared().HasVoice(identifier)) return 0;
        channel->voice = identifier;
        return 1;
    });
}

float rate(objc::Id self, objc::Sel) noexcept {
    SpeechChannel* channel = channelOf(self);
    return channel ? channel->rate : 0.0f;
}

void setRate(objc::Id self, objc::Sel, float value) noexcept {
    // Stored as given, without a range check, unlike the volume.
    if (SpeechChannel* channel = channelOf(self)) channel->rate = value;
}

float volume(objc::Id self, objc::Sel) noexcept {
    SpeechChannel* channel = channelOf(self);
    return channel ? channel->volume : 0.0f;
}

void setVolume(objc::Id self, objc::Sel, float value) noexcept {
    // Same limits as the writer of NSSpeechVolumeProperty, so both ways of setting the volume
    // agree: 1.7 is stored as 1.0.
    if (SpeechChannel* channel = channelOf(self)) channel->volume = std::min(1.0f, std::max(0.0f, value));
}

// Works on the calling thread with the channel's present voice; it queues nothing and sends no
// events.
objc::Id phonemesFromText(objc::Id self, objc::Sel, objc::Id text) noexcept {
    return gnustep::guarded<objc::Id>("phonemesFromText:", nullptr, [&]() -> objc::Id {
        SpeechChannel* channel = channelOf(self);
        if (!channel || !text) return nullptr;
        return gnustep::AutoreleasedString(SpeechEngine::Shared().Phonemes(objc::toUTF8(text), channel->voice));
    });
}

objc::Id objectForProperty(objc::Id self, objc::Sel, objc::Id key, objc::Id* error) noexcept {
    return gnustep::guarded<objc::Id>("objectForProperty:error:", nullptr, [&]() -> objc::Id {
        SpeechChannel* channel = channelOf(self);
        // Without a channel the answer is nil and the error slot is left untouched; an unknown
        // key, in contrast, fills it.
        return channel ? PropertyValue(*channel, key, error) : nullptr;
    });
}

objc::BOOL setObjectForProperty(objc::Id self, objc::Sel, objc::Id value, objc::Id key, objc::Id* error) noexcept {
    return gnustep::guarded<objc::BOOL>("setObject:forProperty:error:", 0, [&]() -> objc::BOOL {
        SpeechChannel* channel = channelOf(self);
        return channel && SetPropertyValue(*channel, value, key, error) ? 1 : 0;
    });
}

// Casts to the runtime's one generic function type, which drops the real signature. The type
// string beside each method in the table has to describe it.
template <typename Function>
objc::Imp imp(Function function) {
    return objc::function_cast<objc::Imp>(function);
}

objc::ClassRef buildSynthesizerClass(objc::ClassRef base) {
    // A class name can be registered once per process, which the static in allocWithZone ensures
    // by calling this a single time.
    objc::ClassBuilder builder(base, "CVSpeechSynthesizer");
    builder.AddIvar(kChannel, sizeof(void*), 3, "^v");  // a pointer, aligned to 2^3 bytes
    struct Method {
        const char* selector;
        objc::Imp implementation;
        const char* types;
    };
    // A type string gives the result, then self (@) and the selector (:), then the arguments. So
    // "C@:@@" returns a BOOL and takes two objects, Q is an unsigned 64-bit number, f a float and
    // ^@ the error slot. A row must match its function's parameters in order and size.
    for (const Method& method : std::initializer_list<Method>{
             {"init", imp(&init), "@@:"},
             {"initWithVoice:", imp(&initWithVoice), "@@:@"},
             {"startSpeakingString:", imp(&startSpeakingString), "C@:@"},
             {"startSpeakingString:toURL:", imp(&startSpeakingStringToURL), "C@:@@"},
             {"stopSpeaking", imp(&stopSpeaking), "v@:"},
             {"stopSpeakingAtBoundary:", imp(&stopSpeakingAtBoundary), "v@:Q"},
             {"pauseSpeakingAtBoundary:", imp(&pauseSpeakingAtBoundary), "v@:Q"},
             {"continueSpeaking", imp(&continueSpeaking), "v@:"},
             {"isSpeaking", imp(&isSpeaking), "C@:"},
             {"delegate", imp(&delegate), "@@:"},
             {"setDelegate:", imp(&setDelegate), "v@:@"},
             {"voice", imp(&voice), "@@:"},
             {"setVoice:", imp(&setVoice), "C@:@"},
             {"rate", imp(&rate), "f@:"},
             {"setRate:", imp(&setRate), "v@:f"},
             {"volume", imp(&volume), "f@:"},
             {"setVolume:", imp(&setVolume), "v@:f"},
             {"phonemesFromText:", imp(&phonemesFromText), "@@:@"},
             {"objectForProperty:error:", imp(&objectForProperty), "@@:@^@"},
             {"setObject:forProperty:error:", imp(&setObjectForProperty), "C@:@@^@"},
         })
        builder.AddMethod(objc::selector(method.selector), method.implementation, method.types);
    // Ties the channel's life to the object's: releaseChannel runs when the object is deallocated.
    builder.AddDealloc<&releaseChannel>();
    // Must come last, since the runtime accepts no new instance variables once a class is
    // registered.
    return builder.Register();
}

// Runs while the library loads, so it only swaps methods; the subclass and the engine wait for
// first use.
[[gnu::constructor]] void takeOverSpeechSynthesizer() {
    if (!objc::lookUpClass("NSSpeechSynthesizer")) return;
    // Class methods live on the metaclass, so the replacements go there and not on the class.
    objc::ClassRef meta = gnustep::metaclassOf("NSSpeechSynthesizer");
    // The server connection is made in +initialize: taken over before the class's first message, the
    // server is never started.
    gnustep::replaceBeforeFirstUse(meta, "initialize", imp(&initialize));
    // Ordinary alloc goes through allocWithZone:, so this one replacement makes new synthesizers
    // instances of the speaking subclass, and their init and later messages reach the methods in
    // its table.
    gnustep::replaceBeforeFirstUse(meta, "allocWithZone:", imp(&allocWithZone));
    gnustep::replaceBeforeFirstUse(meta, "availableVoices", imp(&availableVoices));
    gnustep::replaceBeforeFirstUse(meta, "defaultVoice", imp(&defaultVoice));
    gnustep::replaceBeforeFirstUse(meta, "attributesForVoice:", imp(&attributesForVoice));
    gnustep::replaceBeforeFirstUse(meta, "isAnyApplicationSpeaking", imp(&isAnyApplicationSpeaking));
}

}  // namespace

}  // namespace speech
