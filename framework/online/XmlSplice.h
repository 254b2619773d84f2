#pragma once

#include <string>

#include "framework/core/TXmlNode.h"

// Appends the element's text cut at its closing tag, then `inner` and the closing tag again: a way
// to put ready-made XML inside an element. Attribute values are escaped, so the first closing tag
// in the element's text is its own.
void AppendElementAround(std::string& out, TXmlNode& element, const char* closingTag, const std::string& inner);
// The first half of that: the element's text up to its closing tag. The caller appends the inner
// XML and then the closing tag.
void AppendElementOpening(std::string& out, TXmlNode& element, const char* closingTag);
