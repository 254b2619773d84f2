/*
 * Checks AppendUrlEncoded: which bytes it escapes as %XX with upper-case hex, which bytes it
 * passes through, and that it appends to an existing string.
 */
#include "framework/online/UrlEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Encoded(const char* value) {
    std::string out;
    AppendUrlEncoded(out, value);
    return out;
}

TEST(UrlEncoding, EscapesWhatHasAMeaningInAUrlAndNothingElse) {
    const struct {
        const char* value;
        const char* sent;
    } cases[] = {
        {" ", "%20"},
        {"&", "%26"},
        {"=", "%3D"},
        {"+", "%2B"},
        {"/", "%2F"},
        {"\"", "%22"},
        {"%", "%25"},
        {"~", "~"},
        {"\xE9", "%E9"},
        {"\n", "%0A"},
        {"\x7F\x01", "%7F%01"},
        {"#$,:;<>?@[\\]^`{|}", "%23%24%2C%3A%3B%3C%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D"},
        {"Ann-Marie_9.*'()!", "Ann-Marie_9.*'()!"},
        {"", ""},
    };
    // A space gives %20, never +, while letters, digits and -_.*'()!~ pass unchanged.
    for (const auto& c : cases) EXPECT_EQ(Encoded(c.value), c.sent) << "value " << c.value;
}

TEST(UrlEncoding, AppendsToWhatIsThere) {
    std::string url = "http://host/p?a=";
    AppendUrlEncoded(url, "x y");
    EXPECT_EQ(url, "http://host/p?a=x%20y");
}

}  // namespace
