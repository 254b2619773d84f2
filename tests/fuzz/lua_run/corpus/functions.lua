function a.b.c:m(x, ...) local s = [[long [[nested]] ]] .. "\65\n" return arg.n, -x, not x end
