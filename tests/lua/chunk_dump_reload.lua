-- Precompiled chunks: string.dump output decoded field by field, reloaded in both byte orders.

-- Reads a chunk written in byte order `order` ("<" or ">") into a table of function records.
local function decode(s, order)
  local pos = 23
  local function take(fmt)
    local t = {string.unpack(s, order .. fmt, pos)}
    assert(table.getn(t) >= 2, "chunk ends early at byte " .. pos)
    pos = t[1]
    return t[2]
  end
  local function str()
    local n = take("I")
    if n == 0 then return nil end
    local text = string.sub(s, pos, pos + n - 2)
    assert(string.byte(s, pos + n - 1) == 0, "string without its zero byte")
    pos = pos + n
    return text
  end
  local function func()
    local f = {}
    f.source = str()
    f.line = take("i")
    f.nups = take("b")
    f.numparams = take("b")
    f.vararg = take("b")
    f.maxstack = take("b")
    f.lines = {}
    for i = 1, take("i") do f.lines[i] = take("i") end
    f.locals = {}
    for i = 1, take("i") do
      local name = str()
      local startpc = take("i")
      local endpc = take("i")
      f.locals[i] = {name = name, startpc = startpc, endpc = endpc}
    end
    f.upvalues = {}
    for i = 1, take("i") do f.upvalues[i] = str() end
    f.k = {}
    for i = 1, take("i") do
      local t = take("b")
      if t == 0 then
        f.k[i] = {type = 0}
      elseif t == 3 then
        f.k[i] = {type = 3, value = take("d")}
      elseif t == 4 then
        f.k[i] = {type = 4, value = str()}
      elseif t == 9 then
        local units = {}
        for j = 1, take("I") do units[j] = take("H") end
        f.k[i] = {type = 9, units = units}
      else
        error("unexpected constant type " .. t)
      end
    end
    f.p = {}
    for i = 1, take("i") do f.p[i] = func() end
    f.code = {}
    for i = 1, take("i") do f.code[i] = take("I") end
    return f
  end
  local main = func()
  assert(pos == string.len(s) + 1, "bytes left after the main function")
  return main
end

-- Writes the records back in byte order `order`.
local function encode(f, order)
  local parts = {}
  local function put(fmt, v) table.insert(parts, string.pack(order .. fmt, v)) end
  local function str(s)
    if s == nil then put("I", 0) return end
    put("I", string.len(s) + 1)
    table.insert(parts, s .. "\0")
  end
  local function func(g)
    str(g.source)
    put("i", g.line)
    put("b", g.nups) put("b", g.numparams) put("b", g.vararg) put("b", g.maxstack)
    put("i", table.getn(g.lines))
    for i = 1, table.getn(g.lines) do put("i", g.lines[i]) end
    put("i", table.getn(g.locals))
    for i = 1, table.getn(g.locals) do
      str(g.locals[i].name) put("i", g.locals[i].startpc) put("i", g.locals[i].endpc)
    end
    put("i", table.getn(g.upvalues))
    for i = 1, table.getn(g.upvalues) do str(g.upvalues[i]) end
    put("i", table.getn(g.k))
    for i = 1, table.getn(g.k) do
      local c = g.k[i]
      put("b", c.type)
      if c.type == 3 then put("d", c.value)
      elseif c.type == 4 then str(c.value)
      elseif c.type == 9 then
        put("I", table.getn(c.units))
        for j = 1, table.getn(c.units) do put("H", c.units[j]) end
      end
    end
    put("i", table.getn(g.p))
    for i = 1, table.getn(g.p) do func(g.p[i]) end
    put("i", table.getn(g.code))
    for i = 1, table.getn(g.code) do put("I", g.code[i]) end
  end
  local orderByte = "\1"
  if order == ">" then orderByte = "\0" end
  local header = "\27Lua\80" .. orderByte .. "\4\4\4\6\8\9\9\8" .. string.pack(order .. "d", 31415926)
  func(f)
  return header .. table.concat(parts)
end

local function opcodes(code)
  local ops = {}
  for i = 1, table.getn(code) do ops[i] = code[i] & 63 end
  return ops
end

local function contains(list, value)
  for i = 1, table.getn(list) do
    if list[i] == value then return true end
  end
  return false
end

-- The header is 22 bytes exactly as documented.
local source = [[
local w = L"hello"
local e = L""
local s = "text"
local n = 2.5
local nothing = (s == nil)
local function neg(x) return -x end
function make()
  return function() return w end
end
return w, e, s, n, neg(4), make()(), nil
]]
local chunk = string.dump(assert(loadstring(source, "=sample")))
local expectedHeader = {27, 76, 117, 97, 80, 1, 4, 4, 4, 6, 8, 9, 9, 8}
for i = 1, table.getn(expectedHeader) do
  assert(string.byte(chunk, i) == expectedHeader[i], "header byte " .. i)
end
local _, testNumber = string.unpack(chunk, "<d", 15)
assert(testNumber == 31415926, "test number")

-- Every constant type appears with its record; the wide literal is n = 6 and five units plus zero.
local main = decode(chunk, "<")
assert(main.source == "=sample", "main source name")
local seen = {}
for i = 1, table.getn(main.k) do
  local c = main.k[i]
  seen[c.type] = true
  if c.type == 9 and table.getn(c.units) == 6 then
    local hello = {104, 101, 108, 108, 111, 0}
    for j = 1, 6 do assert(c.units[j] == hello[j], "wide unit " .. j) end
    seen.hello = true
  elseif c.type == 9 then
    assert(table.getn(c.units) == 1 and c.units[1] == 0, "empty wide literal is n = 1")
    seen.emptywide = true
  end
end
assert(seen[0] and seen[3] and seen[4] and seen[9] and seen.hello and seen.emptywide, "constant records")

-- Opcode numbers: UNM is 21, CLOSURE 38, RETURN 31 ends every function.
assert(contains(opcodes(main.p[1].code), 21), "UNM is 21")
assert(contains(opcodes(main.code), 38), "CLOSURE is 38")
assert(main.p[1].source == nil, "nested function shares its parent's source")
local function lastOp(f) local ops = opcodes(f.code) return ops[table.getn(ops)] end
assert(lastOp(main) == 31 and lastOp(main.p[1]) == 31 and lastOp(main.p[2].p[1]) == 31, "RETURN is 31")

-- Reloading gives the same values, the same interned wide strings included.
local function check(fn)
  local w, e, s, n, negated, fromNested, none = fn()
  assert(w == L"hello" and type(w) == "wstring", "wide constant")
  assert(e == L"" and type(e) == "wstring", "empty wide constant")
  assert(s == "text" and n == 2.5 and negated == -4 and fromNested == L"hello" and none == nil, "values")
end
check(assert(loadstring(chunk)))

-- Re-encoding the decoded records gives the identical bytes; a big-endian writer's chunk loads too.
assert(encode(decode(chunk, "<"), "<") == chunk, "decoder and encoder agree")
local bigEndian = encode(main, ">")
assert(string.byte(bigEndian, 6) == 0, "order byte")
check(assert(loadstring(bigEndian)))

-- Line information survives, so runtime errors in loaded chunks still name their lines.
local failing = string.dump(assert(loadstring("local a = 1\nlocal b = nil\nreturn b.x", "=lines")))
local ok, message = pcall(assert(loadstring(failing)))
assert(not ok and string.find(message, "lines:3:", 1, true), "line of the error: " .. tostring(message))

-- Host functions cannot be dumped.
local okDump, dumpError = pcall(string.dump, print)
assert(not okDump and string.find(dumpError, "unable to dump given function", 1, true))

-- The loader's code checker accepts everything the compiler produces: each snippet runs the same
-- from source and from its dumped chunk.
local snippets = {
  "local t = {} for i = 1, 10 do t[i] = i * i end return t[10]",
  "local s = 0 for k, v in pairs({a = 1, b = 2}) do s = s + v end return s",
  "local s = 0 for i, v in ipairs({4, 5, 6}) do if i == 2 then continue end s = s + v end return s",
  "local n = 0 for i = 1, 3 do for j = 1, 3 do if j == 2 then break 2 end n = n + 1 end end return n",
  "local n = 0 while n < 5 do n = n + 1 end repeat n = n - 1 until n < 3 return n",
  "local function f(...) return arg.n, arg[1] end local a, b = f(7, 8, 9) return a + b",
  "local function f(a, b) return a .. b end return f(f('x', 1), f(2, 'y'))",
  "local function tail(n) if n == 0 then return 'done' end return tail(n - 1) end return tail(50)",
  "local t = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35} return t[35]",
  "local function three() return 1, 2, 3 end local t = {three()} return table.getn(t)",
  "local function three() return 1, 2, 3 end return select == nil and three()",
  "local o = {v = 2} function o:get(x) return self.v * x end return o:get(21)",
  "local x = 5 local f = function() x = x + 1 return x end f() return f()",
  "local a, b = 3, 4 return (a < b) and (a <= b) and not (a == b) and (a ~= b) and (b > a) and (b >= a)",
  "local a = 6 return (a & 3) + (a | 1) + (a << 1) + (a >> 1) + (a ^ 2) + -a",
  "local t = {&4 &2 x = 1} return t.x",
  [[local w = L"wide" return w .. L"!" == L"wide!"]],
  "local t = setmetatable({}, {__index = function(_, k) return k end}) return t.key",
  "local s = '' for w in string.gfind('a b c', '%a') do s = s .. w end return s",
  "local ok, e = pcall(error, 'x', 0) return e",
  "g_global = 3 return g_global",
  "local a return a == nil",
}
for i = 1, table.getn(snippets) do
  local fromSource = assert(loadstring(snippets[i], "=snippet"))
  local reloaded, message = loadstring(string.dump(fromSource))
  assert(reloaded, "snippet " .. i .. " refused: " .. tostring(message))
  local expected = {fromSource()}
  local got = {reloaded()}
  assert(expected[1] == got[1] and got[1] ~= nil, "snippet " .. i .. " runs the same")
end

-- Runtime errors in a loaded chunk name the same lines and variables as in its source.
local named = [[
local cases = {
  function() return undefinedGlobal() end,
  function() local s = nil return s.x end,
  function() local s = {} return s.a.b end,
  function() local s = {} return s:m() end,
  function() return 1 + {} end,
}
local out = {}
for i = 1, table.getn(cases) do
  local ok, m = pcall(cases[i])
  out[i] = m
end
return out
]]
local fromSourceMessages = assert(loadstring(named, "=names"))()
local fromChunkMessages = assert(loadstring(string.dump(assert(loadstring(named, "=names")))))()
local expectedMessages = {
  "names:2: attempt to call global `undefinedGlobal' (a nil value)",
  "names:3: attempt to index local `s' (a nil value)",
  "names:4: attempt to index field `a' (a nil value)",
  "names:5: attempt to call method `m' (a nil value)",
  "names:6: attempt to perform arithmetic on a table value",
}
for i = 1, table.getn(expectedMessages) do
  assert(fromSourceMessages[i] == expectedMessages[i], "from source: " .. tostring(fromSourceMessages[i]))
  assert(fromChunkMessages[i] == expectedMessages[i], "from the chunk: " .. tostring(fromChunkMessages[i]))
end

-- A nested function's upvalue names are either absent or one per upvalue; any other count is refused.
local withInner = assert(loadstring("local a, b = 1, 2 return function() return a + b end", "=upvalues"))
local records = decode(string.dump(withInner), "<")
assert(records.p[1].nups == 2 and table.getn(records.p[1].upvalues) == 2, "the inner function names both upvalues")
records.p[1].upvalues = {}
local unnamed = assert(loadstring(encode(records, "<")), "a chunk without upvalue names loads")
assert(unnamed()() == 3)
records.p[1].upvalues = {"a"}
local refused, why = loadstring(encode(records, "<"))
assert(refused == nil and why == "bad nupvalues in binary string: read 1; expected 2", tostring(why))
