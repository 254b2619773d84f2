-- towstring, tostring and tonumber, with wide strings and bases.

-- towstring: one unit per byte, sign-extended; nil gives the narrow "nil".
local w = towstring("abc")
assert(type(w) == "wstring" and string.len(w) == 3 and w == L"abc")
assert(tostring(w) == "abc")
assert(towstring(nil) == "nil" and type(towstring(nil)) == "string")
assert(towstring("") == L"" and type(towstring("")) == "wstring")
assert(towstring(L"same") == L"same")
assert(towstring(12.5) == L"12.5" and towstring(1e20) == L"1e+20")
assert(string.format("%Q", towstring("\200\127")) == "L\"\\xffc8\\x007f\"", "bytes above 127 are sign-extended")
local t = {}
assert(tostring(towstring(t)) == tostring(t), "tables show as type name and address")
assert(string.find(tostring(towstring(print)), "^function: "))
local co = coroutine.create(function() end)
assert(string.find(tostring(towstring(co)), "^thread: "))
local mt = {__tostring = function() return "custom" end}
setmetatable(t, mt)
assert(tostring(t) == "custom" and tostring(towstring(t)) ~= "custom", "towstring ignores __tostring")
for _, bad in ipairs({true, false}) do
  local ok, message = pcall(function() return towstring(bad) end)
  assert(not ok and string.find(message, "bad argument #1 to `towstring' (value expected)", 1, true), message)
end

-- tostring of a wide string keeps the low byte of each unit.
assert(tostring(L"\x263A\x41") == "\58A")
assert(tostring(L"") == "")
assert(tostring(12) == "12" and tostring(0.1) == "0.1" and tostring(1 / 3) == "0.33333333333333")
assert(tostring(nil) == "nil" and tostring(true) == "true")

-- tonumber: base 10 as usual, other bases with digits then blanks only.
local cases = {
  {"10", nil, 10}, {"1e2", nil, 100}, {"abc", nil, nil}, {"", nil, nil},
  {"ff", 16, 255}, {"FF", 16, 255}, {"0xff", 16, 255}, {"  777 ", 8, 511}, {"z", 36, 35},
  {"102", 2, nil}, {"12 3", 10, nil}, {"", 16, nil}, {"-1", 16, 4294967295},
  {"fffffffff", 16, 4294967295},
  {L"ff", 16, 255}, {L"101", 2, 5}, {L"12", nil, 12}, {L"0x1F", nil, 31}, {L"x", 16, nil},
  {towstring(string.rep("1", 100)), 2, nil}, {towstring(string.rep("0", 98) .. "1"), 2, 1},
  {5, nil, 5}, {{}, nil, nil},
}
for i = 1, table.getn(cases) do
  local c = cases[i]
  local got
  if c[2] then got = tonumber(c[1], c[2]) else got = tonumber(c[1]) end
  assert(got == c[3], "tonumber case " .. i .. ": " .. tostring(got))
end
for _, base in ipairs({1, 37}) do
  local ok, message = pcall(tonumber, "1", base)
  assert(not ok and string.find(message, "base out of range", 1, true))
end

-- print writes wide strings as UTF-8 and calls the global tostring for everything else.
local calls = 0
local saved = tostring
tostring = function(v) calls = calls + 1 return saved(v) end
print("narrow", 1, L"wide \x263A")
tostring = saved
assert(calls == 2, "print calls the global tostring for narrow values")
tostring = function() return {} end
local ok, message = pcall(print, 1)
tostring = saved
assert(not ok and string.find(message, "`tostring' must return a string to `print'", 1, true))

-- The registry names the per-type event tables; the string table is the string type's.
assert(getmetatable("x") == string, "strings index the string table")
assert(getmetatable(1) ~= nil and getmetatable(L"x") ~= nil)
