#pragma once
#include <functional>
#include <string>

namespace gnustep {

// Makes a working item under a name no one can foretell (".corvane-" and random letters), tried again
// while the name is taken, so that nothing found there is ever written through. make(name) answers 0 or
// the errno of its failure; the answer is 0 with the name in made, or that errno.
int MakeUnderFreshName(const std::function<int(const std::string& name)>& make, std::string& made);

// Whether the name is one MakeUnderFreshName can have made: ".corvane-" and twelve of its letters.
bool IsFreshName(const std::string& name);

// Removes from the folder the working files a killed writer left: regular files of this user under a fresh
// name that no process holds open (the kernel grants a write lease only then). For a caller that holds the
// lock every writer of such files in the folder takes, so that none is between making and renaming one.
void RemoveLeftWorkingFiles(const std::string& folder);

}  // namespace gnustep
