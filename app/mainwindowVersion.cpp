#include "app/WebAddresses.h"
#include "app/mainwindow.h"
#include "platform/framework/DesktopLauncher.h"
#include "platform/framework/HTTPSocket.h"

namespace mainwindow {

using framework::String;

// The latest published version, shown as the server gives it; a request that fails stays silent.
void mainwindow::checkversion() {
    auto socket = framework::New<framework::HTTPSocket>();
    String answer = socket->Get(WebAddresses::VersionFile(), 5);
    if (socket->ErrorCode() != framework::HTTPSocket::NoError) return;
    auto button = versionlabel();
    button->SetVisible(true);
    button->SetCaption("Latest version available: " + String::NthField(answer, "=", 2));
}

void mainwindow::versionlabel_Action(PushButton&) { framework::ShowURL(WebAddresses::ForumPage()); }

}  // namespace mainwindow
