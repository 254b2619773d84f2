// Loading precompiled chunks. A chunk is outside data: the whole stream is read into memory first
// and every count and length is checked against the bytes that are left before anything is
// allocated, so a damaged or lying chunk ends in an error, never in a crash or a huge allocation.
#include <cstdarg>
#include <cstring>
#include <vector>

#include "framework/script/lua/ldebug.h"
#include "framework/script/lua/ldo.h"
#include "framework/script/lua/lfunc.h"
#include "framework/script/lua/lmem.h"
#include "framework/script/lua/lstring.h"
#include "framework/script/lua/lundump.h"

namespace {

// Deep nesting of function records would otherwise recurse without bound on hostile input; the
// parser itself never nests functions this deeply.
constexpr int kMaxNestedFunctions = 200;

// Smallest encodings, used to refuse counts that the remaining bytes cannot hold.
constexpr size_t kMinFunctionBytes = 4 + 4 + 4 + 4 * 6;  // source size, line, 4 bytes, 6 counts
constexpr size_t kMinLocalBytes = 4 + 4 + 4;
constexpr size_t kMinStringBytes = 4;
constexpr size_t kMinConstantBytes = 1;

class ChunkLoader {
public:
    ChunkLoader(lua_State* L, ZIO* z) : L_(L) {
        const char* chunk = zname(z);
        if (*chunk == '@' || *chunk == '=')
            name_ = chunk + 1;
        else if (*chunk == LUA_SIGNATURE[0])
            name_ = "binary string";
        else
            name_ = chunk;
        chunkSource_ = luaS_new(L, chunk);
        slurp(z);
    }

    Proto* load() {
        readHeader();
        Proto* main = readFunction(chunkSource_, 0);
        // The loaded function is made without upvalues, so code that reads one would reach past them.
        if (main->nups != 0) fail("bad nupvalues in %s: read %d; expected %d", name_, main->nups, 0);
        return main;
    }

private:
    void slurp(ZIO* z) {
        char piece[4096];
        for (;;) {
            size_t missing = luaZ_read(z, piece, sizeof piece);
            bytes_.insert(bytes_.end(), piece, piece + (sizeof piece - missing));
            if (missing != 0) break;
        }
    }

    [[noreturn]] void fail(const char* fmt, ...) {
        va_list args;
        va_start(args, fmt);
        luaO_pushvfstring(L_, fmt, args);
        va_end(args);
        luaD_throw(L_, LUA_ERRSYNTAX);
    }

    [[noreturn]] void truncated() { fail("unexpected end of file in %s", name_); }

    size_t left() const { return bytes_.size() - pos_; }

    const unsigned char* take(size_t n) {
        if (n > left()) truncated();
        const unsigned char* p = bytes_.data() + pos_;
        pos_ += n;
        return p;
    }

    // Fixed-size values in the chunk's byte order.
    uint64_t readUnsigned(int size) {
        const unsigned char* p = take(static_cast<size_t>(size));
        uint64_t v = 0;
        for (int i = 0; i < size; ++i) {
            int index = littleEndian_ ? size - 1 - i : i;
            v = (v << 8) | p[index];
        }
        return v;
    }

    int readByte() { return *take(1); }

    int readInt() {
        int32_t v = static_cast<int32_t>(readUnsigned(4));
        if (v < 0) fail("bad integer in %s", name_);
        return v;
    }

    size_t readSize() { return static_cast<size_t>(readUnsigned(4)); }

    lua_Number readNumber() {
        uint64_t bits = readUnsigned(8);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

    // A count of elements that each take at least minBytes of the remaining input.
    int readCount(size_t minBytes) {
        int n = readInt();
        if (static_cast<size_t>(n) > left() / minBytes) truncated();
        return n;
    }

    LuaString* readString() {
        size_t n = readSize();
        if (n == 0) return nullptr;
        const unsigned char* p = take(n);
        return luaS_newlstr(L_, reinterpret_cast<const char*>(p), n - 1);
    }

    // Names of locals and upvalues are shown in messages; a missing one reads as the empty name.
    LuaString* readName() {
        LuaString* s = readString();
        return s != nullptr ? s : luaS_newlstr(L_, "", 0);
    }

    TWString* readWideString() {
        size_t n = readSize();
        if (n == 0) return nullptr;
        if (n > left() / 2) truncated();
        const unsigned char* p = take(2 * n);
        std::vector<lu_wchar> units(n);
        for (size_t i = 0; i < n; ++i) {
            unsigned lo = p[2 * i];
            unsigned hi = p[2 * i + 1];
            units[i] = static_cast<lu_wchar>(littleEndian_ ? (lo | (hi << 8)) : (hi | (lo << 8)));
        }
        return luaS_newlwstr(L_, units.data(), n - 1);
    }

    void checkSize(int expected, const char* what) {
        int read = readByte();
        if (read != expected)
            fail("virtual machine mismatch in %s: size of %s is %d but read %d", name_, what, expected, read);
    }

    void readHeader() {
        const char* signature = LUA_SIGNATURE;
        for (int i = 0; signature[i] != '\0'; ++i) {
            if (left() == 0 || readByte() != static_cast<unsigned char>(signature[i]))
                fail("bad signature in %s", name_);
        }
        int version = readByte();
        if (version > VERSION)
            fail("%s too new: read version %d.%d; expected at most %d.%d", name_, version >> 4, version & 15,
                 VERSION >> 4, VERSION & 15);
        if (version < VERSION0)
            fail("%s too old: read version %d.%d; expected at least %d.%d", name_, version >> 4, version & 15,
                 VERSION0 >> 4, VERSION0 & 15);
        // Any order byte other than the machine's means the writer's order was the other one.
        bool swap = (readByte() != chunk_host_byte_order());
        littleEndian_ = (chunk_host_byte_order() == 1) != swap;
        checkSize(4, "int");
        checkSize(4, "size_t");
        checkSize(4, "Instruction");
        checkSize(SIZE_OP, "OP");
        checkSize(SIZE_A, "A");
        checkSize(SIZE_B, "B");
        checkSize(SIZE_C, "C");
        checkSize(static_cast<int>(sizeof(lua_Number)), "number");
        if (readNumber() != TEST_NUMBER) fail("unknown number format in %s", name_);
    }

    void readLineInfo(Proto* f) {
        int n = readCount(4);
        f->lineinfo = luaM_newvector(L_, n, int);
        f->sizelineinfo = n;
        for (int i = 0; i < n; ++i) f->lineinfo[i] = static_cast<int32_t>(readUnsigned(4));
    }

    void readLocals(Proto* f) {
        int n = readCount(kMinLocalBytes);
        f->locvars = luaM_newvector(L_, n, LocVar);
        for (int i = 0; i < n; ++i) f->locvars[i] = LocVar{nullptr, 0, 0};
        f->sizelocvars = n;
        for (int i = 0; i < n; ++i) {
            f->locvars[i].varname = readName();
            f->locvars[i].startpc = readInt();
            f->locvars[i].endpc = readInt();
        }
    }

    void readUpvalueNames(Proto* f) {
        int n = readCount(kMinStringBytes);
        if (n != 0 && n != f->nups) fail("bad nupvalues in %s: read %d; expected %d", name_, n, f->nups);
        f->upvalues = luaM_newvector(L_, n, LuaString*);
        for (int i = 0; i < n; ++i) f->upvalues[i] = nullptr;
        f->sizeupvalues = n;
        for (int i = 0; i < n; ++i) f->upvalues[i] = readName();
    }

    void readConstants(Proto* f) {
        int n = readCount(kMinConstantBytes);
        f->k = luaM_newvector(L_, n, TObject);
        for (int i = 0; i < n; ++i) setnilvalue(&f->k[i]);
        f->sizek = n;
        for (int i = 0; i < n; ++i) {
            TObject* o = &f->k[i];
            int type = readByte();
            switch (type) {
                case LUA_TNIL:
                    setnilvalue(o);
                    break;
                case LUA_TNUMBER:
                    setnvalue(o, readNumber());
                    break;
                case LUA_TSTRING:
                    if (LuaString* s = readString()) setsvalue(o, s);
                    break;
                case LUA_TWSTRING:
                    if (TWString* s = readWideString()) setwsvalue(o, s);
                    break;
                default:
                    fail("bad constant type (%d) in %s", type, name_);
            }
        }
    }

    void readNested(Proto* f, int depth) {
        int n = readCount(kMinFunctionBytes);
        f->p = luaM_newvector(L_, n, Proto*);
        for (int i = 0; i < n; ++i) f->p[i] = nullptr;
        f->sizep = n;
        for (int i = 0; i < n; ++i) f->p[i] = readFunction(f->source, depth + 1);
    }

    void readCode(Proto* f) {
        int n = readCount(4);
        f->code = luaM_newvector(L_, n, Instruction);
        f->sizecode = n;
        for (int i = 0; i < n; ++i) f->code[i] = static_cast<Instruction>(readUnsigned(4));
    }

    // A nested function whose source equals its parent's is written without one.
    Proto* readFunction(LuaString* parentSource, int depth) {
        if (depth > kMaxNestedFunctions) fail("too many nested functions in %s", name_);
        Proto* f = luaF_newproto(L_);
        f->source = readString();
        if (f->source == nullptr) f->source = parentSource;
        f->lineDefined = readInt();
        f->nups = static_cast<lu_byte>(readByte());
        f->numparams = static_cast<lu_byte>(readByte());
        f->is_vararg = static_cast<lu_byte>(readByte());
        f->maxstacksize = static_cast<lu_byte>(readByte());
        readLineInfo(f);
        readLocals(f);
        readUpvalueNames(f);
        readConstants(f);
        readNested(f, depth);
        readCode(f);
        if (!luaG_checkcode(f)) fail("bad code in %s", name_);
        return f;
    }

    lua_State* L_;
    const char* name_;
    LuaString* chunkSource_;
    std::vector<unsigned char> bytes_;
    size_t pos_ = 0;
    bool littleEndian_ = true;  // the writer's byte order
};

}  // namespace

Proto* luaU_undump(lua_State* L, ZIO* z, Mbuffer*) {
    ChunkLoader loader(L, z);
    return loader.load();
}
