// Frames drawn through the window manager on the OpenGL device, checked by reading pixels back.
#include "tests/framework/ui/pixels/WindowPixelsSupport.h"

namespace {

TEST_F(WindowPixelsTest, TheScreenClearsThePictureAndTheNewestChildLiesOnTop) {
    Filled(root, "older", kRed, 10, 10, 100, 100);
    Filled(root, "newer", kGreen, 60, 60, 100, 100);
    Frame();
    EXPECT_EQ(Pixel(5, 5), kBlack);
    EXPECT_EQ(Pixel(20, 20), kRed);
    EXPECT_EQ(Pixel(80, 80), kGreen);
    EXPECT_EQ(Pixel(150, 150), kGreen);
    EXPECT_EQ(Pixel(200, 200), kBlack);
}

// A child drawn past its parent's edges, on either side, shows only inside the parent.
TEST_F(WindowPixelsTest, ChildrenAreClippedToTheirParent) {
    Win* parent = Filled(root, "parent", kBlue, 100, 100, 100, 100);
    Filled(parent, "before", kRed, -20, -20, 60, 60);
    Filled(parent, "after", kGreen, 80, 90, 60, 60);
    Frame();
    const std::pair<TPoint, uint32_t> cases[] = {
        {{95, 95}, kBlack},   {{99, 120}, kBlack},  {{100, 100}, kRed},   {{139, 139}, kRed},
        {{140, 140}, kBlue},  {{180, 190}, kGreen}, {{199, 199}, kGreen}, {{200, 199}, kBlack},
        {{199, 200}, kBlack}, {{150, 110}, kBlue},
    };
    for (const auto& [p, colour] : cases) EXPECT_EQ(Pixel(p.x, p.y), colour) << At(p);
}

TEST_F(WindowPixelsTest, AHiddenParentHidesItsChildren) {
    Win* parent = Filled(root, "parent", kBlue, 10, 10, 100, 100);
    Filled(parent, "child", kRed, 10, 10, 20, 20);
    parent->SetWindowFlags(parent->GetWindowFlags() & ~kWindowVisible);
    Frame();
    EXPECT_EQ(Pixel(25, 25), kBlack);
    EXPECT_EQ(Pixel(15, 15), kBlack);
}

// With a dialog on it, the screen's windows are drawn beneath the dialog, and what neither draws
// is the cleared picture, not what the frame before left there.
TEST_F(WindowPixelsTest, UnderADialogThePictureIsClearedAsOverTheScreenAlone) {
    Filled(root, "back", kRed, 0, 0, 100, 100);
    Modal* dialog = new Modal(journal, "dialog");
    dialog->SetPosition(150, 100);
    dialog->SetSize(100, 100);
    manager->PushModal(dialog);
    Filled(dialog, "ok", kGreen, 10, 10, 20, 20);
    Frame();
    EXPECT_EQ(Pixel(50, 50), kRed);
    EXPECT_EQ(Pixel(300, 10), kBlack);
    EXPECT_EQ(Pixel(165, 115), kGreen);
    EXPECT_EQ(Pixel(200, 180), kBlack);
}

TEST_F(WindowPixelsTest, NothingBehindAFullSizeCoverAndOnlyTheTopWhenAsked) {
    Filled(root, "back", kRed, 0, 0, kWidth, kHeight);
    Modal* dialog = new Modal(journal, "dialog");
    manager->PushModal(dialog);
    Win* cover = Filled(dialog, "cover", kBlue, 0, 0, kWidth, kHeight);
    Frame();
    EXPECT_EQ(Pixel(5, 5), kBlue);
    // The cover draws only its top half; the screen's red is not drawn behind it, and the
    // picture is cleared there.
    cover->onDraw = [] { TRenderer::GetInstance()->FillRect(TRect(0, 0, kWidth, kHeight / 2), Colour(kBlue)); };
    cover->SetWindowFlags(cover->GetWindowFlags() | kWindowCovers);
    Frame();
    EXPECT_EQ(Pixel(5, 5), kBlue);
    EXPECT_EQ(Pixel(5, kHeight - 5), kBlack);

    cover->SetWindowFlags(cover->GetWindowFlags() & ~kWindowCovers);
    manager->SetTopModalOnly(true);
    Frame();
    EXPECT_EQ(Pixel(5, kHeight - 5), kBlack);
    manager->SetTopModalOnly(false);
    Frame();
    EXPECT_EQ(Pixel(5, kHeight - 5), kRed);
}

}  // namespace
