-- Tables: array and hash parts, next order independence, size hints.
local t = {}
for i = 1, 100 do t[i] = i end
for i = 1, 100 do assert(t[i] == i) end
t[1000] = "far"
t.name = "n"
t[101.5] = "half"
t[true] = "yes"
assert(t[1000] == "far" and t.name == "n" and t[101.5] == "half" and t[true] == "yes")
assert(t[101] == nil)
-- -0 and 0 are the same key
t[0] = "zero"
assert(t[-0] == "zero")

-- next visits each key exactly once, whatever the order
local seen, count = {}, 0
for k, v in pairs(t) do
  assert(seen[k] == nil)
  seen[k] = true
  count = count + 1
end
assert(count == 105)

-- fields may be reassigned or cleared during a traversal
for k, v in pairs(t) do
  if type(k) == "number" and k >= 1 and k <= 100 then t[k] = nil else t[k] = v end
end
count = 0
for k in pairs(t) do count = count + 1 end
assert(count == 5)

-- tables as keys, and keys that differ only in type
local k1, k2 = {}, {}
local m = {[k1] = 1, [k2] = 2, ["1"] = "s", [1] = "n"}
assert(m[k1] == 1 and m[k2] == 2 and m["1"] == "s" and m[1] == "n")

-- nil and NaN cannot be keys
assert(not pcall(function() local x = {} x[nil] = 1 end))
assert(not pcall(function() local x = {} x[0/0] = 1 end))

-- constructors: list items, fields, trailing separators, calls expanded last
local function two() return "a", "b" end
local c = {1, 2; x = 3, [10] = 4, two()}
assert(c[1] == 1 and c[2] == 2 and c.x == 3 and c[10] == 4 and c[3] == "a" and c[4] == "b")
local big = {}
for i = 1, 70 do big[i] = i end
local copy = {unpack(big)}
assert(table.getn(copy) == 70 and copy[70] == 70)

-- size hints
local h = {&4}
h.a, h.b, h.c, h.d = 1, 2, 3, 4
assert(h.d == 4)
local arr = {&0 &10}
for i = 1, 10 do arr[i] = i end
assert(arr[10] == 10)
local mix = {&2.9 &1 1, 2, 3}
assert(mix[3] == 3)
for _, bad in ipairs({"return { & }", "return { &x }", "return { &\"4\" }"}) do
  local f, msg = loadstring(bad)
  assert(f == nil and string.find(msg, "size expected following & (line 1)", 1, true), bad)
end

-- table.getn and the "n" field
assert(table.getn({1, 2, 3}) == 3)
assert(table.getn({n = 7}) == 7)

-- an absurd size hint is refused instead of exhausting memory
local okHuge, msgHuge = pcall(loadstring("return {&0 &222222214}"))
assert(not okHuge and string.find(msgHuge, "table overflow", 1, true))
local okMax, msgMax = pcall(loadstring("return {&0 &1e10}"))
assert(not okMax and string.find(msgMax, "table overflow", 1, true))
local okHash, msgHash = pcall(loadstring("return {&222222214}"))
assert(not okHash and string.find(msgHash, "table overflow", 1, true))

-- number keys far outside any array index live in the hash part and read back exactly
do
  local t = {1, 2, 3}
  local keys = {1e111, -1e111, 2147483648, -2147483649, 4294967297, 0.5, -1}
  for i = 1, table.getn(keys) do t[keys[i]] = i end
  for i = 1, table.getn(keys) do assert(t[keys[i]] == i) end
  assert(t[1] == 1 and t[3] == 3 and t[4] == nil)
  assert(t[0/0] == nil)
  assert(not pcall(function() t[0/0] = 1 end))
end
