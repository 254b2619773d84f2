#include "framework/online/XmlSplice.h"

void AppendElementAround(std::string& out, TXmlNode& element, const char* closingTag, const std::string& inner) {
    const TString text = element.ToString();
    const std::string own(text.CStr(), text.Length());
    out.append(own, 0, own.find(closingTag));
    out += inner;
    out += closingTag;
}
