// Text windows made by scripts: their labels, alignment flags, size errors, scrolling, links that
// press buttons, and the captions and labels scripts read and write through them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TTextGraphic.h"
#include "framework/ui/TButton.h"
#include "tests/framework/ui/TextWidgetTestSupport.h"

namespace {

using TextWindowTest = TextWidgetTest;

// Each case makes a new text under root and checks what it shows. With lookup on, "greeting"
// becomes its string-table text "Hello". A leading '#' skips the lookup, but the '#' is dropped
// only when lookup is on. A number such as "12.5" and the empty label stay as they are. A label
// missing from the table shows "#####".
TEST_F(TextWindowTest, LabelsAreLookedUpOnlyWhenAskedAndNotWhenMarkedOrNumbers) {
    struct Case {
        bool lookup;
        const char* label;
        const char* shown;
    };
    const Case cases[] = {
        {false, "greeting", "greeting"}, {true, "greeting", "Hello"}, {true, "#greeting", "greeting"},
        {false, "#greeting", "#greeting"}, {true, "12.5", "12.5"},   {true, "missing", "#####"},
        {true, "", ""},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.lookup ? " looked up" : ""));
        // The setting is changed before each window is made, so every case's label is resolved
        // under that case's own setting.
        manager->SetLabelLookup(c.lookup);
        // Every case's window stays under root, so each needs a new name for FindChild to return
        // this case's window rather than an earlier one.
        const std::string name = "t" + std::to_string(index++);
        TText* text = MakeText(root, "Text{ name = '" + name + "', w = 200, h = 30, label = '" + c.label + "' }",
                               name.c_str());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text->GetText().CStr()), c.shown);
    }
    // Besides showing the placeholder, the missing label is logged together with the label's name.
    EXPECT_TRUE(log.Has(" ##### : Missing string for label 'missing'"));
}

// Case three shows that an explicit flags = 0 wins over defflags, so defflags apply only when no
// flags field is given.
TEST_F(TextWindowTest, FlagsDefaultToTheDefaultFlags) {
    struct Case {
        const char* fields;
        bool centred;
    };
    const Case cases[] = {{"", false}, {"defflags = kHAlignCenter", true}, {"defflags = kHAlignCenter, flags = 0", false},
                          {"flags = kHAlignCenter", true}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::string name = "f" + std::to_string(index++);
        TText* text = MakeText(root, "Text{ name = '" + name + "', w = 200, h = 30, label = 'ab', " + c.fields + " }",
                               name.c_str());
        ASSERT_NE(text, nullptr);
        TRect rect;
        // In the 25-pixel test font, "ab" takes 1 + 2 * 10 = 21 pixels. Left-aligned it starts
        // near 0; centred in 200 it starts near (200 - 21) / 2, about 89. The threshold of 50
        // separates the two.
        text->GetTextRect(&rect);
        // "ab" is 21 pixels wide: at the left edge, or in the middle of 200.
        EXPECT_EQ(rect.left > 50, c.centred) << rect.left;
    }
}

TEST_F(TextWindowTest, AWindowWithoutSizeHasNoTextAndIgnoresTextOperations) {
    TText* text = MakeText(root, "Text{ name = 'flat', w = 100, h = 0, label = 'hi' }", "flat");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(log.Has("ERROR: Attempting to create text window of size(0,0): named 'flat', label 'hi'"));
    EXPECT_EQ(text->GetTextGraphic(), nullptr);
    // Without a text graphic, each of these calls has nothing to act on. The text stays empty, and
    // the script's GetLabel reads "" for the window.
    text->SetText("more");
    text->SetScrollPosition(0.5f, 0);
    text->SetColor(TColor(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(text->GetText(), TString());
    EXPECT_EQ(Lua("return GetLabel('flat')"), "");
    // A press and a release over the window must get through even though there is no graphic to
    // hit-test for links.
    Send(Event(kEventLeftDown, 5, 5));
    Send(Event(kEventLeftUp, 5, 5));
}

TEST_F(TextWindowTest, ScrollingMovesTheFirstLineUnlessItWouldLandOnTheLineCount) {
    // Seven lines in 110 pixels: the last four fit, so the scroll range is (3 + 0.5) lines.
    TText* text = MakeText(root, "Text{ name = 'long', w = 100, h = 110, label = 'a<br>b<br>c<br>d<br>e<br>f<br>g' }",
                           "long");
    ASSERT_NE(text, nullptr);
    TTextGraphic* graphic = text->GetTextGraphic();
    ASSERT_EQ(graphic->GetLineCount(), 7);
    // With 3 lines fitting, the first line can range over 3.5 lines, and a fraction is scaled by
    // that 3.5.
    ASSERT_EQ(graphic->GetLinesThatFit(1.0f, 0), 3);
    struct Step {
        float fraction;
        float firstLine;
    };
    // The steps trace that scaling. 0.5 gives 1.75. 2.0 would give 7.0, the line count, so the
    // first line stays at 1.75. 0 and 1 give 0 and 3.5. NaN leaves 3.5 in place. -1 is taken and
    // gives -3.5.
    const Step steps[] = {{0.5f, 1.75f}, {2.0f, 1.75f}, {0.0f, 0.0f}, {1.0f, 3.5f}, {NAN, 3.5f}, {-1.0f, -3.5f}};
    for (const Step& s : steps) {
        text->SetScrollPosition(s.fraction, 0);
        EXPECT_EQ(graphic->GetFirstLine(), s.firstLine) << s.fraction;
    }
    // A negative first line shows the text from its top.
    TRect scrolled, top;
    graphic->GetTextRect(&scrolled);
    graphic->SetFirstLine(0.0f);
    graphic->GetTextRect(&top);
    EXPECT_EQ(scrolled, top);
}

class TextLinkTest : public TextWindowTest {
protected:
    void SetUp() override {
        TextWindowTest::SetUp();
        // The dialog's corner is at (100, 100) and the text sits at its origin, so a point in the
        // text is 100 pixels further on screen on both axes. PressAndRelease relies on this.
        dialog = PushDialog("dialog", 100, 100, 400, 200);
        // "go" covers x 1..21 of the text, "xx" 31..51, "nb" 61..81, "lost" 91..131.
        manager->DoLuaString(dialog, "MakeDialog{ Text{ name = 'links', x = 0, y = 0, w = 300, h = 30,"
                                     " label = \"<a id='go'>go</a> <a id='xx'>xx</a> <a id='nb'>nb</a>"
                                     " <a id='lost'>lost</a>\" },"
                                     " Button{ name = 'go', x = 0, y = 100, w = 20, h = 20 },"
                                     " Window{ name = 'nb', x = 50, y = 100, w = 20, h = 20 } }");
        links = TText::Cast(root->FindChild("links"));
        ASSERT_NE(links, nullptr);
        // Building the dialog writes to the journal. Clearing it leaves each test only the lines
        // its own events cause.
        journal.Clear();
    }
    // A press and a release on the first line of the text, at x in the text's coordinates.
    void PressAndRelease(int downX, int upX) {
        // At y 110 the pointer is 10 pixels into the 30-pixel text, inside the first 25-pixel
        // line, where all four links lie.
        Send(Event(kEventMouseMove, 100 + downX, 110));
        Send(Event(kEventLeftDown, 100 + downX, 110));
        Send(Event(kEventMouseMove, 100 + upX, 110));
        Send(Event(kEventLeftUp, 100 + upX, 110));
    }

    // Both pointers are set in SetUp. The dialog belongs to the manager's modal stack.
    Modal* dialog = nullptr;
    TText* links = nullptr;
};

TEST_F(TextLinkTest, ALinkPressedAndReleasedPressesTheButtonItNames) {
    // Both 5 and 15 fall inside "go" (x 1..21), so the press goes to button 'go' as message 3,
    // which the script library calls kButtonPress.
    PressAndRelease(5, 15);
    EXPECT_TRUE(journal.Has("dialog message 3 go"));
}

TEST_F(TextLinkTest, ReleasingOverAnotherLinkOnlyClearsThePress) {
    // The press lands in "go", but the release at 40 lands in "xx" (x 31..51), so no button is
    // pressed.
    PressAndRelease(5, 40);
    EXPECT_FALSE(journal.Has("dialog message 3 go"));
    // The press is forgotten: a release over the first link alone does nothing.
    Send(Event(kEventMouseMove, 105, 110));
    Send(Event(kEventLeftUp, 105, 110));
    EXPECT_FALSE(journal.Has("dialog message 3 go"));
    // Called directly with no press pending, OnMouseUp reports that it did not handle the release.
    EXPECT_FALSE(links->OnMouseUp({5, 10}));
}

TEST_F(TextLinkTest, LinksToMissingWindowsAndToOtherKindsAreLogged) {
    // x 100 and 110 lie in "lost" (91..131), and no window has that name. x 65 and 70 lie in "nb"
    // (61..81), which names a plain Window, not a TButton. Both cases are logged, and neither
    // sends the press.
    PressAndRelease(100, 110);
    EXPECT_TRUE(log.Has("ERROR: Command window lost not found"));
    PressAndRelease(65, 70);
    EXPECT_TRUE(log.Has("ERROR: Command window nb not a derived class of TButton"));
    EXPECT_FALSE(journal.Has("dialog message 3 go"));
}

TEST_F(TextLinkTest, ALinkInATextOutsideAnyModalWindowFindsNoWindow) {
    // This text is made directly and never added to any window, so there is no modal window in
    // which to look up the link's target.
    TText loose(false);
    ASSERT_TRUE(loose.CreateTextGraphic("<a id='go'>go</a>", 100, 30, 0, "fonts/mono.mvec", 25,
                                        TColor(0.0f, 0.0f, 0.0f, 1.0f)));
    // The down and the up are both reported as handled, because they hit the link, even though its
    // target is never found.
    EXPECT_TRUE(loose.OnMouseDown({5, 10}));
    EXPECT_TRUE(loose.OnMouseUp({5, 10}));
    EXPECT_TRUE(log.Has("ERROR: Command window go not found"));
    EXPECT_FALSE(journal.Has("dialog message 3 go"));
}

TEST_F(TextLinkTest, HoveringALinkCapturesTheMouseAndLeavingReleasesIt) {
    // Screen x 105 is text x 5 in "go", and 135 is text x 35 in "xx". The capture stays on the
    // text while the pointer moves between its links. At (600, 500) the pointer is outside the
    // dialog, which spans 100..500 by 100..300. The capture is released there and no link is
    // hovered.
    Send(Event(kEventMouseMove, 105, 110));
    EXPECT_EQ(links->GetTextGraphic()->GetHoverLink(), TString("go"));
    ASSERT_EQ(manager->GetCaptures().size(), 1u);
    EXPECT_EQ(manager->GetCaptures()[0], links);
    Send(Event(kEventMouseMove, 135, 110));
    EXPECT_EQ(links->GetTextGraphic()->GetHoverLink(), TString("xx"));
    Send(Event(kEventMouseMove, 600, 500));
    EXPECT_TRUE(manager->GetCaptures().empty());
    EXPECT_EQ(links->GetTextGraphic()->GetHoverLink(), TString());
}

TEST_F(TextWindowTest, ScriptsReadAndWriteTextsAndButtonCaptions) {
    PushDialog("dialog", 0, 0, 400, 300);
    manager->DoLuaString(manager->GetTopModal(),
                         "MakeDialog{ Text{ name = 'title', w = 200, h = 30, label = 'old' },"
                         " Button{ name = 'ok', w = 60, h = 30, Text{ name = 'label', w = 60, h = 30, label = 'OK' } },"
                         " Button{ name = 'bare', w = 60, h = 30 } }");
    // Button 'ok' has a Text child, so GetLabel and SetLabel reach that text through the button.
    // Button 'bare' has none, so it reads "" and its SetLabel is dropped.
    EXPECT_EQ(Lua("return GetLabel('title')"), "old");
    EXPECT_EQ(Lua("return GetLabel('ok')"), "OK");
    EXPECT_EQ(Lua("return GetLabel('bare')"), "");
    Lua("SetLabel('title', 'new'); SetLabel('ok', 'Fine'); SetLabel('bare', 'ignored')");
    EXPECT_EQ(Lua("return GetLabel('title')"), "new");
    EXPECT_EQ(Lua("return GetLabel('ok')"), "Fine");
    EXPECT_EQ(Lua("return GetLabel('bare')"), "");
    // The caption shows in every look of the button.
    TButton* ok = TButton::Cast(root->FindChild("ok"));
    // Changing to the pressed state must leave the caption child visible.
    ok->SetState(TButton::kPressed);
    EXPECT_TRUE(ok->FindChild("label")->IsVisible());
}

// A text drawn as a picture is drawn glyph by glyph only into the picture, once while it stays as
// it is; whatever changes what it shows makes the picture again at the next frame.
TEST_F(TextWindowTest, ATextDrawnAsAPictureIsDrawnAgainOnlyWhenItChanges) {
    TText* text = MakeText(root, "Text{ name = 'still', w = 200, h = 60, label = 'Hello<br>world<br>again' }", "still");
    ASSERT_NE(text, nullptr);
    TNgMiniVecDraw* drawer = TNgMiniVecDraw::GetInstance();
    // Each frame moves the clock 100 ms on and invalidates everything, so every Draw really
    // redraws the text.
    const auto frame = [&] {
        clock.Advance(100);
        manager->Invalidate();
        manager->Draw();
    };
    // Drawn glyph by glyph, every frame lays down the spans again.
    frame();
    // The count of spans emitted measures glyph drawing. It rising between frames shows the glyphs
    // were drawn again.
    uint64_t spans = drawer->GetSpansEmitted();
    device->ClearCalls();
    frame();
    EXPECT_GT(drawer->GetSpansEmitted(), spans);
    // This count covers exactly one frame, since the calls were cleared just before it. Later, two
    // frames drawn as a picture are expected to add one such call each.
    const int quadsWithoutText = device->CountCalls("DrawPrimitive 6 4");

    text->SetDrawnAsPicture(true);
    frame();
    // The first frame after the switch makes the picture once. The frames that follow reuse it.
    EXPECT_EQ(text->GetPicturesMade(), 1);
    spans = drawer->GetSpansEmitted();
    device->ClearCalls();
    frame();
    frame();
    EXPECT_EQ(drawer->GetSpansEmitted(), spans) << "the picture stands for the glyphs";
    EXPECT_EQ(device->CountCalls("DrawPrimitive 6 4"), 2 * (quadsWithoutText + 1)) << "one quad a frame";
    // Setting the same text as before does not count as a change, so the picture is not made
    // again.
    text->SetText("Hello<br>world<br>again");
    frame();
    EXPECT_EQ(text->GetPicturesMade(), 1) << "the same text is no change";

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"new text", [&] { text->SetText("Bye"); }},
        {"new colour", [&] { text->SetColor(TColor(1.0f, 0.0f, 0.0f, 1.0f)); }},
        {"scrolled", [&] { text->SetScrollPosition(0.5f, 0); }},
        {"resized", [&] { text->SetSize(150, 60); }},
        {"laid out anew", [&] { text->CreateTextGraphic("Other", 150, 60, 0, "fonts/mono.mvec", 25, TColor()); }},
        // A rebuilt display gives textures new, blank surfaces.
        {"display rebuilt",
         [&] {
             assets.ReleaseAll();
             assets.RestoreAll();
         }},
    };
    // Each change must make exactly one new picture at the next frame, and none at the frame
    // after. The count carries on from the current total.
    int made = text->GetPicturesMade();
    for (const auto& c : changes) {
        c.change();
        frame();
        EXPECT_EQ(text->GetPicturesMade(), ++made) << c.what;
        frame();
        EXPECT_EQ(text->GetPicturesMade(), made) << c.what;
    }
}

}  // namespace
