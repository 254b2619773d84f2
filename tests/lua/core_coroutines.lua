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
