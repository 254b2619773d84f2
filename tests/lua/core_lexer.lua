-- Lexer behaviour: tokens, numerals, characters outside ASCII.
-- a<<b>>c lexes as name << name >> name; a< <b as two <
local a, b, c = 1, 4, 1
assert(a << b >> c == 8)
assert(loadstring("return a< <b") == nil)

-- 0X10 is the numeral 0 followed by the name X10
local f = loadstring("local X10 = 5 return 0X10")
assert(f == nil)

-- bytes 128 to 254 are single-character tokens: a syntax error, not a lexer error
local g, msg = loadstring("x = \200")
assert(g == nil and string.find(msg, "unexpected symbol near `\200'", 1, true))
-- inside strings and comments they are plain bytes
assert(string.byte("\200") == 200)
-- in comments they are skipped, also a byte of 255 that would be refused outside them
assert(loadstring("-- \200 \255\nreturn 5")() == 5)
assert(loadstring("--[[ \200\n\255 ]] return 6")() == 6)

-- control characters outside strings are refused
local h, msg2 = loadstring("x = 1 \0")
assert(h == nil and string.find(msg2, "invalid control char near `char(0)'", 1, true))

-- numerals
assert(1e2 == 100 and .5 == 0.5 and 3. == 3 and 2E-1 == 0.2)
assert(0x7fffffff == 2147483647)
-- a ninth hexadecimal digit is not part of the numeral
assert(loadstring("return 0x123456789") == nil)
assert(loadstring("return 0x12345678")() == 305419896)

-- a first line starting with # is skipped
local shebang = loadstring("#!/bin/interpreter\nreturn 7")
assert(shebang() == 7)

-- UTF-16 source after the mark FF FE
local function utf16(s)
  local out = {"\255\254"}
  for i = 1, string.len(s) do out[i + 1] = string.sub(s, i, i) .. "\0" end
  return table.concat(out)
end
local wide = loadstring(utf16("return 1 + 2, 'ab', L\"cd\""))
local r1, r2, r3 = wide()
assert(r1 == 3 and r2 == "ab" and r3 == L"cd")
-- without the mark the first zero byte is a control character
local nomark = string.sub(utf16("return 1"), 3)
local f2, m2 = loadstring(nomark)
assert(f2 == nil and string.find(m2, "invalid control char", 1, true))
-- a big-endian mark is not recognised
local f3 = loadstring("\254\255r\0")
assert(f3 == nil)
-- units above 255: kept by wide literals, low byte in narrow strings, refused outside strings
local src = "\255\254" .. "r\0e\0t\0u\0r\0n\0 \0L\0\"\0\58\38\"\0,\0 \0'\0\58\38'\0"
local fw = loadstring(src)
local w, n = fw()
assert(w == L"\x263A" and n == "\58")
local fbad, mbad = loadstring("\255\254" .. "x\0=\0\58\38")
assert(fbad == nil and string.find(mbad, "invalid wide char near `char(9786)'", 1, true))
local fcomment = loadstring("\255\254" .. "-\0-\0\58\38\n\0r\0e\0t\0u\0r\0n\0 \0001\0")
assert(fcomment() == 1)
