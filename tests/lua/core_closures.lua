-- Closures and upvalues.
local function counter()
  local n = 0
  return function() n = n + 1 return n end, function() return n end
end
local inc, get = counter()
inc()
inc()
assert(get() == 2)
local inc2 = counter()
assert(inc2() == 1 and get() == 2)

-- upvalues shared between sibling closures and the enclosing function
local function shared()
  local v = 1
  local function set(x) v = x end
  local function read() return v end
  set(5)
  assert(v == 5)
  return set, read
end
local set, read = shared()
set(9)
assert(read() == 9)

-- nested upvalues through several levels
local function outer()
  local a = 1
  return function()
    local b = 2
    return function() a = a + 1 return a + b end
  end
end
local f = outer()()
assert(f() == 4 and f() == 5)

-- closures in a loop each see their own iteration's variable
local fs = {}
for i = 1, 3 do fs[i] = function() return i end end
assert(fs[1]() == 1 and fs[2]() == 2 and fs[3]() == 3)
fs = {}
local j = 1
while j <= 3 do
  local k = j
  fs[j] = function() return k end
  j = j + 1
end
assert(fs[1]() == 1 and fs[3]() == 3)

-- a closure made in a repeat body
fs = {}
local r = 0
repeat
  r = r + 1
  local c = r * 2
  fs[r] = function() return c end
until r == 2
assert(fs[1]() == 2 and fs[2]() == 4)

-- upvalues survive the frame that created them, also after errors
local function maker()
  local secret = "s"
  local g = function() return secret end
  error(g)
end
local ok, g = pcall(maker)
assert(not ok and g() == "s")
