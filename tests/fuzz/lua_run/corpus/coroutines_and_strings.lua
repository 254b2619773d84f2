local co = coroutine.wrap(function(a) for i = 1, 3 do a = coroutine.yield(a .. i) end return L"end" end)
local s = co("x") .. co("y")
local t = {}
for w in string.gfind("a b c", "%a") do table.insert(t, w) end
table.sort(t, function(p, q) return p > q end)
return s, table.concat(t), string.format("%q %d", s, 3), pcall(error, {1})
