// Whole-file reads of the settings library's text files.
#pragma once
#include <cstddef>
#include <string>

// Reads the file at path (binary) into text. False when it cannot be opened
// or read, or is larger than maxBytes.
bool ReadFileBounded(const std::string& path, size_t maxBytes, std::string& text);
