#pragma once
// The numbering of the repository's node files: "Counter.dat" in the repository folder is an INI
// file whose section with the empty name holds "Count", the number the next stored node gets. A
// node file is named after its number ("0.vln", "1.vln", ...), so numbers are never reused while
// Counter.dat survives.

#include <string>

// The file name of number n in the folder: folder + "/" + n + ".vln".
std::string RepositoryNodeFileName(const std::string& folder, int number);

// Reads Count (missing file or value: 0; a negative or unreadable value counts from 0), skips every
// number whose node file already exists (a lost or replaced Counter.dat must not overwrite a stored
// node), writes Count as the chosen number + 1 and returns the chosen number. A failed write of
// Counter.dat raises; the number is then not handed out.
int NextRepositoryNumber(const std::string& folder);
