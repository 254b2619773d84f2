// The XML reader on any bytes: plain text and "ZXML" blocks, then the writer on what was read.
#include <cstddef>
#include <cstdint>

#include "framework/core/TXmlNode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TXmlNode root;
    root.LoadFromString(reinterpret_cast<const char*>(data), size);
    root.ToString();
    TString name;
    TXmlNode* child = nullptr;
    while (root.GetNextChild(name, child)) {
        child->GetAttribute("name");
        child->GetText();
    }
    return 0;
}
