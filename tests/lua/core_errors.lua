-- Error messages and their positions.
local function err(src)
  local f, msg = loadstring(src, "=test")
  if not f then return msg end
  local ok, m = pcall(f)
  assert(not ok, src)
  return m
end
local cases = {
  {"undefined()", "test:1: attempt to call global `undefined' (a nil value)"},
  {"local t = {} t.x.y = 1", "test:1: attempt to index field `x' (a nil value)"},
  {"local t = {} t:nomethod()", "test:1: attempt to call method `nomethod' (a nil value)"},
  {"local a = {} return a + 1", "test:1: attempt to perform arithmetic on local `a' (a table value)"},
  {"return {} .. 'x'", "test:1: attempt to concatenate a table value"},
  {"return 1 .. {}", "test:1: attempt to concatenate a table value"},
  {"local n = 1 return 'a' .. n .. nil", "test:1: attempt to concatenate a nil value"},
  {"local w = L\"a\" return w .. {}", "test:1: attempt to concatenate local `w' (a wstring value)"},
  {"return L\"a\" .. {}", "test:1: attempt to concatenate a wstring value"},
  {"return L\"a\" .. true", "test:1: attempt to concatenate a wstring value"},
  {"local cc = setmetatable({}, {__concat = function() return 1 end}) return L\"a\" .. cc",
   "test:1: attempt to concatenate a wstring value"},
  {"local n = 1 return L\"a\" .. n .. {}", "test:1: attempt to concatenate a table value"},
  {"return L\"a\" .. 'b'", "test:1: attempt to concatenate a wstring value"},
  {"return 'b' .. L\"a\"", "test:1: attempt to concatenate a wstring value"},
  {"return L\"a\" .. nil", "test:1: attempt to concatenate a wstring value"},
  {"return 1 < {}", "test:1: attempt to compare number with table"},
  {"return {} < {}", "test:1: attempt to compare two table values"},
  {"return 1 < '2'", "test:1: attempt to compare number with string"},
  {"return '1' <= 2", "test:1: attempt to compare string with number"},
  {"return 1 < L\"2\"", "test:1: attempt to compare number with wstring"},
  {"return L\"1\" >= 2", "test:1: attempt to compare number with wstring"},
  {"local lt = {__lt = function() return true end} return 1 < setmetatable({}, lt)",
   "test:1: attempt to compare number with table"},
  {"for i = 1, 'x' do end", "test:1: `for' limit must be a number"},
  {"for i = {}, 2 do end", "test:1: attempt to perform arithmetic on a table value"},
  {"local x = 1 & 'a'", "test:1: attempt to perform arithmetic on a string value"},
  {"local s = 'a' return 2 << s", "test:1: attempt to perform arithmetic on local `s' (a string value)"},
  {"\n\nerror('boom')", "test:3: boom"},
  {"error('plain', 0)", "plain"},
  {"x = = 1", "test:1: unexpected symbol near `='"},
  {"for i = 1 do end", "test:1: `,' expected near `do'"},
  {"local s = 'open", "test:1: unfinished string near `<eof>'"},
  {"local s = 'open\nx'", "test:1: unfinished string near `'open'"},
  {"local s = \"a\\\"b\nx\"", "test:1: unfinished string near `\"a\"b'"},
  {"return 1 .. 2 ..", "test:1: unexpected symbol near `<eof>'"},
  {"if x then", "test:1: `end' expected near `<eof>'"},
  {"while true do\n\nx = 1", "test:3: `end' expected (to close `while' at line 1) near `<eof>'"},
  {"return '\\300'", "test:1: escape sequence too large near `''"},
  {"return 'ab\\256'", "test:1: escape sequence too large near `'ab'"},
  {"return L\"ab\\256\"", "test:1: escape sequence too large near `*wstring'"},
  {"local 'x'", "test:1: <name> expected near `'x''"},
  {"local [[a\nb]]", "test:2: <name> expected near `[[a\nb]]'"},
  {"local L\"x\"", "test:1: <name> expected near `*wstring'"},
  {"while 1 do break 0x0 end", "test:1: loop block number out of range near `end'"},
  {"while 1 do break 1.50\n; end", "test:2: loop block number must be integer near `;'"},
  {"return 3..4", "test:1: ambiguous syntax (decimal point x string concatenation) near `3..'"},
  {"return 1e", "test:1: malformed number near `1e'"},
  {"return 0xg", "test:1: malformed number near `0xg'"},
  {"x = \1", "test:1: invalid control char near `char(1)'"},
  {"return L'x'", "test:1: attempt to call global `L' (a nil value)"},
}
for _, c in ipairs(cases) do
  local got = err(c[1])
  assert(got == c[2], c[1] .. " => " .. tostring(got))
end

-- error with a non-string value, and error levels
local ok, v = pcall(error, {code = 1})
assert(not ok and v.code == 1)
local function lvl2() error("deep", 2) end
local function caller() lvl2() end
local ok2, m2 = pcall(caller)
assert(not ok2 and string.find(m2, "deep", 1, true))

-- chunk names: strings show their first line
local f, msg = loadstring("x = = 2")
assert(f == nil and string.find(msg, "[string \"x = = 2\"]:1:", 1, true))

-- xpcall calls the handler with the message
local okx, handled = xpcall(function() error("raw") end, function(m) return "handled: " .. m end)
assert(not okx and string.find(handled, "handled: ", 1, true))

-- errors in the handler are reported as such
local oke, me = xpcall(function() error("x") end, function() error("again") end)
assert(not oke)

-- overflows are reported the same way every time, whether the call records or the stack run out
local function endless() endless() end
local function wide()
  local a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20,
    a21, a22, a23, a24, a25, a26, a27, a28, a29, a30, a31, a32, a33, a34, a35, a36, a37, a38, a39, a40 = 1
  wide()
end
for round = 1, 3 do
  for _, f in ipairs({endless, wide}) do
    local okOverflow, overflowMsg = pcall(f)
    assert(not okOverflow and string.find(overflowMsg, "stack overflow", 1, true), round .. ": " .. overflowMsg)
  end
end
local okHandled, handledMsg = xpcall(wide, function(m) return "handled: " .. m end)
assert(not okHandled and string.find(handledMsg, "handled: ", 1, true) and string.find(handledMsg, "stack overflow", 1, true))

do
  -- Variables named in error messages. A name is given only when every way the code can reach the
  -- failing instruction agrees on where the value came from: after `and', `or' and branches that
  -- disagree the message names nothing rather than a variable the value did not come from.
  local cases = {
    -- values that came through `and' / `or': each was once blamed on the last operand written
    {"local c, x, f = true, 5, nil; (c and x or f)()", "test:1: attempt to call a number value"},
    {"local c, t = true, {f = 5}; (c and t.f or g)()", "test:1: attempt to call a number value"},
    {"local a, b = {}, true; return 1 + (b and a or x)", "test:1: attempt to perform arithmetic on a table value"},
    {"local t = {a = {}}; return 'x' .. (t.a or t.b)", "test:1: attempt to concatenate a table value"},
    {"for i = 1, 2 do local t = {f = i}; (i == 2 and t.f or print)('') end", "test:1: attempt to call a number value"},

    -- branches that all lead to one writer keep the name
    {"local c = false\nif c then print('never') else local t = {} t:nomethod() end",
     "test:2: attempt to call method `nomethod' (a nil value)"},
    {"local c = true\nif c then local a = print else local b = 2 end\nundefined()",
     "test:3: attempt to call global `undefined' (a nil value)"},
    {"if x then y = t.p else y = t.q end", "test:1: attempt to index global `t' (a nil value)"},
    {"local f\nif true then f = 1 else f = print end\nf()", "test:3: attempt to call local `f' (a number value)"},
    {"local c = 1\nif c == 2 then c = nil elseif c == 1 then local m = {}; m.x.y = 0 end",
     "test:2: attempt to index field `x' (a nil value)"},

    -- loops: inside the body, on a later iteration, and after the loop
    {"for i = 1, 2 do\n  if i == 2 then local t = {} t.a.b = 1 end\nend", "test:2: attempt to index field `a' (a nil value)"},
    {"for k, v in pairs({a = 1}) do v() end", "test:1: attempt to call local `v' (a number value)"},
    {"local f = print\nfor i = 1, 2 do f('') f = i end", "test:2: attempt to call local `f' (a number value)"},
    {"local i = 0\nwhile true do i = i + 1 if i > 2 then break end end\ni()",
     "test:3: attempt to call local `i' (a number value)"},
    {"while false do local q = print end\nnofunc()", "test:2: attempt to call global `nofunc' (a nil value)"},
    {"local n = 0\nrepeat n = n + 1 if n < 2 then continue end undefinedfn() until n >= 2",
     "test:2: attempt to call global `undefinedfn' (a nil value)"},
    {"local t = {}\nfor i = 1, 3 do if i == 3 then t.u.v = i else t[i] = print end end",
     "test:2: attempt to index field `u' (a nil value)"},
  }
  for _, c in ipairs(cases) do
    local got = err(c[1])
    assert(got == c[2], c[1] .. " => " .. tostring(got))
  end

  -- argument errors name the function through the caller's code in the same way
  local function argerror(f)
    local ok, m = pcall(f)
    assert(not ok)
    return (string.gsub(m, "^[^ ]+: ", ""))
  end
  local s = string
  assert(argerror(function() local c = true local r = (c and s.rep or s.sub)() return r end) ==
    "bad argument #1 to `?' (string expected, got no value)")
  assert(argerror(function() local c = true if c then c = s.sub end local r = s.rep() return r end) ==
    "bad argument #1 to `rep' (string expected, got no value)")
end
