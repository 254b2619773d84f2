-- Wide strings and wide literals.
assert(L"abc" == L"abc")
assert(L"abc" ~= "abc")
assert(type(L"x") == "wstring")
local empty1, empty2 = L"", L""
assert(empty1 == empty2)
local t = {}
t[L"k"] = 1
t["k"] = 2
assert(t[L"k"] == 1 and t["k"] == 2)

-- concatenation stays wide and widens numbers
assert(L"ab" .. L"c" == L"abc")
assert(L"ab" .. 1 == L"ab1")
assert(1 .. L"x" == L"1x")
assert("x" .. "y" == "xy")
local ok, msg = pcall(function() return L"ab" .. "c" end)
assert(not ok and string.find(msg, "attempt to concatenate a wstring value", 1, true))

-- coercion to numbers
assert(L"10" + 1 == 11)
assert(L"0x1F" + 0 == 31 and L"0X1f" + 0 == 31)
assert(L"1e3" + 0 == 1000)
assert(L"-2.5" + 0 == -2.5)
assert(L"0x1.8p1" + 0 == 3)
assert(L"12  " + 0 == 12)
for _, bad in ipairs({L" 12", L"0x1p4", L"12a"}) do
  assert(not pcall(function() return bad + 0 end))
end
-- exponents beyond a double's range: infinity or zero, never a slow or overflowing reading
local inf = 1 / 0
local extremes = {
  {L"1e99999999999", inf}, {L"-1e99999999999", -inf}, {L"1e-99999999999", 0},
  {L"0e99999999999", 0}, {L"0x1.8p99999999999", inf}, {L"1e22", 1e22},
}
for _, c in ipairs(extremes) do
  assert(c[1] + 0 == c[2], tostring(c[1]))
end

-- escapes: \x takes up to 4 digits in wide literals, 2 in narrow ones
assert("\x41" == "A")
assert("\x4" == "\4")
assert("\x411" == "A1")
assert("\xg" == "xg")
local smile = L"\x263A"
assert(string.len(tostring(smile)) == 1)
assert(L"\x41" == L"A")
assert(L"a\tb" == L"a\9b")
local f, m = loadstring('return L"\\300"')
assert(f == nil and string.find(m, "escape sequence too large", 1, true))

-- L alone is a name; L"..." a literal; L "..." a call of L with a string
local L = function(s) return "called " .. s end
assert(L "a" == "called a")
assert(type(L"a") == "wstring")
local Label, L2 = 1, 2
assert(Label + L2 == 3)

-- wide strings have no built-in order
assert(not pcall(function() return L"a" < L"b" end))
