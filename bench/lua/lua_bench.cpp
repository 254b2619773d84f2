// Times the interpreter on typical script workloads and prints one line per workload: once on a bare
// state, and once with a count hook every 4096 instructions, as the host sets on every state it
// opens (its quit check). Times are the thread's processor time, so that other work on a shared
// machine disturbs them as little as it can.
#include <time.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "framework/script/lua/lauxlib.h"
#include "framework/script/lua/lua.h"
#include "framework/script/lua/lualib.h"

namespace {

// The name labels the output line, serves as the chunk name in error messages and is what
// command-line arguments are matched against.
struct Workload {
  const char *name;
  const char *source;
};

// Each script ends in an assert, so a wrong result raises an error. timeWorkload then prints
// FAILED instead of a time.
const Workload workloads[] = {
    {"recursive calls", R"(
      local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end
      assert(fib(27) == 196418))"},
    {"numeric loops", R"(
      local s = 0
      for i = 1, 10000000 do s = s + i * 2 - (i & 7) end
      assert(s > 0))"},
    {"table array", R"(
      local t = {}
      for i = 1, 1000000 do t[i] = i end
      local s = 0
      for r = 1, 5 do for i = 1, 1000000 do s = s + t[i] end end
      assert(s > 0))"},
    {"table hash", R"(
      local t = {}
      local keys = {}
      for i = 1, 1000 do keys[i] = "key" .. i end
      for r = 1, 300 do
        for i = 1, 1000 do t[keys[i]] = r + i end
        for i = 1, 1000 do assert(t[keys[i]] == r + i) end
      end)"},
    {"string building", R"(
      local parts = {}
      for i = 1, 200000 do parts[i] = "item" .. i end
      local s = table.concat(parts, ",")
      local n = 0
      for i = 1, 200000 do local k = "item" .. (i & 1023) if k == "item1" then n = n + 1 end end
      assert(string.len(s) > 0 and n > 0))"},
    {"closures and upvalues", R"(
      local function counter() local c = 0 return function() c = c + 1 return c end end
      local total = 0
      for i = 1, 100000 do
        local f = counter()
        for j = 1, 20 do total = total + f() end
      end
      assert(total > 0))"},
    {"metatable methods", R"(
      local Point = {}
      Point.__index = Point
      function Point.new(x, y) return setmetatable({x = x, y = y}, Point) end
      function Point:len2() return self.x * self.x + self.y * self.y end
      function Point:move(dx) self.x = self.x + dx end
      local p = Point.new(1, 2)
      local s = 0
      for i = 1, 2000000 do p:move(1) s = s + p:len2() end
      assert(s > 0))"},
    {"global variables", R"(
      total, weight = 0, 3
      function scale(v) return v * weight end
      for i = 1, 3000000 do total = total + scale(i) - weight end
      assert(total > 0))"},
    {"inherited methods", R"(
      local Window = {}
      Window.__index = Window
      function Window:width() return self.w end
      function Window:height() return self.h end
      local Button = setmetatable({}, Window)
      Button.__index = Button
      function Button:area() return self:width() * self:height() end
      local b = setmetatable({w = 3, h = 4}, Button)
      local s = 0
      for i = 1, 1000000 do s = s + b:area() + b:width() end
      assert(s > 0))"},
    {"coroutine switches", R"(
      local co = coroutine.wrap(function() local i = 0 while true do i = i + 1 coroutine.yield(i) end end)
      local s = 0
      for i = 1, 500000 do s = s + co() end
      assert(s > 0))"},
};

}  // namespace

// This is processor time of the calling thread only, so time spent blocked is not counted. For
// example, 2 s and 500,000 ns give 2000.5 ms.
double cpuMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// With arguments, only the workloads whose names start with one of them run (for profiling).
bool selected(const Workload &w, int argc, char **argv) {
  // With no arguments, every workload runs.
  if (argc < 2) return true;
  // This is a prefix match: the argument "table" selects both "table array" and "table hash".
  for (int a = 1; a < argc; a++)
    if (strncmp(w.name, argv[a], strlen(argv[a])) == 0) return true;
  return false;
}

constexpr int kInstructionsPerHostCheck = 4096;

// The hook does nothing, so the hooked run measures only the cost of the interpreter stopping
// every 4096 instructions to call it.
void hostCheck(lua_State *, lua_Debug *) {}

// Runs one workload; false when it failed.
bool timeWorkload(const Workload &w, bool hostCheckOn) {
  // Each run gets a fresh state, so garbage left by one workload cannot slow the next.
  lua_State *L = lua_open();
  // The hook is set before the libraries open, so it is in place for the whole chunk.
  if (hostCheckOn) lua_sethook(L, &hostCheck, LUA_MASKCOUNT, kInstructionsPerHostCheck);
  luaopen_base(L);
  luaopen_string(L);
  luaopen_table(L);
  // Clears whatever the luaopen_* calls left on the stack. An error message from loading or
  // running is then on top, at index -1, for the FAILED line.
  lua_settop(L, 0);
  // Timing covers compiling and running the chunk, not opening the state or its libraries.
  double start = cpuMilliseconds();
  int status = luaL_loadbuffer(L, w.source, strlen(w.source), w.name);
  if (status == 0) status = lua_pcall(L, 0, 0, 0);
  double ms = cpuMilliseconds() - start;
  char name[64];
  // The longest name, "closures and upvalues (count hook)", is 34 characters, which fits in the
  // buffer and the 38-column field.
  std::snprintf(name, sizeof name, "%s%s", w.name, hostCheckOn ? " (count hook)" : "");
  if (status != 0) {
    std::printf("%-38s FAILED: %s\n", name, lua_tostring(L, -1));
  } else {
    std::printf("%-38s %9.1f ms\n", name, ms);
  }
  lua_close(L);
  return status == 0;
}

int main(int argc, char **argv) {
  int failures = 0;
  for (const Workload &w : workloads) {
    if (!selected(w, argc, argv)) continue;
    // Each selected workload runs twice: first bare, then with the hook.
    for (bool hostCheckOn : {false, true}) {
      if (!timeWorkload(w, hostCheckOn)) failures++;
    }
  }
  // The exit status reports only failed scripts; slow times never fail the run.
  return failures == 0 ? 0 : 1;
}
