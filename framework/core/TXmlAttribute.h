#pragma once

#include <cstdint>

#include "framework/core/TString.h"

// One attribute of an XML element. `quoted` is 1 when the value stood in double quotes (or was set
// by TXmlNode::SetAttribute), and decides whether the writer quotes it.
struct TXmlAttribute {
    TString name;
    TString value;
    std::uint8_t quoted = 0;
};
