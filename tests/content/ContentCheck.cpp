/*
 * Checks a game's asset folder against a set of rules and against the program's source code; each
 * Check function returns a list of problem messages, and CheckAll joins them. Files are read
 * directly: PNGs through libpng, Ogg through libvorbisfile, XML through TXmlNode, scripts through
 * the Lua compiler, and labels through TStringTable. Names found in code literals, data attributes
 * and scripts are resolved against assets/ the way the loaders look them up. The orphan check
 * marks every name any of them can stand for and reports the files nothing marks. Numbered
 * patterns expand only through the ranges the rules give.
 */
#include "ContentCheck.h"

#include <png.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "CreditsFit.h"
#include "SourceLiterals.h"
#include "framework/core/TStringTable.h"
#include "framework/core/TXmlNode.h"
#include "framework/script/lua/lauxlib.h"
#include "framework/script/lua/lua.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// The largest picture side accepted; DecodePicture will not read anything beyond four times this.
constexpr int kMaxPictureSide = 1024;
constexpr int kCursorSide = 32;
constexpr long kSoundRate = 44100;
constexpr double kLongestEffectSeconds = 10;
constexpr double kLongestMusicSeconds = 300;
// Peak sample magnitudes on ov_read_float's scale, where 1.0 is full scale.
constexpr float kQuietestPeak = 0.05f;
constexpr float kLoudestPeak = 1.0f;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty string, so later checks see empty text rather
    // than an error.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every regular file below assets/, as a path relative to it with "/" separators, sorted.
std::vector<std::string> AssetFiles(const fs::path& assets) {
    std::vector<std::string> files;
    // A missing assets folder gives no files, and the checks that go file by file then report
    // nothing.
    if (!fs::is_directory(assets)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        // Paths come out as, for example, "audio/sfx/click.ogg" on every platform, the form that
        // rules and code literals use.
        if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(assets).generic_string());
    }
    // Sorted so that problems come out in the same order on every run.
    std::sort(files.begin(), files.end());
    return files;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// An rfind starting from position 0 can only match at the very start.
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TStringTable LoadStrings(const fs::path& assets) {
    TStringTable table;
    // A missing strings.xml gives an empty table, and every label lookup then fails.
    const std::string text = ReadFile(assets / "strings.xml");
    table.AddText(text.data(), text.size());
    return table;
}

bool HasLabel(const TStringTable& strings, const std::string& label) {
    // A label counts as present unless the table gives back "#####" for it.
    return std::string(strings.GetString(label.c_str()).CStr()) != "#####";
}

// Whether `name` resolves as `kind`: the way the program's loaders look for it.
bool Resolves(const fs::path& assets, const TStringTable& strings, const std::string& name, Kind kind) {
    switch (kind) {
        case Kind::Label: return HasLabel(strings, name);
        case Kind::Sound: {
            // Everything from '?' on is dropped before the file lookup: "a.ogg?x" checks a.ogg.
            const std::string file = name.substr(0, name.find('?'));
            return fs::is_regular_file(assets / file);
        }
        case Kind::Picture: {
            const std::string file = name.substr(0, name.find('?'));
            // A picture name may leave out its extension, so "ui/button" resolves to ui/button.png
            // or ui/button.jpg; a name that already ends in .png or .jpg must exist exactly as
            // written.
            if (fs::is_regular_file(assets / file)) return true;
            if (EndsWith(file, ".png") || EndsWith(file, ".jpg")) return false;
            return fs::is_regular_file(assets / (file + ".png")) || fs::is_regular_file(assets / (file + ".jpg"));
        }
        // exists accepts any entry, so a folder also satisfies a File name.
        case Kind::File: return fs::exists(assets / name);
    }
    return false;
}

// The names a numbered pattern stands for; false when the rules give it no range.
bool ExpandNumbers(const std::string& name, const Rules& rules, std::vector<std::string>* names) {
    // A name with no '%' stands for itself alone.
    if (name.find('%') == std::string::npos) {
        names->push_back(name);
        return true;
    }
    for (const NumberedName& numbered : rules.numberedNames) {
        // Patterns match only by exact text, so "shop%d" and "shop%02d" each need a rule of their
        // own.
        if (numbered.pattern != name) continue;
        for (int number = numbered.first; number <= numbered.last; ++number) {
            char buffer[512];
            // The pattern is a printf format taking one int: "shop%d.xml" from 1 to 3 gives
            // shop1.xml, shop2.xml and shop3.xml. A range whose first is past its last gives no
            // names but still counts as known.
            std::snprintf(buffer, sizeof buffer, numbered.pattern.c_str(), number);
            names->push_back(buffer);
        }
        return true;
    }
    // A '%' name with no rule: callers report it rather than guess a range.
    return false;
}

// What a string literal of the code is to the string table, read from the code before it.
enum class LabelUse {
    kNone,
    kLabel,   // the label a lookup asks for
    kFamily,  // the format of a numbered label a lookup asks for ("shop%d")
};

bool IsNameCharacter(char c) {
    // The characters a callee's name may hold, including the pieces of '.', '::' and '->', so
    // "strings.GetString" or "m->ShellString" is read as one name.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':' || c == '.' || c == '>' || c == '-';
}

// A literal is a label when it is the first argument of GetString, LookUpFloorString or
// ShellString (a window style's GetString reads its script table instead), or of a ternary there;
// it names a family of labels when it is the format of the TString::Format in that place.
LabelUse LabelUseOf(const std::string& code) {
    // Walks the code before the literal backwards. depth counts the closing parentheses passed, so
    // a complete call such as "f(a)" to the left is skipped whole; the first unmatched '(' is the
    // call the literal sits in.
    bool format = false;
    int depth = 0;
    for (size_t i = code.size(); i-- > 0;) {
        const char c = code[i];
        if (c == ')') {
            ++depth;
        } else if (c == '(' && depth > 0) {
            --depth;
        } else if (c == '(') {
            size_t start = i;
            while (start > 0 && IsNameCharacter(code[start - 1])) --start;
            const std::string callee = code.substr(start, i - start);
            // One Format call may wrap the literal: its name is stepped over, and continuing from
            // start resumes the scan just left of it, looking for the lookup around it.
            if (!format && EndsWith(callee, "Format")) {
                format = true;
                i = start;
                continue;
            }
            // "strings.GetString(TString::Format(" before the literal gives kFamily, "GetString("
            // alone gives kLabel, and "style.GetString(" gives kNone.
            const bool lookup = (EndsWith(callee, "GetString") && !EndsWith(callee, "style.GetString")) ||
                                EndsWith(callee, "LookUpFloorString") || EndsWith(callee, "ShellString");
            if (!lookup) return LabelUse::kNone;
            return format ? LabelUse::kFamily : LabelUse::kLabel;
        } else if (depth == 0 && (c == ',' || c == ';' || c == '{' || c == '}')) {
            return LabelUse::kNone;
        }
    }
    // Reaching the start of the code without finding a call means no lookup.
    return LabelUse::kNone;
}

void CheckLabelLookup(const std::string& where, const std::string& text, LabelUse use, const TStringTable& strings,
                      const Rules& rules, Problems& problems) {
    std::vector<std::string> labels;
    // A family with no number range is reported once and checked no further.
    if (use == LabelUse::kFamily && !ExpandNumbers(text, rules, &labels)) {
        problems.push_back(where + "labels \"" + text + "\" have no number range in the rules");
        return;
    }
    if (use == LabelUse::kLabel) labels.push_back(text);
    for (const std::string& label : labels) {
        // Each expanded label is checked on its own: shop%d over 1 to 3 can report shop2 alone.
        if (!HasLabel(strings, label)) problems.push_back(where + "label \"" + label + "\" is not in strings.xml");
    }
}

Kind KindOfAssetName(const std::string& name) {
    // Anything under audio/ is a sound, whatever its extension.
    if (StartsWith(name, "audio/")) return Kind::Sound;
    const std::string plain = name.substr(0, name.find('?'));
    const std::size_t slash = plain.rfind('/');
    // An extension is a '.' after the last '/': "ui.old/button" has none and counts as a picture,
    // as does a name ending in .png or .jpg; any other extension makes a plain file.
    const bool hasExtension = plain.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos;
    return !hasExtension || EndsWith(plain, ".png") || EndsWith(plain, ".jpg") ? Kind::Picture : Kind::File;
}

void CheckCursor(const fs::path& assets, const CursorRule& cursor, Problems& problems) {
    // Cursors are colour-keyed: transparent pixels must be pure white, and figure pixels fully
    // opaque and never pure white. The first fault found ends the check for that cursor.
    const std::string name = "cursors/" + cursor.name + ".png";
    Picture picture;
    std::string error;
    if (!DecodePicture(assets / name, &picture, &error)) {
        problems.push_back(name + ": " + error);
        return;
    }
    if (picture.width != kCursorSide || picture.height != kCursorSide) {
        problems.push_back(name + ": " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                           " pixels, not 32 x 32");
        return;
    }
    // rgba is row-major with four bytes a pixel, so pixel (x, y) starts at (y * 32 + x) * 4: pixel
    // (1, 2) starts at 260.
    const auto pixel = [&](int x, int y) { return &picture.rgba[(static_cast<std::size_t>(y) * kCursorSide + x) * 4]; };
    const auto isFigure = [&](int x, int y) { return pixel(x, y)[3] != 0; };
    for (int y = 0; y < kCursorSide; ++y) {
        for (int x = 0; x < kCursorSide; ++x) {
            const std::uint8_t* p = pixel(x, y);
            const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
            const std::string where = name + " pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            if (p[3] == 0 && !white) {
                problems.push_back(where + ": transparent but not white, so the colour key misses it");
                return;
            }
            if (p[3] != 0 && p[3] != 255) {
                problems.push_back(where + ": half transparent; a keyed cursor draws it opaque");
                return;
            }
            if (p[3] == 255 && white) {
                problems.push_back(where + ": figure pixel of pure white vanishes under the colour key (use 254)");
                return;
            }
        }
    }
    // The hot spot must fall on an opaque pixel of the figure.
    if (!isFigure(cursor.hotX, cursor.hotY)) {
        problems.push_back(name + ": hot spot (" + std::to_string(cursor.hotX) + ", " + std::to_string(cursor.hotY) +
                           ") is not on the figure");
        return;
    }
    // For a tip cursor nothing of the figure may lie above the hot spot in its column, so the hot
    // spot is the topmost figure pixel of column hotX.
    if (cursor.tip) {
        for (int y = 0; y < cursor.hotY; ++y) {
            if (isFigure(cursor.hotX, y)) {
                problems.push_back(name + ": the figure reaches above the hot spot (" + std::to_string(cursor.hotX) +
                                   ", " + std::to_string(cursor.hotY) + "), so the tip is not where it clicks");
                return;
            }
        }
    }
}

void CheckSound(const fs::path& assets, const std::string& name, Problems& problems) {
    // The folder decides between the two rule sets: files in audio/sfx must be mono and last at
    // most 10 s, the others stereo and at most 300 s.
    const bool effect = StartsWith(name, "audio/sfx/");
    OggVorbis_File file;
    if (ov_fopen((assets / name).c_str(), &file) != 0) {
        problems.push_back(name + ": does not decode as Ogg Vorbis");
        return;
    }
    const vorbis_info* info = ov_info(&file, -1);
    // The length is taken before decoding; -1 asks for the whole file, across all its logical
    // streams.
    const double seconds = ov_time_total(&file, -1);
    float peak = 0;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // Decodes up to 4096 frames at a time into one float array per channel; a negative count
        // ends the loop, and the rate, channel and length checks still follow.
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        if (frames < 0) {
            problems.push_back(name + ": damaged audio data");
            break;
        }
        if (frames == 0) break;
        for (int c = 0; c < info->channels; ++c) {
            // The peak is the largest absolute sample over all channels.
            for (long i = 0; i < frames; ++i) peak = std::max(peak, std::fabs(pcm[c][i]));
        }
    }
    // Channels and rate are copied out before ov_clear frees the file and the info that belongs to
    // it.
    const int channels = info->channels;
    const long rate = info->rate;
    ov_clear(&file);
    if (rate != kSoundRate) problems.push_back(name + ": " + std::to_string(rate) + " Hz, not 44100");
    if (channels != (effect ? 1 : 2)) {
        problems.push_back(name + ": " + std::to_string(channels) + " channels; effects are mono, music stereo");
    }
    const double longest = effect ? kLongestEffectSeconds : kLongestMusicSeconds;
    // Written negated so that a zero, negative or NaN length fails too.
    if (!(seconds > 0 && seconds <= longest)) {
        problems.push_back(name + ": lasts " + std::to_string(seconds) + " s (at most " + std::to_string(longest) + ")");
    }
    // A peak below 0.05 of full scale counts as silent; one above 1.0 means the decoded samples
    // clip.
    if (peak < kQuietestPeak) problems.push_back(name + ": silent (peak " + std::to_string(peak) + ")");
    if (peak > kLoudestPeak) problems.push_back(name + ": clips (peak " + std::to_string(peak) + ")");
}

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool CallsWord(const std::string& text, const std::string& word) {
    // Matches whole words only: "dofile" is found in "dofile(x)" but not in "mydofile" or
    // "dofile2"; searching on from at + 1 still tries every later place.
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool startsWord = at == 0 || !IsWordCharacter(text[at - 1]);
        const std::size_t end = at + word.size();
        const bool endsWord = end == text.size() || !IsWordCharacter(text[end]);
        if (startsWord && endsWord) return true;
    }
    return false;
}

void WalkElements(TXmlNode* node, const std::string& element, const std::string& attribute,
                  std::vector<std::string>* values) {
    // Depth first: an element's own value comes before those of its descendants, and matching
    // elements nested inside each other all count.
    node->ResetChildIterator();
    TString name;
    TXmlNode* child = nullptr;
    while (node->GetNextChild(name, child)) {
        if (element == name.CStr()) values->push_back(child->GetAttribute(attribute.c_str()).CStr());
        WalkElements(child, element, attribute, values);
    }
}

// The label of each row of the spreadsheet strings.xml: its first cell's data.
void CollectLabels(TXmlNode* node, std::vector<std::string>* labels) {
    node->ResetChildIterator();
    TString name;
    TXmlNode* child = nullptr;
    while (node->GetNextChild(name, child)) {
        // Other elements are descended into; a Row is not, and only its first Cell's first Data
        // counts, so a Row without either adds nothing.
        if (std::string(name.CStr()) != "Row") {
            CollectLabels(child, labels);
            continue;
        }
        TXmlNode* cell = child->FindChild("Cell");
        TXmlNode* data = cell != nullptr ? cell->FindChild("Data") : nullptr;
        if (data != nullptr) labels->push_back(data->GetText().CStr());
    }
}

// The string literals of a Lua script: quoted strings with their escapes undone, and long
// brackets; comments skipped.
std::vector<std::string> LuaStrings(const std::string& text) {
    std::vector<std::string> strings;
    // For "[==[" at open it returns "]==]": the count of '=' between the brackets fixes the
    // closing form.
    const auto longBracketEnd = [&](std::size_t open, std::size_t* bodyStart) -> std::string {
        // "[[", "[=[", ... : returns the closing bracket, or "" when this is no long bracket.
        std::size_t at = open + 1;
        while (at < text.size() && text[at] == '=') ++at;
        if (at >= text.size() || text[at] != '[') return "";
        *bodyStart = at + 1;
        return "]" + std::string(at - open - 1, '=') + "]";
    };
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        // A comment: "--[[" or "--[=[" runs to its closing bracket, anything else to the end of
        // the line; a block comment that never closes takes the rest of the text.
        if (c == '-' && text.compare(at, 2, "--") == 0) {
            std::size_t body = 0;
            const std::string close = at + 2 < text.size() && text[at + 2] == '[' ? longBracketEnd(at + 2, &body) : "";
            if (!close.empty()) {
                const std::size_t end = text.find(close, body);
                at = end == std::string::npos ? text.size() : end + close.size();
            } else {
                const std::size_t end = text.find('\n', at);
                at = end == std::string::npos ? text.size() : end + 1;
            }
        } else if (c == '"' || c == '\'') {
            std::string value;
            // A quoted string ends at its matching quote or at a line break; a backslash keeps the
            // next character as it is, so \" gives " and \n gives n.
            for (++at; at < text.size() && text[at] != c && text[at] != '\n'; ++at) {
                if (text[at] == '\\' && at + 1 < text.size()) ++at;
                value += text[at];
            }
            // Steps past the closing quote or the line break.
            ++at;
            strings.push_back(value);
        } else if (c == '[') {
            std::size_t body = 0;
            const std::string close = longBracketEnd(at, &body);
            // A '[' that opens no long bracket, as in table indexing, is skipped.
            if (close.empty()) {
                ++at;
                continue;
            }
            const std::size_t end = text.find(close, body);
            // A long string that never closes takes the rest of the text.
            strings.push_back(text.substr(body, end == std::string::npos ? std::string::npos : end - body));
            at = end == std::string::npos ? text.size() : end + close.size();
        } else {
            ++at;
        }
    }
    return strings;
}

// Every attribute value and text of an XML tree.
void CollectXmlValues(TXmlNode* node, std::vector<std::string>* values) {
    node->ResetAttributeIterator();
    TString name, value;
    while (node->GetNextAttribute(name, value)) values->push_back(value.CStr());
    if (node->GetText().Length() > 0) values->push_back(node->GetText().CStr());
    node->ResetChildIterator();
    TXmlNode* child = nullptr;
    while (node->GetNextChild(name, child)) CollectXmlValues(child, values);
}

// Marks the files a name can stand for: itself, with a picture's or description's extension, and
// (for a description's names) below the description's own folder.
void MarkNamed(const std::string& rawName, const std::string& folder, const Rules& rules,
               std::set<std::string>* named) {
    // The part from '?' on is dropped first, so "a.png?x" marks a.png.
    std::string plain = rawName.substr(0, rawName.find('?'));
    // Scripts run files by their path from the working folder ("assets/scripts/...").
    if (StartsWith(plain, "assets/")) plain = plain.substr(std::strlen("assets/"));
    if (plain.empty()) return;
    std::vector<std::string> names;
    if (!ExpandNumbers(plain, rules, &names)) return;
    for (const std::string& name : names) {
        // In folder "anim/cook" the name "idle" marks idle, idle.png, idle.jpg and idle.xml, and
        // the same four below anim/cook/.
        for (const std::string& base : {name, folder.empty() ? std::string() : folder + "/" + name}) {
            if (base.empty()) continue;
            for (const char* extension : {"", ".png", ".jpg", ".xml"}) named->insert(base + extension);
        }
    }
}

// The names a data value stands for under a reference: the value itself, or, for a built name's
// row, the value with each of its suffixes.
std::vector<std::string> BuiltFrom(const std::string& value, const DataReference& reference, const Rules& rules) {
    // Only a built name with the same file, element and attribute replaces the value: "cake" with
    // suffixes "_a" and "_b" stands for cake_a and cake_b, and the bare value then does not.
    for (const BuiltName& built : rules.builtNames) {
        if (built.file != reference.file || built.element != reference.element || built.attribute != reference.attribute) {
            continue;
        }
        std::vector<std::string> names;
        for (const std::string& suffix : built.suffixes) names.push_back(value + suffix);
        return names;
    }
    return {value};
}

}  // namespace

// Decodes a PNG into 8-bit RGBA, row-major, for the size, cursor and colour checks.
bool DecodePicture(const fs::path& file, Picture* picture, std::string* error) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        *error = "missing";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp back to here, so any failure during reading lands in this
    // branch, which frees what was made.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(in);
        *error = "does not decode as PNG";
        return false;
    }
    png_init_io(png, in);
    png_read_info(png, info);
    // These transforms bring every PNG to 8-bit RGBA: palettes and low bit depths expanded, 16
    // bits cut to 8, grey turned to RGB, and an opaque alpha of 0xFF added after the colour where
    // the file has none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    picture->width = static_cast<int>(png_get_image_width(png, info));
    picture->height = static_cast<int>(png_get_image_height(png, info));
    // Refuses before allocating anything beyond 4096 pixels a side; smaller oversized pictures
    // still decode, so CheckPictures can report their size.
    if (picture->width > 4 * kMaxPictureSide || picture->height > 4 * kMaxPictureSide) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(in);
        *error = "far too large to read";
        return false;
    }
    picture->rgba.assign(static_cast<std::size_t>(picture->width) * picture->height * 4, 0);
    std::vector<png_bytep> rows(static_cast<std::size_t>(picture->height));
    // Each row pointer points into rgba, so libpng writes straight into the picture.
    for (int y = 0; y < picture->height; ++y) rows[y] = &picture->rgba[static_cast<std::size_t>(y) * picture->width * 4];
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    return true;
}

Problems CheckSettings(const fs::path& assets, const Rules& rules) {
    Problems problems;
    const std::string text = ReadFile(assets / "settings.xml");
    TXmlNode document;
    document.LoadFromString(text.data(), text.size());
    TXmlNode* settings = document.FindChild("settings");
    // Without the root element nothing else is checked.
    if (settings == nullptr) return {"settings.xml: no <settings> element"};
    for (const std::string& key : rules.requiredSettings) {
        TXmlNode* setting = settings->FindChild(key.c_str());
        // A setting that is present but has empty text counts as missing.
        if (setting == nullptr || setting->GetText().Length() == 0) {
            problems.push_back("settings.xml: setting \"" + key + "\" is missing or empty");
        }
    }
    return problems;
}

Problems CheckFileNames(const fs::path& assets, const Rules& rules) {
    Problems problems;
    for (const std::string& file : AssetFiles(assets)) {
        // Files the rules list as documents are exempt from the naming rule.
        if (Contains(rules.documents, file)) continue;
        // Only a-z, digits, '_', '.', '-' and '/' pass, so one upper-case letter or a space fails
        // the file.
        const bool plain = std::all_of(file.begin(), file.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-' || c == '/';
        });
        if (!plain) problems.push_back(file + ": names are lower-case ASCII letters, digits, '_', '-' and '.'");
    }
    return problems;
}

Problems CheckBudget(const fs::path& assets, const Rules& rules) {
    std::uintmax_t total = 0;
    for (const std::string& file : AssetFiles(assets)) total += fs::file_size(assets / file);
    // The budget is a strict upper bound: a total equal to it is reported.
    if (total < rules.budgetBytes) return {};
    return {"assets/ holds " + std::to_string(total) + " bytes, over the budget of " + std::to_string(rules.budgetBytes)};
}

Problems CheckPictures(const fs::path& assets) {
    Problems problems;
    for (const std::string& file : AssetFiles(assets)) {
        // A .jpg is reported without being decoded.
        if (EndsWith(file, ".jpg")) {
            problems.push_back(file + ": the content is PNG only");
            continue;
        }
        if (!EndsWith(file, ".png")) continue;
        Picture picture;
        std::string error;
        if (!DecodePicture(assets / file, &picture, &error)) {
            problems.push_back(file + ": " + error);
        } else if (picture.width > kMaxPictureSide || picture.height > kMaxPictureSide) {
            problems.push_back(file + ": " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                               " pixels; sides are at most 1024");
        }
    }
    return problems;
}

Problems CheckCursors(const fs::path& assets, const Rules& rules) {
    Problems problems;
    for (const CursorRule& cursor : rules.cursors) CheckCursor(assets, cursor, problems);
    return problems;
}

Problems CheckSounds(const fs::path& assets) {
    Problems problems;
    for (const std::string& file : AssetFiles(assets)) {
        const bool inAudio = StartsWith(file, "audio/");
        const bool isOgg = EndsWith(file, ".ogg");
        // A file is looked at when it lies under audio/ or ends in .ogg anywhere; either way it
        // must be an .ogg directly in audio/sfx or audio/music.
        if (!inAudio && !isOgg) continue;
        const fs::path folder = fs::path(file).parent_path();
        // parent_path compares whole folders, so audio/sfx/old/x.ogg fails.
        if (!isOgg || (folder != "audio/sfx" && folder != "audio/music")) {
            problems.push_back(file + ": sounds are Ogg files directly in audio/sfx or audio/music");
            continue;
        }
        CheckSound(assets, file, problems);
    }
    return problems;
}

// The script of an animation description ("sequence" with a "script" child that holds it as
// "luascript" or as its text); false for any other file.
bool DescriptionScript(const fs::path& file, std::string* script) {
    const std::string text = ReadFile(file);
    TXmlNode document;
    document.LoadFromString(text.data(), text.size());
    TXmlNode* sequence = document.FindChild("sequence");
    TXmlNode* element = sequence != nullptr ? sequence->FindChild("script") : nullptr;
    // Without <sequence><script> the XML holds no script.
    if (element == nullptr) return false;
    *script = element->GetAttribute("luascript").CStr();
    // An empty luascript attribute falls back to the element's text.
    if (script->empty()) *script = element->GetText().CStr();
    return true;
}

Problems CheckScripts(const fs::path& assets, const Rules& rules) {
    Problems problems;
    for (const std::string& file : AssetFiles(assets)) {
        std::string text;
        if (EndsWith(file, ".lua")) {
            text = ReadFile(assets / file);
        } else if (!EndsWith(file, ".xml") || !DescriptionScript(assets / file, &text)) {
            continue;
        }
        for (const std::string& call : rules.forbiddenScriptCalls) {
            // Forbidden calls are found as whole words anywhere in the text, comments included.
            if (CallsWord(text, call)) problems.push_back(file + ": calls " + call);
        }
        // luaL_loadbuffer compiles the chunk without running it, and the file name labels the
        // error message.
        lua_State* state = lua_open();
        if (luaL_loadbuffer(state, text.data(), text.size(), file.c_str()) != 0) {
            const char* message = lua_tostring(state, -1);
            problems.push_back(file + ": does not compile: " + (message != nullptr ? message : "?"));
        }
        lua_close(state);
    }
    return problems;
}

Problems CheckCodeReferences(const fs::path& assets, const std::vector<fs::path>& sources, const Rules& rules) {
    Problems problems;
    // One string table serves every literal of every source.
    const TStringTable strings = LoadStrings(assets);
    for (const fs::path& root : sources) {
        if (!fs::is_directory(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
            for (const SourceLiteral& literal : StringLiterals(ReadFile(path))) {
                // Places read as "src/x.cpp:12: ": the path is taken from the parent of the source
                // root, so the root's own folder name leads.
                const std::string where = path.lexically_relative(root.parent_path()).generic_string() + ":" +
                                          std::to_string(literal.line) + ": ";
                // A literal inside a lookup is checked only as a label, never as a file.
                if (const LabelUse use = LabelUseOf(literal.codeBefore); use != LabelUse::kNone) {
                    CheckLabelLookup(where, literal.text, use, strings, rules, problems);
                    continue;
                }
                const bool namesAsset = std::any_of(rules.assetFolders.begin(), rules.assetFolders.end(),
                                                    [&](const std::string& folder) { return StartsWith(literal.text, folder); });
                // "%s" names are built from data, which the data table checks.
                if (!namesAsset || Contains(rules.optionalNames, literal.text) ||
                    literal.text.find("%s") != std::string::npos) {
                    continue;
                }
                std::vector<std::string> names;
                // The part from '?' on is dropped before expanding, so the pattern must match its
                // rule without the query.
                if (!ExpandNumbers(literal.text.substr(0, literal.text.find('?')), rules, &names)) {
                    problems.push_back(where + "\"" + literal.text + "\" has no number range in the rules");
                    continue;
                }
                for (const std::string& name : names) {
                    // Code may name a whole folder that it walks, as the sound table does.
                    if (fs::is_directory(assets / name)) continue;
                    // The kind comes from the name's own shape, as KindOfAssetName reads it.
                    if (!Resolves(assets, strings, name, KindOfAssetName(name))) {
                        problems.push_back(where + "\"" + name + "\" is not in assets/");
                    }
                }
            }
        }
    }
    return problems;
}

Problems CheckComputedNames(const fs::path& assets, const Rules& rules) {
    Problems problems;
    const TStringTable strings = LoadStrings(assets);
    for (const std::string& name : rules.computedNames) {
        if (!Resolves(assets, strings, name, KindOfAssetName(name))) problems.push_back("\"" + name + "\" is not in assets/");
    }
    for (const std::string& family : rules.computedLabels) {
        // A computed label without '%' is checked as one label, and one with '%' as a family.
        CheckLabelLookup("", family, family.find('%') == std::string::npos ? LabelUse::kLabel : LabelUse::kFamily, strings,
                         rules, problems);
    }
    return problems;
}

Problems CheckDataReferences(const fs::path& assets, const Rules& rules) {
    Problems problems;
    const TStringTable strings = LoadStrings(assets);
    std::vector<DataReference> references = rules.dataReferences;
    // A built name resolves like a reference whose values carry the suffix.
    for (const BuiltName& built : rules.builtNames) references.push_back({built.file, built.element, built.attribute, built.kind});
    for (const DataReference& reference : references) {
        std::vector<std::string> files;
        // The file of a reference may itself be a numbered pattern.
        if (!ExpandNumbers(reference.file, rules, &files)) {
            problems.push_back(reference.file + ": no number range in the rules");
            continue;
        }
        for (const std::string& file : files) {
            if (!fs::is_regular_file(assets / file)) {
                problems.push_back(file + ": missing");
                continue;
            }
            const std::string text = ReadFile(assets / file);
            TXmlNode document;
            document.LoadFromString(text.data(), text.size());
            std::vector<std::string> values;
            WalkElements(&document, reference.element, reference.attribute, &values);
            for (const std::string& value : values) {
                // Empty values name nothing and are not checked.
                if (value.empty()) continue;
                for (const std::string& name : BuiltFrom(value, reference, rules)) {
                    if (Resolves(assets, strings, name, reference.kind)) continue;
                    problems.push_back(file + ": <" + reference.element + " " + reference.attribute + "=\"" + value +
                                       "\"> names nothing in assets/" + (name != value ? " (" + name + ")" : ""));
                }
            }
        }
    }
    return problems;
}

Problems CheckLabels(const fs::path& assets) {
    const std::string text = ReadFile(assets / "strings.xml");
    TXmlNode document;
    document.LoadFromString(text.data(), text.size());
    std::vector<std::string> labels;
    CollectLabels(&document, &labels);
    // Sorting brings duplicates side by side; upper_bound skips the rest of a run, so a label
    // defined three times is reported once.
    std::sort(labels.begin(), labels.end());
    Problems problems;
    for (auto at = std::adjacent_find(labels.begin(), labels.end()); at != labels.end();
         at = std::adjacent_find(std::upper_bound(at, labels.end(), *at), labels.end())) {
        problems.push_back("strings.xml: label \"" + *at + "\" is defined more than once");
    }
    return problems;
}

Problems CheckOrphans(const fs::path& assets, const std::vector<fs::path>& sources, const Rules& rules) {
    std::set<std::string> named;
    for (const fs::path& root : sources) {
        if (!fs::is_directory(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
            for (const SourceLiteral& literal : StringLiterals(ReadFile(path))) {
                // Every code literal marks names, whether or not it starts with an asset folder,
                // and so does each string found inside it when it is read as Lua.
                MarkNamed(literal.text, "", rules, &named);
                // Script text written in the code names files in its own strings.
                for (const std::string& inner : LuaStrings(literal.text)) MarkNamed(inner, "", rules, &named);
            }
        }
    }
    for (const std::string& name : rules.computedNames) MarkNamed(name, "", rules, &named);
    const std::vector<std::string> files = AssetFiles(assets);
    for (const std::string& file : files) {
        // Names inside an asset file may also be relative to that file's own folder.
        const std::string folder = fs::path(file).parent_path().generic_string();
        std::vector<std::string> values;
        if (EndsWith(file, ".lua")) {
            values = LuaStrings(ReadFile(assets / file));
        } else if (EndsWith(file, ".xml")) {
            const std::string text = ReadFile(assets / file);
            TXmlNode document;
            document.LoadFromString(text.data(), text.size());
            CollectXmlValues(&document, &values);
        }
        for (const std::string& value : values) MarkNamed(value, folder, rules, &named);
    }
    // Built names mark their suffixed forms, read from each of their data files.
    for (const BuiltName& built : rules.builtNames) {
        std::vector<std::string> dataFiles;
        if (!ExpandNumbers(built.file, rules, &dataFiles)) continue;
        for (const std::string& dataFile : dataFiles) {
            const std::string text = ReadFile(assets / dataFile);
            TXmlNode document;
            document.LoadFromString(text.data(), text.size());
            std::vector<std::string> values;
            WalkElements(&document, built.element, built.attribute, &values);
            for (const std::string& value : values) {
                for (const std::string& suffix : built.suffixes) MarkNamed(value + suffix, "", rules, &named);
            }
        }
    }
    Problems problems;
    for (const std::string& file : files) {
        if (named.count(file) != 0 || Contains(rules.documents, file)) continue;
        const auto inOneOf = [&](const std::vector<std::string>& folders) {
            return std::any_of(folders.begin(), folders.end(),
                               [&](const std::string& folder) { return StartsWith(file, folder); });
        };
        // Files under the rules' walked or desktop folders are never reported, even when nothing
        // names them.
        if (!inOneOf(rules.walkedFolders) && !inOneOf(rules.desktopFolders))
            problems.push_back(file + ": named by nothing (an orphan file)");
    }
    return problems;
}

TXmlNode* LoadXml(const fs::path& file, TXmlNode* document) {
    const std::string text = ReadFile(file);
    // Returns the node it was given, so a call chains as LoadXml(file, &document)->FindChild(...).
    document->LoadFromString(text.data(), text.size());
    return document;
}

// The children as name and node pairs, in document order, gathered in full before the caller loops
// over them.
std::vector<std::pair<std::string, TXmlNode*>> Children(TXmlNode* node) {
    std::vector<std::pair<std::string, TXmlNode*>> children;
    node->ResetChildIterator();
    TString name;
    TXmlNode* child = nullptr;
    while (node->GetNextChild(name, child)) children.emplace_back(name.CStr(), child);
    return children;
}

void FindElements(TXmlNode* node, const std::string& element, std::vector<TXmlNode*>* found) {
    for (const auto& [name, child] : Children(node)) {
        if (name == element) found->push_back(child);
        FindElements(child, element, found);
    }
}

std::string Attribute(TXmlNode* node, const char* name) {
    // A null node gives an empty string, so FindChild results can be passed in without a check.
    return node != nullptr ? std::string(node->GetAttribute(name).CStr()) : std::string();
}

// Base 10; text that does not start with a number gives 0, which the checks treat as absent.
long Number(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

std::vector<std::string> FilesOf(const std::string& pattern, const Rules& rules) {
    std::vector<std::string> files;
    // A pattern with no rule gives an empty list, and the value checks over it then see no files.
    ExpandNumbers(pattern, rules, &files);
    return files;
}

namespace {

// Each value of element's attribute over the files a pattern names, with the file it stands in.
void ForEachValue(const fs::path& assets, const Rules& rules, const std::string& pattern, const std::string& element,
                  const std::string& attribute, const std::function<void(const std::string&, const std::string&)>& visit) {
    for (const std::string& file : FilesOf(pattern, rules)) {
        TXmlNode document;
        std::vector<std::string> values;
        WalkElements(LoadXml(assets / file, &document), element, attribute, &values);
        for (const std::string& value : values) visit(file, value);
    }
}

int CountElements(TXmlNode* node, const std::string& element) {
    std::vector<TXmlNode*> found;
    FindElements(node, element, &found);
    return static_cast<int>(found.size());
}

// What a day that is played from scratch needs: its number, goals, clock and customers.
void CheckFullDay(TXmlNode* level, const std::string& where, Problems& problems) {
    // Missing attributes read as 0 through Number, so each of these checks fails for an absent
    // element as well as for a zero.
    if (Number(Attribute(level, "number")) <= 0) problems.push_back(where + ": no level number");
    TXmlNode* goal = level->FindChild("goal");
    if (Number(Attribute(goal, "amount")) <= 0) problems.push_back(where + ": no goal amount");
    // expert must be at least amount: amount 100 with expert 150 passes, with expert 90 it fails.
    if (Number(Attribute(goal, "expert")) < Number(Attribute(goal, "amount"))) {
        problems.push_back(where + ": no expert goal at or above the goal");
    }
    if (Number(Attribute(level->FindChild("clock"), "time")) <= 0) problems.push_back(where + ": no clock time");
    TXmlNode* client = level->FindChild("client");
    if (client == nullptr) {
        problems.push_back(where + ": no <client>");
        return;
    }
    if (Attribute(client->FindChild("timers"), "spawn_interval").empty()) {
        problems.push_back(where + ": no spawn intervals");
    }
    // A day needs at least one <type> anywhere below <client>, or else a spawn sequence.
    if (CountElements(client, "type") == 0 && Attribute(client->FindChild("spawn"), "sequence").empty()) {
        problems.push_back(where + ": no customer types and no spawn sequence");
    }
}

}  // namespace

Problems CheckDataRanges(const fs::path& assets, const Rules& rules) {
    Problems problems;
    for (const DataRange& range : rules.dataRanges) {
        ForEachValue(assets, rules, range.file, range.element, range.attribute, [&](const std::string& file, const std::string& value) {
            // Values are read as base-10 integers, so "12abc" counts as 12; an empty value is
            // skipped.
            if (value.empty() || (Number(value) >= range.lowest && Number(value) <= range.highest)) return;
            problems.push_back(file + ": <" + range.element + " " + range.attribute + "=\"" + value + "\"> is outside " +
                               std::to_string(range.lowest) + ".." + std::to_string(range.highest));
        });
    }
    return problems;
}

Problems CheckDataIds(const fs::path& assets, const Rules& rules) {
    Problems problems;
    for (const IdReference& reference : rules.idReferences) {
        TXmlNode targets;
        std::vector<std::string> defined;
        WalkElements(LoadXml(assets / reference.targetFile, &targets), reference.target, "id", &defined);
        std::set<std::string> ids;
        // Ids go through Number on both sides, so "007" and "7" match.
        for (const std::string& id : defined) ids.insert(std::to_string(Number(id)));
        ForEachValue(assets, rules, reference.file, reference.element, reference.attribute,
                     [&](const std::string& file, const std::string& value) {
            // The rule's none value is accepted without any target behind it.
            if (value.empty() || value == reference.none || ids.count(std::to_string(Number(value))) != 0) return;
            problems.push_back(file + ": <" + reference.element + " " + reference.attribute + "=\"" + value + "\"> names no " +
                               reference.target + " of " + reference.targetFile);
        });
    }
    return problems;
}

Problems CheckShopFiles(const fs::path& assets, const Rules& rules) {
    Problems problems;
    const ShopFileRules& shops = rules.shops;
    // Story files first, then endless files.
    for (const bool endless : {false, true}) {
        for (const std::string& file : FilesOf(endless ? shops.endlessFiles : shops.storyFiles, rules)) {
            TXmlNode document;
            TXmlNode* shop = LoadXml(assets / file, &document)->FindChild("shop");
            if (shop == nullptr) {
                problems.push_back(file + ": no <shop>");
                continue;
            }
            int queuePlaces = 0;
            int day = 0;
            for (const auto& [name, level] : Children(shop)) {
                if (name != "level") continue;
                ++day;
                const std::string where = file + " level " + std::to_string(day);
                // An endless day keeps the places of the days before it.
                queuePlaces = (endless ? queuePlaces : 0) + CountElements(level, "queue_layout");
                if (queuePlaces > shops.mostQueuePlaces) {
                    problems.push_back(where + ": " + std::to_string(queuePlaces) + " queue places, more than " +
                                       std::to_string(shops.mostQueuePlaces));
                }
                // Every story day, and the first endless day, must stand on its own; later endless
                // days only need a goal increment.
                if (!endless || day == 1) {
                    CheckFullDay(level, where, problems);
                } else if (Number(Attribute(level->FindChild("goal_increment"), "amount")) <= 0) {
                    problems.push_back(where + ": an endless day without a goal increment");
                }
            }
            // day stays 0 when <shop> has no level children.
            if (day == 0) problems.push_back(file + ": no level");
            std::vector<TXmlNode*> buttons;
            FindElements(shop, "button", &buttons);
            for (TXmlNode* button : buttons) {
                // Only exactly "true" tints: any other spelling silently drops the button's tint.
                const std::string active = Attribute(button, "tint_active");
                const std::string tint = Attribute(button, "tint_id");
                // A button counts as tinted when it has any tint_active at all or a tint_id other
                // than -1, and then needs tint_active exactly "true": tint_id 3 with no
                // tint_active is reported, as is tint_active "True".
                if ((!active.empty() || (!tint.empty() && tint != "-1")) && active != "true") {
                    problems.push_back(file + ": button " + Attribute(button, "name") + " has tint_active=\"" + active +
                                       "\"; a tinted button says exactly \"true\"");
                }
            }
        }
    }
    return problems;
}

Problems CheckNameEndings(const fs::path& assets, const Rules& rules) {
    Problems problems;
    for (const NameEnding& rule : rules.nameEndings) {
        ForEachValue(assets, rules, rule.file, rule.element, rule.attribute, [&](const std::string& file, const std::string& value) {
            // Only values holding the rule's text are checked, and they must end in one of its
            // endings.
            if (value.find(rule.holding) == std::string::npos) return;
            const bool ends = std::any_of(rule.endings.begin(), rule.endings.end(),
                                          [&](const std::string& ending) { return EndsWith(value, ending); });
            if (ends) return;
            std::string endings;
            for (const std::string& ending : rule.endings) endings += (endings.empty() ? "" : " or ") + ending;
            problems.push_back(file + ": <" + rule.element + " " + rule.attribute + "=\"" + value + "\"> does not end in " +
                               endings);
        });
    }
    return problems;
}

Problems CheckGreyPictures(const fs::path& assets, const Rules& rules) {
    Problems problems;
    // The ink is three values: red, green and blue.
    if (rules.outlineInk.size() != 3) return {"the rules give no outline ink"};
    // The ink (200, 100, 50) gives inkRed 100 and inkBlue -50.
    const int inkRed = rules.outlineInk[0] - rules.outlineInk[1];
    const int inkBlue = rules.outlineInk[2] - rules.outlineInk[1];
    // A grey g mixed with the ink by t differs from its green by t times the ink's own differences:
    // (red - green, blue - green) points the way the ink does, a few levels of rounding aside.
    const auto greyOrInk = [&](const std::uint8_t* p) {
        const int red = p[0] - p[1];
        const int blue = p[2] - p[1];
        if (std::abs(red) <= 1 && std::abs(blue) <= 1) return true;
        const bool between = red * inkRed >= 0 && blue * inkBlue >= 0 && std::abs(red) <= std::abs(inkRed) + 2 &&
                             std::abs(blue) <= std::abs(inkBlue) + 2;
        // A pixel passes when its offsets share the ink's signs, stay within the ink's own plus 2,
        // and lie on the ink's line: the cross product red * inkBlue - blue * inkRed stays within
        // 4 times the larger ink offset. Halfway to that ink, (50, -25) gives 50 * -50 - (-25 *
        // 100) = 0.
        return between && std::abs(red * inkBlue - blue * inkRed) <= 4 * std::max(std::abs(inkRed), std::abs(inkBlue));
    };
    for (const std::string& file : AssetFiles(assets)) {
        const bool tinted = std::any_of(rules.greyFolders.begin(), rules.greyFolders.end(),
                                        [&](const std::string& folder) { return StartsWith(file, folder); });
        if (!tinted || !EndsWith(file, ".png")) continue;
        Picture picture;
        std::string error;
        if (!DecodePicture(assets / file, &picture, &error)) continue;  // the picture check reports it
        for (std::size_t at = 0; at + 3 < picture.rgba.size(); at += 4) {
            const std::uint8_t* p = &picture.rgba[at];
            // Half-transparent edge pixels carry the rounding of straight alpha: opaque ones tell.
            if (p[3] != 255 || greyOrInk(p)) continue;
            const std::size_t pixel = at / 4;
            // The pixel index modulo the width is x, and the index divided by the width is y.
            problems.push_back(file + ": pixel (" + std::to_string(pixel % picture.width) + ", " +
                               std::to_string(pixel / picture.width) + ") is coloured (" + std::to_string(p[0]) + ", " +
                               std::to_string(p[1]) + ", " + std::to_string(p[2]) + "); the game tints this picture, so it is grey with an ink outline");
            // Only the first coloured pixel of a picture is reported.
            break;
        }
    }
    return problems;
}

Problems CheckAll(const fs::path& assets, const std::vector<fs::path>& sources, const Rules& rules) {
    Problems all;
    // Every check runs, in this order, and their lists are joined; each part is copied out of the
    // initializer list, whose elements are const.
    for (Problems part : {CheckSettings(assets, rules), CheckFileNames(assets, rules), CheckBudget(assets, rules),
                          CheckPictures(assets), CheckCursors(assets, rules), CheckSounds(assets),
                          CheckScripts(assets, rules), CheckCodeReferences(assets, sources, rules),
                          CheckDataReferences(assets, rules), CheckComputedNames(assets, rules), CheckLabels(assets),
                          CheckOrphans(assets, sources, rules), CheckDataRanges(assets, rules),
                          CheckDataIds(assets, rules), CheckShopFiles(assets, rules), CheckNameEndings(assets, rules),
                          CheckGreyPictures(assets, rules), CheckCreditsFit(assets), CheckWishes(assets, rules),
                          CheckUpgradeKeys(assets, rules), CheckUpgradeStations(assets, rules),
                          CheckStoryGoals(assets, rules)}) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

}  // namespace content
