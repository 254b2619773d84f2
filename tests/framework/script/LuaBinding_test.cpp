/*
 * Tests TLuaBindingSet, which exposes host member functions and plain functions as Lua globals.
 * Bind and BindFunction install a global under a name; a call converts the Lua arguments to the
 * C++ parameter types, pushes results back as script values, and turns a C++ exception into a
 * script error. A later binding of a name replaces the earlier one, Unbind and Clear remove a
 * set's globals, and destroying a set removes the globals still its own. Member copies kept by the
 * script fail with "object deleted" once their set and object are gone, while a copied plain
 * function keeps working.
 */
#include "framework/script/LuaBinding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "ScriptTestSupport.h"
#include "framework/script/lua/lauxlib.h"

namespace {

using Bindings = ScriptTest;

// Records what its bound members receive.
class Receiver {
public:
    void TakeNumbers(int whole, float single, double precise, uint32_t code) {
        this->whole = whole;
        this->single = single;
        this->precise = precise;
        this->code = code;
    }
    void TakeText(TString text, bool flag) {
        this->text = text;
        this->flag = flag;
    }
    // Formats whole and text as "%d:%s"; 7 and "seven" give "7:seven".
    TString Describe() const { return TString::Format("%d:%s", whole, text.CStr()); }
    int Twice(int value) { return value * 2; }
    double Half(double value) { return value / 2; }
    bool IsPositive(int value) { return value > 0; }
    const char* Name() { return "receiver"; }
    // Takes the raw state: pushes the stack height, which is the number of script arguments (3 for
    // 'a', 'b', 'c'), then "second", and returns 2 as its result count.
    int PushesTwo(lua_State* state) {
        lua_pushnumber(state, lua_gettop(state));
        lua_pushstring(state, "second");
        return 2;
    }
    void Fails() { throw std::runtime_error("out of widgets"); }

    // The number and text fields start at values that no conversion case expects, so each check
    // shows that a call actually stored something.
    int whole = -1;
    float single = -1;
    double precise = -1;
    uint32_t code = 1;
    TString text = "unset";
    bool flag = false;
};

// Lets a test bind Receiver's members on an object of a derived class.
class DerivedReceiver : public Receiver {};

// Written through the plain-function binding and read back by the tests.
TString gPlainText;
void RememberText(TString text) { gPlainText = text; }

TEST(LuaBindingRecord, IsASmallTriviallyCopyableRecord) {
    using Record = LuaBinding<Receiver, void (Receiver::*)(TString, bool)>;
    // Checked at compile time; the 24-byte size limit below is checked when the test runs, so
    // growing the record fails here.
    static_assert(std::is_trivially_copyable_v<Record>);
    EXPECT_LE(sizeof(Record), 24u);
}

TEST_F(Bindings, ArgumentsConvertByTheUsualRules) {
    struct Case {
        const char* argument;
        int whole;
        float single;
        uint32_t code;
        const char* text;  // null: not checked (the text of NaN is the C library's)
        bool flag;
    };
    // Traced for "-2.9": the int truncates to -2, the uint32 receives -2 wrapped to 0xFFFFFFFE,
    // the text is "-2.9", and any value but nil or false makes the flag true. NaN and 1e300 give 0
    // for both integer types, while the float keeps NaN or becomes infinity.
    const std::vector<Case> cases = {
        {"2.9", 2, 2.9f, 2, "2.9", true},
        {"-2.9", -2, -2.9f, 0xFFFFFFFEu, "-2.9", true},
        {"0/0", 0, NAN, 0, nullptr, true},
        {"1e300", 0, INFINITY, 0, "1e+300", true},
        {"'12'", 12, 12, 12, "12", true},
        {"'abc'", 0, 0, 0, "abc", true},
        {"nil", 0, 0, 0, "", false},
        {"{}", 0, 0, 0, "", true},
        {"false", 0, 0, 0, "", false},
        {"true", 0, 0, 0, "", true},
    };
    TScript script;
    Receiver receiver;
    TLuaBindingSet bindings;
    bindings.Bind(script.GetState(), "TakeNumbers", &receiver, &Receiver::TakeNumbers);
    bindings.Bind(script.GetState(), "TakeText", &receiver, &Receiver::TakeText);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        const std::string a = c.argument;
        // For "2.9" the chunk is "TakeNumbers(2.9, 2.9, 2.9, 2.9) TakeText(2.9, 2.9)", so every
        // parameter type sees the same script value.
        ASSERT_EQ(RunChunk(script, "TakeNumbers(" + a + ", " + a + ", " + a + ", " + a + ") TakeText(" + a + ", " + a + ")"), 0);
        EXPECT_EQ(receiver.whole, c.whole);
        // NaN never equals itself, so it is checked with isnan instead.
        if (std::isnan(c.single)) {
            EXPECT_TRUE(std::isnan(receiver.single));
        } else {
            EXPECT_EQ(receiver.single, c.single);
        }
        EXPECT_EQ(receiver.code, c.code);
        if (c.text) {
            EXPECT_EQ(receiver.text, c.text);
        }
        EXPECT_EQ(receiver.flag, c.flag);
    }
    // Missing arguments read as nil.
    ASSERT_EQ(RunChunk(script, "TakeText()"), 0);
    EXPECT_EQ(receiver.text, "");
    // No conversion, not even of a table or nil, writes to the log.
    EXPECT_EQ(Log(), "");
}

TEST_F(Bindings, ResultsArePushedAsTheirScriptTypes) {
    TScript script;
    DerivedReceiver receiver;
    receiver.whole = 7;
    receiver.text = "seven";
    TLuaBindingSet bindings;
    lua_State* state = script.GetState();
    bindings.Bind(state, "Describe", &receiver, &Receiver::Describe);
    bindings.Bind(state, "Twice", &receiver, &Receiver::Twice);
    bindings.Bind(state, "Half", &receiver, &Receiver::Half);
    bindings.Bind(state, "IsPositive", &receiver, &Receiver::IsPositive);
    bindings.Bind(state, "Name", &receiver, &Receiver::Name);
    bindings.Bind(state, "PushesTwo", &receiver, &Receiver::PushesTwo);
    bindings.Bind(state, "TakeText", &receiver, &Receiver::TakeText);
    // Twice(21) gives 42 and type(Twice(1)) gives "number", so an int comes back as a number;
    // Half(3) gives 1.5; a void member pushes nothing, which arg.n counts as 0.
    ASSERT_EQ(RunChunk(script,
                  "described = Describe()\n"
                  "twice = Twice(21) .. type(Twice(1))\n"
                  "half = Half(3)\n"
                  "positive = tostring(IsPositive(1)) .. tostring(IsPositive(-1))\n"
                  "name = Name()\n"
                  "local count, second = PushesTwo('a', 'b', 'c') pushed = count .. second\n"
                  "local function count(...) return arg.n end nothing = count(TakeText('x'))"),
              0);
    EXPECT_EQ(Global(script, "described"), "7:seven");
    EXPECT_EQ(Global(script, "twice"), "42number");
    EXPECT_EQ(Global(script, "half"), "1.5");
    EXPECT_EQ(Global(script, "positive"), "truefalse");
    EXPECT_EQ(Global(script, "name"), "receiver");
    EXPECT_EQ(Global(script, "pushed"), "3second");
    EXPECT_EQ(Global(script, "nothing"), "0");
}

TEST_F(Bindings, PlainFunctionsBindWithoutAnObject) {
    TScript script;
    TLuaBindingSet bindings;
    bindings.BindFunction(script.GetState(), "RememberText", &RememberText);
    // The number 3 reaches the TString parameter as the text "3".
    ASSERT_EQ(RunChunk(script, "RememberText(3)"), 0);
    EXPECT_EQ(gPlainText, "3");
}

TEST_F(Bindings, ExceptionsLeavingABoundFunctionBecomeScriptErrors) {
    TScript script;
    Receiver receiver;
    TLuaBindingSet bindings;
    bindings.Bind(script.GetState(), "Fails", &receiver, &Receiver::Fails);
    // pcall catches the converted exception with its message, and that caught error is not logged,
    // as the single "Lua error: " line counted below shows.
    EXPECT_EQ(RunChunk(script, "local ok, message = pcall(Fails) caught = message"), 0);
    EXPECT_NE(Global(script, "caught").find("out of widgets"), std::string::npos);
    // Uncaught, the same error stops the chunk with LUA_ERRRUN before notReached is set.
    EXPECT_EQ(RunChunk(script, "Fails() notReached = true"), LUA_ERRRUN);
    EXPECT_EQ(Global(script, "notReached"), "nil");
    EXPECT_EQ(LogCount("Lua error: "), 1);
    EXPECT_EQ(LogCount("out of widgets"), 1);
}

TEST_F(Bindings, TheLatestBindingOfANameWins) {
    TScript script;
    Receiver first;
    Receiver second;
    TLuaBindingSet bindings;
    bindings.Bind(script.GetState(), "TakeText", &first, &Receiver::TakeText);
    bindings.Bind(script.GetState(), "TakeText", &second, &Receiver::TakeText);
    // The call reaches only the second object; the first binding was replaced, not kept beside it.
    ASSERT_EQ(RunChunk(script, "TakeText('to the second')"), 0);
    EXPECT_EQ(first.text, "unset");
    EXPECT_EQ(second.text, "to the second");
    // Unbind removes the global, so it reads as nil.
    bindings.Unbind("TakeText");
    EXPECT_EQ(Global(script, "TakeText"), "nil");
}

TEST_F(Bindings, AnOwnersBindingsGoWithItUnlessReplaced) {
    TScript script;
    lua_State* state = script.GetState();
    Receiver kept;
    TLuaBindingSet keptBindings;
    keptBindings.Bind(state, "Shared", &kept, &Receiver::TakeText);
    {
        Receiver screen;
        TLuaBindingSet screenBindings;
        screenBindings.Bind(state, "ScreenOnly", &screen, &Receiver::TakeText);
        screenBindings.Bind(state, "Shared", &screen, &Receiver::TakeText);
        keptBindings.Bind(state, "Shared", &kept, &Receiver::TakeText);  // replaced again meanwhile
        ASSERT_EQ(RunChunk(script, "ScreenOnly('alive')"), 0);
        EXPECT_EQ(screen.text, "alive");
    }
    // Destroying screenBindings removed ScreenOnly but left Shared, which keptBindings had bound
    // last.
    EXPECT_EQ(Global(script, "ScreenOnly"), "nil");
    EXPECT_EQ(RunChunk(script, "ScreenOnly('gone')"), LUA_ERRRUN);
    // Calling the removed name fails like any nil global and is logged once.
    EXPECT_EQ(LogCount("attempt to call global `ScreenOnly' (a nil value)"), 1);
    ASSERT_EQ(RunChunk(script, "Shared('still bound')"), 0);
    EXPECT_EQ(kept.text, "still bound");
    // A script that overwrote the global keeps its own value.
    ASSERT_EQ(RunChunk(script, "Shared = 5"), 0);
    // Clear leaves alone a global the script has reassigned, so Shared stays 5.
    keptBindings.Clear();
    EXPECT_EQ(Global(script, "Shared"), "5");
}

// A script that keeps a copy of a bound function and calls it after the owner is gone gets a script
// error, not a call on the dead object (before, the copy called into freed memory).
TEST_F(Bindings, ACopyKeptPastItsObjectIsAScriptError) {
    TScript script;
    lua_State* state = script.GetState();
    Receiver kept;
    TLuaBindingSet keptBindings;
    keptBindings.Bind(state, "KeptTwice", &kept, &Receiver::Twice);
    {
        auto window = std::make_unique<Receiver>();
        TLuaBindingSet windowBindings;
        windowBindings.Bind(state, "SetupXSell", window.get(), &Receiver::TakeText);
        windowBindings.Bind(state, "Replaced", window.get(), &Receiver::TakeText);
        windowBindings.Bind(state, "Replaced", window.get(), &Receiver::TakeText);
        windowBindings.BindFunction(state, "Plain", &RememberText);
        // The script copies four functions while the window still exists; early is a copy of the
        // second binding of Replaced.
        ASSERT_EQ(RunChunk(script, "f = SetupXSell f('alive') early = Replaced plain = Plain twice = KeptTwice"), 0);
        EXPECT_EQ(window->text, "alive");
    }
    const struct {
        const char* chunk;
        bool fails;
    } calls[] = {
        {"f('gone')", true},
        {"early('gone')", true},
        {"plain('still here')", false},
        {"doubled = twice(4)", false},
    };
    // Member copies whose window is gone fail; the plain function and the copy from the surviving
    // set still run.
    for (const auto& call : calls) {
        EXPECT_EQ(RunChunk(script, call.chunk), call.fails ? LUA_ERRRUN : 0) << call.chunk;
    }
    EXPECT_EQ(LogCount("object deleted"), 2);
    EXPECT_EQ(LogCount(":1: object deleted"), 2) << "the error names where the script called";
    EXPECT_EQ(gPlainText, "still here");
    EXPECT_EQ(Global(script, "doubled"), "8");
    // Under pcall, the dead copy's error is caught with the same message.
    ASSERT_EQ(RunChunk(script, "local ok, message = pcall(f, 'x') caught = message"), 0);
    EXPECT_NE(Global(script, "caught").find("object deleted"), std::string::npos);
}

TEST_F(Bindings, ABindingSetOutlivingItsStateDoesNothing) {
    Receiver receiver;
    TLuaBindingSet bindings;
    {
        TScript script;
        bindings.Bind(script.GetState(), "TakeText", &receiver, &Receiver::TakeText);
    }
    // The state is already closed, so Unbind does nothing, and the same set then binds into a new
    // state.
    bindings.Unbind("TakeText");
    TScript next;
    bindings.Bind(next.GetState(), "TakeText", &receiver, &Receiver::TakeText);
    ASSERT_EQ(RunChunk(next, "TakeText('next state')"), 0);
    EXPECT_EQ(receiver.text, "next state");
}

TEST_F(Bindings, BindingsWorkOnStatesTheHostDidNotOpen) {
    // A state opened directly with lua_open, with no TScript around it.
    lua_State* state = lua_open();
    Receiver receiver;
    {
        TLuaBindingSet bindings;
        bindings.Bind(state, "Twice", &receiver, &Receiver::Twice);
        const char code[] = "doubled = Twice(4)";
        // sizeof code - 1 leaves out the terminating null byte.
        ASSERT_EQ(luaL_loadbuffer(state, code, sizeof code - 1, "raw"), 0);
        ASSERT_EQ(lua_pcall(state, 0, 0, 0), 0);
        lua_pushstring(state, "doubled");
        // A raw read of the globals table skips any metamethods.
        lua_rawget(state, LUA_GLOBALSINDEX);
        EXPECT_EQ(lua_tonumber(state, -1), 8);
        lua_pop(state, 1);
    }
    // The set was destroyed at the end of the inner block, before lua_close, and its global went
    // with it.
    lua_pushstring(state, "Twice");
    lua_rawget(state, LUA_GLOBALSINDEX);
    EXPECT_TRUE(lua_isnil(state, -1));
    lua_close(state);
}

}  // namespace
