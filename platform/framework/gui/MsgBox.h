#pragma once
#include <functional>

#include "platform/framework/String.h"

namespace framework::gui {

// A modal message box. The buttons code is the set of buttons (0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore,
// 3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel) plus an icon (16 stop, 32 question, 48 caution, 64 note), which
// this toolkit draws as the application's icon whichever is asked. The box shows the message alone, under
// the title as its window's title (none when empty). It answers the button pressed: 1 OK, 2 Cancel,
// 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
int MsgBox(const String& message, int buttons = 0, const String& title = String());

// Tests answer message boxes here instead of on the screen; an empty hook shows them again.
using MsgBoxHook = std::function<int(const String& message, int buttons, const String& title)>;
void SetMsgBoxHookForTesting(MsgBoxHook hook);

}  // namespace framework::gui
