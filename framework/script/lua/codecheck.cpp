// The code checker run on every loaded chunk: it proves that each instruction stays inside the
// function's registers, constants, upvalues, nested functions and code, so that the virtual
// machine can run the chunk without further checks.
#include "framework/script/lua/ldebug.h"
#include "framework/script/lua/lobject.h"
#include "framework/script/lua/lopcodes.h"

namespace {

class CodeChecker {
public:
    explicit CodeChecker(const Proto* f) : f_(f) {}

    bool run() const {
        if (f_->maxstacksize > MAXSTACK) return false;
        if (f_->numparams + f_->is_vararg > f_->maxstacksize) return false;
        if (f_->sizelineinfo != f_->sizecode && f_->sizelineinfo != 0) return false;
        if (f_->sizeupvalues != 0 && f_->sizeupvalues != f_->nups) return false;
        if (f_->sizecode <= 0 || GET_OPCODE(f_->code[f_->sizecode - 1]) != OP_RETURN) return false;
        for (int pc = 0; pc < f_->sizecode; ++pc)
            if (!instructionValid(pc)) return false;
        return true;
    }

private:
    bool reg(int r) const { return r >= 0 && r < f_->maxstacksize; }
    bool regOrConstant(int x) const { return ISK(x) ? INDEXK(x) < f_->sizek : reg(x); }
    bool jumpTarget(int pc, int offset) const {
        int dest = pc + 1 + offset;
        return dest >= 0 && dest < f_->sizecode;
    }
    OpCode opAt(int pc) const { return GET_OPCODE(f_->code[pc]); }

    bool leavesOpenResults(Instruction i) const {
        return (GET_OPCODE(i) == OP_CALL || GET_OPCODE(i) == OP_TAILCALL) && GETARG_C(i) == 0;
    }

    // An instruction that runs up to the stack top left by the open call before it. Its own
    // registers must start below the call's results (a return may start at them), otherwise
    // it would count a negative number of values.
    bool takesOpenResults(Instruction i, int producerA) const {
        int a = GETARG_A(i);
        switch (GET_OPCODE(i)) {
            case OP_CALL:
            case OP_TAILCALL: return GETARG_B(i) == 0 && a < producerA;
            case OP_RETURN: return GETARG_B(i) == 0 && a <= producerA;
            case OP_SETLISTO: return a < producerA;
            default: return false;
        }
    }

    bool usesRegisterA(OpCode op) const {
        switch (op) {
            case OP_JMP:
            case OP_EQ:
            case OP_LT:
            case OP_LE:
            case OP_CLOSE: return false;
            default: return true;
        }
    }

    bool instructionValid(int pc) const {
        Instruction i = f_->code[pc];
        int opIndex = static_cast<int>(GET_OPCODE(i));
        if (opIndex >= NUM_OPCODES) return false;
        OpCode op = static_cast<OpCode>(opIndex);
        int a = GETARG_A(i);
        if (usesRegisterA(op) && !reg(a)) return false;
        switch (getOpMode(op)) {
            case iABC: {
                int b = GETARG_B(i);
                int c = GETARG_C(i);
                if (testOpMode(op, OpModeBreg) && !reg(b)) return false;
                if (testOpMode(op, OpModeBrk) && !regOrConstant(b)) return false;
                if (testOpMode(op, OpModeCrk) && !regOrConstant(c)) return false;
                break;
            }
            case iABx:
                if (testOpMode(op, OpModeK) && GETARG_Bx(i) >= f_->sizek) return false;
                break;
            case iAsBx:
                if (!jumpTarget(pc, GETARG_sBx(i))) return false;
                break;
        }
        // A test skips the next instruction, which must be the jump it guards.
        if (testOpMode(op, OpModeT) && (pc + 1 >= f_->sizecode || opAt(pc + 1) != OP_JMP)) return false;
        if (leavesOpenResults(i) && (pc + 1 >= f_->sizecode || !takesOpenResults(f_->code[pc + 1], GETARG_A(i))))
            return false;
        return operandsValid(pc, op, i);
    }

    bool operandsValid(int pc, OpCode op, Instruction i) const {
        int a = GETARG_A(i);
        int b = GETARG_B(i);
        int c = GETARG_C(i);
        switch (op) {
            case OP_LOADBOOL: return c == 0 || pc + 2 < f_->sizecode;
            // The array size is a floating byte; its exponent must keep the decoded size in an int.
            case OP_NEWTABLE: return (b >> 3) <= 28;
            case OP_LOADNIL: return b >= a;
            case OP_GETUPVAL:
            case OP_SETUPVAL: return b < f_->nups;
            case OP_GETGLOBAL:
            case OP_SETGLOBAL: return ttisstring(&f_->k[GETARG_Bx(i)]);
            case OP_SELF: return reg(a + 1);
            case OP_CONCAT: return b < c && reg(c);
            case OP_CALL:
            case OP_TAILCALL:
                if (b != 0 && !reg(a + b - 1)) return false;
                return op == OP_TAILCALL || c < 2 || reg(a + c - 2);
            case OP_RETURN: return b < 2 || reg(a + b - 2);
            case OP_FORLOOP: return reg(a + 2);
            // Generator and state, then c + 1 variables, then the iterator's call frame (function
            // and two arguments) from a + c + 3. The results above that frame may pass the
            // function's registers: the machine makes stack room for them before the call.
            case OP_TFORLOOP: return reg(a + c + 5);
            case OP_TFORPREP: return reg(a + 1);
            case OP_SETLIST: return reg(a + GETARG_Bx(i) % LFIELDS_PER_FLUSH + 1);
            case OP_CLOSURE: return closureValid(pc, GETARG_Bx(i));
            default: return true;
        }
    }

    // The instructions after a closure name its upvalues: a MOVE of a local or a GETUPVAL.
    bool closureValid(int pc, int index) const {
        if (index >= f_->sizep || f_->p[index] == nullptr) return false;
        int nups = f_->p[index]->nups;
        if (pc + nups >= f_->sizecode) return false;
        for (int j = 1; j <= nups; ++j) {
            OpCode op = opAt(pc + j);
            if (op != OP_MOVE && op != OP_GETUPVAL) return false;
        }
        return true;
    }

    const Proto* f_;
};

}  // namespace

int luaG_checkcode(const Proto* pt) { return CodeChecker(pt).run() ? 1 : 0; }
