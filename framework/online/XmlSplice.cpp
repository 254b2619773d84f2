/*
 * Cuts an element's serialized text at its closing tag so that other XML can be spliced in.
 */
#include "framework/online/XmlSplice.h"

#include <string_view>

void AppendElementOpening(std::string& out, TXmlNode& element, const char* closingTag) {
    const TString text = element.ToString();
    const std::string_view own(text.CStr(), text.Length());
    // With no match, find gives npos and the whole text is appended.
    out.append(own.substr(0, own.find(closingTag)));
}

void AppendElementAround(std::string& out, TXmlNode& element, const char* closingTag, const std::string& inner) {
    AppendElementOpening(out, element, closingTag);
    out += inner;
    out += closingTag;
}
