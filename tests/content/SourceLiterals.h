#pragma once

#include <string>
#include <vector>

namespace content {

// A string literal of C++ source: its text (escapes for quotes and backslashes undone), the code
// just before it (to tell `GetString("label")` from other literals) and its line.
struct SourceLiteral {
    std::string text;
    std::string codeBefore;
    int line;
};

// The string literals of C++ source outside comments and character literals.
std::vector<SourceLiteral> StringLiterals(const std::string& source);

}  // namespace content
