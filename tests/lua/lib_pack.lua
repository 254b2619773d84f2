-- string.pack and string.unpack in both byte orders, with short input.

local function bytes(s)
  local t = {}
  for i = 1, string.len(s) do t[i] = string.byte(s, i) end
  return table.concat(t, ",")
end

local function results(...) return arg end

-- format, arguments, expected bytes
local packCases = {
  {">H", {258}, "1,2"},
  {"<H", {258}, "2,1"},
  {"=H", {258}, "2,1"},
  {">i", {-2}, "255,255,255,254"},
  {"<I", {4294967295}, "255,255,255,255"},
  {"b c", {255, -1}, "255,255"},
  {"b3", {1, 2, 3}, "1,2,3"},
  {"b0", {9}, "9"},
  {"B,B", {true, false}, "1,0"},
  {"z", {""}, "0"},
  {"z", {"ab"}, "97,98,0"},
  {"p", {"ab"}, "2,97,98"},
  {">P", {"ab"}, "0,2,97,98"},
  {"<a", {"ab"}, "2,0,0,0,97,98"},
  {"A", {"ab"}, "97,98"},
  {"A2", {"a", "b"}, "97,98"},
  {"<wz", {L"A"}, "65,0,0,0"},
  {">wz", {L"A"}, "0,65,0,0"},
  {">wp", {L"\x263A"}, "1,38,58"},
  {"@4 b @", {7}, "7,0,0,0"},
  {"@4:32 b @", {7}, "7,32,32,32"},
  {"@2 b3 @", {1, 2, 3}, "1,2,3"},
  {"@3 b @ @2 b @", {1, 2}, "1,0,0,2,0"},
  {"b @2:9 @ b", {1, 2}, "1,9,9,2"},
  {"<h", {0 / 0}, "0,0"},
  {"<i", {4294967301}, "5,0,0,0"},
  {"<b", {1e100}, "0"},
  {">f", {1}, "63,128,0,0"},
  {"<d", {-2}, "0,0,0,0,0,0,0,192"},
}
for i = 1, table.getn(packCases) do
  local c = packCases[i]
  local got = bytes(string.pack(c[1], unpack(c[2])))
  assert(got == c[3], "pack case " .. i .. " (" .. c[1] .. "): " .. got)
end

-- A padded field longer than the library's working buffer is still measured from the real output.
local big = string.pack("@600:1 A @", string.rep("x", 520))
assert(string.len(big) == 600 and string.byte(big, 521) == 1 and string.byte(big, 600) == 1)
assert(string.len(string.pack("@10 A @", string.rep("y", 20))) == 20, "a full field gets no padding")

-- Round trips in both byte orders.
for _, order in ipairs({"<", ">"}) do
  local fmt = order .. "b c h H i I f d B z p P a wz wp wP wa"
  local packed = string.pack(fmt, 200, -100, -30000, 60000, -2000000000, 4000000000, 0.5, 1 / 3, true,
                             "zero", "p", "pp", "aaa", L"wz", L"\x263A", L"P", L"a")
  local r = results(string.unpack(packed, fmt))
  assert(r[1] == string.len(packed) + 1, order .. " next position")
  local expected = {200, -100, -30000, 60000, -2000000000, 4000000000, 0.5, 1 / 3, true, "zero", "p", "pp", "aaa",
                    L"wz", L"\x263A", L"P", L"a"}
  for i = 1, table.getn(expected) do
    assert(r[i + 1] == expected[i], order .. " value " .. i .. ": " .. tostring(r[i + 1]))
  end
end

-- unpack stops at the first field that does not fit, whatever its code.
local function same(got, expected, what)
  assert(got.n == table.getn(expected), what .. ": " .. got.n .. " results")
  for i = 1, table.getn(expected) do assert(got[i] == expected[i], what .. ": result " .. i) end
end
same(results(string.unpack("\1\2", "bbb")), {3, 1, 2}, "bbb on two bytes")
same(results(string.unpack("abc", "A2")), {3, "ab"}, "A2")
same(results(string.unpack("abc", "A9")), {1}, "A longer than the input")
same(results(string.unpack("abc", "b", 3)), {4, 99}, "init")
same(results(string.unpack("abc", "b", 9)), {4}, "init past the end")
local short = {"h", "H", "i", "I", "l", "L", "f", "d", "n", "z", "p", "P", "a", "wz", "wp", "wP", "wa", "wA2"}
for i = 1, table.getn(short) do
  same(results(string.unpack("\5", short[i])), {1}, "short input for " .. short[i])
end
same(results(string.unpack("a\0b", "wz")), {1}, "wz without a zero unit")
same(results(string.unpack("a", "wz")), {1}, "wz on an odd byte")
same(results(string.unpack("\255ab", "p")), {1}, "p whose length runs past the end")
same(results(string.unpack("\2\0\0\0ab", "a")), {7, "ab"}, "a")
same(results(string.unpack("\0\2ab", ">P")), {5, "ab"}, "big-endian P")
same(results(string.unpack("\1\0\2\0", "<H>H")), {5, 1, 512}, "order switch")

local errors = {
  {function() return string.pack("q", 1) end, "bad argument #1 to `pack' (bad code `q')"},
  {function() return string.unpack("x", "@") end, "bad code `@'"},
  {function() return string.pack("B", 1) end, "expected a boolean"},
  {function() return string.pack("i") end, "number expected, got no value"},
  {function() return string.pack("z", {}) end, "string expected, got table"},
  {function() return string.pack("p", string.rep("x", 256)) end, "string too long for its length field"},
}
for i = 1, table.getn(errors) do
  local ok, message = pcall(errors[i][1])
  assert(not ok and string.find(message, errors[i][2], 1, true), "pack error " .. i .. ": " .. tostring(message))
end
