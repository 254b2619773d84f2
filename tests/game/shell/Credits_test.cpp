// The credits: the file made into two columns and headings, the scroll that waits out its pause and
// loops, settings that would divide by zero, and what is drawn, read back from memory pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TTextGraphic.h"
#include "game/shell/CCredits.h"
#include "game/shell/CreditsText.h"
#include "game/shell/FrontScreenTypes.h"

namespace {

constexpr char kRed[] = "ff0000ff";

std::string S(const TString& text) { return text.CStr(); }

TEST(CreditsFile, LinesBecomeColumnsAndHeadings) {
    struct Case {
        const char* what;
        std::string file;
        const char* left;
        const char* right;
        const char* full;
    };
    const Case cases[] = {
        {"two columns", "a|b", "a\n", "b\n", "\n"},
        {"a heading", "Title", "\n", "\n", "Title\n"},
        {"bracketed left part", "[Art]|Ann", "<font color='ff0000ff'>Art</font>\n", "Ann\n", "\n"},
        {"bracketed heading", "[Thanks] all", "\n", "\n", "<font color='ff0000ff'>Thanks</font> all\n"},
        {"blanks and tabs trimmed", " \ta \t|\t b ", "a\n", "b\n", "\n"},
        {"the first bar splits", "a|b|c", "a\n", "b|c\n", "\n"},
        {"empty halves", "|", "\n", "\n", "\n"},
        {"an empty line", "a|b\n\nc", "a\n\n\n", "b\n\n\n", "\n\nc\n"},
        {"line ends of both kinds", "a|b\r\nH\n", "a\n\n", "b\n\n", "\nH\n"},
        {"NUL bytes dropped", std::string("x\0y|z", 5), "xy\n", "z\n", "\n"},
        {"nothing", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CreditsText credits = CreditsText::Parse(c.file, kRed);
        EXPECT_EQ(S(credits.left), c.left);
        EXPECT_EQ(S(credits.right), c.right);
        EXPECT_EQ(S(credits.full), c.full);
    }
}

// The rest of a line that is too long is skipped, not made a line of its own.
TEST(CreditsFile, ALineOverTheLimitIsCutAndItsRestSkipped) {
    const std::string longLine = std::string(CreditsText::kMaxLineLength, 'a') + "|tail";
    const CreditsText credits = CreditsText::Parse(longLine + "\nnext", kRed);
    EXPECT_EQ(credits.lineCount, 2);
    EXPECT_EQ(S(credits.full), std::string(CreditsText::kMaxLineLength, 'a') + "\nnext\n");
    EXPECT_EQ(S(credits.left), "\n\n");
}

TEST(CreditsFile, TheHeaderColourIsEightHexDigits) {
    EXPECT_EQ(S(CreditsText::HeaderColor(TColor(1.0f, 0.5f, 0.0f, 1.0f))), "ff7f00ff");
    EXPECT_EQ(S(CreditsText::HeaderColor(TColor(0.2f, 0.4f, 0.6f, 0.8f))), "336699cc");
    // Channels out of range or no number are held to 0..1.
    EXPECT_EQ(S(CreditsText::HeaderColor(TColor(2.0f, -1.0f, std::nanf(""), 1.0f))), "ff0000ff");
}

class CreditsWindowTest : public ShellDialogTest {
protected:
    static constexpr int kWidth = 400, kHeight = 200, kLine = 25;

    void SetUp() override {
        ShellDialogTest::SetUp();
        ASSERT_TRUE(RegisterFrontScreenTypes(manager.get()));
        WriteAsset("data/credits_test.txt", "[Cast]\nHeroine|Ann\nGuest|Bea\nShop|Cy\n");
        dialog = PushDialog("credits_dialog", 0, 0, 800, 600);
    }
    CCredits* Make(const std::string& keys, const char* name = "credits") {
        manager->DoLuaString(dialog, ("MakeDialog{ CreditsWindow{ name = '" + std::string(name) +
                                      "', x = 0, y = 0, w = 400, h = 200,"
                                      " font = 'fonts/mono.mvec', columnwidth = 180, columngap = 20,"
                                      " file = 'data/credits_test.txt', " +
                                      keys + " } }")
                                         .c_str());
        return CCredits::Cast(Find(name));
    }
    // The window's pixels at that time, drawn over opaque black.
    static std::shared_ptr<MemoryPixelTarget> Draw(CCredits& credits, uint32_t elapsed) {
        auto pixels = std::make_shared<MemoryPixelTarget>(kWidth, kHeight, 0xFF000000);
        credits.DrawAt(elapsed, pixels);
        return pixels;
    }
    static std::vector<uint32_t> Frame(CCredits& credits, uint32_t elapsed) { return Draw(credits, elapsed)->Pixels(); }
    // Rows with any text drawn in them.
    static int InkedRows(CCredits& credits, uint32_t elapsed) {
        const std::shared_ptr<MemoryPixelTarget> pixels = Draw(credits, elapsed);
        int rows = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if ((pixels->At(x, y) & 0xFFFFFF) != 0) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    }
};

// The left column holds a window's height of empty lines before the credits: one cycle runs
// the credits from below the bottom edge to past the top.
TEST_F(CreditsWindowTest, OneCycleCarriesTheCreditsFromBelowTheWindowToPastItsTop) {
    CCredits* credits = Make("time = 10000, intropause = 1000, fontsize = 25");
    ASSERT_NE(credits, nullptr);
    const int padding = kHeight / kLine;
    ASSERT_NE(credits->GetLeftColumn(), nullptr);
    EXPECT_EQ(credits->GetLeftColumn()->GetLineCount(), padding + 4);
    EXPECT_GE(credits->GetScrollSpan(), (padding + 4) * kLine);
    struct Case {
        uint32_t elapsed;
        int offset;
    };
    const int span = credits->GetScrollSpan();
    const Case cases[] = {{0, 0},
                          {999, 0},
                          {1000, 0},
                          {3500, span / 4},
                          {6000, span / 2},
                          {10999, int(9999LL * span / 10000)},
                          {11000, 0},
                          {16000, span / 2}};
    for (const Case& c : cases) EXPECT_EQ(credits->ScrollOffsetAt(c.elapsed), c.offset) << c.elapsed;
}

TEST_F(CreditsWindowTest, TheFirstPageIsStillDuringThePauseAndTheScrollLoops) {
    CCredits* credits = Make("time = 8000, intropause = 2000, fontsize = 25");
    ASSERT_NE(credits, nullptr);
    // At first only the heading peeks in at the bottom edge, and stays there while the pause lasts.
    const int firstPage = InkedRows(*credits, 0);
    EXPECT_GT(firstPage, 0);
    EXPECT_LE(firstPage, kLine);
    EXPECT_EQ(Frame(*credits, 0), Frame(*credits, 1999));
    // Halfway, all four lines are up in the window.
    const std::vector<uint32_t> halfway = Frame(*credits, 6000);
    EXPECT_GT(InkedRows(*credits, 6000), 3 * kLine);
    // At the end of the cycle everything has gone past the top; then it starts again.
    EXPECT_EQ(InkedRows(*credits, 9900), 0);
    EXPECT_EQ(Frame(*credits, 10000), Frame(*credits, 0));
    EXPECT_EQ(Frame(*credits, 14000), halfway);
}

TEST_F(CreditsWindowTest, ASettingThatWouldDivideByZeroIsRefused) {
    CCredits* still = Make("time = 0, fontsize = 25");
    ASSERT_NE(still, nullptr);
    for (uint32_t elapsed : {0u, 5000u, 123456u}) EXPECT_EQ(still->ScrollOffsetAt(elapsed), 0) << elapsed;
    EXPECT_NE(files.Log().find("Credits: \"time\" is 0: the credits stand still"), std::string::npos) << files.Log();

    CCredits* sized = Make("time = 1000, fontsize = -3", "sized");
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->GetFontSize(), CCredits::kDefaultFontSize);
    EXPECT_NE(files.Log().find("Credits: \"fontsize\" is -3: size 16 is used"), std::string::npos) << files.Log();
    EXPECT_GT(sized->ScrollOffsetAt(500), 0);
}

TEST_F(CreditsWindowTest, AMissingFileLeavesAnEmptyWindowAndSaysSo) {
    CCredits* credits = Make("time = 1000, fontsize = 25, file = 'data/none.txt'");
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(InkedRows(*credits, 500), 0);
    EXPECT_NE(files.Log().find("Credits: cannot open \"data/none.txt\""), std::string::npos) << files.Log();
}

// On the screen a frame draws the strips made when the text was laid out: no glyph is drawn again
// until the window's size changes or the display is rebuilt.
TEST_F(CreditsWindowTest, FramesDrawTheStripsMadeOnceAndMakeThemAgainOnlyWhenNeeded) {
    CCredits* credits = Make("time = 8000, intropause = 0, fontsize = 25");
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->GetStripBuilds(), 1);
    for (int block = 0; block < 3; ++block) EXPECT_EQ(credits->GetStrips(block).GetStripCount(), 1) << block;
    TNgMiniVecDraw* drawer = TNgMiniVecDraw::GetInstance();
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(renderer->BeginDraw(false));
            ASSERT_TRUE(renderer->Begin2d());
            credits->DrawAt(uint32_t(2000 + 16 * i), nullptr);
            renderer->End2d();
            renderer->EndDraw(false);
        }
    };
    const uint64_t spans = drawer->GetSpansEmitted();
    device->ClearCalls();
    frames(5);
    EXPECT_EQ(drawer->GetSpansEmitted(), spans) << "no glyph drawn in a frame";
    // Each frame: one quad for each block's strip.
    EXPECT_EQ(device->CountCalls("DrawPrimitive 6 4"), 5 * 3);
    EXPECT_EQ(credits->GetStripBuilds(), 1);

    credits->SetSize(300, 200);
    frames(2);
    EXPECT_EQ(credits->GetStripBuilds(), 2) << "a new width places the columns anew";
    EXPECT_GT(drawer->GetSpansEmitted(), spans);

    credits->GetRestoreListener()->DoTask();
    frames(2);
    EXPECT_EQ(credits->GetStripBuilds(), 3) << "a rebuilt display has blank textures";
}

// A text far taller than credits ever are takes no textures: it is drawn line by line, logged.
TEST_F(CreditsWindowTest, AHugeTextIsDrawnLineByLine) {
    std::string file;
    for (int i = 0; i < 400; ++i) file += "Name " + std::to_string(i) + "|Role\n";
    WriteAsset("data/credits_test.txt", file);
    CCredits* credits = Make("time = 8000, intropause = 0, fontsize = 25");
    ASSERT_NE(credits, nullptr);
    EXPECT_FALSE(credits->PrepareStrips());
    for (int block = 0; block < 3; ++block) EXPECT_EQ(credits->GetStrips(block).GetStripCount(), 0) << block;
    EXPECT_NE(files.Log().find("it is drawn line by line"), std::string::npos) << files.Log();
    TNgMiniVecDraw* drawer = TNgMiniVecDraw::GetInstance();
    const uint64_t spans = drawer->GetSpansEmitted();
    ASSERT_TRUE(renderer->BeginDraw(false));
    ASSERT_TRUE(renderer->Begin2d());
    credits->DrawAt(4000, nullptr);
    renderer->End2d();
    renderer->EndDraw(false);
    EXPECT_GT(drawer->GetSpansEmitted(), spans);
}

// The game's own credits dialog makes the window from its style and the shipped file.
TEST_F(CreditsWindowTest, TheShippedCreditsDialogScrolls) {
    WriteAsset("scripts/credits.lua", ReadShippedAsset("scripts/credits.lua"));
    WriteAsset("data/credits.txt", ReadShippedAsset("data/credits.txt"));
    Open("credits.lua");
    CCredits* credits = CCredits::Cast(Find("credits"));
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->GetFontSize(), 22);
    EXPECT_EQ(credits->ScrollOffsetAt(1000), 0);
    EXPECT_GT(credits->ScrollOffsetAt(5000), 0);
    EXPECT_GT(credits->GetLeftColumn()->GetLineCount(), 20);
}

}  // namespace
