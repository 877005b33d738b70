#pragma once
#include <cstdint>
#include <functional>

#include "platform/framework/Variant.h"
#include "wrappers/core/NSObject.h"
#include "wrappers/core/NSRange.h"

namespace Cocoa {

class NSArray;
class NSDictionary;
class NSException;
class NSURL;

// A native speech synthesizer. One made through its own constructor gets a delegate object of the
// run-time class "orvalisNSSpeechsynthesizerDelegate", through which progress and completion arrive as
// the wrapper's events; a wrapper around an existing synthesizer raises none.
class NSSpeechSynthesizer : public NSObject {
public:
    using NSObject::NSObject;
    NSSpeechSynthesizer();  // the default voice
    ~NSSpeechSynthesizer() override;

    virtual void ContinueSpeaking();
    virtual objc::Id GetDelegate();  // the native delegate object itself
    virtual bool IsSpeaking();
    // The property's value as its most specific wrapper, or a Cocoa::NSException saying why there is none.
    virtual framework::Variant ObjectForProperty(const framework::String& property);
    // A value converting to nil raises NilObjectException; error is nil on success.
    virtual bool ObjectForProperty(const framework::String& property, const framework::Variant& value,
                                   framework::Ref<NSException>& error);
    // Boundary 0 immediate, 1 word, 2 sentence; others raise OutOfBoundsException.
    virtual void PauseSpeakingAtBoundary(int32_t boundary);
    virtual framework::String PhonemesFromText(const framework::String& text);
    virtual bool StartSpeakingStringToURL(const framework::String& text, const framework::Ref<NSURL>& url);
    virtual bool StartSpeakingText(const framework::String& text);
    virtual void StopSpeaking();
    virtual void StopSpeakingAtBoundary(int32_t boundary);

    float Rate() const;
    void Rate(float wordsPerMinute);
    framework::String Voice() const;
    void Voice(const framework::String& identifier);
    float Volume() const;
    void Volume(float volume);  // 0.0 to 1.0, else orvalisException

    static framework::Ref<NSArray> AvailableVoices();
    static framework::String DefaultVoice();
    static framework::Ref<NSDictionary> AttributesForVoice(const framework::String& identifier);
    static bool IsAnyApplicationSpeaking();

    // The events; each is raised only when set.
    std::function<void(NSSpeechSynthesizer& sender, bool finished)> FinishedSpeaking;
    // The position counts from 1.
    std::function<void(NSSpeechSynthesizer& sender, const framework::String& message, int32_t position,
                       const framework::String& text)>
        SpeechError;
    std::function<void(NSSpeechSynthesizer& sender, const framework::String& message)> SyncMessage;
    std::function<void(NSSpeechSynthesizer& sender, int16_t opcode)> WillSpeakPhoneme;
    // The range counts from 0, in the text's native characters.
    std::function<void(NSSpeechSynthesizer& sender, NSRange range, const framework::String& text)> WillSpeakWord;

    framework::String ClassName() const override { return "Cocoa.NSSpeechSynthesizer"; }

private:
    void SetDelegate();
    static objc::ClassRef DelegateClassID();
    static objc::ClassRef MakeDelegateClass(const framework::String& className, const framework::String& superclassName);
    static NSSpeechSynthesizer* wrapperOf(objc::Id delegate);
    static objc::Id PropertyKey(const framework::String& property);  // an owned native string

    static void Delegate_Error(objc::Id self, objc::Sel, objc::Id synthesizer, objc::NSUInteger index, objc::Id text,
                               objc::Id message) noexcept;
    static void delegate_SyncMessage(objc::Id self, objc::Sel, objc::Id synthesizer, objc::Id message) noexcept;
    static void Delegate_DidFinishSpeaking(objc::Id self, objc::Sel, objc::Id synthesizer, objc::BOOL finished) noexcept;
    static void delegate_WillSpeakPhoneme(objc::Id self, objc::Sel, objc::Id synthesizer, short opcode) noexcept;
    static void delegate_WillSpeakWord(objc::Id self, objc::Sel, objc::Id synthesizer, NSRange range,
                                       objc::Id text) noexcept;

    void HandleDidFinishSpeaking(bool finished);
    void HandleSpeechError(const framework::String& message, int32_t position, const framework::String& text);
    void HandleSyncMessage(const framework::String& message);
    void HandleWillSpeakPhoneme(int16_t opcode);
    void HandleWillSpeakWord(NSRange range, const framework::String& text);

    objc::Id delegate_ = nullptr;  // never released: the synthesizer may outlive this wrapper and call it
};

}  // namespace Cocoa
