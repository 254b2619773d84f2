local function mk(n) local t = {} for i = 1, n do t[i] = function() return i * n end end return t end
local fs = mk(5)
local s = 0
for i = 1, 5 do s = s + fs[i]() end
local w = {}
w[L"a"] = s .. "x"
local co = 0
while co < 10 do co = co + 1 if co & 1 == 1 then continue end w[co] = {co, L"w" .. co} end
return w
