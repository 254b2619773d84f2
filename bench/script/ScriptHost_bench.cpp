// Times the script host where the game leans on it and prints each figure beside its target:
// a frame's pass over 200 animation threads (each calls a bound member and yields), one bound
// member call, and the second run of a 30 KB screen script, whose compiled code is cached.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/FileNames.h"
#include "framework/core/TAssetManager.h"
#include "framework/core/TTaskList.h"
#include "framework/script/LuaBinding.h"
#include "framework/script/TScript.h"
#include "framework/script/TScriptCode.h"
#include "framework/script/lua/lauxlib.h"
#include "framework/script/lua/lualib.h"
#include "platform/os/TemporaryFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

double MicrosecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The best of several rounds: the figure least disturbed by the rest of the machine.
template <class Work>
double BestOf(int rounds, Work work) {
    // The huge starting value ensures the first round always replaces it.
    double best = 1e300;
    for (int i = 0; i < rounds; i++) best = std::min(best, work());
    return best;
}

// A value equal to the target counts as met. The return value is 1 when the figure is over, so
// callers can add the results up.
int Report(const char* what, double value, double target, const char* unit) {
    const bool met = value <= target;
    std::printf("%-52s %9.2f%s (target %g%s) %s\n", what, value, unit, target, unit, met ? "ok" : "OVER TARGET");
    return met ? 0 : 1;
}

// Counts its calls, so the thread pass can check that the threads actually ran.
class Sprite {
public:
    void Step() { ++steps; }
    long steps = 0;
};

constexpr int kThreads = 200;
constexpr int kPasses = 2000;

// The result is microseconds per call of RunTasks(0): the best of five rounds, each round 2,000
// passes over the 200 tasks.
double ThreadPassMicroseconds() {
    TScript root;
    Sprite sprite;
    TLuaBindingSet bindings;
    bindings.Bind(root.GetState(), "Step", &sprite, &Sprite::Step);
    TTaskList tasks;
    for (int i = 0; i < kThreads; i++) {
        TScript* thread = root.NewThread();
        thread->DoLuaString("return function() while true do Step() coroutine.yield() end end");
        tasks.AddTask(thread);
    }
    const double micros = BestOf(5, [&] {
        const Clock::time_point start = Clock::now();
        for (int pass = 0; pass < kPasses; pass++) tasks.RunTasks(0);
        return MicrosecondsSince(start) / kPasses;
    });
    tasks.DeleteAllTasks();
    // The threshold is 200 × 2,000 = 400,000 steps, one round's worth, while five rounds run.
    if (sprite.steps < static_cast<long>(kThreads) * kPasses) std::printf("threads did not all run\n");
    return micros;
}

// Returns no results to the script.
int StepPlain(lua_State*) { return 0; }

// The same pass with the interpreter alone: raw threads resumed directly, calling a plain C function.
double InterpreterPassMicroseconds() {
    lua_State* state = lua_open();
    luaopen_base(state);
    lua_settop(state, 0);
    lua_register(state, "Step", StepPlain);
    std::vector<lua_State*> threads;
    const char code[] = "return function() while true do Step() coroutine.yield() end end";
    for (int i = 0; i < kThreads; i++) {
        // lua_newthread leaves the thread on the main state's stack, which keeps the garbage
        // collector from collecting it.
        lua_State* thread = lua_newthread(state);
        luaL_loadbuffer(thread, code, sizeof code - 1, "bench");
        // Running the chunk leaves the returned function on the thread's stack. The first
        // lua_resume starts it; later resumes continue after its yield.
        lua_pcall(thread, 0, 1, 0);
        threads.push_back(thread);
    }
    const double micros = BestOf(5, [&] {
        const Clock::time_point start = Clock::now();
        for (int pass = 0; pass < kPasses; pass++) {
            for (lua_State* thread : threads) {
                lua_resume(thread, 0);
                // Drops any values the yield left, so the thread's stack does not grow over the
                // passes.
                lua_settop(thread, 0);
            }
        }
        return MicrosecondsSince(start) / kPasses;
    });
    lua_close(state);
    return micros;
}

// The loop runs inside the script, and the local copy of Step avoids a global lookup on each call,
// so the time is mostly the bound call. For example, 60,000 µs for 2,000,000 calls gives 30 ns.
double BoundCallNanoseconds() {
    TScript script;
    Sprite sprite;
    TLuaBindingSet bindings;
    bindings.Bind(script.GetState(), "Step", &sprite, &Sprite::Step);
    constexpr int kCalls = 2000000;
    script.DoLuaString("function CallMany(n) local Step = Step for i = 1, n do Step() end end");
    return BestOf(5, [&] {
        const Clock::time_point start = Clock::now();
        // The function and its count are pushed again in each round before RunFunction.
        PushRawGlobal(script.GetState(), "CallMany");
        lua_pushnumber(script.GetState(), kCalls);
        script.RunFunction(1, 0);
        return MicrosecondsSince(start) * 1000.0 / kCalls;
    });
}

// A screen script of about 30 KB: dialog tables as the screens write them.
std::string ScreenScript() {
    std::string text =
        "local function Window(t) return t end\nlocal function Button(t) return t end\n"
        "local function Text(t) return t end\nlocal function Color(r, g, b, a) return { r, g, b, a } end\n"
        "screen = {}\n";
    // The script grows one panel entry at a time until it reaches 30 KB. Each entry carries a
    // function, so compiling it has real work to do.
    for (int i = 0; text.size() < 30 * 1024; i++) {
        const std::string n = std::to_string(i);
        text += "screen[" + n + "] = Window {\n  name = 'panel" + n + "', x = " + n + ", y = 40, w = 200, h = 120,\n"
                "  Button { name = 'ok" + n + "', label = 'okay', x = 10, y = 80, command = function() return " + n +
                " end },\n  Text { name = 'caption" + n + "', text = 'Panel number " + n +
                "', color = Color(255, 240, 200) },\n}\n";
    }
    return text;
}

// First run (compile and run) and cached run of the screen script, in microseconds.
void ScreenRunMicroseconds(double* first, double* cached) {
    os::TemporaryFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::create_directories(folder.File("assets/scripts"));
    std::ofstream(folder.File("assets/scripts/screen.lua")) << ScreenScript();
    // The move into the folder comes before BuildNameIndex, and the file is written under
    // assets/scripts while being run as "scripts/screen.lua".
    std::filesystem::current_path(folder.Path());
    BuildNameIndex();
    TAssetManager assets;
    // The asset manager lives on this stack, so it is unregistered further down before it goes out
    // of scope.
    TAssetManager::SetInstance(&assets);
    TScript script;
    *first = BestOf(20, [&] {
        const Clock::time_point start = Clock::now();
        script.RunScript("scripts/screen.lua");
        return MicrosecondsSince(start);
    });
    // The second set of rounds runs while this reference to the script's compiled code is held;
    // the first set runs without one.
    const std::shared_ptr<TScriptCode> held = TScriptCode::Get("scripts/screen.lua", TScript::GetLuaPath(), nullptr);
    *cached = BestOf(20, [&] {
        const Clock::time_point start = Clock::now();
        script.RunScript("scripts/screen.lua");
        return MicrosecondsSince(start);
    });
    TAssetManager::SetInstance(nullptr);
    ResetFileNames();
    // Restores the working directory the program started in.
    std::filesystem::current_path(previous);
}

}  // namespace

int main() {
    int over = 0;
    const double pass = ThreadPassMicroseconds();
    over += Report("200 thread scripts resumed, one pass", pass, 60, " us");
    // Printed without a target, as a baseline for the pass above.
    std::printf("%-52s %9.2f us\n", "  the same pass, interpreter alone", InterpreterPassMicroseconds());
    over += Report("bound member call", BoundCallNanoseconds(), 40, " ns");
    double first = 0;
    double cached = 0;
    ScreenRunMicroseconds(&first, &cached);
    std::printf("%-52s %9.2f us\n", "30 KB screen script, first run", first);
    // The cached run must take at most half as long as the first run: 300 µs against 800 µs gives
    // 0.375, which passes.
    over += Report("30 KB screen script, cached run / first run", cached / first, 0.5, "");
    if (over) std::printf("%d figure(s) over target\n", over);
    // Figures over target are only printed; the exit status is always 0.
    return 0;
}
