-- Metatables and events, including the per-type event tables.
local V = {}
V.__index = V
V.__add = function(a, b) return setmetatable({x = a.x + b.x}, V) end
V.__eq = function(a, b) return a.x == b.x end
V.__lt = function(a, b) return a.x < b.x end
V.__le = function(a, b) return a.x <= b.x end
V.__concat = function(a, b) return "V" .. (type(a) == "table" and a.x or a) .. (type(b) == "table" and b.x or b) end
V.__unm = function(a) return setmetatable({x = -a.x}, V) end
function V.new(x) return setmetatable({x = x}, V) end
function V:get() return self.x end
local a, b = V.new(1), V.new(2)
assert((a + b).x == 3)
assert(a:get() == 1)
assert(V.new(5) == V.new(5) and a ~= b)
assert(a < b and a <= b and not (b < a) and b > a)
assert((-a).x == -1)
assert(a .. b == "V12")

-- a missing __le falls back to not (b < a)
local W = {__lt = function(p, q) return p.v < q.v end}
local w1, w2 = setmetatable({v = 1}, W), setmetatable({v = 2}, W)
assert(w1 <= w2 and not (w2 <= w1))

-- __index and __newindex functions and tables
local log = {}
local proxy = setmetatable({}, {
  __index = function(t, k) return k .. "!" end,
  __newindex = function(t, k, v) log[k] = v end,
})
assert(proxy.hello == "hello!")
proxy.x = 1
assert(rawget(proxy, "x") == nil and log.x == 1)
local base = {inherited = true}
local derived = setmetatable({}, {__index = base})
assert(derived.inherited)

-- a new table starts with the table type's event table, not none
local events = getmetatable({})
assert(type(events) == "table")
assert(getmetatable({}) == events)
events.everywhere = "table default"
assert(({}).everywhere == nil)  -- plain reads do not go through a table without __index
events.__index = function(t, k) return "via type " .. k end
assert(({}).anything == "via type anything")
events.__index = nil
events.everywhere = nil
-- setmetatable with nil gives the default metatable
local plain = setmetatable({}, nil)
local default = getmetatable(plain)
assert(type(default) == "table" and default ~= events)

-- other types read and write their type's event table
local ok = pcall(function() return (5).x end)
assert(ok)
assert((5).x == nil)
local n = 1
n.tag = 7
assert((2).tag == 7)
assert(("abc"):upper() == "ABC")
assert(("%d"):format(3) == "3")
-- arithmetic handlers of per-type tables are not functions
assert(not pcall(function() return {} + 1 end))
assert(not pcall(function() return 1 + true end))
-- nil has no event table: indexing it is an error
local okNil, msg = pcall(function() local z; return z.field end)
assert(not okNil and string.find(msg, "attempt to index local `z' (a nil value)", 1, true))

-- rawequal, rawget, rawset bypass events
local eq = setmetatable({}, {__eq = function() return true end})
local eq2 = setmetatable({}, getmetatable(eq))
assert(eq == eq2 and not rawequal(eq, eq2))

-- __metatable protects a metatable
local locked = setmetatable({}, {__metatable = "locked"})
assert(getmetatable(locked) == "locked")
assert(not pcall(setmetatable, locked, {}))

-- __tostring
local named = setmetatable({}, {__tostring = function() return "named" end})
assert(tostring(named) == "named")

-- array slots: an empty slot still consults __newindex and __index, a filled one does not
local calls = 0
local arr = setmetatable({1, 2, 3}, {
  __newindex = function(t, k, v) calls = calls + 1 rawset(t, k, v * 10) end,
  __index = function(t, k) return "missing " .. k end,
})
arr[2] = 20
assert(arr[2] == 20 and calls == 0)
arr[2] = nil
arr[2] = 5
assert(calls == 1 and arr[2] == 50)
arr[3] = nil
assert(arr[3] == "missing 3")

-- methods through self on a class chain, the window scripts' shape, and chains of every length
local Window = {}
Window.__index = Window
function Window:width() return self.w end
local Button = setmetatable({}, Window)
Button.__index = Button
function Button:area() return self:width() * self.h end
local button = setmetatable({w = 3, h = 4}, Button)
assert(button:area() == 12 and button.width == Window.width and button.missing == nil)
local function chain(levels, last)
  local top = last
  for i = 1, levels do top = setmetatable({}, {__index = top}) end
  return top
end
for _, levels in ipairs({1, 2, 3, 4, 5, 8, 99}) do
  assert(chain(levels, {deep = levels}).deep == levels, levels)
  assert(chain(levels, {[7] = "seven"})[7] == "seven", levels)
  assert(chain(levels, setmetatable({}, {__index = function(t, k) return k .. levels end})).f == "f" .. levels)
end
local okLoop, loopMsg = pcall(function() return chain(100, {x = 1}).x end)
assert(not okLoop and string.find(loopMsg, "loop in gettable", 1, true), loopMsg)
local cycle = {}
setmetatable(cycle, {__index = cycle})
okLoop, loopMsg = pcall(function() return cycle.x end)
assert(not okLoop and string.find(loopMsg, "loop in gettable", 1, true), loopMsg)
-- an __index that is neither table nor function is read as a value of its own type
assert(setmetatable({}, {__index = "text"}).upper == string.upper)
-- integer keys one past the array part, and a NaN key, still reach __index
local listed = setmetatable({1, 2, 3}, {__index = function(t, k) return "past " .. tostring(k) end})
assert(listed[3] == 3 and listed[4] == "past 4")
assert(string.find(listed[0/0], "past ", 1, true))

-- a metatable's __index added, removed and added again is seen at once
local mt = {}
local late = setmetatable({}, mt)
assert(late.x == nil)
mt.__index = {x = 1}
assert(late.x == 1)
mt.__index = nil
assert(late.x == nil)
mt.__index = {x = 2}
assert(late.x == 2)
-- __newindex only for keys the table does not hold
local writes = 0
local guarded = setmetatable({held = 1}, {__newindex = function(t, k, v) writes = writes + 1 rawset(t, k, v) end})
guarded.held = 2
guarded.fresh = 3
guarded.fresh = 4
assert(writes == 1 and guarded.held == 2 and guarded.fresh == 4)
guarded.held = nil
guarded.held = 5
assert(writes == 2 and guarded.held == 5)

-- globals behind a metatable: reads of missing names and writes of new names go to its events
local globalReads, globalWrites = 0, 0
setmetatable(getfenv and getfenv(1) or _G, {
  __index = function(t, k) globalReads = globalReads + 1 return "default " .. k end,
  __newindex = function(t, k, v) globalWrites = globalWrites + 1 rawset(t, k, v) end,
})
assert(undefinedName == "default undefinedName" and globalReads == 1)
knownName = 1
knownName = 2
assert(knownName == 2 and globalWrites == 1 and globalReads == 1)
rawset(_G, "knownName", nil)
setmetatable(_G, nil)
