#pragma once

#include <list>
#include <map>

#include "framework/core/TString.h"

// The localised texts by label, read from spreadsheet XML ("strings.xml", plain or "ZXML").
//
// A text may hold placeholders: "%1" to "%5" insert the parameters, "%label%" inserts another
// label's raw text and "%%" a percent sign. A missing label or a bad placeholder is logged and
// shown as "#####", so gaps are visible on screen.
class TStringTable {
public:
    TStringTable() = default;

    // Empties the table, then AddFile.
    bool Load(TString file);
    // Adds (and overrides) the rows of a file given by logical name; false when it cannot be opened.
    bool AddFile(TString file);
    // Adds the rows of spreadsheet XML text already in memory.
    void AddText(const char* text, std::size_t length);

    TString GetString(TString label, TString p1 = "", TString p2 = "", TString p3 = "", TString p4 = "",
                      TString p5 = "") const;

    // Labels beginning with "FLASH_", then labels of the form "flash<n>_<n>", each group in label order.
    void GetFlashLabels(std::list<TString>* out) const;

    std::size_t GetCount() const { return entries_.size(); }

private:
    bool Expand(const TString& text, const TString* parameters, TString& out) const;

    std::map<TString, TString> entries_;
};
