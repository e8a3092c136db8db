#pragma once
// Reading a whole file given on the command line or found in a folder.

#include <string>

// The bytes of the file at `path`, into `out`. False, with `out` as it was,
// when the file cannot be opened or read to its end (a folder, a file without
// read permission, a read error).
bool externReadWholeFile(const std::string& path, std::string& out);
