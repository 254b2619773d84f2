// Buttons made by scripts: their looks, masks, toggles and radio groups, what a press posts and
// runs, their sounds, and Enter's default button.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "framework/audio/TSound.h"
#include "framework/audio/TSoundManager.h"
#include "framework/ui/TButton.h"
#include "framework/ui/TImage.h"
#include "platform/audio/NullAudioDevice.h"
#include "tests/framework/ui/WindowScriptTestSupport.h"

namespace {

// Fixture whose SetUp writes four 40 x 20 pictures, ui/look0 to ui/look3, with red 0, 50, 100 and
// 150, so each look of a button comes from its own asset and the buttons built by Make are 40
// pixels wide before any scale.
class ButtonTest : public ScriptedWindowTest {
protected:
    void SetUp() override {
        ScriptedWindowTest::SetUp();
        for (int i = 0; i < 4; ++i) WritePicture("ui/look" + std::to_string(i), 40, 20, {uint8_t(50 * i), 0, 0, 255});
    }
    // Makes the button table under parent and returns the button of that name.
    TButton* Make(TWindow* parent, const std::string& name, const std::string& fields) {
        // The fields text is spliced into the Lua table as it stands, so it must be valid table
        // entries: Make(root, "b0", "type = kToggle") runs "MakeDialog{ Button{ name = 'b0',
        // graphics = { ... }, type = kToggle } }". The name sits in single quotes, so it may not
        // contain one.
        manager->DoLuaString(parent, ("MakeDialog{ Button{ name = '" + name +
                                      "', graphics = { 'ui/look0', 'ui/look1', 'ui/look2', 'ui/look3' }, " + fields +
                                      " } }")
                                         .c_str());
        // The button is looked up from root rather than from parent; the mask test relies on this
        // to find a button made under a nested owner window.
        return TButton::Cast(root->FindChild(name.c_str()));
    }
};

// Each case builds a new button named b0, b1 and so on, so the lookup by name in Make meets only
// the button just made.
TEST_F(ButtonTest, EachLookShowsItsLayer) {
    struct Case {
        const char* kind;
        bool checked;
        int state;
        uint32_t layer;
    };
    // Unchecked buttons of any kind show the layer equal to their state. A checked toggle or radio
    // swaps layers 0 and 1 and shows layer 3 for state 2: {"kToggle", true, 1, 0} expects layer 0.
    const Case cases[] = {
        {"kPush", false, 0, 0},  {"kPush", false, 1, 1},  {"kPush", false, 2, 2},  {"kToggle", false, 0, 0},
        {"kToggle", false, 1, 1}, {"kToggle", false, 2, 2}, {"kToggle", true, 0, 1},  {"kToggle", true, 1, 0},
        {"kToggle", true, 2, 3},  {"kRadio", false, 2, 2},  {"kRadio", true, 0, 1},   {"kRadio", true, 2, 3},
        // A release is told as look 3 after 1: only derived buttons hear of it; the layer stays.
        {"kPush", false, 3, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.checked) + " " + std::to_string(c.state));
        TButton* button = Make(root, "b" + std::to_string(index++), std::string("type = ") + c.kind);
        ASSERT_NE(button, nullptr);
        // The checked flag is set before the state, so the state change picks its layer with the
        // flag already in force; push buttons get false here too.
        button->SetToggleState(c.checked);
        button->SetState(c.state);
        EXPECT_EQ(button->GetCurrentLayer(), c.layer);
        const std::string shown = "image" + std::to_string(c.layer);
        // Every child of the button is checked: only the one named image<layer> may be visible and
        // all others must be hidden, and a failure prints the child's name.
        for (TWindow* child : button->GetChildren()) {
            EXPECT_EQ((child->GetWindowFlags() & kWindowVisible) != 0, child->GetName() == TString(shown.c_str()))
                << child->GetName().CStr();
        }
    }
}

// With scale 2 the 40-pixel looks make an 80-pixel button, so each of the 4 mask columns covers 20
// pixels. The two bright columns cover x 0 to 39, so 39 still presses and 40 is the first miss.
TEST_F(ButtonTest, AMaskLimitsTheClickableAreaToItsBrightPixels) {
    // 4 x 4: the left half bright, the right half dark but for one pixel just under the limit.
    const std::vector<uint8_t> png = EncodePng(RgbaPng(4, 4, [](int x, int) -> std::array<uint8_t, 4> {
        if (x < 2) return {0, 0, 20, 255};
        return {19, 19, 19, 255};
    }));
    WriteAsset("ui/mask.png", std::string(png.begin(), png.end()));
    // The button lives under owner, so a press is expected in the journal as a message to owner
    // naming the button.
    Win* owner = Add(root, "owner", 0, 0, 400, 300);
    TButton* button = Make(owner, "masked", "mask = 'ui/mask', scale = 2");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->HasMask());
    ASSERT_EQ(button->GetWidth(), 80);
    struct Case {
        int x;
        bool presses;
    };
    const Case cases[] = {{5, true}, {39, true}, {40, false}, {75, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        journal.Clear();
        // A hit leaves the pointer over the button, so it is expected to stay rolled over; a miss
        // leaves it normal.
        Click(c.x, 10);
        EXPECT_EQ(journal.Has("owner message 3 masked"), c.presses);
        EXPECT_EQ(button->GetState(), c.presses ? TButton::kRollover : TButton::kNormal);
        // Moving the pointer far off returns the button to kNormal, so each case starts from the
        // same state.
        Send(Event(kEventMouseMove, 300, 200));
        EXPECT_EQ(button->GetState(), TButton::kNormal);
    }
}

// SetUp never writes ui/missing, so the mask cannot load; the button is still expected to exist,
// only without a mask.
TEST_F(ButtonTest, AMissingMaskLeavesTheWholeButtonClickable) {
    Make(root, "plain", "mask = 'ui/missing'");
    EXPECT_FALSE(TButton::Cast(root->FindChild("plain"))->HasMask());
}

// The button sits at the default position, so (10, 10) lands on it. Layer 3 is the checked
// rollover look and layer 2 the unchecked one, as in the table of the first test.
TEST_F(ButtonTest, AToggleReleasedOverItselfFlipsAndShowsTheOnRolloverLook) {
    TButton* toggle = Make(root, "toggle", "type = kToggle");
    ASSERT_NE(toggle, nullptr);
    Click(10, 10);
    EXPECT_TRUE(toggle->IsChecked());
    EXPECT_EQ(toggle->GetState(), TButton::kRollover);
    EXPECT_EQ(toggle->GetCurrentLayer(), 3u);
    Click(10, 10);
    EXPECT_FALSE(toggle->IsChecked());
    EXPECT_EQ(toggle->GetCurrentLayer(), 2u);
}

// The checked string lists a, b, c, d, loose. Checking c after a gives "10101" because c is in the
// second group, and checking b then gives "01101" because it clears a. The loose toggle stays
// checked throughout.
TEST_F(ButtonTest, RadioButtonsSwitchOffOnlyTheirOwnGroup) {
    Lua("MakeDialog{ Button{ name = 'loose', type = kToggle },"
        "  BeginGroup(), Button{ name = 'a', type = kRadio }, Button{ name = 'b', type = kRadio },"
        "  BeginGroup(), Button{ name = 'c', type = kRadio }, Button{ name = 'd', type = kRadio } }");
    // Both lambdas look each button up again by name through root on every call.
    auto button = [this](const char* name) { return TButton::Cast(root->FindChild(name)); };
    auto checked = [&] {
        std::string s;
        for (const char* name : {"a", "b", "c", "d", "loose"}) s += button(name)->IsChecked() ? '1' : '0';
        return s;
    };
    button("loose")->SetToggleState(true);
    const std::pair<const char*, const char*> steps[] = {
        {"a", "10001"}, {"c", "10101"}, {"b", "01101"}, {"d", "01011"}, {"a", "10011"},
    };
    for (const auto& [name, expected] : steps) {
        button(name)->SetToggleState(true);
        EXPECT_EQ(checked(), expected) << name;
    }
}

// Without BeginGroup the two radio buttons are in no group, so checking b is expected to leave a
// checked.
TEST_F(ButtonTest, ARadioButtonWithoutAGroupStartSwitchesNothingOff) {
    Lua("MakeDialog{ Button{ name = 'a', type = kRadio }, Button{ name = 'b', type = kRadio } }");
    TButton::Cast(root->FindChild("a"))->SetToggleState(true);
    TButton::Cast(root->FindChild("b"))->SetToggleState(true);
    EXPECT_TRUE(TButton::Cast(root->FindChild("a"))->IsChecked());
}

TEST_F(ButtonTest, ACloseButtonClosesItsDialogAndLeavesItsName) {
    // PushModal returns the dialog's id, kept in gId so the test can build the expected untargeted
    // message from it.
    Lua("gId = PushModal('dialog'); MakeDialog{ Button{ name = 'ok', close = true, x = 0, y = 0, w = 20, h = 20 } }");
    const std::string id = Eval("gId");
    Click(5, 5);
    // A close button is expected to leave its own name in gReturnValue, post an untargeted message
    // ending in the dialog's id, and pop back to root.
    EXPECT_EQ(Eval("gReturnValue"), "ok");
    EXPECT_NE(std::find(untargeted.begin(), untargeted.end(), "1 " + id), untargeted.end());
    EXPECT_EQ(manager->GetTopModal(), root);
}

TEST_F(ButtonTest, ACloseButtonOutsideAnyDialogPostsNoCloseMessage) {
    // The loose window is in no modal and cannot be clicked, so the button is pressed directly;
    // the test owns the window and deletes it at the end.
    TWindow* loose = new TWindow;
    manager->DoLuaString(loose, "MakeDialog{ Button{ name = 'ok', close = true, w = 20, h = 20 } }");
    TButton* button = TButton::Cast(loose->FindChild("ok"));
    ASSERT_NE(button, nullptr);
    button->Press();
    EXPECT_TRUE(log.Has("Button ok closes no dialog: it lies in no modal window"));
    EXPECT_EQ(Eval("gReturnValue"), "ok");
    delete loose;
}

// A command that closes its own dialog: the press message goes only where "sendToParent" sends it.
TEST_F(ButtonTest, ACommandThatClosesItsDialogPostsThePressOnlyToTheParent) {
    // Each command test sets up this script loop, which only waits for messages, before any button
    // is clicked.
    Lua("return function() while true do WaitForMessage() end end");
    // Each round pushes base, opens the dialog over it, clicks ok and then pops base with a tick,
    // so the next round starts again from root.
    for (const bool toParent : {false, true}) {
        SCOPED_TRACE(toParent);
        Modal* base = PushDialog("base", 0, 0, 800, 600);
        Lua(std::string("gId = PushModal('dialog'); MakeDialog{ Button{ name = 'ok', x = 0, y = 0, w = 20, h = 20,") +
            (toParent ? " sendToParent = true," : "") + " command = function() DoPopModal(gId) end } }");
        journal.Clear();
        Click(5, 5);
        // The tick lets the pop requested inside the command take effect before the top modal is
        // checked.
        Tick();
        EXPECT_EQ(manager->GetTopModal(), base);
        // With sendToParent the press is expected to reach base, under the closed dialog; without
        // it the press message is expected nowhere.
        EXPECT_EQ(journal.Has("base message 3 ok"), toParent);
        manager->DoPopModal("base");
        Tick();
    }
}

TEST_F(ButtonTest, ACommandThatStaysPostsThePressToTheButtonsParent) {
    Lua("return function() while true do WaitForMessage() end end");
    Win* owner = Add(root, "owner", 0, 0, 400, 300);
    // The command sets gRan, and the press is still expected to post to owner, because the
    // button's dialog stays open.
    manager->DoLuaString(owner, "MakeDialog{ Button{ name = 'go', w = 20, h = 20, command = function() gRan = true end } }");
    Click(5, 5);
    EXPECT_EQ(Eval("gRan"), "true");
    EXPECT_TRUE(journal.Has("owner message 3 go"));
}

TEST_F(ButtonTest, ACommandThatSwapsTheDialogFreesTheButtonAtTheNextEvent) {
    WriteAsset("scripts/second.lua", "MakeDialog{ Window{ name = 'second', w = 30, h = 30 } }");
    Lua("return function() while true do WaitForMessage() end end");
    Lua("PushModal('dialog'); MakeDialog{ Button{ name = 'swap', x = 0, y = 0, w = 20, h = 20,"
        " command = function() SwapToModal('scripts/second.lua') end } }");
    TButton* swap = TButton::Cast(root->FindChild("swap"));
    ASSERT_NE(swap, nullptr);
    Click(5, 5);
    // Straight after the click the swapped-out button is only marked closed and holds no capture,
    // so its pointer stays usable until the next tick.
    EXPECT_TRUE(manager->IsClosed(swap));
    EXPECT_TRUE(manager->GetCaptures().empty());
    Tick();
    // After the tick the old button is gone and the new script's window sits under the new top
    // modal.
    EXPECT_EQ(root->FindChild("swap"), nullptr);
    ASSERT_NE(root->FindChild("second"), nullptr);
    EXPECT_EQ(root->FindChild("second")->GetParent(), manager->GetTopModal());
}

TEST_F(ButtonTest, SetCommandGivesAButtonItsCommandOrLetsTheFunctionGo) {
    Lua("return function() while true do WaitForMessage() end end");
    TButton* button = Make(root, "later", "x = 0, y = 0");
    ASSERT_EQ(button->GetAction(), nullptr);
    // The second call names no existing button, so the command is expected to be dropped with a
    // log line and no button to change.
    Lua("SetCommand('later', function() gLater = 'ran' end); SetCommand('nobody', function() end)");
    EXPECT_NE(button->GetAction(), nullptr);
    EXPECT_TRUE(log.Has("SetCommand: there is no button named nobody; its command is dropped"));
    Click(5, 5);
    EXPECT_EQ(Eval("gLater"), "ran");
}

TEST_F(ButtonTest, TheRolloverSoundPlaysOncePerEntry) {
    // A real sound file is copied from the source tree into the test assets, so the rollover sound
    // can load on the null audio device.
    const std::filesystem::path source = std::filesystem::path(PROJECT_SOURCE_DIR) / "assets/audio/sfx/button_rollover.ogg";
    std::ifstream in(source, std::ios::binary);
    ASSERT_TRUE(in) << source;
    WriteAsset("audio/sfx/roll.ogg", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    TSoundManager sounds;
    ASSERT_TRUE(sounds.Init(std::make_unique<platform::audio::NullAudioDevice>()));
    Make(root, "hover", "x = 100, y = 100, rolloversound = 'audio/sfx/roll'");
    const std::shared_ptr<TSound> roll = TSound::Get("audio/sfx/roll", true, 0);
    ASSERT_NE(roll, nullptr);
    // The button sits at x 100 and is 40 wide, so it spans 100 to 139. Entering at 110 plays once,
    // moving within at 120 adds none, leaving to 10 adds none, entering again at 115 plays a
    // second time and 118 stays at 2.
    const std::pair<int, size_t> moves[] = {{110, 1}, {120, 1}, {10, 1}, {115, 2}, {118, 2}};
    for (const auto& [x, plays] : moves) {
        Send(Event(kEventMouseMove, x, 110));
        EXPECT_EQ(roll->GetInstanceCount(), plays) << x;
    }
    // The button's sounds go before the sound manager does.
    Lua("DestroyWindow('hover')");
    // The tick lets the destroy finish while the local sound manager is still alive.
    Tick();
}

TEST_F(ButtonTest, EnterPressesTheFirstShownDefaultButton) {
    Modal* dialog = PushDialog("dialog", 0, 0, 400, 300);
    // The hidden one is the newer, so the search meets it first.
    manager->DoLuaString(dialog, "MakeDialog{ Button{ name = 'ok', default = true, x = 30, w = 20, h = 20 },"
                                 " Button{ name = 'hidden', default = true, w = 20, h = 20 } }");
    // Only the newer button is disabled; ok stays enabled and is the default that Enter is
    // expected to reach.
    Lua("EnableWindow('hidden', false)");
    journal.Clear();
    // Character 13 is the carriage return that Enter sends.
    Send(Event(kEventCharacter, 0, 0, 13));
    EXPECT_TRUE(journal.Has("dialog message 3 ok"));
    EXPECT_FALSE(journal.Has("dialog message 3 hidden"));
    Lua("EnableWindow('ok', false)");
    journal.Clear();
    Send(Event(kEventCharacter, 0, 0, 13));
    EXPECT_FALSE(journal.Has("dialog message 3 ok"));
    // With both defaults disabled no button press is expected; a message with an empty name is
    // still expected to go to the dialog.
    EXPECT_TRUE(journal.Has("dialog message 2 "));
}

}  // namespace
