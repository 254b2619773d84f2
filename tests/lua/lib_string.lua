-- The plain string functions and string.lualex.

local cases = {
  {string.len("abc"), 3}, {string.len(""), 0}, {string.len("a\0b"), 3}, {string.len(L"ab"), 2},
  {string.sub("hello", 2, 4), "ell"}, {string.sub("hello", -3), "llo"}, {string.sub("hello", 0), "hello"},
  {string.sub("hello", 4, 2), ""}, {string.sub("hello", -100, 100), "hello"}, {string.sub("hello", 3.7), "llo"},
  {string.byte("A"), 65}, {string.byte("abc", -1), 99}, {string.char(72, 105), "Hi"}, {string.char(), ""},
  {string.rep("ab", 3), "ababab"}, {string.rep("x", 0), ""}, {string.rep("x", -1), ""},
  {string.lower("MiXeD 1"), "mixed 1"}, {string.upper("MiXeD 1"), "MIXED 1"},
  {string.upper(L"abc"), "ABC"},
}
for i = 1, table.getn(cases) do
  assert(cases[i][1] == cases[i][2], "string case " .. i .. ": " .. tostring(cases[i][1]))
end
assert(string.byte("abc", 4) == nil and string.byte("", 1) == nil, "byte out of range gives nothing")
local ok, message = pcall(function() return string.char(256) end)
assert(not ok and string.find(message, "invalid value", 1, true))

-- lualex: the lexer's escapes at run time; in wide mode every character is one 16-bit unit.
local lex = {
  {"\\x41\\n", 0, "A\n"},
  {"\\65B", 0, "AB"},
  {"\\a\\b\\f\\n\\r\\t\\v", 0, "\7\8\12\10\13\9\11"},
  {"\\xAb", 0, "\171"},
  {"\\x4", 0, "\4"},
  {"\\x411", 0, "A1"},
  {"\\xg", 0, "xg"},
  {"\\300", 0, "\44"},
  {"\\\\ \\\" \\q", 0, "\\ \" q"},
  {"plain", 0, "plain"},
  {"end\\", 0, "end"},
  {"Ab", 1, "A\0b\0"},
  {"\\x263A", 1, ":\38"},
  {"\\x41!", 1, "A\0!\0"},
  {"\\65\\n", 1, "A\0\n\0"},
  {"\\x", 1, "x\0"},
}
for i = 1, table.getn(lex) do
  local got = string.lualex(lex[i][1], lex[i][2])
  assert(got == lex[i][3], "lualex case " .. i .. ": " .. string.format("%Q", got))
end
