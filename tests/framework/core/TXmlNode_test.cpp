/*
 * Tests TXmlNode, a lenient XML reader and writer that builds a tree of named nodes with
 * attributes, text and children. Text can come as a block in memory, a byte source or a file, and
 * a block may be in the compressed ZXML form. Most tests compare ToString output, so the writer's
 * layout also fixes the reader's results: four spaces of indent per level, one attribute per line,
 * text at its element's indent, and bytes above 127 as numeric references. Refused input, too-deep
 * nesting and files cut short are reported in the scratch file system's log, which the tests
 * search.
 */
#include "framework/core/TXmlNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "ZxmlBuilder.h"

namespace {

// The quoted flag shows how the value was written: the bare value 12 reads back as "12" with the
// flag false, and a missing attribute gives empty text.
TEST(TXmlNode, EmptyElementWithQuotedAndBareAttributes) {
    TXmlNode root;
    root.LoadFromString("<item name=\"Red Dress\" price=12/>");
    TXmlNode* item = root.FindChild("item");
    ASSERT_NE(item, nullptr);
    bool quoted = false;
    EXPECT_EQ(item->GetAttribute("name", &quoted), TString("Red Dress"));
    EXPECT_TRUE(quoted);
    EXPECT_EQ(item->GetAttribute("price", &quoted), TString("12"));
    EXPECT_FALSE(quoted);
    EXPECT_EQ(item->GetChildCount(), 0u);
    EXPECT_EQ(item->GetText(), TString(""));
    EXPECT_EQ(item->GetAttribute("missing"), TString(""));
}

// Runs of blanks collapse and the ends are dropped. "&#65;" is decoded, but "&#66" without ";" and
// the unknown "&bogus;" stay as written. "=" in text is set apart by blanks, a quoted run keeps
// its inner blanks and loses its quotes, and "&#233;" becomes the single byte 0xE9.
TEST(TXmlNode, CharacterDataBecomesWordsJoinedByBlanks) {
    const struct {
        const char* xml;
        const char* text;
    } cases[] = {
        {"<t>  two\n   lines   here </t>", "two lines here"},
        {"<t>a &lt; b</t>", "a < b"},
        {"<t>&#65;&#66 &bogus; &amp;</t>", "A&#66 &bogus; &"},
        {"<t>x=y</t>", "x = y"},
        {"<t>\"kept   inside\" quotes</t>", "kept   inside quotes"},
        {"<t>&#233;</t>", "\xE9"},
        {"<t>&lt;b&gt;</t>", "<b>"},
    };
    for (const auto& c : cases) {
        TXmlNode root;
        root.LoadFromString(c.xml);
        ASSERT_NE(root.FindChild("t"), nullptr) << c.xml;
        EXPECT_STREQ(root.FindChild("t")->GetText().CStr(), c.text) << c.xml;
        EXPECT_EQ(root.FindChild("t")->GetChildCount(), 0u) << c.xml;
    }
}

// A block in memory is read in place and any other source a byte at a time; both must give the
// same tree, down to how markup, quotes, entities, NUL bytes and UTF-8 sequences split the text.
TEST(TXmlNode, BlocksAndByteSourcesReadAlike) {
    // Notable cases: text after a child is written before the children ("tail"); a lead byte in a
    // quoted value takes the closing quote and everything after it into the value; a stray "="
    // becomes an attribute with an empty name, written "=y"; a NUL drops the rest of its word; and
    // an unclosed quote runs to the end of the input.
    const struct {
        const char* what;
        std::string xml;
        const char* written;
    } cases[] = {
        {"bare and quoted values of empty elements", std::string("<a k=v/><b k=\"v w\"/>"),
         "<>\n"
         "    <a\n"
         "        k=v>\n"
         "    </a>\n"
         "    <b\n"
         "        k=\"v w\">\n"
         "    </b>\n"
         "</>\n"},
        {"an empty element with a blank before its slash, then text", std::string("<n/><m x=\"1\" />tail"),
         "<>\n"
         "tail\n"
         "    <n>\n"
         "    </n>\n"
         "    <m\n"
         "        x=\"1\">\n"
         "    </m>\n"
         "</>\n"},
        {"a slash inside character data", std::string("<a>x/</a>"),
         "<>\n"
         "    <a>\n"
         "    x/\n"
         "    </a>\n"
         "</>\n"},
        {"a lead byte takes the quote and the bytes after it into its character", std::string("<a k=\"\xC3\"/>\xC3<b>"),
         "<>\n"
         "    <a\n"
         "        k=\"&#195;&quot;/&gt;&#195;&lt;b&gt;\">\n"
         "    </a>\n"
         "</>\n"},
        {"multi-byte characters written as bytes", std::string("<p>caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80</p>"),
         "<>\n"
         "    <p>\n"
         "    caf&#195;&#169; &#226;&#130;&#172;&#240;&#159;&#152;&#128;\n"
         "    </p>\n"
         "</>\n"},
        {"entities in values and data; an entity never makes markup", std::string("<q v=\"&quot;&lt;&#62;\">&lt;a&gt; &amp;lt;</q>"),
         "<>\n"
         "    <q\n"
         "        v=\"&quot;&lt;&gt;\">\n"
         "    &lt;a&gt; &amp;lt;\n"
         "    </q>\n"
         "</>\n"},
        {"an unterminated quoted value", std::string("<r a=\"open"),
         "<>\n"
         "    <r\n"
         "        a=\"open\">\n"
         "    </r>\n"
         "</>\n"},
        {"a NUL byte ends its word", std::string("<s>a\0b c</s>", 12),
         "<>\n"
         "    <s>\n"
         "    a c\n"
         "    </s>\n"
         "</>\n"},
        {"a stray equals sign", std::string("<t x=1 = y>z</t>"),
         "<>\n"
         "    <t\n"
         "        x=1\n"
         "        =y>\n"
         "    z\n"
         "    </t>\n"
         "</>\n"},
        {"blanks inside a tag; a lead byte at the very end", std::string("< u >\xF0"),
         "<>\n"
         "    <u>\n"
         "    &#240;\n"
         "    </u>\n"
         "</>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TXmlNode fromBlock;
        // The block is read in place with its length, while the byte source feeds Parse the same
        // bytes one by one.
        fromBlock.LoadFromString(c.xml.data(), c.xml.size());
        EXPECT_STREQ(fromBlock.ToString().CStr(), c.written);
        TGetCharString source(c.xml.data(), c.xml.size());
        TXmlNode fromSource;
        fromSource.Parse(source);
        EXPECT_STREQ(fromSource.ToString().CStr(), c.written);
    }
}

TEST(TXmlNode, DeclarationsAndCommentsBecomeEmptyChildren) {
    TXmlNode root;
    root.LoadFromString("<?xml version=\"1.0\"?>\n<!-- note --><settings><a>1</a></b></settings>");
    ASSERT_EQ(root.GetChildCount(), 3u);
    TString name;
    TXmlNode* child = nullptr;
    std::vector<std::string> names;
    while (root.GetNextChild(name, child)) names.push_back(name.CStr());
    EXPECT_EQ(names, (std::vector<std::string>{"?xml", "!--", "settings"}));
    EXPECT_EQ(root.FindChild("?xml")->GetAttribute("version"), TString("1.0"));
    TXmlNode* settings = root.FindChild("settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->FindChild("a")->GetText(), TString("1"));
    // The stray closing tag closes settings, so the later closing tag for settings adds nothing
    // and the root still has three children.
    EXPECT_EQ(settings->GetChildCount(), 1u) << "a mismatched closing tag still closes";
}

TEST(TXmlNode, WriterLayoutAndRoundTrip) {
    TXmlNode root("hiscores");
    root.SetAttribute("game", "Boutique");
    // SetAttribute replaces an existing value rather than adding a second one, and a number is
    // written as quoted text.
    root.SetAttribute("count", 2);
    root.SetAttribute("count", 3);
    TXmlNode* entry = root.AddChild("entry");
    entry->AddText("caf\xE9 & co", 9);
    // A last argument of 0 writes the value bare, without quotes.
    entry->AddAttribute("bare", "x", 0);
    const std::string expected =
        "<hiscores\n"
        "    game=\"Boutique\"\n"
        "    count=\"3\">\n"
        "    <entry\n"
        "        bare=x>\n"
        "    caf&#233; &amp; co\n"
        "    </entry>\n"
        "</hiscores>\n";
    EXPECT_EQ(std::string(root.ToString().CStr()), expected);
    EXPECT_EQ(std::string(root.ToString().CStr()), expected) << "the size hint does not change the text";

    TXmlNode back;
    // Reading the writer's text back gives the same values, the bare attribute as unquoted and the
    // escaped byte and ampersand as their raw bytes.
    back.LoadFromString(expected.c_str());
    TXmlNode* hiscores = back.FindChild("hiscores");
    ASSERT_NE(hiscores, nullptr);
    EXPECT_EQ(hiscores->GetAttribute("count"), TString("3"));
    bool quoted = true;
    EXPECT_EQ(hiscores->FindChild("entry")->GetAttribute("bare", &quoted), TString("x"));
    EXPECT_FALSE(quoted);
    EXPECT_STREQ(hiscores->FindChild("entry")->GetText().CStr(), "caf\xE9 & co");
}

TEST(TXmlNode, ZxmlLoadsLikeItsText) {
    ScratchFileSystem files;
    const std::string text = "<settings><vsync>1</vsync></settings>";
    files.Write("run/assets/plain.xml", text);
    // ZxmlBlock packs the same text, and Load recognises the block, so both files must print the
    // same tree.
    files.Write("run/assets/packed.xml", ZxmlBlock(text));
    BuildNameIndex();
    TXmlNode plain, packed;
    plain.Load("plain.xml");
    packed.Load("packed.xml");
    EXPECT_EQ(std::string(packed.ToString().CStr()), std::string(plain.ToString().CStr()));
    ASSERT_NE(packed.FindChild("settings"), nullptr);
    EXPECT_EQ(packed.FindChild("settings")->FindChild("vsync")->GetText(), TString("1"));

    const std::string block = ZxmlBlock(text);
    TXmlNode fromMemory;
    // With its length, a block given as memory is unpacked as well.
    fromMemory.LoadFromString(block.data(), block.size());
    EXPECT_NE(fromMemory.FindChild("settings"), nullptr);
}

// A block's header holds NUL bytes, so the form without a length, which never reads past the
// text's terminating NUL, sees it cut short and refuses it; before, it trusted the header's sizes
// and read past the text.
TEST(TXmlNode, TheOnePointerFormNeverReadsPastItsNul) {
    // The header claims 70000 bytes, far more than the 35 that exist.
    const std::string block = ZxmlStoredBlockRunningPastItsEnd("<hiscore>abcdefg", 70000, 70000);
    ASSERT_EQ(block.size(), 35u);
    // Exactly the block's bytes on the heap, so that any read past them is a sanitizer report.
    const std::vector<char> heap(block.begin(), block.end());
    ScratchFileSystem files;
    TXmlNode packed;
    // Without a length the reader stops at the first NUL in the header, sees a short block,
    // refuses it and logs the refusal.
    packed.LoadFromString(heap.data());
    EXPECT_EQ(packed.GetChildCount(), 0u);
    EXPECT_NE(files.Log().find("ZXML data refused"), std::string::npos) << files.Log();

    TXmlNode good;
    // A sound block fares no better through this form, since its header also holds NUL bytes.
    good.LoadFromString(ZxmlBlock("<a>b</a>").c_str());
    EXPECT_EQ(good.GetChildCount(), 0u) << "a block goes through the form with its length";
}

TEST(TXmlNode, ZxmlBlocksWhoseSizesLieAreRefused) {
    const std::string text = "<hiscore><tables/></hiscore>";
    // Each block is a variant whose header sizes disagree with its data; each must be refused and
    // logged with no children built, while the sound block of the same text loads.
    for (const LyingZxmlBlock& c : LyingZxmlBlocks(text)) {
        SCOPED_TRACE(c.label);
        ScratchFileSystem files;
        const std::vector<char> heap(c.block.begin(), c.block.end());
        TXmlNode node;
        node.LoadFromString(heap.data(), heap.size());
        EXPECT_EQ(node.GetChildCount(), 0u);
        EXPECT_NE(files.Log().find("ZXML data refused"), std::string::npos) << files.Log();
    }
    const std::string good = ZxmlBlock(text);
    TXmlNode node;
    node.LoadFromString(good.data(), good.size());
    ASSERT_NE(node.FindChild("hiscore"), nullptr);
    EXPECT_NE(node.FindChild("hiscore")->FindChild("tables"), nullptr);
}

TEST(TXmlNode, DeepNestingStopsWithALogLine) {
    ScratchFileSystem files;
    std::string deep;
    // 100000 levels of nesting far exceed kMaxDepth, and the reader stops and logs rather than
    // going deeper.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    TXmlNode root;
    root.LoadFromString(deep.c_str());
    EXPECT_NE(files.Log().find("XML nesting deeper than"), std::string::npos);

    std::string fine;
    // Exactly kMaxDepth levels are accepted, and the text of the innermost level is reachable.
    for (int i = 0; i < TXmlNode::kMaxDepth; ++i) fine += "<a>";
    fine += "leaf";
    TXmlNode ok;
    ok.LoadFromString(fine.c_str());
    const TXmlNode* node = &ok;
    for (int i = 0; i < TXmlNode::kMaxDepth; ++i) node = node->FindChild("a");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetText(), TString("leaf"));
}

// The reader is lenient, so a data file cut short gave part of its data without a word: it now says
// so, once, with the file's name. Whole files, declarations and comments say nothing.
TEST(TXmlNode, AFileCutShortSaysSoWithItsName) {
    // The compressed cases show the check applies to the unpacked text: a whole block stays silent
    // and a cut one is reported.
    const std::string whole =
        "<?xml version=\"1.0\"?>\n<!-- shop one --><shop><level number=\"1\"><goal amount=\"5\"/></level></shop>\n";
    const struct {
        const char* label;
        std::string text;
        bool cutShort;
    } cases[] = {
        {"whole", whole, false},
        {"whole and compressed", ZxmlBlock(whole), false},
        {"cut inside an element", whole.substr(0, whole.find("</level>")), true},
        {"cut inside a tag", whole.substr(0, whole.find("amount")), true},
        {"cut after a lone <", whole.substr(0, whole.find("<goal") + 1), true},
        {"cut and compressed", ZxmlBlock(whole.substr(0, whole.find("</shop>"))), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchFileSystem files;
        files.Write("run/assets/data/shop.xml", c.text);
        BuildNameIndex();
        TXmlNode document;
        document.Load("data/shop.xml");
        ASSERT_NE(document.FindChild("shop"), nullptr) << "what comes before is read";
        const std::string log = files.Log();
        const std::string line = "XML file data/shop.xml ends inside an element: it is cut short";
        EXPECT_EQ(log.find(line) != std::string::npos, c.cutShort) << log;
        // The second search starts after the first hit; when there is none, npos + 1 wraps to 0
        // and the search still finds nothing, so absent and once-only both pass.
        EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "once";
    }
}

TEST(TXmlNode, MissingFileLeavesTheNodeUnchanged) {
    ScratchFileSystem files;
    TXmlNode node("kept");
    // Only the failed load is exercised; the name and empty child list set before it must survive.
    node.Load("no/such/file.xml");
    EXPECT_EQ(node.GetName(), TString("kept"));
    EXPECT_EQ(node.GetChildCount(), 0u);
}

TEST(TXmlNode, TextModeFilesWithWindowsLineEndsRead) {
    ScratchFileSystem files;
    files.Write("run/assets/crlf.xml", "<root>\r\n  <v a=\"1\"/>\r\n  <w>x\r\ny</w>\r\n</root>\r\n");
    BuildNameIndex();
    TXmlNode node;
    node.Load("crlf.xml");
    TXmlNode* root = node.FindChild("root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->FindChild("v")->GetAttribute("a"), TString("1"));
    // The carriage return counts as a blank, so "x\r\ny" reads as the two words "x y".
    EXPECT_EQ(root->FindChild("w")->GetText(), TString("x y"));
}

}  // namespace
