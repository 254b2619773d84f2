-- Code generation of conditions, assignments, varargs, loops and constructors, checked by value.
local function check(a, b, msg) if a ~= b then error(msg .. ": got " .. tostring(a) .. " expected " .. tostring(b), 2) end end
-- and/or value semantics
local x, y = nil, 5
check(x and 1 or 2, 2, "a1")
check(y and 1 or 2, 1, "a2")
check(x or y, 5, "a3")
check(false or nil, nil, "a4")
check(nil and nil, nil, "a5")
check(1 and false, false, "a6")
check((1 < 2) and "y" or "n", "y", "a7")
check((1 > 2) or "z", "z", "a8")
check(not (1 == 1) or 7, 7, "a9")
local t = {}
t.a = t.b or 3
check(t.a, 3, "a10")
local function f() return nil end
check(f() or "d", "d", "a11")
check(x == nil and y == 5, true, "a12")
check(not x, true, "a13")
check(not not y, true, "a14")
local c = 0
if x or y > 3 then c = 1 end
check(c, 1, "a15")
if not (x or y < 3) then c = 2 end
check(c, 2, "a16")
while x do end
repeat c = c + 1 until c > 5 and y
check(c, 6, "a17")
-- comparisons as values
local b1 = 1 < 2
local b2 = 1 == 2
check(b1, true, "b1") check(b2, false, "b2")
local b3 = (1 ~= 2) == true
check(b3, true, "b3")
-- nested functions and upvalues
local function adder(n) return function(m) return function(k) return n + m + k end end end
check(adder(1)(2)(3), 6, "c1")
-- multiple assignment with calls
local function mr() return 1, 2, 3 end
local p, q, r, s = 0, mr()
check(p, 0, "d1") check(q, 1, "d2") check(s, 3, "d3")
local tt = {}
tt.x, tt.y = mr()
check(tt.y, 2, "d4")
-- varargs forwarding
local function va(...) return unpack(arg) end
local v1, v2, v3 = va(7, 8, 9)
check(v3, 9, "e1")
local function va2(a, ...) return a, arg.n end
check(select == nil, true, "e0")
local g1, g2 = va2(1, nil, nil)
check(g2, 2, "e2")
-- string escapes
check("\65\066\x43", "ABC", "f1")
check(string.len("a\0b"), 3, "f2")
check('\'' .. "\"", "'\"", "f3")
-- numeric for with negative/fractional steps
local cnt = 0
for i = 10, 1, -3 do cnt = cnt + 1 end
check(cnt, 4, "g1")
cnt = 0
for i = 0, 1, 0.25 do cnt = cnt + 1 end
check(cnt, 5, "g2")
for i = 1, 0 do error("no") end
-- concat chains
local s1 = "a" .. "b" .. "c" .. 1 .. 2
check(s1, "abc12", "h1")
local n1 = 1
local s2 = n1 .. n1 + 1
check(s2, "12", "h2")
-- table constructors with > 32 items and nested
local big = {1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35, {1, {2}}}
check(big[35], 35, "i1") check(big[36][2][1], 2, "i2")
-- local function recursion
local function fact(n) if n == 0 then return 1 end return n * fact(n - 1) end
check(fact(5), 120, "j1")
-- method call on result
local obj = {v = 3, get = function(self) return self.v end}
local function getobj() return obj end
check(getobj():get(), 3, "k1")
