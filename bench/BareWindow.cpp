// The start-up benchmark's yardstick: a bare GNUstep program that opens one window of the size of
// Corvane's and waits in the event loop. It sets the two defaults that change what GNUstep puts on
// screen as Corvane sets them (no application icon; the title bar drawn by GNUstep where no window
// manager runs, as under the benchmark's private display) and nothing else.
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace {

struct Rect {
    double x, y, width, height;
};

// Corvane's window as X maps it: its content, toolbar, in-window menu and GNUstep's title bar.
constexpr Rect kFrame{151, 130, 978, 763};
constexpr objc::NSUInteger kTitled = 1, kClosable = 2, kMiniaturizable = 4, kBuffered = 2;

objc::Id text(const char* utf8) {
    return objc::send<objc::Id>(objc::lookUpClass("NSString"), "stringWithUTF8String:", utf8);
}

void registerDefaults() {
    objc::Id keys[] = {text("GSSuppressAppIcon"), text("GSBackHandlesWindowDecorations")};
    objc::Id values[] = {text("YES"), text("NO")};
    objc::Id defaults = objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObjects:forKeys:count:",
                                             values, keys, objc::NSUInteger{2});
    objc::send(objc::send<objc::Id>(objc::lookUpClass("NSUserDefaults"), "standardUserDefaults"), "registerDefaults:",
               defaults);
}

}  // namespace

int main() {
    objc::AutoreleasePool pool;
    registerDefaults();
    objc::Id app = objc::send<objc::Id>(objc::lookUpClass("NSApplication"), "sharedApplication");
    objc::Id window = objc::send<objc::Id>(objc::lookUpClass("NSWindow"), "alloc");
    window = objc::send<objc::Id>(window, "initWithContentRect:styleMask:backing:defer:", kFrame,
                                  kTitled | kClosable | kMiniaturizable, kBuffered, objc::BOOL{0});
    objc::send(window, "setFrame:display:", kFrame, objc::BOOL{1});
    objc::send(window, "setTitle:", text("Bare window"));
    objc::send(window, "makeKeyAndOrderFront:", objc::Id{nullptr});
    objc::send(app, "run");
    return 0;
}
