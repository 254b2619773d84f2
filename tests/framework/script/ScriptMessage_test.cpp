/*
 * Checks how framework messages live as Lua values. CreateNamedMessage builds them in scripts, and
 * LuaPushMessage and LuaToMessage move them between C++ and Lua. The Lua value owns its message
 * and deletes it exactly once, whether by the collector, by closing the state or by a hand call of
 * __gc. A TLuaMessageWrapper holds the Lua value alive until it is deleted. The fixture registers
 * the message functions against a string table loaded from a small sheet and gives each script to
 * a task list. HandleGetMessage's timed and untimed waits and _GetString's lookups are driven
 * through that list, the fake clock and Resume.
 */
#include "framework/script/ScriptMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "framework/core/TStringTable.h"
#include "framework/core/TTaskList.h"
#include "framework/script/MessageFunctions.h"

namespace {

// A message that counts its deletions.
class CountedMessage : public TMessage {
public:
    // The counter behind deletions must outlive the message, because the destructor writes to it
    // whenever the message is deleted.
    CountedMessage(uint32_t type, const char* name, int* deletions, TWindow* target = nullptr)
        : TMessage(type, name, target), deletions_(deletions) {}
    // Tests compare the count with 1 to tell a single deletion from none or a double one.
    ~CountedMessage() override { ++*deletions_; }

private:
    int* deletions_;
};

class ScriptMessages : public ScriptTest {
protected:
    ScriptMessages() {
        // One row maps the label "score" to a text with the placeholders %1% and %2%, which
        // StringsComeFromTheStringTable fills.
        const char sheet[] =
            "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n"
            "<Row><Cell><Data ss:Type=\"String\">score</Data></Cell>"
            "<Cell><Data ss:Type=\"String\">Score: %1% of %2%</Data></Cell></Row>\n"
            "</Table></Worksheet></Workbook>\n";
        // sizeof counts the terminating null, so one is subtracted to pass only the text.
        strings.AddText(sheet, sizeof sheet - 1);
    }

    // A script with the message functions, on a task list that owns it.
    TScript* MakeScript() {
        // The task list takes ownership of the script, so tests never delete it. The script is
        // destroyed by tasks.DeleteAllTasks or with the fixture.
        auto* script = new TScript;
        RegisterMessageFunctions(*script, strings);
        tasks.AddTask(script);
        return script;
    }

    TStringTable strings;
    // Members are destroyed in reverse order, so the task list and its scripts go before the
    // string table they were registered with.
    TTaskList tasks;
};

TEST_F(ScriptMessages, NamedMessagesShowTheirTypeAndName) {
    TScript* script = MakeScript();
    // A type of 2.9 is truncated to 2. target and other are absent on a new message, so they print
    // as nil.
    ASSERT_EQ(RunChunk(*script,
                       "local m = CreateNamedMessage(5, 'close')\n"
                       "shown = m.type .. ':' .. m.name .. ':' .. tostring(m.target) .. ':' .. tostring(m.other)\n"
                       "truncated = CreateNamedMessage(2.9, 'x').type"),
              0);
    EXPECT_EQ(Global(*script, "shown"), "5:close:nil:nil");
    EXPECT_EQ(Global(*script, "truncated"), "2");
    // Calling the function from C with 2 arguments and 1 result leaves the made message on the
    // stack for LuaToMessage to read back.
    PushRawGlobal(script->GetState(), "CreateNamedMessage");
    lua_pushnumber(script->GetState(), 9);
    lua_pushstring(script->GetState(), "made");
    ASSERT_EQ(script->RunFunction(2, 1), 0);
    const TMessage* made = LuaToMessage(script->GetState(), -1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type, 9u);
    EXPECT_EQ(made->name, "made");
    EXPECT_EQ(made->target, nullptr);
    lua_pop(script->GetState(), 1);
}

TEST_F(ScriptMessages, OnlyMessageValuesAreMessages) {
    TScript* script = MakeScript();
    lua_State* state = script->GetState();
    int deletions = 0;
    // Nothing owns this message until the "message" case pushes it with LuaPushMessage. From then
    // on the Lua value owns it.
    auto* message = new CountedMessage(3, "pressed", &deletions);
    struct Case {
        const char* name;
        void (*push)(lua_State*, TMessage*);
        bool isMessage;
    };
    // Only a userdata carrying the message metatable counts. A light pointer, or a boxed pointer
    // to the very same message without that metatable, must give null.
    const std::vector<Case> cases = {
        {"nil", [](lua_State* s, TMessage*) { lua_pushnil(s); }, false},
        {"number", [](lua_State* s, TMessage*) { lua_pushnumber(s, 42); }, false},
        {"table", [](lua_State* s, TMessage*) { lua_newtable(s); }, false},
        {"_SCRIPT", [](lua_State* s, TMessage*) { PushRawGlobal(s, "_SCRIPT"); }, false},
        {"light pointer to a message", [](lua_State* s, TMessage* m) { lua_pushlightuserdata(s, m); }, false},
        {"boxed pointer without the metatable", [](lua_State* s, TMessage* m) { lua_pushboxedpointer(s, m); }, false},
        {"plain userdata", [](lua_State* s, TMessage*) { lua_newuserdata(s, 16); }, false},
        {"message", [](lua_State* s, TMessage* m) { LuaPushMessage(s, m); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.push(state, message);
        // Both the relative index -1 and the absolute top index must resolve to the same answer.
        EXPECT_EQ(LuaToMessage(state, -1), c.isMessage ? message : nullptr);
        EXPECT_EQ(LuaToMessage(state, lua_gettop(state)), c.isMessage ? message : nullptr);
        lua_pop(state, 1);
    }
    // Reading fields of something that is not a message gives nothing.
    script->DoLuaString("local index = getmetatable(CreateNamedMessage(1, 'a')).__index count = table.getn({ index({}, 'type') })");
    EXPECT_EQ(Global(*script, "count"), "0");
    script->DoLuaString("collectgarbage()");
    // Only the value made by LuaPushMessage deletes the message. The light and boxed pointers to
    // it add no second deletion.
    EXPECT_EQ(deletions, 1);
}

TEST_F(ScriptMessages, EachMessageIsDeletedOnce) {
    int deletions = 0;
    {
        TScript* script = MakeScript();
        lua_State* state = script->GetState();
        LuaPushMessage(state, new CountedMessage(1, "collected", &deletions));
        // Once popped, this message is unreachable and goes at the next collection. The "kept" one
        // survives, being held by a global.
        lua_pop(state, 1);
        LuaPushMessage(state, new CountedMessage(1, "kept", &deletions));
        SetRawGlobal(state, "kept");
        script->DoLuaString("collectgarbage()");
        EXPECT_EQ(deletions, 1);
        tasks.DeleteAllTasks();  // closing the state deletes the message still held
    }
    EXPECT_EQ(deletions, 2);
}

// A script can reach "__gc" through the metatable: calling it by hand deletes the message once, and
// the value is then no message (before, the second call deleted the message again).
TEST_F(ScriptMessages, AFinaliserCalledByHandDeletesTheMessageOnce) {
    int deletions = 0;
    TScript* script = MakeScript();
    lua_State* state = script->GetState();
    LuaPushMessage(state, new CountedMessage(4, "twice", &deletions));
    SetRawGlobal(state, "m");
    // Both hand calls run the finaliser on the same value, yet the message is deleted only once.
    ASSERT_EQ(RunChunk(*script, "local gc = getmetatable(m).__gc gc(m) gc(m)"), 0);
    EXPECT_EQ(deletions, 1);
    PushRawGlobal(state, "m");
    // After finalising, the userdata no longer yields a message.
    EXPECT_EQ(LuaToMessage(state, -1), nullptr);
    lua_pop(state, 1);
    ASSERT_EQ(RunChunk(*script, "t = m.type"), 0);
    EXPECT_EQ(Global(*script, "t"), "nil") << "its fields are gone with it";
    EXPECT_EQ(RunChunk(*script, "m = nil collectgarbage()"), 0);
    EXPECT_EQ(deletions, 1) << "the collector does not delete it again";
}

TEST_F(ScriptMessages, WrapperCopiesTheMessageAndKeepsItAliveUntilDeleted) {
    TScript* script = MakeScript();
    lua_State* state = script->GetState();
    int deletions = 0;
    // The address is only stored and compared, never dereferenced.
    auto* window = reinterpret_cast<TWindow*>(0x1000);
    LuaPushMessage(state, new CountedMessage(6, "modal", &deletions, window));
    // The constructor consumes the value on top of the stack, leaving it empty, and copies type,
    // name and target.
    auto* wrapper = new TLuaMessageWrapper(state);
    EXPECT_EQ(lua_gettop(state), 0);
    EXPECT_TRUE(wrapper->IsScriptMessage());
    EXPECT_EQ(wrapper->type, 6u);
    EXPECT_EQ(wrapper->name, "modal");
    EXPECT_EQ(wrapper->target, window);
    EXPECT_TRUE(wrapper->IsKindOf(TLuaMessageWrapper::TypeKey()));
    EXPECT_TRUE(wrapper->IsKindOf(TMessage::TypeKey()));
    EXPECT_STREQ(wrapper->GetClassName(), "TLuaMessageWrapper");
    // GetScriptMessage pushes the same Lua value again, so its name still reads "modal".
    ASSERT_TRUE(wrapper->GetScriptMessage().Push(state));
    EXPECT_EQ(LuaToMessage(state, -1)->name, "modal");
    lua_pop(state, 1);

    script->DoLuaString("collectgarbage()");
    // The wrapper's reference keeps the message from the collector.
    EXPECT_EQ(deletions, 0);
    // Deleting the wrapper through its base pointer only releases the reference. The message
    // itself goes at the next collection, so the count moves from 0 to 1 only after
    // collectgarbage.
    delete static_cast<TMessage*>(wrapper);
    EXPECT_EQ(deletions, 0);
    script->DoLuaString("collectgarbage()");
    EXPECT_EQ(deletions, 1);

    // A value that is not a message still makes a wrapper, but one with no script message, type 0
    // and an empty name.
    lua_pushnumber(state, 5);
    TLuaMessageWrapper notAMessage(state);
    EXPECT_FALSE(notAMessage.IsScriptMessage());
    EXPECT_EQ(notAMessage.type, 0u);
    EXPECT_EQ(notAMessage.name, "");
}

// A format template: %s becomes the argument to HandleGetMessage. Each wake bumps wakes, records
// how many results came back and, when there is one, the type of the first.
const char kWaitLoop[] =
    "wakes = 0\n"
    "local function count(...) return arg.n end\n"
    "return function()\n"
    "  while true do\n"
    "    local results = { n = 0 }\n"
    "    results = { HandleGetMessage(%s) }\n"
    "    wakes = wakes + 1\n"
    "    resultCount = table.getn(results)\n"
    "    if results[1] then lastType = results[1].type end\n"
    "  end\n"
    "end";

TEST_F(ScriptMessages, TimedWaitReturnsNothingWhenTheDelayPassesAndWaitsAgain) {
    TScript* script = MakeScript();
    script->DoLuaString(TString::Format(kWaitLoop, "250"));
    ASSERT_TRUE(script->IsYielded());
    EXPECT_EQ(script->GetWaitState(), TScript::kWaitingForMessage);
    for (int round = 1; round <= 2; round++) {
        SCOPED_TRACE(round);
        // With a 250 ms delay, 249 ms is not enough. The 250th wakes the loop once with no
        // results, and it waits again, so the second round repeats the pattern from the new time.
        clock.Advance(249);
        tasks.RunTasks(0);
        EXPECT_EQ(Global(*script, "wakes"), std::to_string(round - 1));
        clock.Advance(1);
        tasks.RunTasks(0);
        EXPECT_EQ(Global(*script, "wakes"), std::to_string(round));
        EXPECT_EQ(Global(*script, "resultCount"), "0");
        EXPECT_TRUE(script->IsYielded());
        EXPECT_FALSE(script->IsStopped());
    }
}

TEST_F(ScriptMessages, UntimedWaitEndsOnlyByADelivery) {
    // An empty argument and an explicit nil must both mean a wait with no delay.
    for (const char* argument : {"", "nil"}) {
        SCOPED_TRACE(argument);
        TScript* script = MakeScript();
        script->DoLuaString(TString::Format(kWaitLoop, argument));
        ASSERT_TRUE(script->IsYielded());
        // An untimed wait leaves the script stopped, so even 60000 ms of clock and a task run do
        // not wake it.
        EXPECT_TRUE(script->IsStopped());
        clock.Advance(60000);
        tasks.RunTasks(0);
        EXPECT_EQ(Global(*script, "wakes"), "0");
        // Delivery clears the wait state and resumes with one value, which becomes
        // HandleGetMessage's single result. After it the loop waits again.
        script->SetWaitState(0);
        LuaPushMessage(script->GetState(), new TMessage(8, "", nullptr));
        ASSERT_EQ(script->Resume(1), 0);
        EXPECT_EQ(Global(*script, "wakes"), "1");
        EXPECT_EQ(Global(*script, "resultCount"), "1");
        EXPECT_EQ(Global(*script, "lastType"), "8");
        EXPECT_EQ(script->GetWaitState(), TScript::kWaitingForMessage);
    }
}

TEST_F(ScriptMessages, ALuaResumerReceivesTheYieldResult) {
    TScript* script = MakeScript();
    // Inside a Lua coroutine, the yield made by HandleGetMessage hands gYieldResult to the Lua
    // resumer as its second result.
    script->DoLuaString(
        "gYieldResult = 'waiting'\n"
        "local co = coroutine.create(function() HandleGetMessage(5) end)\n"
        "local ok, value = coroutine.resume(co)\n"
        "received = value");
    EXPECT_EQ(Global(*script, "received"), "waiting");
}

TEST_F(ScriptMessages, StringsComeFromTheStringTable) {
    TScript* script = MakeScript();
    // The numbers and texts after the label fill %1% and %2% in order. An unknown label gives
    // "#####" instead of failing.
    script->DoLuaString("text = _GetString('score', 3, 'ten', '', '', '') missing = _GetString('nolabel', '', '', '', '', '')");
    EXPECT_EQ(Global(*script, "text"), "Score: 3 of ten");
    EXPECT_EQ(Global(*script, "missing"), "#####");
}

}  // namespace
