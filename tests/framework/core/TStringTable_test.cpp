/*
 * Tests TStringTable by writing spreadsheet-style XML into a scratch file system and loading it by
 * bare name. The fixture's sheet holds twelve labelled rows, plus a row with one cell and a row
 * with an empty label. The tests cover placeholder expansion in GetString, the "#####" result and
 * log line for text that cannot be resolved, merging through AddFile, and compressed "ZXML" files
 * whose header carries a packed and an unpacked size. Each test calls BuildNameIndex after writing
 * its files and before any Load or AddFile reads them.
 */
#include "framework/core/TStringTable.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "PackBuilder.h"

namespace {

// The label cell comes first and the text cell second; both are pasted in as is, so escapes such
// as &amp; reach the table's reader undecoded.
std::string Row(const std::string& label, const std::string& text) {
    return "<Row ss:AutoFitHeight=\"0\">\n<Cell><Data ss:Type=\"String\">" + label +
           "</Data></Cell>\n<Cell><Data ss:Type=\"String\">" + text + "</Data></Cell>\n</Row>\n";
}

// Wraps the rows in the Workbook, Worksheet and Table elements; the rows keep the order given.
std::string Sheet(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::string out = "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n";
    for (const auto& [label, text] : rows) out += Row(label, text);
    return out + "</Table></Worksheet></Workbook>\n";
}

class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // "percent" uses "%%" for a literal percent, "greeting" closes each placeholder with a
        // second "%", and "score" leaves its "%1" open at the very end of the text, which still
        // expands.
        files_.Write("run/assets/strings.xml", Sheet({{"score", "Score: %1"},
                                                        {"percent", "100%%"},
                                                        {"greeting", "Hello %1% and %2%!"},
                                                        {"shop", "Boutique"},
                                                        {"welcome", "Welcome to %shop%"},
                                                        {"nested", "[%welcome%]"},
                                                        {"third", "a%3%b"},
                                                        {"sixth", "a%6%b"},
                                                        {"unknown", "a%nolabel%b"},
                                                        {"amp", "Salt &amp; Pepper &lt;3"},
                                                        {"open", "50%"},
                                                        {"unclosed", "Hello %1 and %2!"}}) +
                                      "<Row><Cell><Data>onlyone</Data></Cell></Row>" + Row("", "no label"));
        // The file sits under run/assets, yet the table loads it as plain "strings.xml", so the
        // index must already know the file.
        BuildNameIndex();
        ASSERT_TRUE(table_.Load("strings.xml"));
    }

    ScratchFileSystem files_;
    TStringTable table_;
};

// A parameter is itself expanded once ("%shop%" gives "Boutique" and "%%" gives "%"), and a
// parameter naming no label gives empty text. A label reference inside a string is expanded one
// level only, so "nested" keeps welcome's own "%shop%".
TEST_F(StringTableTest, Expansions) {
    const struct {
        const char* label;
        std::vector<const char*> parameters;
        const char* expected;
    } cases[] = {
        {"score", {"120"}, "Score: 120"},
        {"percent", {}, "100%"},
        {"greeting", {"Ann", "Bob"}, "Hello Ann and Bob!"},
        {"greeting", {"%shop%", "%%"}, "Hello Boutique and %!"},
        {"greeting", {"%nolabel%", "x"}, "Hello  and x!"},
        {"welcome", {}, "Welcome to Boutique"},
        {"nested", {}, "[Welcome to %shop%]"},
        {"third", {"1", "2"}, "ab"},
        {"amp", {}, "Salt & Pepper <3"},
        {"open", {}, "50%"},
    };
    for (const auto& c : cases) {
        // Five slots, and unused ones stay empty, which is why "%3%" with two parameters expands
        // to nothing while "%6%" fails.
        TString p[5];
        for (std::size_t i = 0; i < c.parameters.size(); ++i) p[i] = c.parameters[i];
        EXPECT_STREQ(table_.GetString(c.label, p[0], p[1], p[2], p[3], p[4]).CStr(), c.expected) << c.label;
    }
}

TEST_F(StringTableTest, MissingLabelsAndBadPlaceholdersShowHashesAndLog) {
    // A placeholder runs to the next "%", so an unclosed one swallows the text after it.
    for (const char* label : {"sixth", "unknown", "nosuchlabel", "onlyone", "unclosed"}) {
        // Every failure gives the same "#####" text, and the log line names the label, so one run
        // proves both for each case.
        EXPECT_STREQ(table_.GetString(label).CStr(), "#####") << label;
        EXPECT_NE(files_.Log().find(std::string(" ##### : Missing string for label '") + label + "'"), std::string::npos)
            << label;
    }
    // Twelve is the count of labelled rows: the one-cell row, the empty-label row and the failed
    // lookups add nothing.
    EXPECT_EQ(table_.GetCount(), 12u);
}

// A later file replaces same-label entries and adds new ones while the others stay. A failed
// AddFile leaves the table as it was, but a failed Load empties it.
TEST_F(StringTableTest, AddFileOverridesAndKeepsTheRest) {
    files_.Write("user/strings_extra.xml", Sheet({{"shop", "Atelier"}, {"new", "New"}}));
    // With the "user:" prefix the name resolves under user/ rather than run/assets.
    EXPECT_TRUE(table_.AddFile("user:strings_extra.xml"));
    EXPECT_STREQ(table_.GetString("shop").CStr(), "Atelier");
    EXPECT_STREQ(table_.GetString("new").CStr(), "New");
    EXPECT_STREQ(table_.GetString("score", "1").CStr(), "Score: 1");
    EXPECT_FALSE(table_.AddFile("missing.xml"));
    EXPECT_STREQ(table_.GetString("shop").CStr(), "Atelier");
    EXPECT_FALSE(table_.Load("missing.xml"));
    EXPECT_EQ(table_.GetCount(), 0u);
}

TEST_F(StringTableTest, CompressedFilesAndLyingHeaders) {
    const std::string text = Sheet({{"zipped", "yes"}});
    // compressBound gives the worst-case size; compress writes the real packed size back into
    // size, and the string is trimmed to it.
    uLongf size = compressBound(text.size());
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()), text.size());
    packed.resize(size);
    std::string good = "ZXML", lying = "ZXML";
    AppendU32(good, static_cast<std::uint32_t>(packed.size()));
    AppendU32(good, static_cast<std::uint32_t>(text.size()));
    AppendU32(lying, static_cast<std::uint32_t>(packed.size()));
    // The lying header claims an unpacked size of 0xFFFFFFFF bytes for the same packed data.
    AppendU32(lying, 0xFFFFFFFFu);
    files_.Write("run/assets/zipped.xml", good + packed);
    files_.Write("run/assets/lying.xml", lying + packed);
    BuildNameIndex();
    TStringTable table;
    EXPECT_TRUE(table.AddFile("zipped.xml"));
    EXPECT_STREQ(table.GetString("zipped").CStr(), "yes");
    TStringTable refused;
    // AddFile still reports success on the lying file, but the refused data adds no strings.
    EXPECT_TRUE(refused.AddFile("lying.xml"));
    EXPECT_EQ(refused.GetCount(), 0u);
}

// "flashintro" is left out, while the three other labels are listed in byte order ("F" before
// "f"), not in sheet order.
TEST(TStringTable, FlashLabels) {
    ScratchFileSystem files;
    files.Write("run/assets/s.xml", Sheet({{"flash01_02", "a"}, {"FLASH_INTRO", "b"}, {"flashintro", "c"}, {"FLASH_A", "d"}}));
    BuildNameIndex();
    TStringTable table;
    ASSERT_TRUE(table.Load("s.xml"));
    std::list<TString> labels;
    table.GetFlashLabels(&labels);
    std::vector<std::string> names;
    for (const auto& label : labels) names.push_back(label.CStr());
    EXPECT_EQ(names, (std::vector<std::string>{"FLASH_A", "FLASH_INTRO", "flash01_02"}));
}

}  // namespace
