#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Paths as text, the one reading every road of the layer shares. "/" is the only separator: a backslash, a
// colon or a "~" inside a name is part of the name, and a name may be any bytes (UTF-8 or not), which pass
// through unchanged. Nothing here looks at the file system but HomeFolder.
namespace framework::PathText {

// "/" first for an absolute path, the names in order, and "/" last for a path that ends in a separator;
// doubled separators give no empty name. None for the empty path.
std::vector<std::string> Components(std::string_view path);
// The last name, trailing separators aside; "/" for the root, "" for the empty path.
std::string LastComponent(std::string_view path);
// The path without its last name and trailing separators: "/" for a name in the root, "" for a lone name.
std::string DeletingLastComponent(std::string_view path);

// What follows the last dot of the last name; a name whose dots all lead it (".bashrc", "..") has none.
std::string Extension(std::string_view path);
// The path without its extension and its dot, and without trailing separators.
std::string DeletingExtension(std::string_view path);

// The component after a separator, doubled and trailing separators dropped.
std::string AppendingComponent(std::string_view path, std::string_view component);
// The path, trailing separators aside, with a dot and the extension; nothing for the empty path, the root or
// an extension that begins with a separator.
std::optional<std::string> AppendingExtension(std::string_view path, std::string_view extension);

// True for a name that is one entry of a folder: not "", "." or "..", and holding no "/" or NUL.
bool IsOneName(std::string_view name);

// A path that begins with "/". A "~" roots nothing here: only the tilde functions read it.
bool IsAbsolute(std::string_view path);

// The home folder of the user named (the current user for ""), from the password file; nothing for no user.
std::optional<std::string> HomeFolder(const std::string& user);
using HomeLookup = std::function<std::optional<std::string>(const std::string& user)>;
// A leading "~" or "~user" component as that user's home folder; the path as it is when it begins with no
// "~" or names no user.
std::string ExpandingTilde(std::string_view path, const HomeLookup& homeOf = HomeFolder);

// The tilde expanded, doubled separators, "." names and trailing separators dropped, and in an absolute path
// each ".." taken with the name before it (a relative path keeps its ".."; a leading "./" stays).
std::string Standardized(std::string_view path, const HomeLookup& homeOf = HomeFolder);
// The standardized path with the current user's home folder written "~"; a path that begins with "~" as it is.
std::string AbbreviatingWithTilde(std::string_view path, const HomeLookup& homeOf = HomeFolder);

}  // namespace framework::PathText
