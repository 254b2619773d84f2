-- Variables named in error messages. A name is given only when every way the code can reach the
-- failing instruction agrees on where the value came from: after `and', `or' and branches that
-- disagree the message names nothing rather than a variable the value did not come from.
local function err(src)
  local f, msg = loadstring(src, "=test")
  if not f then return msg end
  local ok, m = pcall(f)
  assert(not ok, src)
  return m
end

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
