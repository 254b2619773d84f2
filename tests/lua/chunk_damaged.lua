-- Damaged precompiled chunks are refused with the loader's messages; none may crash.

local good = string.dump(assert(loadstring([[
local t = {1, 2, "three", L"four"}
local function inner(a, b) return a .. b end
return inner("x", t[3])
]], "=damaged")))

local function expectFailure(bytes, expected, name)
  local fn, message = loadstring(bytes, name)
  assert(fn == nil, "damaged chunk loaded: " .. expected)
  assert(string.find(message, expected, 1, true), "expected `" .. expected .. "', got `" .. tostring(message) .. "'")
end

local function replaceAt(s, pos, bytes)
  return string.sub(s, 1, pos - 1) .. bytes .. string.sub(s, pos + string.len(bytes))
end

-- Header faults, each with its own message.
local cases = {
  {replaceAt(good, 2, "X"), "bad signature in binary string"},
  {replaceAt(good, 5, "\81"), "binary string too new: read version 5.1; expected at most 5.0"},
  {replaceAt(good, 5, "\64"), "binary string too old: read version 4.0; expected at least 5.0"},
  {replaceAt(good, 7, "\8"), "virtual machine mismatch in binary string: size of int is 4 but read 8"},
  {replaceAt(good, 8, "\8"), "virtual machine mismatch in binary string: size of size_t is 4 but read 8"},
  {replaceAt(good, 9, "\2"), "virtual machine mismatch in binary string: size of Instruction is 4 but read 2"},
  {replaceAt(good, 10, "\7"), "virtual machine mismatch in binary string: size of OP is 6 but read 7"},
  {replaceAt(good, 11, "\9"), "virtual machine mismatch in binary string: size of A is 8 but read 9"},
  {replaceAt(good, 12, "\8"), "virtual machine mismatch in binary string: size of B is 9 but read 8"},
  {replaceAt(good, 13, "\8"), "virtual machine mismatch in binary string: size of C is 9 but read 8"},
  {replaceAt(good, 14, "\4"), "virtual machine mismatch in binary string: size of number is 8 but read 4"},
  {replaceAt(good, 15, string.pack("<d", 3.5)), "unknown number format in binary string"},
}
for i = 1, table.getn(cases) do expectFailure(cases[i][1], cases[i][2]) end

-- The main function record: source "=damaged" (size 9), line, four bytes, then the line info.
local lineCountAt = 23 + 4 + 9 + 4 + 4
expectFailure(replaceAt(good, lineCountAt, string.pack("<i", -1)), "bad integer in binary string")
expectFailure(replaceAt(good, lineCountAt, string.pack("<i", 2147483647)), "unexpected end of file in binary string")
expectFailure(replaceAt(good, 23, string.pack("<I", 4294967295)), "unexpected end of file in binary string")

-- A constant of type 5 names the type and the chunk (the name given to the loader, less its "=").
local okStart = string.find(good, "\3\0\0\0\0\0\0\240\63", 1, true)  -- the constant 1
assert(okStart, "constant record of 1 not found")
expectFailure(replaceAt(good, okStart, "\5"), "bad constant type (5) in chunkname", "=chunkname")

-- The last instruction must be RETURN (31); the loader's checker refuses anything else.
local lastWord = string.len(good) - 3
local lastOp = string.byte(good, lastWord) & 63
assert(lastOp == 31, "main function ends with RETURN")
expectFailure(replaceAt(good, lastWord, string.char(24)), "bad code in binary string")

-- Every truncation fails cleanly.
for cut = 1, string.len(good) - 1 do
  local fn, message = loadstring(string.sub(good, 1, cut))
  assert(fn == nil and type(message) == "string", "truncated chunk of " .. cut .. " bytes")
end

-- Every single-byte change either loads or is refused; none crashes.
for pos = 1, string.len(good) do
  for _, value in ipairs({0, 1, 31, 127, 128, 255}) do
    local fn, message = loadstring(replaceAt(good, pos, string.char(value)))
    assert(fn ~= nil or type(message) == "string", "byte " .. pos)
  end
end

-- Rewrites the last code word of a chunk's main function that `matches' (scanning back from the end,
-- where the main function's code sits) with `change'(word, next word).
local function wordAt(s, pos)
  local _, w = string.unpack(s, "<I", pos)
  return w
end
local function patchCode(chunk, matches, change)
  local pos = string.len(chunk) - 3
  while pos > 22 do
    local w = wordAt(chunk, pos)
    if matches(w) then
      local at, word = change(pos, w, wordAt(chunk, pos + 4))
      return string.sub(chunk, 1, at - 1) .. string.pack("<I", word) .. string.sub(chunk, at + 4)
    end
    pos = pos - 4
  end
  error("instruction not found")
end

-- An open call hands its results to the very next instruction, whose registers must start below
-- them; a call placed on the open call's own register is refused.
local openCall = string.dump(assert(loadstring("local f, g = print, print return f(g())")))
assert(loadstring(openCall), "the unpatched chunk loads")
expectFailure(patchCode(openCall,
  function(w) return (w & 63) == 29 and ((w >> 6) & 511) == 0 end,
  function(pos, w, consumer)
    assert(((consumer & 63) == 29 or (consumer & 63) == 30) and (consumer >> 24) < (w >> 24), "f(g()) calls f below g")
    return pos + 4, (consumer & 16777215) | ((w >> 24) << 24)
  end), "bad code in binary string")

-- A table constructor whose array size would not fit an int is refused.
local newTable = string.dump(assert(loadstring("local t = {1} return t")))
assert(loadstring(newTable), "the unpatched chunk loads")
expectFailure(patchCode(newTable,
  function(w) return (w & 63) == 10 end,
  function(pos, w) return pos, w | (511 << 15) end), "bad code in binary string")

-- A loaded chunk runs without upvalues, so a dumped function that uses one is refused.
local up = 1
local withUpvalue = string.dump(function() return up end)
expectFailure(withUpvalue, "bad nupvalues in binary string: read 1; expected 0")

-- A generic for's iterator call sits above its variables: a loop whose variable count (C) puts
-- that call frame past the function's registers is refused, though the variables themselves fit.
local genericFor = string.dump(assert(loadstring([[
local n = 0
for a, b, c, d, e, f, g, h, i, j in next, {1, 2, 3} do n = n + a end
return n
]])))
assert(loadstring(genericFor)() == 6, "the unpatched chunk loads and runs")
local function isForLoop(w) return (w & 63) == 33 end
local function withVariableCount(count)
  return patchCode(genericFor, isForLoop, function(pos, w) return pos, (w - (w & (511 << 6))) | ((count - 1) << 6) end)
end
assert(loadstring(withVariableCount(10))() == 6, "rewriting the count it has changes nothing")
for _, count in ipairs({11, 12, 13, 100, 511}) do
  expectFailure(withVariableCount(count), "bad code in binary string")
end
