/*
 * Drives a native speech synthesizer and brings its delegate messages back as C++ events. Commands
 * and settings go out as messages to the object given by Operator_Convert(), and questions about
 * voices go to the class object. For the way back, a delegate class is built at run time whose
 * methods are the static callbacks below; a callback looks up the wrapper that belongs to its
 * delegate, converts the arguments and calls a Handle method, which raises the event if one is
 * set. The constructor installs the delegate after the native object exists, and the destructor
 * undoes the link before the wrapper goes away.
 */
#include "wrappers/cocoa/services/NSSpeechSynthesizer.h"

#include <sstream>
#include <string>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "wrappers/cocoa/bundles/NSException.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/CreateObjCClass.h"
#include "wrappers/core/DelegateMap.h"
#include "wrappers/core/Frameworks.h"
#include "wrappers/core/LibraryExceptions.h"
#include "wrappers/core/NSObjectFromVariant.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
// The factory wraps an existing synthesizer: it must not make one of its own first.
const bool registered = RegisterWrapperAroundNil<NSSpeechSynthesizer>("NSSpeechSynthesizer");

using Delegates = DelegateMap<NSSpeechSynthesizer>;

// The names of Cocoa's speech string constants, one per line.
constexpr const char* kSpeechConstantNames =
    "NSSpeechStatusProperty\rNSSpeechErrorsProperty\rNSSpeechInputModeProperty\rNSSpeechCharacterModeProperty\r"
    "NSSpeechNumberModeProperty\rNSSpeechRateProperty\rNSSpeechPitchBaseProperty\rNSSpeechPitchModProperty\r"
    "NSSpeechVolumeProperty\rNSSpeechSynthesizerInfoProperty\rNSSpeechRecentSyncProperty\r"
    "NSSpeechPhonemeSymbolsProperty\rNSSpeechCurrentVoiceProperty\rNSSpeechCommandDelimiterProperty\r"
    "NSSpeechResetProperty\rNSSpeechOutputToFileURLProperty\r"
    "NSSpeechModeText\rNSSpeechModePhoneme\rNSSpeechModeNormal\rNSSpeechModeLiteral\r"
    "NSSpeechStatusOutputBusy\rNSSpeechStatusOutputPaused\rNSSpeechStatusNumberOfCharactersLeft\r"
    "NSSpeechStatusPhonemeCode\r"
    "NSSpeechErrorCount\rNSSpeechErrorOldestCode\rNSSpeechErrorOldestCharacterOffset\rNSSpeechErrorNewestCode\r"
    "NSSpeechErrorNewestCharacterOffset\r"
    "NSSpeechSynthesizerInfoIdentifier\rNSSpeechSynthesizerInfoVersion\r"
    "NSSpeechPhonemeInfoOpcode\rNSSpeechPhonemeInfoSymbol\rNSSpeechPhonemeInfoExample\r"
    "NSSpeechPhonemeInfoHiliteStart\rNSSpeechPhonemeInfoHiliteEnd\r"
    "NSSpeechCommandPrefix\rNSSpeechCommandSuffix\r"
    "NSSpeechDictionaryLocaleIdentifier\rNSSpeechDictionaryModificationDate\rNSSpeechDictionaryPronunciations\r"
    "NSSpeechDictionaryAbbreviations\rNSSpeechDictionaryEntrySpelling\rNSSpeechDictionaryEntryPhonemes";

// Whole names only: a part of a name ("Rate") is a key of its own, not a constant without a value.
bool isSpeechConstantName(const std::string& name) {
    // The delimiter has to be the '\r' that separates the names in the list.
    // "NSSpeechRateProperty" is found as the sixth entry, and the last name needs no '\r' after
    // it, because getline also returns the text before the end of the stream.
    std::istringstream names(kSpeechConstantNames);
    for (std::string known; std::getline(names, known, '\r');)
        if (known == name) return true;
    return false;
}

// Accepts 0, 1 and 2, and throws for -1 or 3. The test runs on the signed value, before the
// callers cast to the unsigned NSUInteger, where -1 would turn into a huge number.
void checkBoundary(int32_t boundary) {
    if (boundary < 0 || boundary > 2) throw framework::OutOfBoundsException("Boundary value must be in range 0-2.");
}

// Class methods are sent to the class object itself, so the class reference is converted to a
// plain object to serve as receiver.
objc::Id synthesizerClass() { return objc::as_id(NSClassFromString("NSSpeechSynthesizer")); }
}  // namespace

// A nil voice asks Cocoa for the default one. The true marks the result of allocation and
// initialization as owned by this wrapper. The delegate comes second, since there must be a
// synthesizer to attach it to.
NSSpeechSynthesizer::NSSpeechSynthesizer() {
    NSObject::Constructor(InitializeWith(Allocate("NSSpeechSynthesizer"), "initWithVoice:", objc::Id{}), true);
    SetDelegate();
}

// The wrapper is forgotten first, so that a callback still arriving finds none and does nothing.
// The native delegate is then cleared because a synthesizer does not retain its delegate and may
// outlive this wrapper. The guard keeps a failure in that message from leaving the destructor,
// which would end the program.
NSSpeechSynthesizer::~NSSpeechSynthesizer() {
    Delegates::Forget(delegate_);
    gnustep::guarded<bool>("NSSpeechSynthesizer", false, [&] {
        objc::send(Operator_Convert(), "setDelegate:", objc::Id{});
        return true;
    });
}

void NSSpeechSynthesizer::ContinueSpeaking() { objc::send(Operator_Convert(), "continueSpeaking"); }

objc::Id NSSpeechSynthesizer::GetDelegate() { return objc::send<objc::Id>(Operator_Convert(), "delegate"); }

bool NSSpeechSynthesizer::IsSpeaking() { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "isSpeaking")); }

// A known constant name is replaced by the value the platform gives that constant, and other text
// is used as the key unchanged. So "NSSpeechRateProperty" is looked up while "Rate" goes through
// as it is. take() hands ownership to the caller, and both callers put the result straight into an
// objc::Owned.
objc::Id NSSpeechSynthesizer::PropertyKey(const framework::String& property) {
    framework::String key = isSpeechConstantName(property.ToUTF8()) ? StringConstant(property) : property;
    return objc::toNSString(key).take();
}

// Failure is returned, not thrown: the Variant then holds an NSException, so a caller has to check
// what it received before using it as a value.
framework::Variant NSSpeechSynthesizer::ObjectForProperty(const framework::String& property) {
    objc::Id synthesizer = Operator_Convert();
    objc::Owned key(PropertyKey(property));
    // Must start as nil, because the test further down tells a reported error from a silent
    // failure by whether this was filled in.
    objc::Id error = nullptr;
    objc::Id value = objc::send<objc::Id>(synthesizer, "objectForProperty:error:", key.get(), &error);
    // The value decides success, not the error: by Cocoa convention the error is meaningful only
    // when the call has failed.
    if (value) return framework::Variant(NSObjectFromID(value, false, false));
    // A failure that left no error still says which property failed.
    if (!error) return framework::Variant(framework::New<NSException>("No value for the speech property " + property, ""));
    return framework::Variant(framework::New<NSException>(error));
}

// Sets a property. A value that yields no object throws before anything is sent, while a refusal
// by the synthesizer returns false with the reason in error.
bool NSSpeechSynthesizer::ObjectForProperty(const framework::String& property, const framework::Variant& value,
                                            framework::Ref<NSException>& error) {
    // This reference has to stay in scope until the message returns, as native below is taken from
    // it.
    framework::Ref<NSObject> object = NSObjectFromVariant(value);
    if (!object) throw framework::NilObjectException("");
    objc::Id native = object->Operator_Convert();
    objc::Id synthesizer = Operator_Convert();
    objc::Owned key(PropertyKey(property));
    objc::Id nativeError = nullptr;
    if (FromBOOL(objc::send<objc::BOOL>(synthesizer, "setObject:forProperty:error:", native, key.get(), &nativeError))) {
        // Clears whatever an earlier failed call left in the caller's variable.
        error = nullptr;
        return true;
    }
    // After a false result the caller finds an exception here in either case, with a general text
    // naming the property when the platform gave no error.
    error = nativeError ? framework::New<NSException>(nativeError)
                        : framework::New<NSException>("The speech property " + property + " was not set", "");
    return false;
}

// The boundary is checked before the native object is touched, so a bad value throws the same
// exception whatever state the synthesizer is in.
void NSSpeechSynthesizer::PauseSpeakingAtBoundary(int32_t boundary) {
    checkBoundary(boundary);
    objc::send(Operator_Convert(), "pauseSpeakingAtBoundary:", static_cast<objc::NSUInteger>(boundary));
}

void NSSpeechSynthesizer::StopSpeakingAtBoundary(int32_t boundary) {
    checkBoundary(boundary);
    objc::send(Operator_Convert(), "stopSpeakingAtBoundary:", static_cast<objc::NSUInteger>(boundary));
}

framework::String NSSpeechSynthesizer::PhonemesFromText(const framework::String& text) {
    objc::Owned native = objc::toNSString(text);
    return objc::toString(objc::send<objc::Id>(Operator_Convert(), "phonemesFromText:", native.get()));
}

// A null url is refused up front because it is dereferenced below. The result says only whether
// synthesis started; it goes on after the return, and its end is reported through
// FinishedSpeaking.
bool NSSpeechSynthesizer::StartSpeakingStringToURL(const framework::String& text, const framework::Ref<NSURL>& url) {
    if (!url) throw framework::NilObjectException("");
    objc::Owned native = objc::toNSString(text);
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "startSpeakingString:toURL:", native.get(),
                                           url->Operator_Convert()));
}

// Returns as soon as speech has started or been refused, so the outcome of the speech itself also
// comes through FinishedSpeaking.
bool NSSpeechSynthesizer::StartSpeakingText(const framework::String& text) {
    objc::Owned native = objc::toNSString(text);
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "startSpeakingString:", native.get()));
}

void NSSpeechSynthesizer::StopSpeaking() { objc::send(Operator_Convert(), "stopSpeaking"); }

float NSSpeechSynthesizer::Rate() const { return objc::send<float>(Operator_Convert(), "rate"); }
void NSSpeechSynthesizer::Rate(float wordsPerMinute) { objc::send(Operator_Convert(), "setRate:", wordsPerMinute); }

framework::String NSSpeechSynthesizer::Voice() const {
    return objc::toString(objc::send<objc::Id>(Operator_Convert(), "voice"));
}
// The native method answers a BOOL, which is dropped, so a refused voice raises nothing here; read
// Voice() afterwards to see which one is in use.
void NSSpeechSynthesizer::Voice(const framework::String& identifier) {
    objc::Owned native = objc::toNSString(identifier);
    objc::send<objc::BOOL>(Operator_Convert(), "setVoice:", native.get());
}

float NSSpeechSynthesizer::Volume() const { return objc::send<float>(Operator_Convert(), "volume"); }
// Both ends are allowed: 0.0 and 1.0 pass, while -0.1 and 1.5 throw before the message is sent and
// leave the volume as it was.
void NSSpeechSynthesizer::Volume(float volume) {
    if (volume < 0.0f || volume > 1.0f)
        throw orvalisException("NSSpeechSynthesizer volume must be in range 0.0 to 1.0");
    objc::send(Operator_Convert(), "setVolume:", volume);
}

// This and the next three methods concern the speech system as a whole and need no synthesizer
// instance.
framework::Ref<NSArray> NSSpeechSynthesizer::AvailableVoices() {
    return WrapUnowned<NSArray>(objc::send<objc::Id>(synthesizerClass(), "availableVoices"));
}

framework::String NSSpeechSynthesizer::DefaultVoice() {
    return objc::toString(objc::send<objc::Id>(synthesizerClass(), "defaultVoice"));
}

// The identifier is a voice identifier as listed by AvailableVoices(), not a display name.
framework::Ref<NSDictionary> NSSpeechSynthesizer::AttributesForVoice(const framework::String& identifier) {
    objc::Owned native = objc::toNSString(identifier);
    return WrapUnowned<NSDictionary>(objc::send<objc::Id>(synthesizerClass(), "attributesForVoice:", native.get()));
}

bool NSSpeechSynthesizer::IsAnyApplicationSpeaking() {
    return FromBOOL(objc::send<objc::BOOL>(synthesizerClass(), "isAnyApplicationSpeaking"));
}

// ---- The delegate ----

objc::ClassRef NSSpeechSynthesizer::MakeDelegateClass(const framework::String& className,
                                                      const framework::String& superclassName) {
    // The cast to the generic Imp type drops the signature of each callback, so the compiler
    // cannot check it against the encoding string beside it. The two must be changed together. In
    // "v@:@s", v is the void result, @ and : are the receiver and selector passed to every method,
    // and the rest are the declared arguments: the synthesizer and a short.
    auto imp = [](auto function) { return objc::function_cast<objc::Imp>(function); };
    // The platform's 64-bit layouts: the index is an NSUInteger, the range two, the flag a BOOL.
    return CreateObjCClass(
        className, superclassName,
        {MethodTuple("speechSynthesizer:didEncounterErrorAtIndex:ofString:message:", imp(&Delegate_Error), "v@:@Q@@"),
         MethodTuple("speechSynthesizer:didEncounterSyncMessage:", imp(&delegate_SyncMessage), "v@:@@"),
         MethodTuple("speechSynthesizer:didFinishSpeaking:", imp(&Delegate_DidFinishSpeaking), "v@:@C"),
         MethodTuple("speechSynthesizer:willSpeakPhoneme:", imp(&delegate_WillSpeakPhoneme), "v@:@s"),
         MethodTuple("speechSynthesizer:willSpeakWord:ofString:", imp(&delegate_WillSpeakWord),
                     "v@:@{_NSRange=QQ}@")},
        {});
}

// The runtime accepts a class name only once, so the class is built a single time and shared by
// the delegates of all synthesizers.
objc::ClassRef NSSpeechSynthesizer::DelegateClassID() {
    return BuildOnce([] { return MakeDelegateClass("orvalisNSSpeechsynthesizerDelegate", "NSObject"); });
}

// The installed delegate is kept in delegate_ because the destructor needs it to remove the entry
// again.
void NSSpeechSynthesizer::SetDelegate() { delegate_ = Delegates::Install(this, DelegateClassID()); }

// The callbacks below test this result for null, which covers a delegate whose wrapper has been
// forgotten.
NSSpeechSynthesizer* NSSpeechSynthesizer::wrapperOf(objc::Id delegate) { return Delegates::WrapperOf(delegate); }

// Nothing unwinds into the synthesizer: what a handler raises is written to standard error.
void NSSpeechSynthesizer::Delegate_Error(objc::Id self, objc::Sel, objc::Id, objc::NSUInteger index, objc::Id text,
                                         objc::Id message) noexcept {
    // These callbacks are noexcept, so an exception that got past the guard would end the program.
    // The bool serves only to give the guarded call a result.
    gnustep::guarded<bool>("speechSynthesizer:didEncounterErrorAtIndex:ofString:message:", false, [&] {
        // The native index counts from 0 and the reported position from 1, so index 11 arrives as
        // 12. The order changes too: the message goes first and the spoken text last.
        if (NSSpeechSynthesizer* wrapper = wrapperOf(self))
            wrapper->HandleSpeechError(objc::toString(message), static_cast<int32_t>(index) + 1, objc::toString(text));
        return true;
    });
}

void NSSpeechSynthesizer::delegate_SyncMessage(objc::Id self, objc::Sel, objc::Id, objc::Id message) noexcept {
    gnustep::guarded<bool>("speechSynthesizer:didEncounterSyncMessage:", false, [&] {
        if (NSSpeechSynthesizer* wrapper = wrapperOf(self)) wrapper->HandleSyncMessage(objc::toString(message));
        return true;
    });
}

void NSSpeechSynthesizer::Delegate_DidFinishSpeaking(objc::Id self, objc::Sel, objc::Id, objc::BOOL finished) noexcept {
    gnustep::guarded<bool>("speechSynthesizer:didFinishSpeaking:", false, [&] {
        // Cocoa passes NO when speech ended early, for example after StopSpeaking(), so the event
        // also fires then, with false.
        if (NSSpeechSynthesizer* wrapper = wrapperOf(self)) wrapper->HandleDidFinishSpeaking(FromBOOL(finished));
        return true;
    });
}

void NSSpeechSynthesizer::delegate_WillSpeakPhoneme(objc::Id self, objc::Sel, objc::Id, short opcode) noexcept {
    gnustep::guarded<bool>("speechSynthesizer:willSpeakPhoneme:", false, [&] {
        if (NSSpeechSynthesizer* wrapper = wrapperOf(self)) wrapper->HandleWillSpeakPhoneme(opcode);
        return true;
    });
}

void NSSpeechSynthesizer::delegate_WillSpeakWord(objc::Id self, objc::Sel, objc::Id, NSRange range,
                                                 objc::Id text) noexcept {
    gnustep::guarded<bool>("speechSynthesizer:willSpeakWord:ofString:", false, [&] {
        // The range is handed on unchanged and counts from 0, unlike the error position above: in
        // "Hello world" the second word has location 6 and length 5.
        if (NSSpeechSynthesizer* wrapper = wrapperOf(self)) wrapper->HandleWillSpeakWord(range, objc::toString(text));
        return true;
    });
}

// With no handler set the notification ends here, and the same holds for the Handle methods below.
// The handler gets the wrapper itself by reference, so it can call back into the synthesizer, for
// instance to start the next text.
void NSSpeechSynthesizer::HandleDidFinishSpeaking(bool finished) {
    if (FinishedSpeaking) FinishedSpeaking(*this, finished);
}

void NSSpeechSynthesizer::HandleSpeechError(const framework::String& message, int32_t position,
                                            const framework::String& text) {
    if (SpeechError) SpeechError(*this, message, position, text);
}

void NSSpeechSynthesizer::HandleSyncMessage(const framework::String& message) {
    if (SyncMessage) SyncMessage(*this, message);
}

// The opcode is passed on as the platform's number, with no translation into a phoneme symbol.
void NSSpeechSynthesizer::HandleWillSpeakPhoneme(int16_t opcode) {
    if (WillSpeakPhoneme) WillSpeakPhoneme(*this, opcode);
}

void NSSpeechSynthesizer::HandleWillSpeakWord(NSRange range, const framework::String& text) {
    if (WillSpeakWord) WillSpeakWord(*this, range, text);
}

}  // namespace Cocoa
