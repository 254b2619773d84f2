local t = {&4 &2 1, 2, x = L"w\x263A"}
for i = 1, 10 do if i & 1 == 0 then continue end t[i] = i << 2 end
