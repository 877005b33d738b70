#pragma once
#include "platform/framework/String.h"

// The program's two built-in web addresses: the version file on the maker's server, fetched over plain
// HTTP at start-up, and the forum thread that the version button opens in the browser.
class WebAddresses {
public:
    static framework::String VersionFile();
    static framework::String ForumPage();

    // Test-only: points both addresses elsewhere (a loopback server); empty texts give back the built-in ones.
    static void SetForTesting(const framework::String& versionFile, const framework::String& forumPage);
};
