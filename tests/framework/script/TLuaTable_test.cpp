/*
 * Checks TLuaTable, the C++ view of a Lua table taken from a global, a binding argument or the
 * stack. Its getters convert values, fall back to a default only when a key is missing, build
 * colours component by component and open sub-tables as new wrappers. Reads go through metamethods
 * and leave the stack as it was. Each wrapper holds its own reference. Wrappers handed to a
 * binding stay valid until the next outermost run, even from coroutines or after a thread script
 * is gone, and tables are not handed out from a state that no script runs.
 */
#include "framework/script/TLuaTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"

namespace {

using ScriptTables = ScriptTest;

// GetGlobalTable hands back a wrapper the caller must delete, or null, so it is put straight into
// a unique_ptr.
std::unique_ptr<TLuaTable> GlobalTable(TScript& script, const char* name) {
    return std::unique_ptr<TLuaTable>(script.GetGlobalTable(name));
}

TEST_F(ScriptTables, GettersConvertAndFallBack) {
    TScript script;
    script.DoLuaString("t = { 3, '12', {}, true, 2.9, -2.9, 0/0, 1e300, 'abc' }");
    std::unique_ptr<TLuaTable> t = GlobalTable(script, "t");
    ASSERT_NE(t, nullptr);
    struct Case {
        double key;
        const char* text;  // GetString(key, "default"); null: not checked
        double number;     // GetNumber(key, -1)
    };
    // Keys 3 and 4 hold a table and a boolean, which give "" and 0 rather than the default. Only
    // key 10, which is missing, falls back. 'abc' reads as number 0, and 1e300 prints as "1e+300".
    const std::vector<Case> cases = {
        {1, "3", 3},       {2, "12", 12},       {3, "", 0},         {4, "", 0},   {5, "2.9", 2.9},
        {6, "-2.9", -2.9}, {7, nullptr, NAN},   {8, "1e+300", 1e300}, {9, "abc", 0}, {10, "default", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        if (c.text) {
            EXPECT_EQ(t->GetString(c.key, "default"), c.text);
        }
        const double number = t->GetNumber(c.key, -1);
        if (std::isnan(c.number)) {
            EXPECT_TRUE(std::isnan(number));
        } else {
            EXPECT_EQ(number, c.number);
        }
    }
    // Every getter leaves the stack balanced, and none of these conversions logs anything.
    EXPECT_EQ(lua_gettop(script.GetState()), 0);
    EXPECT_EQ(Log(), "");
}

TEST_F(ScriptTables, SubTablesAndColours) {
    TScript script;
    script.DoLuaString("t = { { 0.5 }, 'not a table', { 0.1, 0.2, 0.3, 0.4 }, { 'x', nil, 1e300 } }");
    std::unique_ptr<TLuaTable> t = GlobalTable(script, "t");
    ASSERT_NE(t, nullptr);
    const TColor white(1, 1, 1, 1);
    // Components missing from the sub-table come from the default, so { 0.5 } keeps white's green,
    // blue and alpha.
    EXPECT_EQ(t->GetColor(1, white), TColor(0.5f, 1, 1, 1));
    EXPECT_EQ(t->GetColor(2, white), white);
    EXPECT_EQ(t->GetColor(3, white), TColor(0.1f, 0.2f, 0.3f, 0.4f));
    // 'x' becomes 0, the nil hole takes the default 1, and 1e300 overflows to infinity as a float.
    EXPECT_EQ(t->GetColor(4, white), TColor(0, 1, INFINITY, 1));
    EXPECT_EQ(t->GetColor(9, white), white);
    // GetTable returns a new wrapper to delete, or null for a non-table or missing key.
    std::unique_ptr<TLuaTable> inner(t->GetTable(3));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetNumber(4, 0), 0.4);
    EXPECT_EQ(t->GetTable(2), nullptr);
    EXPECT_EQ(t->GetTable(9), nullptr);
    EXPECT_EQ(lua_gettop(script.GetState()), 0);
}

TEST_F(ScriptTables, ReadsGoThroughMetamethods) {
    TScript script;
    // __index returns key * 10, so key 4 reads 40 and key 2 pushes 20.
    script.DoLuaString("t = setmetatable({}, { __index = function(_, key) return key * 10 end })");
    std::unique_ptr<TLuaTable> t = GlobalTable(script, "t");
    EXPECT_EQ(t->GetNumber(4, 0), 40);
    ASSERT_TRUE(t->PushField(2));
    EXPECT_EQ(script.PopNumber(), 20);
}

TEST_F(ScriptTables, FieldsByName) {
    TScript script;
    script.DoLuaString("t = { typename = 'Button', width = 40 }");
    std::unique_ptr<TLuaTable> t = GlobalTable(script, "t");
    ASSERT_TRUE(t->PushField("typename"));
    EXPECT_EQ(script.PopString(), "Button");
    // A missing field returns false and pushes nothing.
    EXPECT_FALSE(t->PushField("height"));
    EXPECT_EQ(lua_gettop(script.GetState()), 0);
}

TEST_F(ScriptTables, EachWrapperHoldsItsOwnReference) {
    TScript script;
    // The weak-valued table alive lets the check see whether t has been collected.
    script.DoLuaString("t = { 'kept' } alive = setmetatable({}, { __mode = 'v' }) alive[1] = t");
    std::unique_ptr<TLuaTable> first = GlobalTable(script, "t");
    std::unique_ptr<TLuaTable> second = GlobalTable(script, "t");
    script.DoLuaString("t = nil collectgarbage()");
    first.reset();
    script.DoLuaString("collectgarbage()");
    // The global and the first wrapper are gone, yet the second wrapper's own reference keeps the
    // table.
    EXPECT_EQ(second->GetString(1, "gone"), "kept");
    second.reset();
    // With both wrappers released, the table is collected and the weak slot empties.
    script.DoLuaString("collectgarbage() collected = alive[1] == nil");
    EXPECT_EQ(Global(script, "collected"), "true");
}

// Takes tables from scripts the way bindings do, and checks them during the call.
class TableTaker {
public:
    explicit TableTaker(TScript& script) : script_(script) {}
    void Take(TLuaTable* table) {
        taken = table;
        // A run of the same state inside the call must not free the wrapper the call holds.
        script_.DoLuaString("nested = true");
        // A null table is recorded as "null" so a test can tell it apart from a missing field.
        firstField = table ? table->GetString(1, "none") : TString("null");
    }

    TLuaTable* taken = nullptr;
    TString firstField;

private:
    TScript& script_;
};

TEST_F(ScriptTables, WrappersHandedToABindingLiveUntilTheNextOutermostRun) {
    TScript script;
    TableTaker taker(script);
    TLuaBindingSet bindings;
    bindings.Bind(script.GetState(), "Take", &taker, &TableTaker::Take);
    // Only a local and a weak table refer to t, so after the run the wrapper given to Take is its
    // sole strong holder.
    script.DoLuaString("weak = setmetatable({}, { __mode = 'v' }) local t = { 'field' } weak[1] = t Take(t)");
    EXPECT_EQ(taker.firstField, "field");
    // Held by the script until its next run: a collection made by the host meanwhile keeps it.
    lua_State* state = script.GetState();
    // Setting the threshold to 0 makes the collector run now, outside any script run.
    lua_setgcthreshold(state, 0);
    PushRawGlobal(state, "weak");
    lua_rawgeti(state, -1, 1);
    EXPECT_TRUE(lua_istable(state, -1));
    lua_settop(state, 0);
    // The next outermost run releases the wrapper first, so its collection empties the weak slot.
    script.DoLuaString("collectgarbage() released = weak[1] == nil");
    EXPECT_EQ(Global(script, "released"), "true");
}

TEST_F(ScriptTables, WrappersFromScriptCoroutinesAndAfterAThreadWentStayValid) {
    TScript root;
    TableTaker taker(root);
    TLuaBindingSet bindings;
    bindings.Bind(root.GetState(), "Take", &taker, &TableTaker::Take);
    // The table reaches Take from inside a coroutine, not the root script.
    root.DoLuaString("local co = coroutine.create(function() Take({ 'from a coroutine' }) end) coroutine.resume(co)");
    EXPECT_EQ(taker.firstField, "from a coroutine");
    // A thread script made and destroyed meanwhile still names itself in _SCRIPT: the wrapper must
    // not go to it.
    delete root.NewThread();
    root.DoLuaString("Take({ 'after the thread' })");
    EXPECT_EQ(taker.firstField, "after the thread");
    root.DoLuaString("collectgarbage()");
}

TEST_F(ScriptTables, TablesFromStatesWithoutAScriptAreNotHandedOut) {
    // A bare state, with no TScript running it.
    lua_State* state = lua_open();
    lua_newtable(state);
    // The request is refused with null, leaving the table on the stack and logging one line.
    EXPECT_EQ(TLuaTable::CreateFromStack(state, -1), nullptr);
    EXPECT_EQ(lua_gettop(state), 1);
    EXPECT_EQ(LogCount("TLuaTable::CreateFromStack: no script runs this state"), 1);
    // No script owns this state, so it is closed by hand.
    lua_close(state);
}

}  // namespace
