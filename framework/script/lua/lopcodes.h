// Instruction words of the virtual machine. Precompiled chunks carry these numbers and this
// layout, so neither may change:
//   bits 0-5 opcode, 6-14 C, 15-23 B, 24-31 A; Bx is bits 6-23 and sBx = Bx - MAXARG_sBx.
#ifndef LOPCODES_H
#define LOPCODES_H

#include <cstdint>

typedef uint32_t Instruction;

enum OpMode { iABC, iABx, iAsBx };

#define SIZE_C 9
#define SIZE_B 9
#define SIZE_Bx (SIZE_C + SIZE_B)
#define SIZE_A 8
#define SIZE_OP 6

#define POS_C SIZE_OP
#define POS_B (POS_C + SIZE_C)
#define POS_Bx POS_C
#define POS_A (POS_B + SIZE_B)

#define MAXARG_Bx ((1 << SIZE_Bx) - 1)
#define MAXARG_sBx (MAXARG_Bx >> 1)
#define MAXARG_A ((1 << SIZE_A) - 1)
#define MAXARG_B ((1 << SIZE_B) - 1)
#define MAXARG_C ((1 << SIZE_C) - 1)

// A mask with n one bits at position p.
#define MASK1(n, p) ((~((~(Instruction)0) << (n))) << (p))
#define MASK0(n, p) (~MASK1(n, p))

#define GET_OPCODE(i) (cast(OpCode, ((i) >> POS_OP_FIELD) & MASK1(SIZE_OP, 0)))
#define POS_OP_FIELD 0
#define SET_OPCODE(i, o) ((i) = (((i) & MASK0(SIZE_OP, 0)) | cast(Instruction, o)))

#define GETARG_A(i) (cast(int, (i) >> POS_A))
#define SETARG_A(i, u) ((i) = (((i) & MASK0(SIZE_A, POS_A)) | ((cast(Instruction, u) << POS_A) & MASK1(SIZE_A, POS_A))))
#define GETARG_B(i) (cast(int, ((i) >> POS_B) & MASK1(SIZE_B, 0)))
#define SETARG_B(i, b) ((i) = (((i) & MASK0(SIZE_B, POS_B)) | ((cast(Instruction, b) << POS_B) & MASK1(SIZE_B, POS_B))))
#define GETARG_C(i) (cast(int, ((i) >> POS_C) & MASK1(SIZE_C, 0)))
#define SETARG_C(i, b) ((i) = (((i) & MASK0(SIZE_C, POS_C)) | ((cast(Instruction, b) << POS_C) & MASK1(SIZE_C, POS_C))))
#define GETARG_Bx(i) (cast(int, ((i) >> POS_Bx) & MASK1(SIZE_Bx, 0)))
#define SETARG_Bx(i, b) ((i) = (((i) & MASK0(SIZE_Bx, POS_Bx)) | ((cast(Instruction, b) << POS_Bx) & MASK1(SIZE_Bx, POS_Bx))))
#define GETARG_sBx(i) (GETARG_Bx(i) - MAXARG_sBx)
#define SETARG_sBx(i, b) SETARG_Bx((i), cast(unsigned int, (b) + MAXARG_sBx))

#define CREATE_ABC(o, a, b, c) \
  (cast(Instruction, o) | (cast(Instruction, a) << POS_A) | (cast(Instruction, b) << POS_B) | (cast(Instruction, c) << POS_C))
#define CREATE_ABx(o, a, bc) (cast(Instruction, o) | (cast(Instruction, a) << POS_A) | (cast(Instruction, bc) << POS_Bx))

// Registers available to a function; an RK operand at or above MAXSTACK names constant (x - MAXSTACK).
#define MAXSTACK 250
#define ISK(x) ((x) >= MAXSTACK)
#define INDEXK(x) ((x) - MAXSTACK)

// Invalid register that fits in 8 bits.
#define NO_REG MAXARG_A

#ifndef cast
#define cast(t, exp) ((t)(exp))
#endif

/*
  R(x) register, Kst(x) constant, RK(x) register or constant (see ISK).

  OP_MOVE      A B     R(A) := R(B)
  OP_LOADK     A Bx    R(A) := Kst(Bx)
  OP_LOADBOOL  A B C   R(A) := (Bool)B; if (C) pc++
  OP_LOADNIL   A B     R(A) := ... := R(B) := nil
  OP_GETUPVAL  A B     R(A) := UpValue[B]
  OP_GETGLOBAL A Bx    R(A) := Gbl[Kst(Bx)]
  OP_GETTABLE  A B C   R(A) := R(B)[RK(C)]
  OP_SETGLOBAL A Bx    Gbl[Kst(Bx)] := R(A)
  OP_SETUPVAL  A B     UpValue[B] := R(A)
  OP_SETTABLE  A B C   R(A)[RK(B)] := RK(C)
  OP_NEWTABLE  A B C   R(A) := {} (array size as floating byte B, hash size 2^(C-1))
  OP_SELF      A B C   R(A+1) := R(B); R(A) := R(B)[RK(C)]
  OP_ADD..OP_SHR A B C R(A) := RK(B) op RK(C)
  OP_POW       A B C   R(A) := RK(B) ^ RK(C)   (exclusive or on numbers, else the __pow path)
  OP_UNM       A B     R(A) := -R(B)
  OP_NOT       A B     R(A) := not R(B)
  OP_CONCAT    A B C   R(A) := R(B).. ... ..R(C)
  OP_JMP       sBx     pc += sBx
  OP_EQ        A B C   if ((RK(B) == RK(C)) ~= A) then pc++
  OP_LT        A B C   if ((RK(B) <  RK(C)) ~= A) then pc++
  OP_LE        A B C   if ((RK(B) <= RK(C)) ~= A) then pc++
  OP_TEST      A B C   if (R(B) <=> C) then R(A) := R(B) else pc++
  OP_CALL      A B C   R(A), ..., R(A+C-2) := R(A)(R(A+1), ..., R(A+B-1))
  OP_TAILCALL  A B C   return R(A)(R(A+1), ..., R(A+B-1))
  OP_RETURN    A B     return R(A), ..., R(A+B-2)
  OP_FORLOOP   A sBx   R(A) += R(A+2); if R(A) <?= R(A+1) then pc += sBx
  OP_TFORLOOP  A C     R(A+2), ..., R(A+2+C) := R(A)(R(A+1), R(A+2)); if R(A+2) ~= nil then pc++
  OP_TFORPREP  A sBx   if type(R(A)) == table then R(A+1) := R(A), R(A) := next; pc += sBx
  OP_SETLIST   A Bx    R(A)[Bx - Bx%FPF + i] := R(A+i), 1 <= i <= Bx%FPF + 1
  OP_SETLISTO  A Bx    as OP_SETLIST, up to the stack top
  OP_CLOSE     A       close all upvalues at or above R(A)
  OP_CLOSURE   A Bx    R(A) := closure(KPROTO[Bx], R(A), ..., R(A+n))

  B == 0 in CALL/RETURN/TAILCALL means "up to the top"; C == 0 in CALL means "set the top".
*/
enum OpCode {
  OP_MOVE,
  OP_LOADK,
  OP_LOADBOOL,
  OP_LOADNIL,
  OP_GETUPVAL,
  OP_GETGLOBAL,
  OP_GETTABLE,
  OP_SETGLOBAL,
  OP_SETUPVAL,
  OP_SETTABLE,
  OP_NEWTABLE,
  OP_SELF,
  OP_ADD,
  OP_SUB,
  OP_MUL,
  OP_DIV,
  OP_BAND,
  OP_BOR,
  OP_SHL,
  OP_SHR,
  OP_POW,
  OP_UNM,
  OP_NOT,
  OP_CONCAT,
  OP_JMP,
  OP_EQ,
  OP_LT,
  OP_LE,
  OP_TEST,
  OP_CALL,
  OP_TAILCALL,
  OP_RETURN,
  OP_FORLOOP,
  OP_TFORLOOP,
  OP_TFORPREP,
  OP_SETLIST,
  OP_SETLISTO,
  OP_CLOSE,
  OP_CLOSURE
};

#define NUM_OPCODES (cast(int, OP_CLOSURE) + 1)

// Bits of luaP_opmodes: bits 0-1 the format (OpMode), then the flags below.
enum OpModeMask {
  OpModeBreg = 2,  // B is a register
  OpModeBrk,       // B is a register or constant
  OpModeCrk,       // C is a register or constant
  OpModesetA,      // the instruction sets register A
  OpModeK,         // Bx is a constant
  OpModeT          // a test: the next instruction is a jump
};

extern const uint8_t luaP_opmodes[NUM_OPCODES];
extern const char *const luaP_opnames[NUM_OPCODES];

#define getOpMode(m) (cast(enum OpMode, luaP_opmodes[m] & 3))
#define testOpMode(m, b) (luaP_opmodes[m] & (1 << (b)))

// Number of list items a table constructor stores per OP_SETLIST.
#define LFIELDS_PER_FLUSH 32

#endif
