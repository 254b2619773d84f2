local s = "key = value; n=12 (a(b)c) \0end"
local a, b, k, v = string.find(s, "(%w+)%s*=%s*(%w+)", 1)
local r = string.gsub(s, "(%a)(%d*)", "%2%1", 3) .. string.gsub(s, "%b()", function(x) return string.upper(x) end)
for w, p in string.gfind(s, "(%a+)()") do r = r .. w .. p end
local f = string.format("%5.2f|%-3d|%x|%c|%q|%Q|%B|%bd%bw%bb%bF%bf", 1 / 3, -7, 255, 65, s, L"w\x263A", true, -2, 3, 4, 0.5, 1)
local packed = string.pack(">h H i I f d B z p P a wz @8:32 b @", -1, 2, -3, 4, 0.5, 1 / 3, true, "z", "p", "P", "a", L"wz", 9)
local t = {string.unpack(packed, ">h H i I f d B z p P a wz b", 1)}
return a, b, k, v, r, f, table.getn(t), string.lualex("\\x41\\n\\065\\q", 0), string.lualex("\\x263A", 1), tonumber("ff", 16), towstring(s), tostring(L"x"), string.rep(s, 2), string.sub(s, -5), string.byte(s, 3)
