/*
 * Reads a character-set file into a set of code points. On each line, anything from '#' on is
 * dropped and blanks are trimmed; the rest is empty, one hex code point, or a FIRST-LAST hex
 * range. The first bad line stops the read, and the error names the path and the line number.
 */
#include "CharacterSet.h"

#include <cstdlib>
#include <fstream>

namespace {

// For example, "1F600" gives 0x1F600, "110000" fails the range check, and "12G" fails because end
// stops at G.
bool ParseHex(const std::string& text, uint32_t* out) {
    if (text.empty() || text.size() > 6) return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    if (*end != '\0' || value > 0x10FFFF) return false;
    *out = uint32_t(value);
    return true;
}

std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

bool ReadCharacterSet(const std::string& path, std::set<uint32_t>* codes, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::string line;
    // Lines are counted from 1, for the error message.
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string entry = Trim(line.substr(0, line.find('#')));
        if (entry.empty()) continue;
        const size_t dash = entry.find('-');
        uint32_t first = 0, last = 0;
        // (last = first, true) makes a single code point a range of one. A range whose first is
        // above its last is rejected.
        const bool ok = dash == std::string::npos
                            ? ParseHex(entry, &first) && (last = first, true)
                            : ParseHex(Trim(entry.substr(0, dash)), &first) &&
                                  ParseHex(Trim(entry.substr(dash + 1)), &last) && first <= last;
        if (!ok) {
            *error = path + ":" + std::to_string(number) + ": not a code point or range: " + entry;
            return false;
        }
        // Since last is at most 0x10FFFF, c cannot wrap. "41-43" inserts 0x41, 0x42 and 0x43.
        // Codes from earlier lines stay in codes even when a later line fails.
        for (uint32_t c = first; c <= last; ++c) codes->insert(c);
    }
    return true;
}
