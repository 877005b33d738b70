/*
 * Answers each address from its override while that holds text, and from the built-in constant
 * otherwise. SetForTesting replaces both overrides at once, so one empty argument resets that
 * address alone.
 */
#include "app/WebAddresses.h"

using framework::String;

namespace {

const char* const kVersionFile = "http://www.corvane.example/corvaneversion.txt";
const char* const kForumPage = "http://forum.corvane.example/showthread.php?t=1207";

String versionFileOverride;
String forumPageOverride;

}  // namespace

String WebAddresses::VersionFile() { return versionFileOverride.IsEmpty() ? String(kVersionFile) : versionFileOverride; }

String WebAddresses::ForumPage() { return forumPageOverride.IsEmpty() ? String(kForumPage) : forumPageOverride; }

void WebAddresses::SetForTesting(const String& versionFile, const String& forumPage) {
    versionFileOverride = versionFile;
    forumPageOverride = forumPage;
}
