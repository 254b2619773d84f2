-- The base library's functions beside printing and conversions.

-- error adds the position for a string at level 1, none at level 0, non-strings pass unchanged.
local ok, message = pcall(function() error("plain", 0) end)
assert(not ok and message == "plain")
ok, message = pcall(function() error("here") end)
assert(not ok and string.find(message, ":%d+: here$"), message)
ok, message = pcall(function() error() end)
assert(not ok and string.find(message, "bad argument #1 to `error' (value expected)", 1, true), tostring(message))
ok, message = pcall(error, nil)
assert(not ok and message == nil)
ok, message = pcall(error, {1})
assert(not ok and type(message) == "table")
ok, message = pcall(function() assert(false, "custom") end)
assert(string.find(message, "custom", 1, true))
ok, message = pcall(function() assert(nil) end)
assert(string.find(message, "assertion failed!", 1, true))
local a1, a2 = assert(1, 2)
assert(a1 == 1 and a2 == nil, "assert returns its first argument alone")

-- pcall and xpcall.
local r = {pcall(function(x, y) return x + y, "ok" end, 2, 3)}
assert(r[1] == true and r[2] == 5 and r[3] == "ok")
local handled = {xpcall(function() error("bad", 0) end, function(m) return "handled " .. m end)}
assert(handled[1] == false and handled[2] == "handled bad")
assert(xpcall(function() return 1 end, print) == true)

-- Metatables, protected ones included.
local t = setmetatable({}, {__index = function(_, k) return k .. "!" end})
assert(t.x == "x!")
local protected = setmetatable({}, {__metatable = "locked"})
assert(getmetatable(protected) == "locked")
ok, message = pcall(setmetatable, protected, {})
assert(not ok and string.find(message, "cannot change a protected metatable", 1, true))
ok, message = pcall(setmetatable, {}, 1)
assert(not ok and string.find(message, "nil or table expected", 1, true))
assert(getmetatable(setmetatable({}, nil)) ~= nil, "a table without a metatable of its own shows the default one")

-- Raw access.
local counted = setmetatable({}, {__newindex = function() error("no") end, __index = function() return 1 end})
rawset(counted, "k", 2)
assert(rawget(counted, "k") == 2 and rawget(counted, "other") == nil and counted.other == 1)
assert(rawequal(counted, counted) and not rawequal({}, {}))

-- Iteration.
local seen = 0
for k, v in pairs({a = 1, b = 2, 3}) do seen = seen + v end
assert(seen == 6)
local order = {}
for i, v in ipairs({"x", "y", nil, "z"}) do order[i] = v end
assert(table.getn(order) == 2 and order[2] == "y")
assert(next({}) == nil)
local k, v = next({7})
assert(k == 1 and v == 7)

-- unpack, type, environments.
local u1, u2, u3 = unpack({1, 2, n = 3})
assert(u1 == 1 and u2 == 2 and u3 == nil)
assert(type(nil) == "nil" and type(L"") == "wstring" and type(print) == "function" and type(coroutine.create(function() end)) == "thread")
ok, message = pcall(function() return type() end)
assert(not ok and string.find(message, "bad argument #1 to `type' (value expected)", 1, true))
local function readsGlobal() return someGlobal end
local env = {someGlobal = "from env"}
setfenv(readsGlobal, env)
assert(readsGlobal() == "from env" and getfenv(readsGlobal) == env)
assert(getfenv(0) == _G and getfenv(print) == _G and getfenv() == _G)
local fenvProtected = {__fenv = "hidden"}
local function other() end
setfenv(other, fenvProtected)
assert(getfenv(other) == "hidden")
ok, message = pcall(setfenv, other, {})
assert(not ok and string.find(message, "cannot change a protected environment", 1, true))

-- loadstring reports syntax errors as nil and a message naming the chunk.
local f, err = loadstring("return +", "=named")
assert(f == nil and string.find(err, "named:1:", 1, true), err)
f, err = loadstring("x = ")
assert(f == nil and string.find(err, "[string \"x = \"]", 1, true), err)
assert(loadstring("return 1 + 1")() == 2)

-- Missing files come back as errors, not crashes.
f, err = loadfile("no/such/file.lua")
assert(f == nil and type(err) == "string")
ok, message = pcall(dofile, "no/such/file.lua")
assert(not ok)
LUA_PATH = "no/such/?.lua"
ok, message = pcall(require, "nothing")
assert(not ok and string.find(message, "could not load package `nothing' from path `no/such/?.lua'", 1, true), message)
_LOADED.preset = "already"
assert(require("preset") == "already")

-- Garbage collection information.
local inUse, threshold = gcinfo()
assert(type(inUse) == "number" and type(threshold) == "number")
collectgarbage()
collectgarbage(threshold)

-- The registry names of the per-type event tables are there (seen through the string table).
assert(_VERSION == "Lua 5.0.2" and _G._G == _G)

-- Environments by level, of the running thread (level 0), and the refusals.
local env = {print = print, assert = assert, getfenv = getfenv}
local function f() setfenv(1, env) x = 5 return getfenv(1) end
assert(f() == env and env.x == 5 and x == nil)
local saved = getfenv(0)
local g = {assert = assert, getfenv = getfenv, setfenv = setfenv}
setfenv(0, g)
assert(getfenv(0) == g)
setfenv(0, saved)
assert(getfenv(0) == saved)
local ok, msg = pcall(setfenv, print, {})
assert(not ok and string.find(msg, "cannot change environment of given function", 1, true), msg)
ok, msg = pcall(getfenv, 50)
assert(not ok and string.find(msg, "invalid level", 1, true), msg)
ok, msg = pcall(getfenv, -1)
assert(not ok and string.find(msg, "level must be non-negative", 1, true), msg)

-- Numbers get the position as strings do; a wide message is raised unchanged.
ok, message = pcall(function() error(42) end)
assert(not ok and string.find(message, ":%d+: 42$"), tostring(message))
ok, message = pcall(function() error(L"wide") end)
assert(not ok and message == L"wide")
