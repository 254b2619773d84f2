-- The coroutine table: status transitions, values through resume and yield, errors, wrap.

local log = {}
local co
co = coroutine.create(function(a, b)
  table.insert(log, coroutine.status(co))
  local c = coroutine.yield(a + b)
  local d, e = coroutine.yield(c * 2)
  return d + e, "done"
end)
assert(coroutine.status(co) == "suspended", "a new coroutine is suspended")
local ok, v = coroutine.resume(co, 1, 2)
assert(ok and v == 3 and log[1] == "running")
assert(coroutine.status(co) == "suspended", "a yielded coroutine is suspended")
ok, v = coroutine.resume(co, 10)
assert(ok and v == 20)
local r1, r2, r3 = coroutine.resume(co, 4, 5)
assert(r1 == true and r2 == 9 and r3 == "done")
assert(coroutine.status(co) == "dead", "a finished coroutine is dead")
local again, message = coroutine.resume(co)
assert(again == false and string.find(message, "cannot resume dead coroutine", 1, true), tostring(message))

-- An error ends the coroutine and comes back as false and the message.
local failing = coroutine.create(function() error("boom") end)
local okFail, failMessage = coroutine.resume(failing)
assert(not okFail and string.find(failMessage, "boom", 1, true))
assert(coroutine.status(failing) == "dead", "a coroutine that failed is dead")
local failingTable = coroutine.create(function() error({code = 7}) end)
local _, errorValue = coroutine.resume(failingTable)
assert(type(errorValue) == "table" and errorValue.code == 7, "error values pass unchanged")

-- A coroutine cannot resume itself.
local selfResume
selfResume = coroutine.create(function() return coroutine.resume(selfResume) end)
local okSelf, innerOk, innerMessage = coroutine.resume(selfResume)
assert(okSelf and innerOk == false and string.find(innerMessage, "non-suspended", 1, true), tostring(innerMessage))

-- wrap: a function that resumes and raises the coroutine's errors with a position.
local gen = coroutine.wrap(function() for i = 1, 3 do coroutine.yield(i) end end)
assert(gen() == 1 and gen() == 2 and gen() == 3)
gen()
local okDead, deadMessage = pcall(gen)
assert(not okDead and string.find(deadMessage, "cannot resume dead coroutine", 1, true))
local wrappedError = coroutine.wrap(function() error("inside", 0) end)
local okWrapped, wrappedMessage = pcall(wrappedError)
assert(not okWrapped and string.find(wrappedMessage, "inside$"), wrappedMessage)

-- Argument checks.
local checks = {
  {function() return coroutine.create(print) end, "Lua function expected"},
  {function() return coroutine.create(1) end, "Lua function expected"},
  {function() return coroutine.resume(1) end, "coroutine expected"},
  {function() return coroutine.status({}) end, "coroutine expected"},
}
for i = 1, table.getn(checks) do
  local okCheck, checkMessage = pcall(checks[i][1])
  assert(not okCheck and string.find(checkMessage, checks[i][2], 1, true), "check " .. i .. ": " .. tostring(checkMessage))
end

-- Yielding from the main thread is refused.
local okYield = pcall(coroutine.yield, 1)
assert(not okYield, "yield outside a coroutine")
