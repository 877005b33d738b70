/*
 * Takes paths apart and rebuilds them as plain text, working on views and copying into a string
 * only for the result. The functions that work on the last name trim trailing separators first, so
 * "a/b/" and "a/b" read alike. Tilde expansion takes the home folder from a lookup passed in, by
 * default the password file; standardizing expands first and then filters the names, and
 * abbreviating compares two standardized paths.
 */
#include "platform/framework/PathText.h"

#include <pwd.h>
#include <unistd.h>

namespace framework::PathText {

namespace {

// The path without trailing separators; the root (any run of them alone) stays "/".
std::string_view trimmed(std::string_view path) {
    std::size_t end = path.find_last_not_of('/');
    // No character but separators: "///" gives "/", while the empty path stays empty.
    if (end == std::string_view::npos) return path.substr(0, path.empty() ? 0 : 1);
    return path.substr(0, end + 1);
}

// Where the extension's dot stands in the name; nothing for a name whose dots all lead it.
std::optional<std::size_t> extensionDot(std::string_view name) {
    std::size_t dot = name.rfind('.');
    // In ".bashrc" the last dot is at 0 and the first other character at 1, so there is no
    // extension; in "a.b" they are at 1 and 0.
    if (dot == std::string_view::npos || name.find_first_not_of('.') >= dot) return std::nullopt;
    return dot;
}

std::vector<std::string_view> names(std::string_view path) {
    std::vector<std::string_view> found;
    for (std::size_t start = 0; start < path.size();) {
        std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) found.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return found;
}

}  // namespace

std::vector<std::string> Components(std::string_view path) {
    std::vector<std::string> components;
    if (IsAbsolute(path)) components.emplace_back("/");
    for (std::string_view name : names(path)) components.emplace_back(name);
    // "/a/" gives "/", "a", "/", but "//" gives the single "/" already added above.
    if (path.size() > 1 && path.back() == '/' && path.find_first_not_of('/') != std::string_view::npos)
        components.emplace_back("/");
    return components;
}

std::string LastComponent(std::string_view path) {
    std::string_view kept = trimmed(path);
    if (kept == "/") return "/";
    // Without a separator rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
    return std::string(kept.substr(kept.rfind('/') + 1));
}

std::string DeletingLastComponent(std::string_view path) {
    std::string_view kept = trimmed(path);
    if (kept == "/") return "/";
    std::size_t slash = kept.rfind('/');
    if (slash == std::string_view::npos) return "";
    // The slash is kept for trimming, so "/a" gives "/" and not the empty path.
    return std::string(trimmed(kept.substr(0, slash + 1)));
}

std::string Extension(std::string_view path) {
    std::string name = LastComponent(path);
    std::optional<std::size_t> dot = extensionDot(name);
    return dot ? name.substr(*dot + 1) : "";
}

std::string DeletingExtension(std::string_view path) {
    std::string_view kept = trimmed(path);
    std::size_t nameStart = kept == "/" ? kept.size() : kept.rfind('/') + 1;
    // Only the last name is searched, so a dot in a folder's name is no extension: "/a.b/c" comes
    // back whole.
    std::optional<std::size_t> dot = extensionDot(kept.substr(nameStart));
    return std::string(dot ? kept.substr(0, nameStart + *dot) : kept);
}

std::string AppendingComponent(std::string_view path, std::string_view component) {
    // An empty path adds no separator, which would make a relative component absolute.
    std::string joined = path.empty() ? std::string(component) : std::string(path) + "/" + std::string(component);
    std::string result;
    for (char c : joined)
        if (c != '/' || result.empty() || result.back() != '/') result += c;
    return std::string(trimmed(result));
}

std::optional<std::string> AppendingExtension(std::string_view path, std::string_view extension) {
    std::string_view kept = trimmed(path);
    if (kept.empty() || kept == "/" || extension.starts_with('/')) return std::nullopt;
    return std::string(kept) + "." + std::string(extension);
}

bool IsOneName(std::string_view name) {
    // The length is given because the NUL would otherwise end the literal and not be searched for.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\0", 2)) == name.npos;
}

bool IsAbsolute(std::string_view path) { return path.starts_with('/'); }

std::optional<std::string> HomeFolder(const std::string& user) {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when it has no fixed limit.
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (user.empty())
        getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
    else
        getpwnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found);
    if (!found || !found->pw_dir || !*found->pw_dir) return std::nullopt;
    // pw_dir points into the local buffer, so the text is copied out before returning.
    return std::string(found->pw_dir);
}

std::string ExpandingTilde(std::string_view path, const HomeLookup& homeOf) {
    if (!path.starts_with('~')) return std::string(path);
    std::size_t slash = std::min(path.find('/'), path.size());
    // For "~bob/x" the slash is at 4 and the user is "bob"; for "~/x" it is at 1 and the user is
    // "", the current one.
    std::optional<std::string> home = homeOf(std::string(path.substr(1, slash - 1)));
    if (!home) return std::string(path);
    std::string_view rest = path.substr(std::min(path.find_first_not_of('/', slash), path.size()));
    std::string expanded(trimmed(*home));
    if (rest.empty()) return expanded;
    // A home of "/" already ends in a separator, so "~/x" becomes "/x" and not "//x".
    return expanded.ends_with('/') ? expanded + std::string(rest) : expanded + "/" + std::string(rest);
}

std::string Standardized(std::string_view given, const HomeLookup& homeOf) {
    const std::string path = ExpandingTilde(given, homeOf);
    const bool absolute = IsAbsolute(path);
    std::vector<std::string_view> kept;
    for (std::string_view name : names(path)) {
        // Only a "." that opens a relative path is kept: "./a/./b" becomes "./a/b".
        if (name == "." && !(kept.empty() && !absolute && path.starts_with("./"))) continue;
        if (name == ".." && absolute) {
            // Above the root there is nothing to remove, so "/../a" becomes "/a".
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(name);
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < kept.size(); ++i) result += (i ? "/" : "") + std::string(kept[i]);
    // A path of "." alone loses its only name above; it must not turn into the empty path.
    if (result.empty() && !path.empty()) return ".";
    return result;
}

std::string AbbreviatingWithTilde(std::string_view path, const HomeLookup& homeOf) {
    if (path.starts_with('~')) return std::string(path);
    std::string standardized = Standardized(path, homeOf);
    std::optional<std::string> home = homeOf("");
    if (!home) return standardized;
    std::string folder = Standardized(*home, homeOf);
    if (folder == "/" || !standardized.starts_with(folder)) return standardized;
    std::string_view rest = std::string_view(standardized).substr(folder.size());
    // The match must end at a name's end: with the home "/home/al", "/home/alice" leaves "ice" and
    // is not abbreviated.
    if (!rest.empty() && !rest.starts_with('/')) return standardized;
    return "~" + std::string(rest);
}

}  // namespace framework::PathText
