// Writing precompiled chunks. Sizes are written as 4 bytes whatever the host's size_t is, so a
// chunk is the same on every build.
#include <cstring>

#include "framework/script/lua/lobject.h"
#include "framework/script/lua/lundump.h"

namespace {

class ChunkWriter {
public:
    ChunkWriter(lua_State* L, lua_Chunkwriter writer, void* data) : L_(L), writer_(writer), data_(data) {}

    void writeChunk(const Proto* f) {
        writeHeader();
        writeFunction(f, nullptr);
    }

private:
    // The writer's result means nothing: hosts written to the published interface return 1 from
    // writers that succeeded, so every piece goes to the writer whatever it answered before.
    void block(const void* p, size_t size) {
        if (size > 0) writer_(L_, p, size, data_);
    }

    void byte(int b) {
        unsigned char c = static_cast<unsigned char>(b);
        block(&c, 1);
    }

    // Values in the host's byte order, which the header announces.
    void int32(int32_t v) { block(&v, sizeof v); }
    void size32(size_t v) {
        uint32_t narrow = static_cast<uint32_t>(v);
        block(&narrow, sizeof narrow);
    }
    void number(lua_Number n) { block(&n, sizeof n); }

    void string(const LuaString* s) {
        if (s == nullptr) {
            size32(0);
            return;
        }
        size32(s->len + 1);
        block(getstr(s), s->len + 1);
    }

    void wideString(const TWString* s) {
        size32(s->len + 1);
        block(getwstr(s), (s->len + 1) * sizeof(lu_wchar));
    }

    void writeHeader() {
        block(LUA_SIGNATURE, std::strlen(LUA_SIGNATURE));
        byte(VERSION);
        byte(chunk_host_byte_order());
        byte(4);  // int
        byte(4);  // size_t as stored in chunks
        byte(static_cast<int>(sizeof(Instruction)));
        byte(SIZE_OP);
        byte(SIZE_A);
        byte(SIZE_B);
        byte(SIZE_C);
        byte(static_cast<int>(sizeof(lua_Number)));
        number(TEST_NUMBER);
    }

    void writeConstants(const Proto* f) {
        int32(f->sizek);
        for (int i = 0; i < f->sizek; ++i) {
            const TObject* o = &f->k[i];
            byte(ttype(o));
            switch (ttype(o)) {
                case LUA_TNUMBER: number(nvalue(o)); break;
                case LUA_TSTRING: string(tsvalue(o)); break;
                case LUA_TWSTRING: wideString(twsvalue(o)); break;
                default: break;
            }
        }
    }

    // A nested function that shares its parent's source writes none.
    void writeFunction(const Proto* f, const LuaString* parentSource) {
        string(f->source == parentSource ? nullptr : f->source);
        int32(f->lineDefined);
        byte(f->nups);
        byte(f->numparams);
        byte(f->is_vararg);
        byte(f->maxstacksize);
        int32(f->sizelineinfo);
        block(f->lineinfo, sizeof(int) * static_cast<size_t>(f->sizelineinfo));
        int32(f->sizelocvars);
        for (int i = 0; i < f->sizelocvars; ++i) {
            string(f->locvars[i].varname);
            int32(f->locvars[i].startpc);
            int32(f->locvars[i].endpc);
        }
        int32(f->sizeupvalues);
        for (int i = 0; i < f->sizeupvalues; ++i) string(f->upvalues[i]);
        writeConstants(f);
        int32(f->sizep);
        for (int i = 0; i < f->sizep; ++i) writeFunction(f->p[i], f->source);
        int32(f->sizecode);
        block(f->code, sizeof(Instruction) * static_cast<size_t>(f->sizecode));
    }

    lua_State* L_;
    lua_Chunkwriter writer_;
    void* data_;
};

}  // namespace

void luaU_dump(lua_State* L, const Proto* f, lua_Chunkwriter w, void* data) { ChunkWriter(L, w, data).writeChunk(f); }
