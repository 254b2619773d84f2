// Records an unprotected script error in the program's debug log. Kept apart from the object
// headers so that the interpreter's core files need none of the framework's headers.
#ifndef LPANIC_H
#define LPANIC_H

void luaI_logpanic(const char *msg);

#endif
