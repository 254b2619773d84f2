-- Functions, varargs through `arg', multiple results, tail calls, recursion.
local function f(a, b, ...)
  return a, b, arg.n, arg[1], arg[2]
end
local a, b, n, x, y = f(1, 2, 3, 4)
assert(a == 1 and b == 2 and n == 2 and x == 3 and y == 4)
a, b, n = f(1)
assert(a == 1 and b == nil and n == 0)

local function count(...) return arg.n end
assert(count() == 0 and count(nil, nil) == 2)

local function three() return 1, 2, 3 end
local t = {three()}
assert(t[1] == 1 and t[3] == 3)
t = {three(), three()}
assert(table.getn(t) == 4)
t = {(three())}
assert(table.getn(t) == 1)
assert(select == nil)  -- 5.0 has no select
local p, q, r = three(), 10
assert(p == 1 and q == 10 and r == nil)

-- surplus arguments are dropped, missing ones are nil
local function two(x, y) return x, y end
local u, v = two(1, 2, 3)
assert(u == 1 and v == 2)
u, v = two()
assert(u == nil and v == nil)

-- deep tail calls do not grow the stack
local function loop(k) if k == 0 then return "done" end return loop(k - 1) end
assert(loop(100000) == "done")

-- recursion through a global and methods with self
function fact(k) if k <= 1 then return 1 end return k * fact(k - 1) end
assert(fact(10) == 3628800)
local obj = {v = 5}
function obj:get(d) return self.v + d end
function obj.static(d) return d end
assert(obj:get(1) == 6 and obj.static(2) == 2)

-- deep recursion is reported as a stack overflow, not a crash
local function down(k) return 1 + down(k + 1) end
local ok, msg = pcall(down, 1)
assert(not ok and string.find(msg, "stack overflow", 1, true))

-- a function call statement on a new line after an expression is ambiguous
assert(loadstring("local a = f\n(g)()") == nil)

-- calling through __call
local callable = setmetatable({}, {__call = function(self, z) return z * 2 end})
assert(callable(21) == 42)
