-- Control flow, including break N and continue N on all four loop kinds.
local function collect(f)
  local out = {}
  f(function(v) out[table.getn(out) + 1] = v end)
  return table.concat(out, ",")
end

-- if / elseif / else
local function classify(n)
  if n < 0 then return "neg" elseif n == 0 then return "zero" else return "pos" end
end
assert(classify(-1) == "neg" and classify(0) == "zero" and classify(3) == "pos")

-- continue on each loop kind
assert(collect(function(put) for i = 1, 6 do if i & 1 == 1 then continue end put(i) end end) == "2,4,6")
assert(collect(function(put) for _, v in ipairs({1, 2, 3, 4}) do if v == 2 then continue end put(v) end end) == "1,3,4")
assert(collect(function(put)
  local i = 0
  while i < 5 do i = i + 1 if i == 3 then continue end put(i) end
end) == "1,2,4,5")
assert(collect(function(put)
  local i = 0
  repeat i = i + 1 if i == 2 then continue end put(i) until i >= 4
end) == "1,3,4")

-- break N leaves N loops; if and do blocks are not levels
assert(collect(function(put)
  for i = 1, 3 do
    for j = 1, 3 do
      if j == 2 then break 2 end
      put(i .. j)
    end
  end
  put("end")
end) == "11,end")
assert(collect(function(put)
  local i = 0
  while true do i = i + 1 do if i == 3 then break 1 end end end
  put(i)
end) == "3")
assert(collect(function(put)
  for _, a in ipairs({1, 2}) do
    local k = 0
    repeat
      k = k + 1
      local j = 0
      while true do j = j + 1 if j > 1 then break 3 end put(a .. k .. j) end
    until k > 5
  end
  put("out")
end) == "111,out")

-- continue N goes to the continue point of the N-th loop
assert(collect(function(put)
  for i = 1, 3 do
    for j = 1, 3 do
      if j == 2 then continue 2 end
      put(i .. j)
    end
    put("never")
  end
end) == "11,21,31")
assert(collect(function(put)
  local i = 0
  while i < 3 do
    i = i + 1
    for _, v in ipairs({"a", "b"}) do
      if v == "b" then continue 2 end
      put(i .. v)
    end
  end
end) == "1a,2a,3a")
assert(collect(function(put)
  local i = 0
  repeat
    i = i + 1
    local j = 0
    while true do j = j + 1 if j == 2 then continue 2 end put(i .. j) end
  until i == 2
end) == "11,21")

-- break 1 is break; a numeric for's limit and step are evaluated once
local n = 0
for i = 1, 10 do n = n + 1 break 1 end
assert(n == 1)
local limit = 3
n = 0
for i = 1, limit do limit = 10 n = n + 1 end
assert(n == 3)
-- a limit or step that is a numeral string converts on each step
n = 0
for i = 1, "3" do n = n + i end
assert(n == 6)
for i = "10", 1, "-4" do n = n + i end
assert(n == 6 + 10 + 6 + 2)
-- assigning to the control variable does not change the iteration
n = 0
for i = 1, 3 do i = i + 10 n = n + 1 end
assert(n == 3)
for i = 3, 1, -1 do n = n + i end
assert(n == 9)

-- each iteration has fresh locals, also when left by continue
local fns = {}
for i = 1, 4 do
  local j = i * 10
  fns[i] = function() return i + j end
  if i > 1 then continue end
end
assert(fns[1]() == 11 and fns[2]() == 22 and fns[4]() == 44)
fns = {}
local k = 0
while k < 3 do
  k = k + 1
  local v = k
  fns[k] = function() return v end
  continue
end
assert(fns[1]() == 1 and fns[2]() == 2 and fns[3]() == 3)
fns = {}
for _, v in ipairs({"x", "y"}) do
  fns[table.getn(fns) + 1] = function() return v end
  if true then continue end
end
assert(fns[1]() == "x" and fns[2]() == "y")

-- closures made inside a loop left by break 2 keep their own variables
fns = {}
for i = 1, 2 do
  local outer = i
  for j = 1, 2 do
    fns[table.getn(fns) + 1] = function() return outer end
    if i == 2 then break 2 end
  end
end
local junk = {1, 2, 3}
assert(fns[1]() == 1 and fns[3]() == 2)

-- syntax rules of the loop operands
local function syntaxError(src)
  local f, msg = loadstring(src)
  assert(f == nil, src)
  return msg
end
assert(string.find(syntaxError("while 1 do break 0 end"), "loop block number out of range", 1, true))
assert(string.find(syntaxError("while 1 do break 101 end"), "loop block number out of range", 1, true))
assert(string.find(syntaxError("while 1 do continue 0 end"), "loop block number out of range", 1, true))
assert(string.find(syntaxError("while 1 do break 1.5 end"), "loop block number must be integer", 1, true))
assert(string.find(syntaxError("while 1 do break 2 end"), "no loop to break", 1, true))
assert(string.find(syntaxError("if x then continue end"), "no loop to continue", 1, true))
assert(syntaxError("while 1 do continue x = 1 end"))
assert(syntaxError("while 1 do break x = 1 end"))
assert(loadstring("while 1 do break 1e2 end") == nil)  -- level 100 is legal but there is one loop
-- the numeral is read before the error, so the message names the token after it, on its line
for _, case in ipairs({
  {"while 1 do break 0 end", "1: loop block number out of range near `end'"},
  {"while 1 do continue 101 end", "1: loop block number out of range near `end'"},
  {"while 1 do break 1.5 end", "1: loop block number must be integer near `end'"},
  {"while 1 do break 0\n\nend", "3: loop block number out of range near `end'"},
  {"repeat continue 2.5 until x", "1: loop block number must be integer near `until'"},
  {"while 1 do break -1 end", "1: `end' expected near `-'"},
}) do
  local msg = syntaxError(case[1])
  assert(string.sub(msg, -string.len(case[2])) == case[2], msg)
end
local deep = string.rep("while 1 do ", 100) .. "break 100" .. string.rep(" end", 100)
assert(loadstring(deep))

-- a generic for with many variables: the iterator's results reach far above the variables
local function manyVariableLoop(count)
  local names = {}
  for i = 1, count do names[i] = "v" .. i end
  return "local n = 0\nfor " .. table.concat(names, ", ") .. " in next, {1, 2, 3} do n = n + v1 end\nreturn n"
end
local function threeValues(s, c)
  if c == nil then return 1 elseif c < 3 then return c + 1 end
end
for _, count in ipairs({60, 197}) do  -- 197: with n and the two hidden locals, the most a function holds
  local src = manyVariableLoop(count)
  local f = assert(loadstring(src))
  local ok, n = pcall(f)
  assert(ok and n == 6, count)
  local co = coroutine.create(f)
  ok, n = coroutine.resume(co)
  assert(ok and n == 6, count)
  -- a script iterator, and the same loop reloaded from its dump
  local g = assert(loadstring(string.gsub(src, "next, {1, 2, 3}", "iter")))
  iter = threeValues
  assert(g() == 6, count)
  assert(loadstring(string.dump(f))() == 6, count)
end
iter = nil
