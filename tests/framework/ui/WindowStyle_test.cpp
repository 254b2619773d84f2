// Window styles over a real interpreter: where a key is found, how values convert, and the log
// lines of the conversions that fail.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "framework/script/TLuaObjectWrapper.h"
#include "framework/script/TLuaTable.h"
#include "framework/script/TScript.h"
#include "framework/script/lua/lauxlib.h"
#include "framework/ui/TWindowStyle.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

namespace {

class WindowStyleTest : public ::testing::Test {
protected:
    // The code runs through RunFunction with no arguments and no results. A failing ASSERT ends
    // only this helper, and the test then goes on.
    void Run(const std::string& code) {
        lua_State* state = script.GetState();
        ASSERT_EQ(luaL_loadbuffer(state, code.data(), code.size(), "test"), 0);
        ASSERT_EQ(script.RunFunction(0, 0), 0);
    }
    // A style over the global table of that name.
    std::unique_ptr<TWindowStyle> Style(const char* global) {
        // The fixture keeps ownership of the TLuaTable, so it stays alive while the returned style
        // is used; each call frees the previous table.
        table.reset(script.GetGlobalTable(global));
        return std::make_unique<TWindowStyle>(table.get());
    }

    LogCapture log;
    TScript script;
    std::unique_ptr<TLuaTable> table;
};

TEST_F(WindowStyleTest, OwnTableThenTheDefaultStyleAndItsParentsButNotTheOwnParent) {
    Run("grand = { font = 'grand', size = 3 }"
        "base = { parent = grand, font = 'base', colour = 'base' }"
        "gCurrentDefaultStyle = { parent = base, font = 'default' }"
        "own = { font = 'own', parent = { hidden = 'yes' } }");
    const auto style = Style("own");
    struct Case {
        const char* key;
        const char* expected;
    };
    // The own table's parent holds 'hidden', yet the lookup must not find it. Only the default
    // style's chain is followed past the own table.
    const Case cases[] = {
        {"font", "own"},       // the window's own table wins
        {"colour", "base"},    // the default style's parent
        {"size", "3"},         // and its parent in turn
        {"hidden", "absent"},  // the own table's parent is not followed
        {"missing", "absent"},
    };
    for (const Case& c : cases) EXPECT_STREQ(style->GetString(c.key, "absent").CStr(), c.expected) << c.key;
}

TEST_F(WindowStyleTest, WithoutADefaultStyleOnlyTheOwnTableCounts) {
    // With gCurrentDefaultStyle nil, a key missing from the own table falls straight to the
    // caller's default.
    Run("gCurrentDefaultStyle = nil; own = { x = 5 }");
    const auto style = Style("own");
    EXPECT_EQ(style->GetInt("x", 0), 5);
    EXPECT_EQ(style->GetInt("y", 7), 7);
}

TEST_F(WindowStyleTest, AParentChainThatLoopsEndsWithTheDefaultAndOneLogLine) {
    // Appending a style already in the chain makes it its own parent.
    Run("a = { }; b = { parent = a }; a.parent = b; gCurrentDefaultStyle = a; own = { }");
    const auto style = Style("own");
    EXPECT_EQ(style->GetInt("w", 42), 42);
    const std::string text = log.Text();
    const std::string line = "parent\" chain leads back into itself; \"w\" not found";
    const size_t first = text.find(line);
    ASSERT_NE(first, std::string::npos);
    // Searching again from just past the first hit checks that the loop is logged exactly once.
    EXPECT_EQ(text.find(line, first + 1), std::string::npos);
}

TEST_F(WindowStyleTest, AWindowMadeFromTheDefaultStyleItselfIsNoLoop) {
    // The own table is the default style itself, so the walk meets it twice; this must not count
    // as a loop, and 'w' is found in its parent.
    Run("gCurrentDefaultStyle = { parent = { w = 9 } }; own = gCurrentDefaultStyle");
    EXPECT_EQ(Style("own")->GetInt("w", 0), 9);
    EXPECT_FALSE(log.Has("leads back into itself"));
}

TEST_F(WindowStyleTest, BooleansFromOtherTypesAreFalseAndSaySo) {
    // 0 reads false and 1 reads true; an absent key gives the default silently. A string or a
    // table reads false and leaves a PopBool log line.
    Run("gCurrentDefaultStyle = nil; own = { zero = 0, one = 1, yes = true, no = 'no', tbl = {} }");
    const auto style = Style("own");
    EXPECT_FALSE(style->GetBool("zero", true));
    EXPECT_TRUE(style->GetBool("one", false));
    EXPECT_TRUE(style->GetBool("yes", false));
    EXPECT_TRUE(style->GetBool("absent", true));
    EXPECT_FALSE(log.Has("PopBool"));
    EXPECT_FALSE(style->GetBool("no", true));
    EXPECT_TRUE(log.Has("PopBool used on lua string no"));
    EXPECT_FALSE(style->GetBool("tbl", true));
    EXPECT_TRUE(log.Has("PopBool used on a type that isn't a number, a boolean, or nil. (type: 5)"));
}

TEST_F(WindowStyleTest, IntegersTruncateTowardsZeroAndNonsenseGivesZero) {
    // 2.9 and -2.9 truncate to 2 and -2; 1e300 and NaN, which fit no int, give 0. The numeric
    // string '12' converts to 12, while 'x' gives 0. GetNumber passes the NaN through unchanged.
    Run("gCurrentDefaultStyle = nil; own = { a = 2.9, b = -2.9, c = 1e300, d = 0/0, e = '12', f = 'x' }");
    const auto style = Style("own");
    const std::pair<const char*, int> cases[] = {{"a", 2}, {"b", -2}, {"c", 0}, {"d", 0}, {"e", 12}, {"f", 0}};
    for (const auto& [key, expected] : cases) EXPECT_EQ(style->GetInt(key, 99), expected) << key;
    EXPECT_TRUE(std::isnan(style->GetNumber("d", 0)));
}

TEST_F(WindowStyleTest, ColoursTablesAndFunctionsKeepTheirTypes) {
    Run("gCurrentDefaultStyle = { tint = { 0.5, 0.25 } }"
        "own = { colour = { 1, 0.5, 0.25, 0.75 }, list = { 'a' }, go = function() return 1 end, text = 'x' }");
    const auto style = Style("own");
    const TColor colour = style->GetColor("colour", TColor(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(colour.r, 1.0f);
    EXPECT_FLOAT_EQ(colour.a, 0.75f);
    // A colour table with two entries fills r and g; the missing b and a are 0 rather than taken
    // from the fallback.
    const TColor partial = style->GetColor("tint", TColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(partial.g, 0.25f);
    EXPECT_FLOAT_EQ(partial.b, 0.0f) << "missing channels are 0";
    const TColor fallback = style->GetColor("none", TColor(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FLOAT_EQ(fallback.b, 0.3f);

    // GetTable and GetFunction hand back new objects that the caller deletes, hence the
    // unique_ptrs. A value of another type, or an absent key, gives null.
    std::unique_ptr<TLuaTable> list(style->GetTable("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->GetString(1, "").CStr(), "a");
    EXPECT_EQ(std::unique_ptr<TLuaTable>(style->GetTable("text")), nullptr);
    EXPECT_EQ(std::unique_ptr<TLuaTable>(style->GetTable("none")), nullptr);
    std::unique_ptr<TLuaFunction> go(style->GetFunction("go"));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->Call(), 0);
    EXPECT_EQ(std::unique_ptr<TLuaFunction>(style->GetFunction("list")), nullptr);
}

TEST_F(WindowStyleTest, AFailingMetamethodReadsAsAbsentAndTheStackStays) {
    // Reading any key calls __index, which raises an error.
    Run("gCurrentDefaultStyle = nil; own = setmetatable({}, { __index = function() error('boom') end })");
    const auto style = Style("own");
    lua_State* state = script.GetState();
    const int top = lua_gettop(state);
    // The failed read must give the default, leave the Lua stack as high as before and log the
    // error text.
    EXPECT_EQ(style->GetInt("x", 3), 3);
    EXPECT_EQ(lua_gettop(state), top);
    EXPECT_TRUE(log.Has("boom"));
}

TEST_F(WindowStyleTest, AStyleOverNoTableGivesTheDefaults) {
    // With no table at all, every getter falls back to the caller's default.
    TWindowStyle style(nullptr);
    EXPECT_EQ(style.GetInt("x", 4), 4);
    EXPECT_STREQ(style.GetString("name", "n").CStr(), "n");
}

}  // namespace
