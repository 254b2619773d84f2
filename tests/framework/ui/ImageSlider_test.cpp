// Image windows and sliders made by scripts: sizes, flags, values and the messages a slider sends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "framework/graphics/TTexture.h"
#include "framework/ui/TButton.h"
#include "framework/ui/TImage.h"
#include "framework/ui/TSlider.h"
#include "tests/framework/ui/WindowScriptTestSupport.h"

namespace {

// Each case builds a picture window from a script table and reads back its size and flags; the 100
// by 50 picture written in SetUp is the source for every case that names 'ui/wide'.
class ImageTest : public ScriptedWindowTest {
protected:
    void SetUp() override {
        ScriptedWindowTest::SetUp();
        WritePicture("ui/wide", 100, 50, {200, 100, 0, 255});
    }
    // Builds a dialog holding one Bitmap named 'picture' with the given table fields and returns
    // that window, or null if it was not made as a TImage.
    TImage* Make(const std::string& fields) {
        Lua("MakeDialog{ Bitmap{ name = 'picture', " + fields + " } }");
        TImage* image = TImage::Cast(root->FindChild("picture"));
        return image;
    }
    // The tick lets the destroy take effect, so the next Make can reuse the name 'picture'.
    void Remove() {
        Lua("DestroyWindow('picture')");
        Tick();
    }
};

TEST_F(ImageTest, TheWindowIsThePictureTimesTheScale) {
    struct Case {
        const char* fields;
        int width, height;
        bool covers;
    };
    // Sizes round to the nearest pixel: at scale 0.333, 100 becomes 33.3 and then 33, while 50
    // becomes 16.65 and then 17. Rotation swaps the scaled sides, so 150 by 75 becomes 75 by 150.
    // Only alpha clears the covers flag.
    const Case cases[] = {
        {"image = 'ui/wide'", 100, 50, true},
        {"image = 'ui/wide', scale = 1.5", 150, 75, true},
        {"image = 'ui/wide', scale = 1.5, rotate = true", 75, 150, true},
        {"image = 'ui/wide', scale = 0.333", 33, 17, true},
        {"image = 'ui/wide', alpha = true", 100, 50, false},
        // Scales no window can be made from.
        {"image = 'ui/wide', scale = 0/0", 0, 0, true},
        {"image = 'ui/wide', scale = 1e30", 0, 0, true},
        // Without a picture the window keeps the size its table gives.
        {"image = 'ui/missing', w = 30, h = 20", 30, 20, true},
        {"w = 12, h = 8", 12, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        TImage* image = Make(c.fields);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), c.width);
        EXPECT_EQ(image->GetHeight(), c.height);
        // kWindowCovers is expected to be set on every window here except the one made with alpha
        // = true.
        EXPECT_EQ((image->GetWindowFlags() & kWindowCovers) != 0, c.covers);
        Remove();
    }
}

// Turning swaps the sides only when the rotation actually changes, and a picture that fails to
// load keeps the window's last size.
TEST_F(ImageTest, TurningSwapsTheSidesAndScriptsChangeThePicture) {
    TImage* image = Make("image = 'ui/wide'");
    image->SetRotated(true);
    EXPECT_EQ(image->GetRect(), TRect(0, 0, 50, 100));
    // Rotating again to the same state must leave 50 by 100 alone rather than swap it back.
    image->SetRotated(true);
    EXPECT_EQ(image->GetRect(), TRect(0, 0, 50, 100)) << "no change, no swap";
    // Rotation is cleared first, so the 10 by 4 picture at scale 2 comes out as 20 by 8 and not 8
    // by 20.
    image->SetRotated(false);
    WritePicture("ui/small", 10, 4, {0, 0, 0, 255});
    Lua("SetBitmap('picture', 'ui/small', 2)");
    EXPECT_EQ(image->GetRect(), TRect(0, 0, 20, 8));
    EXPECT_EQ(Lua("return tostring(ImageLoaded('picture'))"), "true");
    // With no third argument and a missing file, the texture is dropped but the 20 by 8 rect
    // stays.
    Lua("SetBitmap('picture', 'ui/none')");
    EXPECT_EQ(image->GetTexture(), nullptr);
    EXPECT_EQ(image->GetRect(), TRect(0, 0, 20, 8)) << "keeps its size";
    EXPECT_EQ(Lua("return tostring(ImageLoaded('picture'))"), "false");
    // A name with no window answers false rather than raising a script error.
    EXPECT_EQ(Lua("return tostring(ImageLoaded('nothing'))"), "false");
}

// Worked values: 3 times 0.5 is 1.5, which rounds to 2, and 3 times 0.49 is 1.47, which rounds to
// 1. A NaN scale, an infinite scale, 2^30 times 4 (past int range) and any scale of 1e30 all give
// 0, even when the size is 0.
TEST(ScaledSize, RoundsToTheNearestPixelAndRefusesWhatNoWindowCanBe) {
    const std::tuple<int, float, int> cases[] = {
        {100, 1.5f, 150}, {3, 0.5f, 2},  {3, 0.49f, 1},     {100, -1.0f, -99},
        {100, NAN, 0},    {1, INFINITY, 0}, {1 << 30, 4.0f, 0}, {0, 1e30f, 0},
    };
    for (const auto& [size, scale, expected] : cases) EXPECT_EQ(ScaledSize(size, scale), expected) << size << " " << scale;
}

// The Slider type is registered in SetUp, so its scripts can build sliders, and each slider goes
// under the 800 by 600 owner window. Messages the slider sends appear in the journal as "owner
// message <type> level".
class SliderTest : public ScriptedWindowTest {
protected:
    void SetUp() override {
        ScriptedWindowTest::SetUp();
        ASSERT_TRUE(manager->RegisterWindowType("Slider", TSlider::GetCreateFunction()));
        WritePicture("ui/thumb", 20, 20, {0, 0, 200, 255});
        WritePicture("ui/thumb_hover", 20, 20, {0, 200, 200, 255});
        owner = Add(root, "owner", 0, 0, 800, 600);
    }
    // The thumb pictures are always given, and the hover picture is the one shown while the
    // pointer is over the thumb.
    TSlider* Make(const std::string& fields) {
        manager->DoLuaString(owner, ("MakeDialog{ Slider{ name = 'level', sliderimage = 'ui/thumb',"
                                     " sliderrollimage = 'ui/thumb_hover', " + fields + " } }")
                                        .c_str());
        return TSlider::Cast(owner->FindChild("level"));
    }

    Win* owner = nullptr;
};

// With no hslider field, a slider wider than it is tall runs horizontally. Any hslider field
// decides instead: 0, false and -1 make a vertical slider, while 1 and true make a horizontal one.
TEST_F(SliderTest, TheDirectionFollowsTheShapeUnlessTheStyleSays) {
    struct Case {
        const char* fields;
        bool horizontal;
    };
    const Case cases[] = {
        {"w = 200, h = 20", true},
        {"w = 20, h = 200", false},
        {"w = 20, h = 200, hslider = true", true},
        {"w = 200, h = 20, hslider = false", false},
        {"w = 200, h = 20, hslider = 0", false},
        {"w = 20, h = 200, hslider = 1", true},
        {"w = 20, h = 200, hslider = -1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        TSlider* slider = Make(c.fields);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->IsHorizontal(), c.horizontal);
        manager->DoLuaString(owner, "DestroyWindow('level')");
        Tick();
    }
}

// The 220-wide rail with a 20-wide thumb leaves 200 pixels of travel, so the thumb's left edge is
// the value times 200. The yoffset of 3 moves the thumb down to rows 3 through 23.
TEST_F(SliderTest, SettingTheValueClampsMovesTheThumbAndTellsTheParentAtOnce) {
    TSlider* slider = Make("w = 220, h = 20, yoffset = 3");
    ASSERT_NE(slider, nullptr);
    TWindow* thumb = slider->GetThumb();
    EXPECT_EQ(thumb->GetRect(), TRect(0, 3, 20, 23));
    struct Case {
        float value;
        bool silent;
        float stored;
        int thumbLeft;
        bool told;
    };
    // A value of 1.7 is clamped to 1, putting the thumb at 200, and -3 is clamped to 0. A silent
    // set moves the thumb but sends no type 9 message. NaN is refused, so the previous 0.25 and
    // thumb position 50 stay.
    const Case cases[] = {
        {1.7f, false, 1.0f, 200, true},  {0.5f, true, 0.5f, 100, false}, {-3.0f, false, 0.0f, 0, true},
        {0.25f, false, 0.25f, 50, true}, {NAN, false, 0.25f, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        journal.Clear();
        slider->SetValue(c.value, c.silent);
        EXPECT_FLOAT_EQ(slider->GetValue(), c.stored);
        EXPECT_EQ(thumb->GetRect().left, c.thumbLeft);
        // The message must already be in the journal when SetValue returns, with no tick in
        // between.
        EXPECT_EQ(journal.Has("owner message 9 level"), c.told) << "before SetValue returned";
    }
    EXPECT_TRUE(log.Has("Slider level: a value that is not a number is refused"));
}

// At value 0.5 the thumb's left edge is 0.5 times 200, which is 100. A press left of 100 sends
// type 11, and a press at 100 or beyond sends type 12.
TEST_F(SliderTest, PressesBeforeTheThumbAndOnOrAfterItAreTold) {
    TSlider* slider = Make("w = 220, h = 20");
    slider->SetValue(0.5f, true);  // the thumb covers 100..119
    const std::pair<int, const char*> presses[] = {{50, "11"}, {99, "11"}, {100, "12"}, {119, "12"}, {200, "12"}};
    for (const auto& [x, type] : presses) {
        journal.Clear();
        slider->OnMouseDown(TPoint{x, 10});
        EXPECT_TRUE(journal.Has(std::string("owner message ") + type + " level")) << x << ", before the call returned";
        slider->OnMouseUp(TPoint{x, 10});
    }
    // And as the window manager routes them, through the thumb when the press is on it.
    journal.Clear();
    // At x 105 the manager delivers the press to the thumb, which must still report type 12 for
    // the slider.
    Send(Event(kEventLeftDown, 105, 10));
    EXPECT_TRUE(journal.Has("owner message 12 level"));
    Send(Event(kEventLeftUp, 105, 10));
}

// The press at x 5 lands on the thumb, which sits at the left end at value 0. The moves at y 40
// are off the slider, yet they still drag it.
TEST_F(SliderTest, DraggingTheThumbSetsTheValueFromThePointer) {
    TSlider* slider = Make("w = 200, h = 20");
    Send(Event(kEventMouseMove, 5, 10));
    EXPECT_EQ(slider->GetThumb()->GetTexture()->GetData()->GetFileName(), TString("ui/thumb_hover.png"));
    Send(Event(kEventLeftDown, 5, 10));
    // Pointers past either end clamp the value, so x 260 gives 1 and x -40 gives 0. Each move
    // sends a type 9 message.
    const std::pair<int, float> drags[] = {{50, 0.25f}, {260, 1.0f}, {-40, 0.0f}, {100, 0.5f}};
    for (const auto& [x, value] : drags) {
        journal.Clear();
        Send(Event(kEventMouseMove, x, 40));
        EXPECT_FLOAT_EQ(slider->GetValue(), value) << x;
        EXPECT_TRUE(journal.Has("owner message 9 level"));
    }
    // Releasing ends the drag, so the later move changes nothing, the thumb goes back to its
    // normal picture and no capture is left.
    Send(Event(kEventLeftUp, 400, 300));
    Send(Event(kEventMouseMove, 400, 300));
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f) << "no longer dragging";
    EXPECT_EQ(slider->GetThumb()->GetTexture()->GetData()->GetFileName(), TString("ui/thumb.png"));
    EXPECT_TRUE(manager->GetCaptures().empty());
}

// Hovering takes no capture: the first move off the slider reaches the window under the pointer.
TEST_F(SliderTest, AHoveredSliderLetsTheNextMoveReachItsNeighbour) {
    // The Button sits just below the 20-high slider, at y 30.
    TSlider* slider = Make("w = 200, h = 20");
    WritePicture("ui/plate", 40, 20, {200, 0, 0, 255});
    manager->DoLuaString(
        owner,
        "MakeDialog{ Button{ name = 'next', x = 0, y = 30, graphics = { 'ui/plate', 'ui/plate', 'ui/plate' } } }");
    TButton* button = TButton::Cast(owner->FindChild("next"));
    ASSERT_NE(button, nullptr);
    Send(Event(kEventMouseMove, 5, 10));
    EXPECT_EQ(slider->GetThumb()->GetTexture()->GetData()->GetFileName(), TString("ui/thumb_hover.png"));
    EXPECT_TRUE(manager->GetCaptures().empty());
    // The button must react to this very move, with no leave event first.
    Send(Event(kEventMouseMove, 10, 35));
    EXPECT_EQ(button->GetState(), TButton::kRollover);
}

// The thumb is pressed at value 0.75, where its left edge is 0.75 times 180, which is 135. The
// rail is then shrunk to zero width mid-drag, leaving no length to map the pointer onto, so the
// move must leave the value unchanged.
TEST_F(SliderTest, ADragOnASliderWithNoLengthKeepsTheValue) {
    TSlider* slider = Make("w = 200, h = 20");
    slider->SetValue(0.75f, true);
    slider->OnMouseDown(TPoint{140, 10});  // on the thumb, 135..154
    slider->SetSize(0, 20);
    slider->OnMouseMove(TPoint{40, 10});
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
}

// Only railmid is named, and it names a missing file. The thumb then has no texture and the rail
// extent is 0, yet a non-silent SetValue still sends type 9.
TEST_F(SliderTest, MissingPicturesLeaveAWorkingSlider) {
    manager->DoLuaString(owner, "MakeDialog{ Slider{ name = 'bare', w = 100, h = 10, railmid = 'ui/none' } }");
    TSlider* slider = TSlider::Cast(owner->FindChild("bare"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetThumb()->GetTexture(), nullptr);
    EXPECT_EQ(slider->GetRailExtent(), 0);
    Tick();
    slider->SetValue(0.3f, false);
    EXPECT_TRUE(journal.Has("owner message 9 bare"));
}

// The slider is made outside any window manager, so its thumb has no parent; deleting the slider
// must free the thumb as well.
TEST(SliderAlone, AThumbThatNeverJoinedGoesWithTheSlider) {
    TSlider* slider = new TSlider;
    EXPECT_EQ(slider->GetThumb()->GetParent(), nullptr);
    delete slider;
}

}  // namespace
