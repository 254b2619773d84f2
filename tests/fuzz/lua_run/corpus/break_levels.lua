while 1 do repeat break 2 until x end
for k, v in pairs(t) do continue 1 end
return 0xffffffff ^ 3 >> 1 | 4
