#pragma once
#include <initializer_list>
#include <utility>

#include "platform/objc/Runtime.h"
#include "platform/speech/SpeechChannel.h"

namespace speech {

// The synthesizer's properties by key (the speech property constants, whose values are their names).
// A key without a meaning here answers nil, or NO, and leaves an error in the slot.
objc::Id PropertyValue(SpeechChannel& channel, objc::Id key, objc::Id* error);
bool SetPropertyValue(SpeechChannel& channel, objc::Id value, objc::Id key, objc::Id* error);

// Small Foundation values, autoreleased.
objc::Id NumberOf(float value);
objc::Id IntegerOf(objc::NSInteger value);
objc::Id BooleanOf(bool value);
objc::Id DictionaryOf(std::initializer_list<std::pair<const char*, objc::Id>> entries);

}  // namespace speech
