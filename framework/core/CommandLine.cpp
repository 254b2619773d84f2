/*
 * Joins argv into one line and pulls switch values out of it. Every lookup goes through After,
 * which takes the text after the first place a switch name appears anywhere in the line, so a name
 * inside another argument also matches. Depending on the switch, a value then ends at a blank, a
 * quote or an ampersand.
 */
#include "framework/core/CommandLine.h"

#include <string_view>

namespace {

std::string_view View(const TString& text) { return {text.CStr(), text.Length()}; }

TString Make(std::string_view text) { return TString(text.data(), unsigned(text.size())); }

// The text after the first occurrence of the switch, or nothing when the switch is absent.
std::optional<std::string_view> After(const TString& line, std::string_view name) {
    const std::string_view text = View(line);
    const size_t at = text.find(name);
    if (at == std::string_view::npos) return std::nullopt;
    return text.substr(at + name.size());
}

std::string_view UpToBlank(std::string_view text) { return text.substr(0, text.find(' ')); }

}  // namespace

// Starts at argv[1], skipping the program name. An argument with a blank is quoted, with a leading
// "-key=" kept outside the quotes so lookups still find it: "-wd=C:/My Games" becomes -wd="C:/My
// Games".
TString BuildCommandLine(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (!line.empty()) line += ' ';
        if (argument.find(' ') == std::string_view::npos) {
            line += argument;
            continue;
        }
        const size_t equals = argument.find('=');
        if (argument.starts_with('-') && equals != std::string_view::npos) {
            line.append(argument.substr(0, equals + 1));
            argument.remove_prefix(equals + 1);
        }
        line += '"';
        line += argument;
        line += '"';
    }
    return TString(line.c_str());
}

bool HasSwitch(const TString& line, const char* name) { return After(line, name).has_value(); }

TString CheatText(const TString& line) {
    auto rest = After(line, "--cheat");
    // The word is followed by one separator; a line that ends there has no cheat text.
    if (!rest || rest->size() < 1) return TString();
    // "--cheat abc def" leaves " abc def"; skipping the separator and cutting at the blank gives
    // "abc".
    return Make(UpToBlank(rest->substr(1)));
}

std::optional<TString> WorkingDirectoryArgument(const TString& line) {
    auto rest = After(line, "-wd=");
    if (!rest) return std::nullopt;
    // A quoted value ends at the closing quote; without one it runs to the end of the line.
    if (rest->starts_with('"')) {
        rest->remove_prefix(1);
        return Make(rest->substr(0, rest->find('"')));
    }
    return Make(UpToBlank(*rest));
}

std::optional<uint32_t> HostWindowArgument(const TString& line) {
    auto rest = After(line, "-wnd=");
    if (!rest) return std::nullopt;
    uint32_t handle = 0;
    // Reads hex digits until the first other character: "1A2f x" gives 0x1A2F, and no digits give
    // 0. The value wraps modulo 2^32.
    for (char c : *rest) {
        const int digit = c >= '0' && c <= '9' ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
        if (digit < 0) break;
        handle = handle * 16 + uint32_t(digit);
    }
    return handle;
}

TString HostProgramArgument(const TString& line) {
    auto rest = After(line, "-host=");
    if (!rest) return TString();
    // The value is cut at a blank and to at most 259 characters.
    return Make(UpToBlank(*rest).substr(0, 259));
}

std::vector<std::pair<TString, TString>> OptionPairs(const TString& line) {
    std::vector<std::pair<TString, TString>> pairs;
    auto rest = After(line, "options=");
    if (!rest) return pairs;
    const std::string_view all = *rest;
    size_t at = 0;
    // A value ends at the next "&" wherever it lies, so that search is remembered across pairs:
    // searching again for every pair would make a long line of blank-separated pairs quadratic.
    size_t nextAmpersand = all.find('&');
    // Pairs are read until a blank at the start of a pair or a key with no "=" after it.
    while (at < all.size() && all[at] != ' ') {
        const size_t equals = all.find('=', at);
        if (equals == std::string_view::npos) break;
        const std::string_view key = all.substr(at, equals - at);
        at = equals + 1;
        if (nextAmpersand != std::string_view::npos && nextAmpersand < at) nextAmpersand = all.find('&', at);
        // A value ends at the next "&" even past a blank; only when no "&" remains does a blank
        // end it. So "a=1 b=2&c=3" gives a = "1 b=2" and c = "3".
        const size_t end = nextAmpersand != std::string_view::npos ? nextAmpersand : all.find(' ', at);
        // At the end of the line, substr with npos takes the rest.
        pairs.emplace_back(Make(key), Make(all.substr(at, end == std::string_view::npos ? end : end - at)));
        at = end == std::string_view::npos ? all.size() : end + 1;
    }
    return pairs;
}
