// The table library. Sizes come from luaL_getn/luaL_setn ("n" field, recorded size, or the run of
// non-nil entries), and elements are read and written raw.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "framework/script/lua/lib_common.h"
#include "framework/script/lua/lualib.h"

namespace {

int tab_foreachi(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    // The counter is 64-bit so that i <= n still ends when n is INT_MAX.
    int n = luaL_getn(L, 1);
    for (int64_t i = 1; i <= n; ++i) {
        lua_pushvalue(L, 2);
        lua_pushnumber(L, static_cast<lua_Number>(i));
        lua_rawgeti(L, 1, static_cast<int>(i));
        lua_call(L, 2, 1);
        // The first non-nil result of f(i, t[i]) ends the loop and stays on the stack as the
        // return value.
        if (!lua_isnil(L, -1)) return 1;
        lua_pop(L, 1);
    }
    return 0;
}

int tab_foreach(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    // lua_next leaves the key and value on the stack. After f is pushed, -3 is first the key and
    // then the value, so the call is f(key, value).
    lua_pushnil(L);
    while (lua_next(L, 1)) {
        lua_pushvalue(L, 2);
        lua_pushvalue(L, -3);
        lua_pushvalue(L, -3);
        lua_call(L, 2, 1);
        if (!lua_isnil(L, -1)) return 1;
        // Pops the result and the value and keeps the key, which lua_next needs for the next step.
        lua_pop(L, 2);
    }
    return 0;
}

int tab_getn(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_pushnumber(L, luaL_getn(L, 1));
    return 1;
}

int tab_setn(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_setn(L, 1, lib_checkint(L, 2));
    return 0;
}

// Sizes and positions are ints, so the arithmetic around them runs in 64 bits.
int tab_insert(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    int argc = lua_gettop(L);
    // n is the size the table will have after the insertion.
    int64_t n = int64_t{luaL_getn(L, 1)} + 1;
    int64_t pos = n;
    // With exactly two arguments the value is appended. Otherwise argument 2 is the position and
    // argument 3 the value. Example: size 3, insert(t, 2, v) sets size 4, moves t[3] to t[4] and
    // t[2] to t[3], then stores v in t[2]. With insert(t, 10, v) the size becomes 10 and nothing
    // moves.
    if (argc != 2) {
        pos = lib_checkint(L, 2);
        if (pos > n) n = pos;
        argc = 3;
    }
    // The check runs in 64 bits, before n is narrowed to int.
    if (n > INT32_MAX) luaL_error(L, "table overflow");
    luaL_setn(L, 1, static_cast<int>(n));
    for (int64_t i = n - 1; i >= pos; --i) {
        lua_rawgeti(L, 1, static_cast<int>(i));
        lua_rawseti(L, 1, static_cast<int>(i + 1));
    }
    lua_pushvalue(L, argc);
    lua_rawseti(L, 1, static_cast<int>(pos));
    return 0;
}

int tab_remove(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    int n = luaL_getn(L, 1);
    int pos = lib_optint(L, 2, n);
    // An empty table returns nothing and keeps its size.
    if (n <= 0) return 0;
    luaL_setn(L, 1, n - 1);
    // The removed element is pushed before later ones shift down over it. Example: n 4, remove(t,
    // 2) sets size 3, returns old t[2], then t[2]=t[3], t[3]=t[4] and t[4]=nil.
    lua_rawgeti(L, 1, pos);
    for (; pos < n; ++pos) {
        lua_rawgeti(L, 1, pos + 1);
        lua_rawseti(L, 1, pos);
    }
    lua_pushnil(L);
    lua_rawseti(L, 1, n);
    return 1;
}

// Elements may be strings, numbers or wide strings. A wide element is joined the way tostring
// shows it (the low byte of each unit), which is what lua_tostring gives for a wide string.
int tab_concat(lua_State* L) {
    size_t separatorLength = 0;
    luaL_checktype(L, 1, LUA_TTABLE);
    const char* separator = luaL_optlstring(L, 2, "", &separatorLength);
    int first = lib_optint(L, 3, 1);
    // A last index of 0 (the default) stands for the table's size.
    int last = lib_optint(L, 4, 0);
    if (last == 0) last = luaL_getn(L, 1);
    std::string out;
    // The break at the last index stops the loop before ++i, so last equal to INT_MAX cannot
    // overflow i. A first index above last gives "".
    for (int i = first; i <= last; ++i) {
        lua_rawgeti(L, 1, i);
        // lua_isstring also accepts numbers, which lua_tostring converts. The error names argument
        // 1, the table.
        luaL_argcheck(L, lua_isstring(L, -1), 1, "table contains non-strings");
        out.append(lua_tostring(L, -1), lua_strlen(L, -1));
        lua_pop(L, 1);
        if (i != last) out.append(separator, separatorLength);
        if (i == last) break;
    }
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

// Quicksort over t[lo..hi] through the comparison at index 2 (or "<"). A comparison function that
// is not a strict order could walk the scans off the range; both scans are bounded and report it.
class Sorter {
public:
    explicit Sorter(lua_State* L) : L_(L) {}

    // The loop continues on the larger part and recursion takes only the smaller one, which keeps
    // the C recursion depth logarithmic in the range size.
    void sort(int lo, int hi) {
        while (lo < hi) {
            // After orderThree, t[lo] <= t[mid] <= t[hi]. Ranges of two or three elements are then
            // sorted, so the next line returns.
            orderThree(lo, lo + (hi - lo) / 2, hi);
            if (hi - lo <= 2) return;
            // The median is parked at hi-1. t[lo] is not above it and t[hi] not below it, which is
            // what makes the scans stop inside the range for a consistent order.
            int pivotSlot = hi - 1;
            swap(lo + (hi - lo) / 2, pivotSlot);
            // The pivot value stays on the stack at a fixed absolute index for the whole
            // partition.
            lua_rawgeti(L_, 1, pivotSlot);
            int pivot = lua_gettop(L_);
            int i = lo;
            int j = pivotSlot;
            for (;;) {
                for (;;) {
                    ++i;
                    // Reaching hi means the comparison claimed even t[hi] is less than the pivot.
                    if (i >= hi) fail();
                    lua_rawgeti(L_, 1, i);
                    bool less = lessThan(-1, pivot);
                    lua_pop(L_, 1);
                    if (!less) break;
                }
                for (;;) {
                    --j;
                    // Likewise, reaching lo-1 means the comparison claimed the pivot is less than
                    // t[lo].
                    if (j <= lo - 1) fail();
                    lua_rawgeti(L_, 1, j);
                    bool less = lessThan(pivot, -1);
                    lua_pop(L_, 1);
                    if (!less) break;
                }
                // The scans have crossed: everything before i is not above the pivot and
                // everything after j is not below it.
                if (j < i) break;
                swap(i, j);
            }
            lua_pop(L_, 1);
            // Moves the pivot from hi-1 to its final place i, which is excluded from both
            // sub-ranges.
            swap(pivotSlot, i);
            if (i - lo < hi - i) {
                sort(lo, i - 1);
                lo = i + 1;
            } else {
                sort(i + 1, hi);
                hi = i - 1;
            }
        }
    }

private:
    [[noreturn]] void fail() {
        luaL_error(L_, "invalid order function for sorting");
        throw std::logic_error("luaL_error returned");
    }

    bool lessThan(int a, int b) {
        // Relative indices are made absolute first, because the pushes below would shift them.
        if (a < 0) a = lua_gettop(L_) + a + 1;
        if (b < 0) b = lua_gettop(L_) + b + 1;
        // Index 2 holds the comparison function or nil; tab_sort sets this with lua_settop.
        if (lua_isnil(L_, 2)) return lua_lessthan(L_, a, b) != 0;
        lua_pushvalue(L_, 2);
        lua_pushvalue(L_, a);
        lua_pushvalue(L_, b);
        lua_call(L_, 2, 1);
        bool result = lua_toboolean(L_, -1) != 0;
        lua_pop(L_, 1);
        return result;
    }

    // Pushes t[i] and t[j] and compares them; it reports whether t[i] sorts before t[j].
    bool lessAt(int i, int j) {
        lua_rawgeti(L_, 1, i);
        lua_rawgeti(L_, 1, j);
        bool less = lessThan(-2, -1);
        lua_pop(L_, 2);
        return less;
    }

    // After the two reads t[j] is on top, so the first rawseti stores t[j] into i and the second
    // stores old t[i] into j.
    void swap(int i, int j) {
        if (i == j) return;
        lua_rawgeti(L_, 1, i);
        lua_rawgeti(L_, 1, j);
        lua_rawseti(L_, 1, i);
        lua_rawseti(L_, 1, j);
    }

    void orderThree(int lo, int mid, int hi) {
        if (lessAt(hi, lo)) swap(lo, hi);
        // In a two-element range mid equals lo, and the single compare-and-swap above already
        // orders it.
        if (mid == lo || mid == hi) return;
        if (lessAt(mid, lo))
            swap(mid, lo);
        else if (lessAt(hi, mid))
            swap(mid, hi);
    }

    lua_State* L_;
};

int tab_sort(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    int n = luaL_getn(L, 1);
    // Reserves stack room for the pivot, the compared values and the comparator calls.
    luaL_checkstack(L, 40, "");
    if (!lua_isnoneornil(L, 2)) luaL_checktype(L, 2, LUA_TFUNCTION);
    // Fixes index 2 as the comparator or nil. A table of size 0 or 1 needs no passes.
    lua_settop(L, 2);
    Sorter(L).sort(1, n);
    return 0;
}

const luaL_reg table_functions[] = {
    {"concat", tab_concat},
    {"foreach", tab_foreach},
    {"foreachi", tab_foreachi},
    {"getn", tab_getn},
    {"setn", tab_setn},
    {"sort", tab_sort},
    {"insert", tab_insert},
    {"remove", tab_remove},
    {nullptr, nullptr},
};

}  // namespace

LUALIB_API int luaopen_table(lua_State* L) {
    lua_newtable(L);
    lib_register(L, -1, table_functions);
    lib_setfield(L, LUA_GLOBALSINDEX, "table");
    return 0;
}
