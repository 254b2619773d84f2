-- string.format: the C conversions, %q, and the extensions %B, %Q and the raw-byte %b options.

local cases = {
  {"%d", {42}, "42"},
  {"%5.2f", {3.14159}, " 3.14"},
  {"%-5d|", {7}, "7    |"},
  {"%x %X %o", {255, 255, 8}, "ff FF 10"},
  {"%c%c", {72, 105}, "Hi"},
  {"%d", {-3.9}, "-3"},
  {"%d", {3.9}, "3"},
  {"%u", {-1}, "4294967295"},
  {"%x", {4294967302}, "6"},
  {"%d", {0 / 0}, "0"},
  {"%d", {1e300}, "0"},
  {"%x", {-1e300}, "0"},
  {"%c", {65 + 256}, "A"},
  {"[%c][%3c][%-3c]", {0, 0, 0}, "[][  ][]"},
  {"%g", {1e20}, "1e+20"},
  {"%5s|%-5s|", {"ab", "cd"}, "   ab|cd   |"},
  {"%.2s", {"abcdef"}, "ab"},
  {"%%", {}, "%"},
  {"%s", {12}, "12"},
  {"%q", {"a\"b\\c\nd\0e"}, "\"a\\\"b\\\\c\\\nd\\000e\""},
  {"%B %B %B", {true, false, nil, n = 3}, "true false false"},
  {"%10B", {true}, "true"},
  {"%Q", {"a\0"}, "\"a\\x00\""},
  {"%Q", {"\7\8\9\10\11\12\13\"\\~\127\255"}, "\"\\a\\b\\t\\n\\v\\f\\r\\\"\\\\~\\x7f\\xff\""},
  {"%Q", {L"A\x263A\n"}, "L\"A\\x263a\\n\""},
  {"%bb%bw", {0x141, 0x4243}, "ACB"},
  {"%bd", {-2}, "\254\255\255\255"},
  {"%bd", {0 / 0}, "\0\0\0\0"},
  {"%bF", {1}, "\0\0\0\0\0\0\240\63"},
  {"%bf", {1}, "\0\0\128\63"},
  {"[%bz]%d", {99, 5}, "[]5"},
}
for i = 1, table.getn(cases) do
  local c = cases[i]
  local got = string.format(c[1], unpack(c[2]))
  assert(got == c[3], "format case " .. i .. " (" .. c[1] .. "): got " .. string.format("%Q", got))
end

-- A long string without precision is copied whole, embedded zeros included.
local long = string.rep("x", 150) .. "\0" .. "tail"
assert(string.format("%s", long) == long)

-- %Q output reads back through the lexer's escapes.
local tricky = "tab\there \"quoted\" \\ \1\200"
assert(loadstring("return " .. string.format("%Q", tricky))() == tricky)
local wide = L"wide \x263A \"q\""
assert(loadstring("return " .. string.format("%Q", wide))() == wide)

local errors = {
  {function() return string.format("%B", 1) end, "boolean expected, got number"},
  {function() return string.format("%y", 1) end, "invalid option to `format'"},
  {function() return string.format("%1$d", 1) end, "obsolete option (d$) to `format'"},
  {function() return string.format("%------d", 1) end, "invalid format (repeated flags)"},
  {function() return string.format("%123d", 1) end, "invalid format (width or precision too long)"},
  {function() return string.format("%d") end, "bad argument #2 to `format' (number expected, got no value)"},
}
for i = 1, table.getn(errors) do
  local ok, message = pcall(errors[i][1])
  assert(not ok and string.find(message, errors[i][2], 1, true), "format error " .. i .. ": " .. tostring(message))
end
