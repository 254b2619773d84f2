// The purchase pop-up: buying with the mode's money, and the preview picked by the texture name.
#include <gtest/gtest.h>

#include "ShellScreenTestSupport.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TSprite.h"
#include "framework/graphics/TTexture.h"

namespace {

// Opens the purchase pop-up through its script, handing it a record as the init parameter with
// kHandOverSize as its size. ClickingAnUpgradeOpensItsPopup checks that the pop-up sees that size.
class UpgradePopupTest : public BetweenDaysScreenTest {
protected:
    // Gives nullptr when no UpgradePopupState window is found, so each caller asserts on the
    // result.
    CUpgradePopupState* OpenPopup(const UpgradeRecord& record) {
        Velox::CBaseGame::OpenModalWindow("scripts/upgradepopupstate.lua", UpgradeRecord::kHandOverSize, record);
        return CUpgradePopupState::Cast(Find("UpgradePopupState"));
    }
    // Uses the same title, body and texture as the catalogue fixture's "3.1", so the log and
    // preview checks can look for "t31" and the doodazzler picture.
    static UpgradeRecord Record(const char* key, int price, bool active = true) {
        UpgradeRecord record;
        record.key = key;
        record.value = price;
        record.title = "t31";
        record.body = "b31";
        record.texture = "upgrades/doodazzler";
        record.active = active;
        return record;
    }
    // Searches the whole log, including entries from earlier steps; BuysWithTheModesMoney uses a
    // size offset where only new entries should count.
    bool Logged(const std::string& text) { return files.Log().find(text) != std::string::npos; }
};

TEST_F(UpgradePopupTest, BuysWithTheModesMoneyWhenItIsEnough) {
    struct Case {
        int mode;
        int money;
        int price;
        bool active;
        bool bought;
        int moneyAfter;
    };
    // Traced cases: 500 - 450 = 50; exactly 450 buys and leaves 0; 449 is one short, so the buy is
    // refused and the money kept. Mode 2 spends endless money, 600 - 450 = 150. An inactive record
    // priced 0 is refused even with 900, so inactivity blocks the sale whatever the funds.
    const Case cases[] = {
        {0, 500, 450, true, true, 50},  {0, 450, 450, true, true, 0},    {0, 449, 450, true, false, 449},
        {2, 600, 450, true, true, 150}, {2, 100, 450, true, false, 100}, {0, 900, 0, false, false, 900},
    };
    for (const Case& c : cases) {
        const std::string at = "mode " + std::to_string(c.mode) + ", money " + std::to_string(c.money) + ", price " +
                               std::to_string(c.price);
        settings->SetCurrentGameMode(c.mode);
        settings->SetModeMoney(c.money);
        settings->GetCareer().currentShop = 1;
        settings->GetCareer().currentLevel = 3;
        // Cases with the same mode share this pref name, so it is cleared to make each case start
        // without "3.1" owned.
        SetPref(TString::Format("Upgrade_%d_1_3.1", c.mode).CStr(), 0);
        // Only log text written after this point belongs to the current case.
        const std::size_t logBefore = files.Log().size();
        ASSERT_NE(OpenPopup(Record("3.1", c.price, c.active)), nullptr) << at;

        // BuyButtonClicked reports success as a Lua boolean, compared here in its string form.
        EXPECT_EQ(Eval("BuyButtonClicked()"), c.bought ? "true" : "false") << at;
        EXPECT_EQ(settings->GetModeMoney(), c.moneyAfter) << at;
        EXPECT_EQ(settings->HasUpgrade("3.1"), c.bought) << at;
        const std::string newLog = files.Log().substr(logBefore);
        // Mode 0 logs the story event; the other modes used here log the endless one.
        const char* event = c.mode == 0 ? "UpgradeChosenStory" : "UpgradeChosenEndless";
        if (c.bought) {
            // Shop 1, level 3: each level of each shop has a number of its own.
            EXPECT_NE(newLog.find(std::string(event) + ", "), std::string::npos) << at << newLog;
            EXPECT_NE(newLog.find(", \"t31\", 14"), std::string::npos) << at << newLog;
            // Stored at once, with the career that paid for it.
            EXPECT_EQ(TPrefs(false).GetInt(TString::Format("Upgrade_%d_1_3.1", c.mode), 0, User()), 1) << at;
            // Reads back the stored career blob into a buffer of kStoredSize; a GetData result of
            // 0 is taken as success. The decoded money must equal moneyAfter, so the payment is
            // persisted along with the upgrade.
            std::string career(CareerRecord::kStoredSize, '\0');
            ASSERT_EQ(TPrefs(false).GetData("CareerData", career.data(), int(career.size()), User()), 0) << at;
            const auto stored = CareerRecord::Decode(career);
            ASSERT_TRUE(stored.has_value()) << at;
            EXPECT_EQ(c.mode == 0 ? stored->storyTips : stored->endlessTips, c.moneyAfter) << at;
        } else {
            // A refused buy logs neither the story event nor the endless one.
            EXPECT_EQ(newLog.find("UpgradeChosen"), std::string::npos) << at << newLog;
        }
        // Closes the pop-up so the next case's Find sees a fresh one.
        CloseAll();
    }
}

TEST_F(UpgradePopupTest, APopupWithoutAnUpgradeSellsNothing) {
    // Handed a plain int instead of a record, the pop-up has no upgrade. A buy then returns false,
    // leaves the 1000 untouched and logs the reason.
    Velox::CBaseGame::OpenModalWindow("scripts/upgradepopupstate.lua", 7);
    ASSERT_NE(Find("UpgradePopupState"), nullptr);
    settings->SetModeMoney(1000);
    EXPECT_EQ(Eval("BuyButtonClicked()"), "false");
    EXPECT_EQ(settings->GetModeMoney(), 1000);
    EXPECT_TRUE(Logged("no upgrade was handed over"));
}

TEST_F(UpgradePopupTest, ABuyFromTheScreenClosesThePopupAndFillsTheScreenAgain) {
    settings->GetCareer().storyTips = 1000;
    SetPref("Hi_Store", 1);
    OpenUpgrades();
    ClickOn("3.1");
    ASSERT_NE(Find("UpgradePopupState"), nullptr);
    ClickOn("buy");
    EXPECT_EQ(Find("UpgradePopupState"), nullptr);
    EXPECT_TRUE(settings->HasUpgrade("3.1"));
    EXPECT_FALSE(Shown("3.1"));
    // 1000 - 450 = 550: the screen's money label is refilled once the pop-up closes, and "3.1" is
    // hidden now that it is owned.
    EXPECT_EQ(TextOf("tips"), "<outline size=\"2\" color=\"553D0B\">upgrade_tips550</outline>");
}

TEST_F(UpgradePopupTest, ThePreviewIsPickedByTheTexturesName) {
    // Each name a preview may resolve to gets a small picture, so TTexture::Get returns the same
    // loaded texture the preview uses.
    for (const char* picture : {"backgrounds/london", "backgrounds/london_plants_mk3", "backgrounds/paris_floor_mk2",
                                "upgrades/floor_frame", "upgrades/treats_mk3_shop3", "upgrades/shoes",
                                "upgrades/decor_mk4", "backgrounds/newyork_floor_mk2"})
        WritePicture(picture, 20, 10, {120, 80, 200, 255});
    struct Case {
        const char* texture;
        int shop;
        const char* expected;  // the texture shown, "floor" for the framed corner, "animation"
        float yOffset;
    };
    // A name that contains ".xml" without ending in it is still a plain picture, while one ending
    // in ".xml" becomes an animation. In shop 2, decor_mk3 shows london's background lifted by 50,
    // and treats_mk3 takes the suffix "_shop3", one above the shop index. floor_mk2 in shop 3
    // becomes a framed corner.
    const Case cases[] = {
        {"upgrades/shoes", 0, "upgrades/shoes", 0.0f},
        {".xml_pictures", 0, ".xml_pictures", 0.0f},
        {"upgrades/anim.xml", 0, "animation", 0.0f},
        {"upgrades/decor_mk3", 2, "backgrounds/london", 50.0f},
        {"upgrades/floor_mk2", 3, "floor", 0.0f},
        {"upgrades/treats_mk3", 2, "upgrades/treats_mk3_shop3", 0.0f},
        // Marks other than 2 and 3, and shops beyond the five, show the picture of that name.
        {"upgrades/decor_mk4", 2, "upgrades/decor_mk4", 0.0f},
        {"upgrades/floor_mk2", 7, "upgrades/floor_mk2", 0.0f},
    };
    for (const Case& c : cases) {
        // Takes the texture name and a zero-based shop index and returns a sprite with a vertical
        // offset.
        const UpgradePreview preview = MakeUpgradePreview(c.texture, c.shop);
        ASSERT_NE(preview.sprite, nullptr) << c.texture;
        EXPECT_EQ(preview.yOffset, c.yOffset) << c.texture;
        const std::string expected = c.expected;
        if (expected == "animation") {
            EXPECT_TRUE(preview.sprite->IsKindOf(TAnimatedSprite::TypeKey())) << c.texture;
        } else if (expected == "floor") {
            // The framed floor is a 150 by 150 texture with a single child sprite that carries the
            // frame picture.
            ASSERT_NE(preview.sprite->GetTexture(), nullptr);
            EXPECT_EQ(preview.sprite->GetTexture()->GetWidth(), 150);
            EXPECT_EQ(preview.sprite->GetTexture()->GetHeight(), 150);
            ASSERT_EQ(preview.sprite->GetChildren().size(), 1u);
            EXPECT_EQ(preview.sprite->GetChildren()[0]->GetTexture(), TTexture::Get("upgrades/floor_frame.png", 0));
        } else {
            EXPECT_FALSE(preview.sprite->IsKindOf(TAnimatedSprite::TypeKey())) << c.texture;
            EXPECT_EQ(preview.sprite->GetTexture(), TTexture::Get(c.expected, 0)) << c.texture;
        }
    }
    // The decor preview puts the shop's plants picture on the background as its only child and
    // scales the whole by 0.32 on x.
    const UpgradePreview decor = MakeUpgradePreview("upgrades/decor_mk3", 2);
    ASSERT_EQ(decor.sprite->GetChildren().size(), 1u);
    EXPECT_EQ(decor.sprite->GetChildren()[0]->GetTexture(), TTexture::Get("backgrounds/london_plants_mk3", 0));
    EXPECT_FLOAT_EQ(decor.sprite->GetDrawSpec().matrix.m[0][0], 0.32f);
    // The fallback for decor_mk4 is logged with the texture and shop named.
    EXPECT_TRUE(Logged("\"upgrades/decor_mk4\" names no mark 2 or 3 of shop 2"));
}

TEST_F(UpgradePopupTest, ThePreviewStandsOnThePopupsObjectLayer) {
    // Written under the record's texture name, so the pop-up's preview loads this picture.
    WritePicture("upgrades/doodazzler", 20, 10, {120, 80, 200, 255});
    CUpgradePopupState* popup = OpenPopup(Record("3.1", 450));
    ASSERT_NE(popup, nullptr);
    // The preview is the only object on the pop-up's object layer; it is visible at 172, 157.
    ASSERT_EQ(popup->objects->GetObjects().size(), 1u);
    const Velox::CObject* preview = popup->objects->GetObjects()[0];
    EXPECT_TRUE(preview->HasFlags(Velox::CObject::kVisible));
    EXPECT_EQ(preview->position.x, 172.0f);
    EXPECT_EQ(preview->position.y, 157.0f);
    EXPECT_EQ(popup->GetPreviewSprite()->GetTexture(), TTexture::Get("upgrades/doodazzler", 0));
}

}  // namespace
