#include "engine/CTextObject.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/CObjectManager.h"
#include "tests/framework/graphics/TextTestSupport.h"
#include "tests/framework/ui/WindowTestSupport.h"

namespace {

using Velox::CObject;
using Velox::CObjectManager;
using Velox::CTextObject;

class TextObjectTest : public WindowManagerTest {
protected:
    void SetUp() override {
        WindowManagerTest::SetUp();
        fonts.files["fonts/mono.mvec"] = MonospacedFontImage();
    }
    // Draws in one 2-D frame; returns the leftmost x of what the frame drew, or -1 for nothing.
    template <class F>
    float DrawnLeft(F draw) {
        device->ClearCalls();
        device->lastVertices.clear();
        EXPECT_TRUE(renderer->BeginDraw(false));
        EXPECT_TRUE(renderer->Begin2d());
        draw();
        renderer->End2d();
        renderer->EndDraw(false);
        if (device->CountCalls("DrawPrimitive") == 0) return -1.0f;
        float left = 1e9f;
        for (const GpuColouredVertex& v : device->lastVertices) left = std::min(left, v.x);
        return left;
    }

    FontsInMemory fonts;
    const TColor yellow{1.0f, 0.92f, 0.012f, 1.0f};
};

TEST_F(TextObjectTest, SetPositionMovesTheDrawnTextAndWritingThePositionDoesNot) {
    auto* text = new CTextObject;
    text->Init(100, 50, 300, 30, "money", "fonts/mono.mvec", 25, yellow, 0, nullptr);
    EXPECT_EQ(text->position, TVec2(100, 50));
    CObjectManager objects;
    text->flags = CObject::kVisible;
    objects.AddObject(text);

    const float first = DrawnLeft([&] { objects.Draw(); });
    ASSERT_GE(first, 100.0f);
    text->SetPosition(300.7f, 50.0f);
    EXPECT_EQ(text->GetTextWindow()->GetRect().left, 300) << "the window moves to the truncated point";
    EXPECT_NEAR(DrawnLeft([&] { objects.Draw(); }), first + 200.0f, 0.01f);
    text->position = TVec2(0, 0);
    EXPECT_NEAR(DrawnLeft([&] { objects.Draw(); }), first + 200.0f, 0.01f) << "the field alone moves nothing";

    text->flags = 0;
    EXPECT_EQ(DrawnLeft([&] { objects.Draw(); }), -1.0f) << "drawn only while visible";
}

TEST_F(TextObjectTest, WithAParentWindowTheTreeDrawsTheTextOnce) {
    Win* parent = Add(root, "panel", 0, 0, 800, 600);
    auto* text = new CTextObject;
    text->Init(10, 20, 200, 30, "tips", "fonts/mono.mvec", 25, yellow, 0, parent);
    EXPECT_EQ(text->GetTextWindow()->GetParent(), parent);
    text->flags = CObject::kVisible;
    CObjectManager objects;
    objects.AddObject(text);

    EXPECT_EQ(DrawnLeft([&] { objects.Draw(); }), -1.0f) << "the object leaves its text to the window tree";
    const float inTree = DrawnLeft([&] { parent->DrawTree(); });
    EXPECT_GE(inTree, 10.0f);

    objects.RemoveObject(text);
    EXPECT_TRUE(parent->GetChildren().empty()) << "the text window leaves its parent with the object";
}

TEST_F(TextObjectTest, TextAndColourChangesReachTheWindow) {
    CTextObject text;
    text.Init(0, 0, 220, 22, "", "fonts/mono.mvec", 22, yellow, 0, nullptr);
    EXPECT_EQ(text.GetTextWindow()->GetText(), TString(""));
    text.SetText("x2");
    EXPECT_EQ(text.GetTextWindow()->GetText(), TString("x2"));
    EXPECT_EQ(text.GetTextWindow()->GetWidth(), 220);
    EXPECT_EQ(text.GetTextWindow()->GetHeight(), 22);
    clock.Advance(TWindowManager::kFrameInterval);
    manager->Draw();
    text.SetColor(yellow);
    EXPECT_FALSE(manager->IsRedrawPending()) << "the same colour changes nothing";
    text.SetColor(TColor(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(manager->IsRedrawPending());

    CTextObject empty;
    empty.Init(0, 0, 0, 22, "none", "fonts/mono.mvec", 22, yellow, 0, nullptr);
    EXPECT_EQ(empty.GetTextWindow()->GetTextGraphic(), nullptr) << "a box of width 0 holds no text";
    empty.SetText("still none");
    EXPECT_EQ(DrawnLeft([&] { empty.Draw(); }), -1.0f);
}

}  // namespace
