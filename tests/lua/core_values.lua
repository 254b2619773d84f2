-- Values, types and coercions.
assert(type(nil) == "nil" and type(true) == "boolean" and type(1) == "number")
assert(type("s") == "string" and type({}) == "table" and type(print) == "function")
assert(type(L"w") == "wstring")

-- Strings convert to numbers for arithmetic, blanks around allowed.
assert("10" + 1 == 11)
assert(" 3 " * "2" == 6)
assert("0x10" + 0 == 16)
assert(-"2" == -2)
assert(10 .. "" == "10")
assert(1.5 .. "|" .. 1e15 .. "|" .. 2^0 == "1.5|1e+15|" .. (2 ^ 0))
assert(tostring(1/3) == "0.33333333333333")
assert(not pcall(function() return "abc" + 1 end))
assert(not pcall(function() return {} + 1 end))

-- Only nil and false are false.
assert(0 and "" and {} and true)
assert((nil or false) == false)
assert((false or nil) == nil)

-- Equality never converts.
assert("1" ~= 1)
assert(1 == 1.0)
local t = {}
assert(t == t and t ~= {})

-- Multiple assignment evaluates before assigning.
local a, b, c = 1, 2
assert(a == 1 and b == 2 and c == nil)
a, b = b, a
assert(a == 2 and b == 1)
local x = {1, 2}
local i = 1
i, x[i] = i + 1, 20
assert(i == 2 and x[1] == 20 and x[2] == 2)

-- Long strings nest and skip a first newline.
local long = [[
a [[nested]] b]]
assert(long == "a [[nested]] b")
-- comments --[[ nest ]] too
--[[ a [[ nested ]] comment ]]
assert(loadstring("--[[ a [[ b ]] c ]] return 7")() == 7)
assert(loadstring("--[[ a [[ b ]] return 7") == nil)  -- the inner ]] closes only the inner level
