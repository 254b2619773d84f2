/*
 * Builds a label-to-text map from spreadsheet XML rows and fills in placeholders when a text is
 * asked for. AddFile reads a file whole, inflates it when it carries the ZXML magic, and hands the
 * text to AddText, which takes the first two data cells of each row as label and text. Later rows
 * and later files overwrite earlier labels. GetString looks the label up and lets Expand insert
 * parameters and other labels, falling back to the marker text on any failure.
 */
#include "framework/core/TStringTable.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/TXmlNode.h"
#include "framework/core/ZxmlBlock.h"

namespace {

constexpr int kParameterCount = 5;
constexpr const char kMissingText[] = "#####";
// A strings file larger than this is not a strings file.
constexpr unsigned long kMaxStringsFileBytes = 64ul * 1024ul * 1024ul;

// The cells of one row: each value stands between the ">" after "<Data" and the next "<".
std::vector<TString> ReadCells(std::string_view row) {
    std::vector<TString> cells;
    std::size_t at = 0;
    while ((at = row.find("<Data", at)) != std::string_view::npos) {
        const std::size_t open = row.find('>', at);
        if (open == std::string_view::npos) break;
        std::size_t close = row.find('<', open + 1);
        if (close == std::string_view::npos) close = row.size();
        // Cells are counted by their Data elements, not by column, so a cell without Data shifts
        // the later ones forward; text inside nested markup is cut at its first '<'.
        TString value(row.data() + open + 1, static_cast<unsigned>(close - open - 1));
        int length = static_cast<int>(value.Length());
        TXmlNode::DecodeEntities(value, length, nullptr);
        cells.push_back(value);
        at = close;
    }
    return cells;
}

bool IsAllDigits(const TString& token) {
    if (token.Length() == 0) return false;
    for (const char* p = token.CStr(); *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    return true;
}

}  // namespace

bool TStringTable::Load(TString file) {
    entries_.clear();
    return AddFile(file);
}

bool TStringTable::AddFile(TString file) {
    TFile* handle = FileOpen(file.CStr(), kFileModeReadBinary);
    if (!handle) return false;
    const unsigned long length = handle->GetLength();
    // An oversized file still reports success: false is kept for a file that cannot be opened.
    if (length > kMaxStringsFileBytes) {
        DebugLog("String table %s refused: %lu bytes", file.CStr(), length);
        FileClose(handle);
        return true;
    }
    std::string bytes(length, '\0');
    // A short read shrinks the buffer to the bytes actually read.
    bytes.resize(FileRead(handle, bytes.data(), static_cast<unsigned>(length)));
    FileClose(handle);

    if (HasZxmlMagic(bytes.data(), bytes.size())) {
        const std::optional<std::string> text =
            InflateZxml(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        // A block that fails to inflate adds nothing, yet the file still counts as added.
        if (text) AddText(text->data(), text->size());
        return true;
    }
    AddText(bytes.data(), bytes.size());
    return true;
}

void TStringTable::AddText(const char* text, std::size_t length) {
    const std::string_view all(text, length);
    std::size_t start = all.find("<Row");
    while (start != std::string_view::npos) {
        // Each row runs to the next "<Row" or the end of the text; anything before the first row
        // is ignored.
        const std::size_t next = all.find("<Row", start + 4);
        const std::string_view row = all.substr(start, next == std::string_view::npos ? all.size() - start : next - start);
        const std::vector<TString> cells = ReadCells(row);
        // Rows with fewer than two cells or an empty label are skipped; the assignment lets a
        // repeated label keep its last text.
        if (cells.size() >= 2 && cells[0].Length() > 0) entries_[cells[0]] = cells[1];
        start = next;
    }
}

bool TStringTable::Expand(const TString& text, const TString* parameters, TString& out) const {
    const char* p = text.CStr();
    while (*p) {
        if (*p != '%') {
            const char* run = std::strchr(p, '%');
            const std::size_t count = run ? static_cast<std::size_t>(run - p) : std::strlen(p);
            out.Append(p, static_cast<unsigned>(count));
            p += count;
            continue;
        }
        // A percent sign with no closing partner takes the rest of the text as its token, so "%1"
        // at the very end works but "%1 apples" is looked up as the label "1 apples".
        const char* end = std::strchr(p + 1, '%');
        const std::size_t tokenLength = end ? static_cast<std::size_t>(end - p - 1) : std::strlen(p + 1);
        const TString token(p + 1, static_cast<unsigned>(tokenLength));
        p = end ? end + 1 : p + 1 + tokenLength;

        if (tokenLength == 0) {
            out.Append("%", 1);
        } else if (IsAllDigits(token)) {
            unsigned long number = 0;
            // Digits stop being read once the number passes kParameterCount, so long runs cannot
            // overflow: "%12%" reads 1, then 12, stops and is refused; "%03%" gives parameter 3.
            for (const char* d = token.CStr(); *d && number <= kParameterCount; ++d) number = number * 10 + unsigned(*d - '0');
            if (number < 1 || number > kParameterCount) return false;
            const TString& parameter = parameters[number - 1];
            const unsigned length = parameter.Length();
            // A parameter may itself be "%%" or "%label%"; an unknown label inside a parameter
            // inserts nothing instead of failing.
            if (parameter == TString("%%")) {
                out.Append("%", 1);
            } else if (length >= 2 && parameter.GetAt(0) == '%' && parameter.GetAt(length - 1) == '%') {
                const auto found = entries_.find(parameter.Substring(1, length - 2));
                if (found != entries_.end()) out += found->second;
            } else {
                out += parameter;
            }
        } else {
            // The label's text is copied raw, without expanding its own placeholders.
            const auto found = entries_.find(token);
            if (found == entries_.end()) return false;
            out += found->second;
        }
    }
    return true;
}

TString TStringTable::GetString(TString label, TString p1, TString p2, TString p3, TString p4, TString p5) const {
    const TString parameters[kParameterCount] = {p1, p2, p3, p4, p5};
    const auto found = entries_.find(label);
    TString out;
    // A failed Expand may have filled part of out; it is dropped in favour of the marker.
    if (found != entries_.end() && Expand(found->second, parameters, out)) return out;
    DebugLog(" ##### : Missing string for label '%s'", label.CStr());
    return kMissingText;
}

void TStringTable::GetFlashLabels(std::list<TString>* out) const {
    if (!out) return;
    // Appends to out without clearing it; the prefix test is case-sensitive.
    for (const auto& entry : entries_)
        if (std::strncmp(entry.first.CStr(), "FLASH_", 6) == 0) out->push_back(entry.first);
    for (const auto& entry : entries_) {
        int first = 0, second = 0;
        // sscanf checks only the start: "flash", up to two digits, '_', up to two digits; anything
        // after is allowed, so "flash01_02_x" also counts.
        if (std::sscanf(entry.first.CStr(), "flash%2d_%2d", &first, &second) == 2) out->push_back(entry.first);
    }
}
