// The string table on any file content (spreadsheet XML or "ZXML"), read through the file layer as
// a memory file, then looked up with placeholders.
#include <cstddef>
#include <cstdint>
#include <list>

#include "framework/core/FileFunctions.h"
#include "framework/core/TStringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RegisterMemoryFile("fuzz/strings.xml", data, static_cast<unsigned>(size));
    TStringTable table;
    table.Load("fuzz/strings.xml");
    for (const char* label : {"a", "b", "score", "windowtitle"}) table.GetString(label, "1", "%a%", "%%", "", "x");
    std::list<TString> labels;
    table.GetFlashLabels(&labels);
    for (const TString& label : labels) table.GetString(label);
    RegisterMemoryFile("fuzz/strings.xml", nullptr, 0);
    return 0;
}
