/*
 * Tests the command-line readers: option pairs after "options=", the text after --cheat, and the
 * working-directory, window and host arguments. It also tests BuildCommandLine, which joins argv
 * back into one line that the same readers can parse.
 */
#include "framework/core/CommandLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Converts OptionPairs' TString pairs to std::string so that whole lists compare with EXPECT_EQ.
Pairs Options(const char* line) {
    Pairs pairs;
    for (const auto& [key, value] : OptionPairs(line)) pairs.emplace_back(key.CStr(), value.CStr());
    return pairs;
}

TEST(CommandLine, OptionPairs) {
    const std::pair<const char*, Pairs> cases[] = {
        {"options=music=0&windowed=1 -x", {{"music", "0"}, {"windowed", "1"}}},
        {"options=a=1&b=2", {{"a", "1"}, {"b", "2"}}},
        {"options=a=1 b=2", {{"a", "1"}, {"b", "2"}}},
        {"options= a=1", {}},
        {"options=a", {}},
        {"-x", {}},
        // An "&" further on wins over a nearer blank.
        {"options=a=1 b=2&c=3", {{"a", "1 b=2"}, {"c", "3"}}},
        // A later switch with "=" is read as a pair too.
        {"options=a=1 -wd=/games", {{"a", "1"}, {"-wd", "/games"}}},
        // Two blanks in a row end the pairs.
        {"options=a=1  b=2", {{"a", "1"}}},
        {"options=a=&b=2", {{"a", ""}, {"b", "2"}}},
        {"options=a=1&", {{"a", "1"}}},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(Options(line), expected) << line;
}

// The text follows "--cheat" after one blank or "=", up to the next blank. A second blank right
// after, or nothing left, gives empty text.
TEST(CommandLine, CheatText) {
    const std::pair<const char*, const char*> cases[] = {
        {"--cheat ABC123 -x", "ABC123"},
        {"--cheat=ABC", "ABC"},
        {"-x --cheat", ""},   // at the very end: nothing past the line is read
        {"--cheat ", ""},
        {"--cheat  X", ""},
        {"-x", ""},
    };
    for (const auto& [line, expected] : cases) EXPECT_STREQ(CheatText(line).CStr(), expected) << line;
}

// A quoted value keeps its blanks, and an unclosed quote runs to the end of the line.
TEST(CommandLine, WorkingDirectory) {
    EXPECT_FALSE(WorkingDirectoryArgument("-x").has_value());
    EXPECT_STREQ(WorkingDirectoryArgument("-wd=/games/shop -x")->CStr(), "/games/shop");
    EXPECT_STREQ(WorkingDirectoryArgument("-wd=\"/my games/shop\" -x")->CStr(), "/my games/shop");
    EXPECT_STREQ(WorkingDirectoryArgument("-wd=\"/open quote")->CStr(), "/open quote");
}

// The -wnd= value is read as hexadecimal, and text that isn't hex gives 0. A 300-character -host=
// value is cut to 259 characters.
TEST(CommandLine, HostArguments) {
    EXPECT_FALSE(HostWindowArgument("-x").has_value());
    EXPECT_EQ(HostWindowArgument("-wnd=1a2B -x").value(), 0x1a2Bu);
    EXPECT_EQ(HostWindowArgument("-wnd=zz").value(), 0u);
    EXPECT_STREQ(HostProgramArgument("-host=/usr/bin/portal -x").CStr(), "/usr/bin/portal");
    EXPECT_STREQ(HostProgramArgument("-x").CStr(), "");
    EXPECT_EQ(HostProgramArgument(TString(("-host=" + std::string(300, 'p')).c_str())).Length(), 259u);
}

// argv[0] is left out, and an argument with a blank is quoted; for -wd= only the value is quoted,
// so WorkingDirectoryArgument reads the folder back whole. A single argument gives an empty line.
TEST(CommandLine, BuiltFromArguments) {
    const char* argv[] = {"boutique", "--multiple", "-wd=/my games", "options=a=1&b=2", "two words"};
    EXPECT_STREQ(BuildCommandLine(5, argv).CStr(),
                 "--multiple -wd=\"/my games\" options=a=1&b=2 \"two words\"");
    EXPECT_STREQ(WorkingDirectoryArgument(BuildCommandLine(5, argv))->CStr(), "/my games");
    EXPECT_STREQ(BuildCommandLine(1, argv).CStr(), "");
}

}  // namespace
