// Records an unprotected script error in the program's debug log. Kept apart from the object
// headers because the framework's TString and the interpreter's string object share a name.
#ifndef LPANIC_H
#define LPANIC_H

void luaI_logpanic(const char *msg);

#endif
