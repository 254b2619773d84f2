/*
 * Scans C++ source one character at a time, skipping line and block comments and collecting
 * double-quoted literals. Each literal records the line of its opening quote and up to 120
 * characters of the whitespace-free code before it; character literals are read past so their
 * quotes start nothing.
 */
#include "SourceLiterals.h"

namespace content {

std::vector<SourceLiteral> StringLiterals(const std::string& source) {
    constexpr std::size_t kContext = 120;
    std::vector<SourceLiteral> literals;
    std::string code;  // the code read so far, comments and literals left out
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = source.size();
    while (i < n) {
        const char c = source[i];
        if (c == '\n') ++line;
        if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            while (i < n && source[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && source[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(source[i] == '*' && source[i + 1] == '/')) line += source[i++] == '\n';
            i += 2;
            continue;
        }
        if (c == '"' || c == '\'') {
            // codeBefore is the last 120 characters of code so far, or all of it when shorter.
            SourceLiteral literal{"", code.substr(code.size() > kContext ? code.size() - kContext : 0), line};
            ++i;
            // A literal also ends at a newline, so an unclosed one stops at the end of its line.
            while (i < n && source[i] != c && source[i] != '\n') {
                if (source[i] == '\\' && i + 1 < n) {
                    const char escaped = source[++i];
                    // Any other escape becomes '?', so "\n" inside a literal is read as "?".
                    literal.text += (escaped == '"' || escaped == '\\' || escaped == '\'') ? escaped : '?';
                } else {
                    literal.text += source[i];
                }
                ++i;
            }
            ++i;
            if (c == '"') literals.push_back(std::move(literal));
            // The quote stands in for the whole literal, so in a("x","y") the code before "y"
            // reads a(",.
            code += c;
            continue;
        }
        // Whitespace is dropped, so GetString( "x" ) leaves codeBefore ending in GetString(.
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') code += c;
        ++i;
    }
    return literals;
}

}  // namespace content
