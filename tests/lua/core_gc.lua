-- Weak tables and finalisers.
local weakv = setmetatable({}, {__mode = "v"})
weakv[1] = {}
weakv[2] = L"wide value"
weakv[3] = "narrow value"
local kept = {}
weakv[4] = kept
fullcollect()
assert(weakv[1] == nil)
assert(weakv[2] == L"wide value")
assert(weakv[3] == "narrow value")
assert(weakv[4] == kept)

local weakk = setmetatable({}, {__mode = "k"})
weakk[{}] = 1
weakk[kept] = 2
weakk[L"key"] = 3
fullcollect()
local n = 0
for k, v in pairs(weakk) do n = n + 1 end
assert(n == 2 and weakk[kept] == 2 and weakk[L"key"] == 3)

-- a wide-string __mode does not make a table weak
local notweak = setmetatable({}, {__mode = L"kv"})
notweak[1] = {}
notweak[{}] = 2
fullcollect()
assert(notweak[1] ~= nil)
n = 0
for k in pairs(notweak) do n = n + 1 end
assert(n == 2)

-- collectgarbage and gcinfo report kilobytes
local inUse, threshold = gcinfo()
assert(type(inUse) == "number" and type(threshold) == "number")
for i = 1, 1000 do local garbage = {i, tostring(i)} end
collectgarbage()
local after = gcinfo()
assert(after <= inUse + 64)

-- strings stay interned through collections
local s1 = "abc" .. "def"
fullcollect()
assert(s1 == "abcdef")
