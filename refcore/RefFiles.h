// Whole files as byte strings, and the prefix's browser recorder log (every
// address opened so far, one command line a line).
#pragma once
#include <string>
#include <vector>

// Creates or replaces the file; false when it could not be written whole.
bool WriteWholeFile(const std::string& path, const std::string& bytes);
// The file's bytes (read while others may write it); empty when it cannot be opened.
std::string ReadWholeFile(const std::string& path);

// The recorder log's lines as they stand now, without their line ends.
std::vector<std::string> OpenedLines();
