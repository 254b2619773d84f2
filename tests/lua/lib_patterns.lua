-- Patterns of string.find, string.gfind and string.gsub, as a table of cases.

local function pack(...) return arg end

-- An empty expectation stands for a single nil (no match).
local function same(got, expected, what)
  if table.getn(expected) == 0 then
    assert(got.n == 1 and got[1] == nil, what .. ": expected no match")
    return
  end
  assert(got.n == table.getn(expected), what .. ": " .. got.n .. " results, expected " .. table.getn(expected))
  for i = 1, table.getn(expected) do
    assert(got[i] == expected[i], what .. ": result " .. i .. " is " .. tostring(got[i]) .. ", expected " .. tostring(expected[i]))
  end
end

-- subject, pattern, init, expected results of string.find
local findCases = {
  {"hello world", "o w", nil, {5, 7}},
  {"hello world", "l+", nil, {3, 4}},
  {"hello world", "(h)(e)", nil, {1, 2, "h", "e"}},
  {"hello", "()ll()", nil, {3, 4, 3, 5}},
  {"hello", "^h", nil, {1, 1}},
  {"hello", "^e", nil, {}},
  {"hello", "o$", nil, {5, 5}},
  {"hel$lo", "l$l", nil, {3, 5}},
  {"THE (quick) fox", "%((%a+)%)", nil, {5, 11, "quick"}},
  {"f(a(b)c)d", "%b()", nil, {2, 8}},
  {"x = 10 + 20", "%d+", 8, {10, 11}},
  {"abc", "b", -1, {}},
  {"abc", "b", -2, {2, 2}},
  {"abc", "", 4, {4, 3}},
  {"abc", "c", -1, {3, 3}},
  {"abc", "a", -3, {1, 1}},
  {"a.b", ".", 1, {1, 1}},
  {"a.b", ".", 1, {2, 2}, true},
  {"key = value", "(%w+)%s*=%s*(%w+)", nil, {1, 11, "key", "value"}},
  {"aaa", "a-b", nil, {}},
  {"aaab", "a-b", nil, {1, 4}},
  {"aaab", "a*", nil, {1, 3}},
  {"b", "a?b", nil, {1, 1}},
  {"[x]", "[%[]", nil, {1, 1}},
  {"a]b", "[]]", nil, {2, 2}},
  {"x-y", "[a-]", nil, {2, 2}},
  {"Hello", "[^%u]+", nil, {2, 5}},
  {"one two two", "(%a+) %1", nil, {5, 11, "two"}},
  {"a\0b", "%z", nil, {2, 2}},
  {"  trim  ", "^%s*(.-)%s*$", nil, {1, 8, "trim"}},
}
for i = 1, table.getn(findCases) do
  local c = findCases[i]
  same(pack(string.find(c[1], c[2], c[3], c[5])), c[4], "find case " .. i)
end

-- gfind iterates over every match, empty ones included once per position.
local words = {}
for w in string.gfind("one two  three", "%a+") do table.insert(words, w) end
same(pack(unpack(words)), {"one", "two", "three"}, "gfind words")
local pairsFound = {}
for k, v in string.gfind("a=1, b=2", "(%w+)=(%w+)") do table.insert(pairsFound, k .. v) end
same(pack(unpack(pairsFound)), {"a1", "b2"}, "gfind captures")
local empties = 0
for _ in string.gfind("abc", "x*") do empties = empties + 1 end
assert(empties == 4, "gfind of an empty match runs once per position and at the end")

-- gsub: string replacement with captures, functions, limits, anchors.
local gsubCases = {
  {"hello world", "o", "0", nil, {"hell0 w0rld", 2}},
  {"hello world", "(%w+)", "<%1>", nil, {"<hello> <world>", 2}},
  {"hello", "", "-", nil, {"-h-e-l-l-o-", 6}},
  {"abc", "%w", "%%", nil, {"%%%", 3}},
  {"hello world", "%w+", "x", 1, {"x world", 1}},
  {"hello hello", "^hello", "bye", nil, {"bye hello", 1}},
  {"abc", "b", "%x", nil, {"axc", 1}},
  {"abc", "b", "%", nil, {"a\0c", 1}},
  {"abc", "(b)", "%1%1", nil, {"abbc", 1}},
  {"abc", "()b", "%1", nil, {"a2c", 1}},
}
for i = 1, table.getn(gsubCases) do
  local c = gsubCases[i]
  same(pack(string.gsub(c[1], c[2], c[3], c[4])), c[5], "gsub case " .. i)
end
same(pack(string.gsub("a b c", "%a", function(x) return string.upper(x) end)), {"A B C", 3}, "gsub function")
same(pack(string.gsub("1 2 3", "%d", function(d) return d * 2 end)), {"2 4 6", 3}, "gsub function returns a number")
same(pack(string.gsub("a b", "%a", function() return nil end)), {" ", 2}, "nil result removes the match")
same(pack(string.gsub("a b", "%a", function() return false end)), {" ", 2}, "false result removes the match")
same(pack(string.gsub("x=1", "(%w)=(%w)", function(k, v) return v .. k end)), {"1x", 1}, "function gets captures")

-- Errors with their messages.
local errorCases = {
  {function() return string.find("a", "%") end, "malformed pattern (ends with `%')"},
  {function() return string.find("a", "[a") end, "malformed pattern (missing `]')"},
  {function() return string.find("a", "[a%") end, "malformed pattern (missing `]')"},
  {function() return string.find("a", "%b") end, "unbalanced pattern"},
  {function() return string.find("a", ".)") end, "invalid pattern capture"},
  {function() return string.find("a", "%1") end, "invalid capture index"},
  {function() return string.find("a", "(a") end, "unfinished capture"},
  {function() return string.gsub("abc", "b", "%1") end, "invalid capture index"},
  {function() return string.gsub("abc", "(b)", "%2") end, "invalid capture index"},
  {function() return string.find("abc", "b", 5) end, "bad argument #3 to `find' (out of range)"},
  {function() return string.find("abc", "b", 0) end, "bad argument #3 to `find' (out of range)"},
  {function() return string.find("abc", "b", -5, true) end, "bad argument #3 to `find' (out of range)"},
  {function() return string.gsub("abc", "b", "%0") end, "invalid capture index"},
  {function() return string.gsub("abc", "b", "%2") end, "invalid capture index"},
  {function() return string.gsub("abc", "b", {}) end, "string or function expected"},
  {function() return string.find(string.rep("a", 40), string.rep("(a)", 33)) end, "too many captures"},
  {function() return string.find("a", string.rep("a-", 5000)) end, "pattern too complex"},
}
-- A back reference to a position capture has no text, so it matches nothing.
assert(string.find("aa", "()%1") == nil)

for i = 1, table.getn(errorCases) do
  local ok, message = pcall(errorCases[i][1])
  assert(not ok, "error case " .. i .. " did not fail")
  assert(string.find(message, errorCases[i][2], 1, true), "error case " .. i .. ": " .. tostring(message))
end

-- Methods on strings come from the string table, the string type's event table.
assert(("abc"):upper() == "ABC")
assert(("x"):rep(3) == "xxx")
