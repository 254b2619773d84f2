-- The table library: sizes through getn/setn, insert/remove, concat, foreach, sort.

local function list(t) return table.concat(t, ",") end

-- getn: the field n, else the recorded size, else the run of non-nil entries.
assert(table.getn({1, 2, 3}) == 3)
assert(table.getn({n = 5}) == 5)
assert(table.getn({1, 2, nil, 4}) == 2)
local sized = {}
table.setn(sized, 7)
assert(table.getn(sized) == 7)

-- a field n that is no integer goes through the one number-to-integer rule: truncation toward
-- zero, the low 32 bits kept, NaN and infinities as 0
local nan, inf = 0 / 0, 1 / 0
for _, case in ipairs({{nan, 0}, {inf, 0}, {-inf, 0}, {1e300, 0}, {4294967299, 3}, {2.9, 2}}) do
  local field, size = case[1], case[2]
  assert(table.getn({n = field, "a"}) == size, tostring(field))
  local grows = {n = field}
  table.insert(grows, "x")
  assert(grows.n == size + 1 and grows[size + 1] == "x", tostring(field))
  local resized = {n = field}
  table.setn(resized, 4)
  assert(resized.n == 4, tostring(field))
end

-- insert and remove keep the recorded size.
local t = {"a", "c"}
table.insert(t, 2, "b")
table.insert(t, "d")
assert(list(t) == "a,b,c,d" and table.getn(t) == 4)
assert(table.remove(t, 1) == "a" and list(t) == "b,c,d")
assert(table.remove(t) == "d" and list(t) == "b,c" and table.getn(t) == 2)
local grown = {}
table.insert(grown, 5, "x")
assert(table.getn(grown) == 5 and grown[5] == "x", "insert past the end grows the size to pos")
assert(table.remove({}) == nil)

-- concat of strings, numbers and wide strings (wide elements join as tostring shows them).
assert(table.concat({1, "two", 3}, "-") == "1-two-3")
assert(table.concat({"a", "b", "c"}, "", 2, 3) == "bc")
assert(table.concat({}, "x") == "")
assert(table.concat({"a", "b", "c"}, "", 2, 0) == "bc", "a last index of 0 means the size")
assert(table.concat({"a", "b", "c", n = 2}, ",", 1) == "a,b")
assert(table.concat({"a", L"\x263Ab"}, "+") == "a+:b")
local ok, message = pcall(table.concat, {1, {}, 3})
assert(not ok and string.find(message, "table contains non-strings", 1, true))

-- foreach / foreachi stop at the first non-nil result.
local sum = 0
table.foreachi({1, 2, 3}, function(i, v) sum = sum + v end)
assert(sum == 6)
assert(table.foreachi({5, 6, 7}, function(i, v) if v == 6 then return i end end) == 2)
assert(table.foreach({x = 1}, function(k, v) return k .. v end) == "x1")

-- sort, with and without a comparison, on sizes around the small-range cases.
for n = 0, 40 do
  local shuffled = {}
  for i = 1, n do shuffled[i] = n - i + 1 end
  for i = 1, n, 3 do shuffled[i], shuffled[n - i + 1] = shuffled[n - i + 1], shuffled[i] end
  table.sort(shuffled)
  for i = 1, n do assert(shuffled[i] == i, "ascending sort of " .. n) end
  table.sort(shuffled, function(a, b) return a > b end)
  for i = 1, n do assert(shuffled[i] == n - i + 1, "descending sort of " .. n) end
end
local words = {"pear", "apple", "fig", "apple"}
table.sort(words)
assert(list(words) == "apple,apple,fig,pear")

-- A comparison that is not an order is reported, never read past the range.
local bad = {}
for i = 1, 100 do bad[i] = 100 - i end
local okSort, sortError = pcall(table.sort, bad, function(a, b) return true end)
assert(not okSort and string.find(sortError, "invalid order function for sorting", 1, true), tostring(sortError))
for i = 1, 100 do assert(bad[i] ~= nil, "sort lost an element") end
pcall(table.sort, bad, function(a, b) return (a + b) & 1 == 1 end)
for i = 1, 100 do assert(bad[i] ~= nil, "sort lost an element") end
local okMixed, mixedError = pcall(table.sort, {1, "x", 2})
assert(not okMixed and string.find(mixedError, "attempt to compare", 1, true))

-- A recorded size at the top of the int range is handled without overflow.
local huge = {1, 2, 3}
table.setn(huge, 2147483647)
assert(table.foreachi(huge, function(i) if i == 3 then return "stop" end end) == "stop")
local okHugeSort, hugeSortError = pcall(table.sort, huge)
assert(not okHugeSort and string.find(hugeSortError, "attempt to compare", 1, true), tostring(hugeSortError))
local okHugeInsert, hugeInsertError = pcall(table.insert, huge, "x")
assert(not okHugeInsert and string.find(hugeInsertError, "table overflow", 1, true), tostring(hugeInsertError))
