/*
 * Checks that StringLiterals finds only string literals outside comments and character literals,
 * undoes quote and backslash escapes, and reports the line and the code just before each.
 */
#include "SourceLiterals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LiteralCase {
    const char* source;
    std::vector<std::string> texts;
};

const LiteralCase kCases[] = {
    {"Load(\"ui/a.png\"); Play(\"audio/sfx/b.ogg\");", {"ui/a.png", "audio/sfx/b.ogg"}},
    {"// Load(\"ui/commented.png\")\nLoad(\"ui/real.png\");", {"ui/real.png"}},
    {"/* \"ui/in_block.png\"\n */ x = \"ui/after.png\";", {"ui/after.png"}},
    {"char q = '\"'; auto s = \"ui/x.png\";", {"ui/x.png"}},
    {"auto s = \"say \\\"hi\\\" \\\\ there\";", {"say \"hi\" \\ there"}},
};

TEST(SourceLiterals, FindsLiteralsOutsideComments) {
    for (const LiteralCase& c : kCases) {
        std::vector<std::string> texts;
        for (const content::SourceLiteral& literal : content::StringLiterals(c.source)) texts.push_back(literal.text);
        EXPECT_EQ(texts, c.texts) << c.source;
    }
}

TEST(SourceLiterals, KnowsTheCodeBeforeAndTheLine) {
    const auto literals = content::StringLiterals("int a;\n/* two\nlines */\nt->GetString( \"welcome\" );\n");
    ASSERT_EQ(literals.size(), 1u);
    EXPECT_EQ(literals[0].line, 4);
    EXPECT_EQ(literals[0].codeBefore.substr(literals[0].codeBefore.size() - 10), "GetString(");
}

}  // namespace
