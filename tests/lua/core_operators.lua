-- Operators, their priorities, bit operators and hexadecimal numerals.
assert(1 + 2 * 3 == 7)
assert((1 + 2) * 3 == 9)
assert(2 * 3 .. "" == "6")
assert("a" .. "b" == "ab" and 1 .. 2 == "12")
assert(not nil == true)
assert(-2 - -2 == 0)
assert(1 < 2 and 2 <= 2 and 3 > 2 and 3 >= 3 and 1 ~= 2)
assert("a" < "b" and "ab" < "b" and "" < "a")
assert(not pcall(function() return 1 < "2" end))
assert(not pcall(function() return {} < {} end))

-- ^ is exclusive or on numbers.
assert(5 ^ 3 == 6)
assert(2 ^ 2 == 0)
assert(1 ^ 1 ^ 1 == 1)  -- right associative: 1 ^ (1 ^ 1) = 1 ^ 0

-- Hexadecimal numerals: lower-case x only, up to 8 digits, unsigned 32-bit.
assert(0x10 == 16 and 0xFF == 255 and 0xff == 255)
assert(0xffffffff == 4294967295)
assert(0x0 == 0)
-- 0X10 is the numeral 0 followed by the name X10
assert(loadstring("local zero = 0X10") == nil)

-- Bit operators work on 32-bit unsigned values.
assert(0xFFFFFFFF & 0xFF == 255)
assert(-1 & 0xFF == 255)
assert(-1 >> 28 == 15)
assert(1 << 31 == 2147483648)
assert(1 << 32 == 1)
assert(8 >> 33 == 4)
assert(3.9 | 0 == 3)
assert(-3.9 | 0 == 4294967293)
assert(6 | 1 == 7 and 6 & 3 == 2)
assert((4294967296 + 5) | 0 == 5)
assert((0/0) | 0 == 0)

-- Bit operators bind tighter than + - * /.
assert(1 + 2 & 3 == 3)          -- 1 + (2 & 3)
assert(2 * 1 << 2 == 8)         -- 2 * (1 << 2)
assert(7 & 3 & 1 == 1)          -- (7 & 3) & 1
assert(3 & 5 ^ 1 == 0)          -- 3 & (5 ^ 1) = 3 & 4
assert(-1 & 1 == 1)             -- (-1) & 1
assert("x" .. 6 | 1 == "x7")    -- "x" .. (6 | 1)

-- Strings are not coerced by bit operators, unlike arithmetic.
assert("3" + 1 == 4)
local ok, msg = pcall(function() return "3" & 1 end)
assert(not ok and string.find(msg, "attempt to perform arithmetic on", 1, true))
ok, msg = pcall(function() return L"10" & 1 end)
assert(not ok and string.find(msg, "attempt to perform arithmetic on", 1, true))
ok, msg = pcall(function() return 1 | {} end)
assert(not ok and string.find(msg, "attempt to perform arithmetic on a table value", 1, true))

-- ^ on values that only convert to numbers calls the global __pow.
__pow = function(a, b) return a * 100 + b end
assert("2" ^ 3 == 203)
__pow = nil
ok, msg = pcall(function() return "2" ^ 3 end)
assert(not ok and string.find(msg, "`__pow' (`^' operator) is not a function", 1, true))

-- numbers join as "%.14g" shows them, wherever they stand in a chain of joins
local z, big, tiny, third = 0 * -1, 1e15, 1e-5, 1 / 3  -- z: a negative zero
assert("a" .. z == "a-0" and z .. "" == "-0")
assert("[" .. big .. "|" .. tiny .. "|" .. third .. "|" .. -123456789012 .. "]" ==
       "[1e+15|1e-05|0.33333333333333|-123456789012]")
assert(1 .. 2 .. 3 == "123" and 10 .. "" == "10" and "" .. 7 == "7")
-- a number joined with a string keeps its own value in the variable it came from
local kept = 42
local joined = "n=" .. kept
assert(joined == "n=42" and type(kept) == "number")
-- __concat sees a number that an empty string turned into text, as before
local seen
local catcher = setmetatable({}, {__concat = function(a, b) seen = b return "caught" end})
assert(catcher .. 5 .. "" == "caught" and seen == "5")
assert(catcher .. 5 == "caught" and seen == 5)
