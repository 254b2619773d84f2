/*
 * Checks that every piece of the credits file fits on one line of its block. The window's font,
 * size, column width, gap and file name are read from the credits script, fonts load from the
 * assets folder, and each piece is laid out with the game's text graphic.
 */
#include "CreditsFit.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "framework/graphics/TFontTable.h"
#include "framework/graphics/TTextGraphic.h"
#include "game/shell/CreditsText.h"

namespace content {

namespace fs = std::filesystem;

namespace {

constexpr const char* kScript = "scripts/credits.lua";

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The value a key of the script's table is set to (a number, or a string in double quotes).
std::string ScriptValue(const std::string& script, const std::string& key) {
    std::smatch match;
    // The key must be followed by "=", so "font" does not match "fontsize = 24". For font =
    // "a.ttf", group 2 holds the quoted text; for fontsize = 24, group 2 is unmatched and group 1
    // gives 24. The first match in the script wins.
    if (std::regex_search(script, match, std::regex("\\b" + key + "\\s*=\\s*(\"([^\"]*)\"|[0-9.]+)")))
        return match[2].matched ? match[2].str() : match[1].str();
    return "";
}

// The fonts come from this assets folder while the check runs.
class FontsFrom {
public:
    explicit FontsFrom(const fs::path& assets) {
        TFontTable::GetInstance().SetFileReader([assets](const TString& name, std::vector<uint8_t>* bytes) {
            std::ifstream in(assets / name.CStr(), std::ios::binary);
            if (!in) return false;
            bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            return true;
        });
    }
    // Frees every font the table holds, then removes the reader, so the table no longer reads from
    // this folder.
    ~FontsFrom() {
        TFontTable::GetInstance().FreeAll();
        TFontTable::GetInstance().SetFileReader(nullptr);
    }
    FontsFrom(const FontsFrom&) = delete;
    FontsFrom& operator=(const FontsFrom&) = delete;
};

struct Block {
    const char* name;
    int width;
};

}  // namespace

Problems CheckCreditsFit(const fs::path& assets) {
    const std::string script = ReadText(assets / kScript);
    const std::string font = ScriptValue(script, "font"), file = ScriptValue(script, "file");
    const int size = std::atoi(ScriptValue(script, "fontsize").c_str());
    const int gap = std::atoi(ScriptValue(script, "columngap").c_str());
    const int column = std::atoi(ScriptValue(script, "columnwidth").c_str());
    if (font.empty() || file.empty() || size <= 0 || column <= 0)
        return {std::string(kScript) + ": the credits window's font, fontsize, columnwidth or file is missing"};
    const FontsFrom fonts(assets);
    const Block columns[] = {{"left column", column}, {"right column", column}};
    // A heading spans both columns and the gap between them: columns of 300 px and a gap of 40 lay
    // it out in 640 px.
    const Block headings{"heading", gap + 2 * column};

    Problems problems;
    // Each piece is laid out as the window lays out its block: centred, in the block's width.
    const auto check = [&](const std::string& piece, const Block& block, int line) {
        TString markup = CreditsText::MarkUp(piece, "ffffffff");
        if (markup == "\n") return;
        // The markup ends in a newline, which is dropped before layout so it cannot count as a
        // line; markup that is nothing but that newline is not checked.
        markup = markup.Substring(0, markup.Length() - 1);
        TTextGraphic* text = TTextGraphic::Create(markup, block.width, size * 100, TTextGraphic::kHAlignCenter,
                                                  font.c_str(), size, TColor(1.0f, 1.0f, 1.0f, 1.0f));
        // A graphic that could not be made counts as zero lines, so it is reported.
        const int lines = text ? text->GetLineCount() : 0;
        TTextGraphic::Delete(text);
        if (lines != 1)
            problems.push_back(file + " line " + std::to_string(line) + ": \"" + piece + "\" takes " +
                               std::to_string(lines) + " lines in its " + std::to_string(block.width) + "-px " +
                               block.name + " (font size " + std::to_string(size) + ")");
    };
    const std::string credits = ReadText(assets / file);
    size_t at = 0;
    for (int line = 1; at < credits.size(); ++line) {
        // The last line may have no newline: find gives npos, std::min clamps it to the end, and
        // at then passes the size, which ends the loop.
        const size_t end = std::min(credits.find('\n', at), credits.size());
        std::string text = credits.substr(at, end - at);
        at = end + 1;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const size_t bar = text.find('|');
        if (bar == std::string::npos) {
            check(text, headings, line);
        } else {
            check(text.substr(0, bar), columns[0], line);
            check(text.substr(bar + 1), columns[1], line);
        }
    }
    return problems;
}

}  // namespace content
