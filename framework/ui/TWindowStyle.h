// The read-only view through which a window reads its properties from the script table it was
// created with. A key missing from the window's own table is looked up in the current default
// style (the script global "gCurrentDefaultStyle") and then up that style's chain of "parent"
// styles, so a script can give whole groups of windows common fonts, images, sounds and colours
// in one place. The own table's "parent" is not followed: only the default style's chain is.
//
// Reads go through the tables' metamethods inside a protected call; a failing one is logged and
// reads as absent. A "parent" chain that leads back into itself ends the search (logged) and the
// getter gives its default.
#pragma once

#include "framework/core/TColor.h"
#include "framework/core/TString.h"

class TLuaFunction;
class TLuaTable;

class TWindowStyle {
public:
    // The table is not owned; the script keeps it alive for as long as the style is used. A null
    // table gives every default.
    explicit TWindowStyle(const TLuaTable* table) : table_(table) {}
    virtual ~TWindowStyle() = default;
    TWindowStyle(const TWindowStyle&) = delete;
    TWindowStyle& operator=(const TWindowStyle&) = delete;

    // A string that holds a number converts as the interpreter converts it; other values give 0.
    double GetNumber(const TString& key, double fallback) const;
    // The number truncated towards zero; one that is not finite or too large gives 0.
    int GetInt(const TString& key, int fallback) const;
    // Values without a string form give "".
    TString GetString(const TString& key, const TString& fallback) const;
    // Fields 1 to 4 of the found table; a value that is not a table is logged and gives zeros.
    TColor GetColor(const TString& key, const TColor& fallback) const;
    // nil is false, a number is true unless 0; strings and other types are false, logged.
    bool GetBool(const TString& key, bool fallback) const;
    // New wrappers the caller owns; null when the key is absent or holds another type.
    TLuaTable* GetTable(const TString& key) const;
    TLuaFunction* GetFunction(const TString& key) const;

    const TLuaTable* GetLuaTable() const { return table_; }

private:
    // Pushes the value found for the key onto the table's state and returns true, or pushes
    // nothing and returns false.
    bool PushValue(const TString& key) const;
    // The same, for a value of that Lua type only.
    bool PushValueOfType(const TString& key, int type) const;

    const TLuaTable* table_;
};
