#pragma once
#include <string>

#include "platform/framework/String.h"

namespace framework {

// Opens a file, a folder or a URL with the desktop's default application through "xdg-open", started
// from the search path with an argument vector (no shell sees the target). Returns at once; false when
// the opener could not be started.
bool OpenWithDesktopApplication(const std::string& target);

// Shows a URL in the default web browser; reports nothing back.
void ShowURL(const String& url);

}  // namespace framework
