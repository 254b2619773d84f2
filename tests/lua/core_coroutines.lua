-- Coroutines: resume and yield, host yields, errors, dead coroutines.
local co = coroutine.create(function(a, b)
  local c = coroutine.yield(a + b)
  local d, e = coroutine.yield(c * 2)
  return d + e
end)
local ok, v = coroutine.resume(co, 1, 2)
assert(ok and v == 3)
assert(coroutine.status(co) == "suspended")
ok, v = coroutine.resume(co, 10)
assert(ok and v == 20)
ok, v = coroutine.resume(co, 3, 4)
assert(ok and v == 7)
assert(coroutine.status(co) == "dead")
ok, v = coroutine.resume(co)
assert(not ok and v == "cannot resume dead coroutine")

-- wrap, yielding across nested script calls
local gen = coroutine.wrap(function()
  local function walk(n) if n > 0 then walk(n - 1) coroutine.yield(n) end end
  walk(3)
end)
assert(gen() == 1 and gen() == 2 and gen() == 3)

-- a host function yields with lua_yield
local hy = coroutine.create(function(x)
  local back = hostyield(x, x + 1)
  return back * 2
end)
local ok1, p, q = coroutine.resume(hy, 5)
assert(ok1 and p == 5 and q == 6)
local ok2, r = coroutine.resume(hy, 21)
assert(ok2 and r == 42)

-- yield across a host call is refused
local across = coroutine.create(function() hostcall(coroutine.yield, 1) end)
local okA, msgA = coroutine.resume(across)
assert(not okA and string.find(msgA, "attempt to yield across metamethod/C-call boundary", 1, true))

-- errors inside a coroutine end it
local bad = coroutine.create(function() local x = nil; return x.y end)
local okB, msgB = coroutine.resume(bad)
assert(not okB and string.find(msgB, "attempt to index local `x'", 1, true))
assert(coroutine.status(bad) == "dead")
assert(select == nil)
local okC, msgC = coroutine.resume(bad)
assert(not okC and msgC == "cannot resume dead coroutine")

-- a running coroutine cannot be resumed
local selfres
selfres = coroutine.create(function() return coroutine.resume(selfres) end)
local okS, innerOk, innerMsg = coroutine.resume(selfres)
assert(okS and not innerOk and innerMsg == "cannot resume non-suspended coroutine")

-- yielding from the main thread is an error
assert(not pcall(coroutine.yield, 1))

-- many coroutines, each with its own stack
local cos = {}
for i = 1, 50 do
  cos[i] = coroutine.create(function(n) for k = 1, 3 do n = n + coroutine.yield(n) end return n end)
end
for i = 1, 50 do assert(select == nil) local _, n = coroutine.resume(cos[i], i) assert(n == i) end
for i = 1, 50 do local _, n = coroutine.resume(cos[i], 1) assert(n == i + 1) end

-- Upvalues of a collected coroutine, non-string errors, deep recursion and tail-call yields.
local getter
do
  local co = coroutine.create(function()
    local secret = {v = 42}
    getter = function() return secret.v end
    coroutine.yield()
    secret = nil
  end)
  coroutine.resume(co)
end
for i = 1, 3 do fullcollect() end
assert(getter() == 42)
local junk = {}
for i = 1, 1000 do junk[i] = {i} end
fullcollect()
assert(getter() == 42)
-- error with non-string objects through coroutine
local co2 = coroutine.create(function() error({code = 7}) end)
local ok, e = coroutine.resume(co2)
assert(not ok and e.code == 7)
-- deep recursion inside coroutine
local co3 = coroutine.create(function() local function r(n) if n == 0 then return 0 end return 1 + r(n - 1) end return r(3000) end)
local ok3, v3 = coroutine.resume(co3)
assert(ok3 and v3 == 3000, tostring(v3))
-- tail call yield
local co4 = coroutine.wrap(function(a) local b = coroutine.yield(a + 1) return coroutine.yield(b * 2) end)
assert(co4(1) == 2)
assert(co4(5) == 10)
assert(co4("done") == "done")
-- string keys and method calls on strings via type table
assert(("x"):rep(3) == "xxx")

-- Resumes nest on the C stack: a runaway chain of nested resumes is an error, not a crash.
local function nest(n)
  if n == 0 then return 0 end
  local co = coroutine.create(nest)
  local ok, v = coroutine.resume(co, n - 1)
  if not ok then error(v, 0) end
  return v + 1
end
assert(nest(100) == 100)
local okNest, msgNest = pcall(nest, 100000)
assert(not okNest and msgNest == "C stack overflow")
