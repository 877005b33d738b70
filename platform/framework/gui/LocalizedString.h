#pragma once
#include "platform/framework/String.h"

namespace framework::gui {

// The text the main bundle's localizations give the key, from the named strings table (the empty name
// is the default table); the default text where none has the key.
String LocalizedString(const String& key, const String& defaultText, const String& table);

}  // namespace framework::gui
