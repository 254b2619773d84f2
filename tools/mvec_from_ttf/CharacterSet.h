// The code points a converted font holds, read from a small text file: one code point or range
// of hexadecimal code points per line ("0020-007E" or "20AC"), '#' starts a comment.
#pragma once

#include <cstdint>
#include <set>
#include <string>

// False (with the reason in *error) when the file cannot be read or a line is not understood.
bool ReadCharacterSet(const std::string& path, std::set<uint32_t>* codes, std::string* error);
