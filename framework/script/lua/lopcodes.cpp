#include "framework/script/lua/lopcodes.h"

const char *const luaP_opnames[NUM_OPCODES] = {
    "MOVE",   "LOADK",  "LOADBOOL", "LOADNIL",  "GETUPVAL", "GETGLOBAL", "GETTABLE", "SETGLOBAL",
    "SETUPVAL", "SETTABLE", "NEWTABLE", "SELF", "ADD",      "SUB",       "MUL",      "DIV",
    "BAND",   "BOR",    "SHL",      "SHR",      "POW",      "UNM",       "NOT",      "CONCAT",
    "JMP",    "EQ",     "LT",       "LE",       "TEST",     "CALL",      "TAILCALL", "RETURN",
    "FORLOOP", "TFORLOOP", "TFORPREP", "SETLIST", "SETLISTO", "CLOSE",   "CLOSURE"};

namespace {
constexpr uint8_t mode(int test, int brk, int k, int breg, int crk, int setA, int format) {
  return static_cast<uint8_t>((test << OpModeT) | (brk << OpModeBrk) | (k << OpModeK) |
                              (breg << OpModeBreg) | (crk << OpModeCrk) | (setA << OpModesetA) | format);
}
}  // namespace

// Arguments of mode(): test, B is RK, Bx is a constant, B is a register, C is RK, sets A, format.
const uint8_t luaP_opmodes[NUM_OPCODES] = {
    mode(0, 0, 0, 1, 0, 1, iABC),   // OP_MOVE
    mode(0, 0, 1, 0, 0, 1, iABx),   // OP_LOADK
    mode(0, 0, 0, 0, 0, 1, iABC),   // OP_LOADBOOL
    mode(0, 0, 0, 1, 0, 1, iABC),   // OP_LOADNIL
    mode(0, 0, 0, 0, 0, 1, iABC),   // OP_GETUPVAL
    mode(0, 0, 1, 0, 0, 1, iABx),   // OP_GETGLOBAL
    mode(0, 0, 0, 1, 1, 1, iABC),   // OP_GETTABLE
    mode(0, 0, 1, 0, 0, 0, iABx),   // OP_SETGLOBAL
    mode(0, 0, 0, 0, 0, 0, iABC),   // OP_SETUPVAL
    mode(0, 1, 0, 0, 1, 0, iABC),   // OP_SETTABLE
    mode(0, 0, 0, 0, 0, 1, iABC),   // OP_NEWTABLE
    mode(0, 0, 0, 1, 1, 1, iABC),   // OP_SELF
    mode(0, 1, 0, 0, 1, 1, iABC),   // OP_ADD
    mode(0, 1, 0, 0, 1, 1, iABC),   // OP_SUB
    mode(0, 1, 0, 0, 1, 1, iABC),   // OP_MUL
    mode(0, 1, 0, 0, 1, 1, iABC),   // OP_DIV
    mode(0, 1, 0, 0, 1, 1, iABC),   // OP_BAND
    mode(0, 1, 0, 0, 1, 1, iABC),   // OP_BOR
    mode(0, 1, 0, 0, 1, 1, iABC),   // OP_SHL
    mode(0, 1, 0, 0, 1, 1, iABC),   // OP_SHR
    mode(0, 1, 0, 0, 1, 1, iABC),   // OP_POW
    mode(0, 0, 0, 1, 0, 1, iABC),   // OP_UNM
    mode(0, 0, 0, 1, 0, 1, iABC),   // OP_NOT
    mode(0, 0, 0, 1, 1, 1, iABC),   // OP_CONCAT
    mode(0, 0, 0, 0, 0, 0, iAsBx),  // OP_JMP
    mode(1, 1, 0, 0, 1, 0, iABC),   // OP_EQ
    mode(1, 1, 0, 0, 1, 0, iABC),   // OP_LT
    mode(1, 1, 0, 0, 1, 0, iABC),   // OP_LE
    mode(1, 0, 0, 1, 0, 1, iABC),   // OP_TEST
    mode(0, 0, 0, 0, 0, 0, iABC),   // OP_CALL
    mode(0, 0, 0, 0, 0, 0, iABC),   // OP_TAILCALL
    mode(0, 0, 0, 0, 0, 0, iABC),   // OP_RETURN
    mode(0, 0, 0, 0, 0, 0, iAsBx),  // OP_FORLOOP
    mode(1, 0, 0, 0, 0, 0, iABC),   // OP_TFORLOOP
    mode(0, 0, 0, 0, 0, 0, iAsBx),  // OP_TFORPREP
    mode(0, 0, 0, 0, 0, 0, iABx),   // OP_SETLIST
    mode(0, 0, 0, 0, 0, 0, iABx),   // OP_SETLISTO
    mode(0, 0, 0, 0, 0, 0, iABC),   // OP_CLOSE
    mode(0, 0, 0, 0, 0, 1, iABx),   // OP_CLOSURE
};
