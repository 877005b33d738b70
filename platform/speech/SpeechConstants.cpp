// The speech constants GNUstep does not export, valued by their names as GNUstep's own are.
#include <initializer_list>
#include <string>

#include "platform/objc/NativeStrings.h"
#include "platform/objc/Owned.h"

extern "C" {
// Exported with C linkage under their plain names, so that code referring to these symbols links
// to them. Each is nil until valueSpeechConstants() has run at load, so an initialiser that runs
// earlier must not read them.
objc::Id NSSpeechStatusProperty = nullptr;
objc::Id NSSpeechErrorsProperty = nullptr;
objc::Id NSSpeechInputModeProperty = nullptr;
objc::Id NSSpeechCharacterModeProperty = nullptr;
objc::Id NSSpeechNumberModeProperty = nullptr;
objc::Id NSSpeechRateProperty = nullptr;
objc::Id NSSpeechPitchModProperty = nullptr;
objc::Id NSSpeechVolumeProperty = nullptr;
objc::Id NSSpeechSynthesizerInfoProperty = nullptr;
objc::Id NSSpeechRecentSyncProperty = nullptr;
objc::Id NSSpeechPhonemeSymbolsProperty = nullptr;
objc::Id NSSpeechCurrentVoiceProperty = nullptr;
objc::Id NSSpeechCommandDelimiterProperty = nullptr;
objc::Id NSSpeechPhonemeInfoOpcode = nullptr;
objc::Id NSSpeechPhonemeInfoSymbol = nullptr;
objc::Id NSSpeechPhonemeInfoExample = nullptr;
objc::Id NSSpeechPhonemeInfoHiliteStart = nullptr;
objc::Id NSSpeechPhonemeInfoHiliteEnd = nullptr;
objc::Id NSSpeechDictionaryLocaleIdentifier = nullptr;
objc::Id NSSpeechDictionaryAbbreviations = nullptr;
}

namespace speech {

namespace {

// The one argument gives both the variable's address and its spelling: NSSpeechRateProperty
// becomes {&NSSpeechRateProperty, "NSSpeechRateProperty"}, so the value cannot drift from the
// name.
#define SPEECH_CONSTANT(name) {&name, #name}

// Runs when the binary is loaded, before main, and fills each slot in the table with a new string.
// A constant added above needs an entry here too, or it stays nil.
[[gnu::constructor]] void valueSpeechConstants() {
    struct Constant {
        objc::Id* slot;
        const char* name;
    };
    for (const Constant& constant : std::initializer_list<Constant>{
             SPEECH_CONSTANT(NSSpeechStatusProperty), SPEECH_CONSTANT(NSSpeechErrorsProperty),
             SPEECH_CONSTANT(NSSpeechInputModeProperty), SPEECH_CONSTANT(NSSpeechCharacterModeProperty),
             SPEECH_CONSTANT(NSSpeechNumberModeProperty), SPEECH_CONSTANT(NSSpeechRateProperty),
             SPEECH_CONSTANT(NSSpeechPitchModProperty), SPEECH_CONSTANT(NSSpeechVolumeProperty),
             SPEECH_CONSTANT(NSSpeechSynthesizerInfoProperty), SPEECH_CONSTANT(NSSpeechRecentSyncProperty),
             SPEECH_CONSTANT(NSSpeechPhonemeSymbolsProperty), SPEECH_CONSTANT(NSSpeechCurrentVoiceProperty),
             SPEECH_CONSTANT(NSSpeechCommandDelimiterProperty), SPEECH_CONSTANT(NSSpeechPhonemeInfoOpcode),
             SPEECH_CONSTANT(NSSpeechPhonemeInfoSymbol), SPEECH_CONSTANT(NSSpeechPhonemeInfoExample),
             SPEECH_CONSTANT(NSSpeechPhonemeInfoHiliteStart), SPEECH_CONSTANT(NSSpeechPhonemeInfoHiliteEnd),
             SPEECH_CONSTANT(NSSpeechDictionaryLocaleIdentifier), SPEECH_CONSTANT(NSSpeechDictionaryAbbreviations),
         }) {
        // Widening char by char gives correct UTF-16 because the names are plain ASCII. take()
        // gives up ownership, so that the string is not released with the temporary Owned.
        std::string name = constant.name;
        *constant.slot = objc::newNSString(std::u16string(name.begin(), name.end())).take();  // kept for the run
    }
}

#undef SPEECH_CONSTANT

}  // namespace

}  // namespace speech
