/*
 * Checks that a CTextObject draws its text window where its position says, and draws nothing once
 * it is invisible. It also checks that a parent window takes over the drawing, and that text and
 * colour changes reach the window. The fixture adds a monospaced font held in memory to the
 * window-manager test setup. DrawnLeft runs one frame around a draw call and reports the leftmost
 * vertex x the device received, which stands for where the text began on the screen.
 */
#include "engine/CTextObject.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/CObjectManager.h"
#include "framework/ui/TText.h"
#include "tests/framework/graphics/TextTestSupport.h"
#include "tests/framework/ui/WindowTestSupport.h"

namespace {

using Velox::CObject;
using Velox::CObjectManager;
using Velox::CTextObject;

// The monospaced test font at size 25 leaves a one-pixel margin before the first glyph's ink.
constexpr float kGlyphMargin = 1.0f;

class TextObjectTest : public WindowManagerTest {
protected:
    // The font is registered under the same path that each Init call names.
    void SetUp() override {
        WindowManagerTest::SetUp();
        fonts.files["fonts/mono.mvec"] = MonospacedFontImage();
    }
    // Draws in one frame (in 2-D mode unless told otherwise); returns the leftmost x of the
    // frame's last drawing, or -1 for nothing. Text reaches the device in screen pixels.
    template <class F>
    float DrawnLeft(F draw, bool in2d = true) {
        // The calls and vertices are cleared so that the count and the minimum see only this
        // frame's drawing.
        device->ClearCalls();
        device->lastVertices.clear();
        EXPECT_TRUE(renderer->BeginDraw(false));
        if (in2d) {
            EXPECT_TRUE(renderer->Begin2d());
        }
        draw();
        // A draw done outside 2-D mode must enter that mode and leave it again by itself.
        EXPECT_EQ(renderer->IsIn2d(), in2d) << "drawing leaves the 2-D mode as it found it";
        if (in2d) renderer->End2d();
        renderer->EndDraw(false);
        // -1 is the sentinel for a frame with no DrawPrimitive at all.
        if (device->CountCalls("DrawPrimitive") == 0) return -1.0f;
        // Any real vertex x is smaller than this start value.
        float left = 1e9f;
        for (const GpuColouredVertex& v : device->lastVertices) left = std::min(left, v.x);
        return left;
    }

    FontsInMemory fonts;
    const TColor yellow{1.0f, 0.92f, 0.012f, 1.0f};
};

TEST_F(TextObjectTest, SetPositionMovesTheDrawnTextAndWritingThePositionDoesNot) {
    auto* text = new CTextObject;
    // The window is 300 by 30 at (100, 50) and has no parent, so the object draws it itself.
    text->Init(100, 50, 300, 30, "money", "fonts/mono.mvec", 25, yellow, 0, nullptr);
    EXPECT_EQ(text->position, TVec2(100, 50));
    CObjectManager objects;
    text->flags = CObject::kVisible;
    objects.AddObject(text);

    // Expected: 100 plus the one-pixel glyph margin, so 101.
    const float first = DrawnLeft([&] { objects.Draw(); });
    EXPECT_NEAR(first, 100.0f + kGlyphMargin, 0.5f) << "the text starts at the window's place on the screen";
    // 300.7 is truncated to 300, so the text moves exactly 200 pixels to the right.
    text->SetPosition(300.7f, 50.0f);
    EXPECT_EQ(text->GetTextWindow()->GetRect().left, 300) << "the window moves to the truncated point";
    EXPECT_NEAR(DrawnLeft([&] { objects.Draw(); }), first + 200.0f, 0.01f);
    // Writing the public field bypasses SetPosition, so the window stays where it was.
    text->position = TVec2(0, 0);
    EXPECT_NEAR(DrawnLeft([&] { objects.Draw(); }), first + 200.0f, 0.01f) << "the field alone moves nothing";
    EXPECT_NEAR(DrawnLeft([&] { objects.Draw(); }, false), first + 200.0f, 0.01f)
        << "outside 2-D mode the text window enters it for itself";

    // With the visible flag cleared, the manager's Draw produces no primitive.
    text->flags = 0;
    EXPECT_EQ(DrawnLeft([&] { objects.Draw(); }), -1.0f) << "drawn only while visible";
}

TEST_F(TextObjectTest, WithAParentWindowTheTreeDrawsTheTextOnceAtItsPlaceInTheParent) {
    // The parent sits at (50, 40). The text's (10, 20) is relative to it, so the ink should start
    // at 50 + 10 + 1 = 61.
    Win* parent = Add(root, "panel", 50, 40, 700, 500);
    auto* text = new CTextObject;
    text->Init(10, 20, 200, 30, "tips", "fonts/mono.mvec", 25, yellow, 0, parent);
    EXPECT_EQ(text->GetTextWindow()->GetParent(), parent);
    text->flags = CObject::kVisible;
    CObjectManager objects;
    objects.AddObject(text);

    // With a parent, the object's own draw emits nothing and leaves the text to the window tree.
    EXPECT_EQ(DrawnLeft([&] { objects.Draw(); }), -1.0f) << "the object leaves its text to the window tree";
    EXPECT_NEAR(DrawnLeft([&] { parent->DrawTree(); }), 50.0f + 10.0f + kGlyphMargin, 0.5f)
        << "the window's place counts once, from the parent's corner";

    // Removing the object also detaches its text window from the parent.
    objects.RemoveObject(text);
    EXPECT_TRUE(parent->GetChildren().empty()) << "the text window leaves its parent with the object";
}

TEST_F(TextObjectTest, TextAndColourChangesReachTheWindow) {
    CTextObject text;
    // An empty initial text gives an empty window text. Width and height go to the window
    // unchanged.
    text.Init(0, 0, 220, 22, "", "fonts/mono.mvec", 22, yellow, 0, nullptr);
    EXPECT_EQ(text.GetTextWindow()->GetText(), TString(""));
    text.SetText("x2");
    EXPECT_EQ(text.GetTextWindow()->GetText(), TString("x2"));
    EXPECT_EQ(text.GetTextWindow()->GetWidth(), 220);
    EXPECT_EQ(text.GetTextWindow()->GetHeight(), 22);
    // One frame interval and a draw clear any pending redraw, so IsRedrawPending then reflects
    // only the colour calls.
    clock.Advance(TWindowManager::kFrameInterval);
    manager->Draw();
    text.SetColor(yellow);
    EXPECT_FALSE(manager->IsRedrawPending()) << "the same colour changes nothing";
    text.SetColor(TColor(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(manager->IsRedrawPending());

    CTextObject empty;
    // A width of 0 means no text graphic is made, and a later SetText still makes none.
    empty.Init(0, 0, 0, 22, "none", "fonts/mono.mvec", 22, yellow, 0, nullptr);
    EXPECT_EQ(empty.GetTextWindow()->GetTextGraphic(), nullptr) << "a box of width 0 holds no text";
    empty.SetText("still none");
    EXPECT_EQ(DrawnLeft([&] { empty.Draw(); }), -1.0f);
}

}  // namespace
