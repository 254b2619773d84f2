// The comic screen on the game's own script and comics: which comic plays before and after a
// level, turning its pages, what comes after it in story and endless play, the one-time dialogs,
// and the start of play it gates, with no page to show.
#include <gtest/gtest.h>

#include <string>

#include "ScreenTestSupport.h"
#include "framework/graphics/TTexture.h"
#include "framework/ui/TImage.h"
#include "game/shell/CComicState.h"

namespace {

// Runs the shipped comic scripts inside a modal window. The map script is replaced by a probe, and
// the one-time dialogs are recorded in the Lua global gShown instead of being shown. Each test
// sets the career's shop and level, opens the comic with a hand-over value, then steps it or calls
// its Lua functions and checks the screens it opens.
class ComicScreenTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        // The shipped comic page scripts are copied as they are. Their pictures are stand-alone
        // 16x16 squares of one colour, enough for PageShown to tell the pages apart by texture.
        for (const char* page : {"scripts/comics/opening_1.lua", "scripts/comics/opening_2.lua",
                                 "scripts/comics/newshop.lua", "scripts/comics/shopdone.lua"})
            WriteAsset(page, ReadShippedAsset(page));
        for (const char* picture : {"comics/opening_1", "comics/opening_2", "comics/new_shop", "comics/shop_done"})
            WritePicture(picture, 16, 16, {200, 120, 90, 255});
        // The map is a probe whose window is named MapModalWindow; tests pop that name to close
        // it.
        WriteProbeScript("scripts/mapstate.lua", "MapModalWindow");
        // The one-time dialogs are noted instead of shown.
        Lua("function DisplayDialog(t) gShown = (gShown or '') .. t[1] .. ':' .. t.body .. ':' .. t.title .. ';' end");
    }

    // The career's shop and level are set before the window opens, because the comic script
    // chooses its comic when it opens. A missing CComicState fails the current test and returns
    // nullptr.
    CComicState* OpenComic(uint32_t handOver, int shop, int level) {
        settings->GetCareer().currentShop = shop;
        settings->GetCareer().currentLevel = level;
        TModalWindow* modal = Velox::CBaseGame::OpenModalWindow("scripts/comicstate.lua", handOver);
        CComicState* comic = modal ? dynamic_cast<CComicState*>(modal->FindChild("ComicState")) : nullptr;
        EXPECT_NE(comic, nullptr);
        return comic;
    }
    // Runs what the screens queued for the main script.
    std::string RunQueuedDialogs() {
        // Clears gShown, runs every queued command in order, then empties the queue so no command
        // runs twice. If nothing was shown, the result is "nil".
        Lua("gShown = nil; for i = 1, table.getn(gCommandQueue) do gCommandQueue[i]() end; gCommandQueue = {}");
        return Eval("gShown");
    }
    std::string PageShown(CComicState* comic) {
        TWindow* page = comic->FindChild("ComicWindow");
        if (!page) return "<no page window>";
        // One page at a time: its picture and the captions over its three panels.
        int pictures = 0;
        for (TWindow* child : page->GetChildren()) pictures += TImage::Cast(child) ? 1 : 0;
        // A page counts as shown only if the page window holds exactly four children, one of them
        // a picture; any other layout is reported by its child count.
        if (pictures != 1 || page->GetChildren().size() != 4) return "<" + std::to_string(page->GetChildren().size()) + " windows>";
        const TImage* image = TImage::Cast(page->FindChild("page"));
        for (const char* name : {"comics/opening_1", "comics/opening_2", "comics/new_shop", "comics/shop_done"})
            if (image && image->GetTexture() == TTexture::Get(name, 0)) return name;
        return "<other>";
    }
    // Each of the page's three panels has its words.
    void ExpectCaptioned(CComicState* comic) {
        for (const char* caption : {"caption1", "caption2", "caption3"}) {
            const std::string text = TextOf(comic, caption);
            EXPECT_NE(text, "<none>") << caption;
            EXPECT_NE(text, "") << caption;
            // A caption that exists and is not empty must also not contain "#####".
            EXPECT_EQ(text.find("#####"), std::string::npos) << caption;
        }
    }
    // Steps the screen until it has closed, at most the given number of 16 ms steps.
    int StepUntilClosed(CComicState* comic, int limit) {
        // Returns the 1-based step on which the modal closed, or -1 if it was still open after
        // limit steps.
        for (int step = 1; step <= limit; ++step) {
            comic->Update();
            if (manager->IsClosed(comic->GetParentModal())) return step;
        }
        return -1;
    }
};

TEST_F(ComicScreenTest, EndComicsPlayOnlyAfterALevelAndOpeningComicsOnlyBeforeOne) {
    // A hand-over of 1 with level 0 picks a comic that plays before the level, and a hand-over of
    // 0 with level 9 picks one that plays after it. The reverse pairings pick none, and shop 5
    // picks none either. An empty name means no comic.
    struct Case {
        uint32_t handOver;
        int shop;
        int level;
        const char* comic;
    } cases[] = {{1, 0, 0, "scripts/comics/opening_1.lua"}, {0, 0, 0, ""},
                 {0, 0, 9, "scripts/comics/shopdone.lua"},  {1, 0, 9, ""},
                 {1, 3, 0, "scripts/comics/newshop.lua"},   {0, 4, 9, "scripts/comics/shopdone.lua"},
                 {1, 5, 0, ""}};
    for (const Case& c : cases) {
        CComicState* comic = OpenComic(c.handOver, c.shop, c.level);
        ASSERT_NE(comic, nullptr);
        EXPECT_EQ(std::string(comic->GetComicName().CStr()), c.comic) << c.handOver << " " << c.shop << " " << c.level;
        // Each case pops the comic and ticks, so the next case opens on an empty stack.
        manager->DoPopModal("ComicModalWindow");
        Tick();
    }
}

TEST_F(ComicScreenTest, TheOpeningComicTurnsItsPagesThenPlaysTheLevelWithItsIntro) {
    CComicState* comic = OpenComic(1, 0, 0);
    ASSERT_NE(comic, nullptr);
    EXPECT_EQ(PageShown(comic), "comics/opening_1");
    ExpectCaptioned(comic);
    Lua("NextComicPage()");
    Tick();
    EXPECT_EQ(PageShown(comic), "comics/opening_2") << "the first page is gone";
    ExpectCaptioned(comic);
    // Nothing opens while pages remain, even after a step; only the last NextComicPage leaves.
    EXPECT_TRUE(ScreenProbe::Openings().empty());
    comic->Update();
    EXPECT_TRUE(ScreenProbe::Openings().empty()) << "a comic waits for the player";
    Lua("NextComicPage()");
    EXPECT_TRUE(manager->IsClosed(comic->GetParentModal()));
    // Leaving opens the play screen first, then the intro over it.
    ASSERT_EQ(ScreenProbe::Openings().size(), 2u);
    const ScreenOpening& play = ScreenProbe::Openings()[0];
    EXPECT_EQ(play.script, "scripts/playstate.lua");
    ASSERT_TRUE(play.hasParams);
    EXPECT_EQ(play.params.shopIndex, 0);
    EXPECT_EQ(play.params.levelIndex, 0);
    EXPECT_EQ(play.params.endToComic, 0);
    EXPECT_EQ(ScreenProbe::Openings()[1].script, "scripts/introstate.lua");
    EXPECT_EQ(ScreenProbe::Openings()[1].size, 0u);
    // The screen has already left, so this call must open nothing more.
    Lua("EndComic()");
    EXPECT_EQ(ScreenProbe::Openings().size(), 2u) << "the screen leaves once";
}

TEST_F(ComicScreenTest, WithoutAComicTheScreenEndsOnItsNextStep) {
    CComicState* comic = OpenComic(1, 1, 4);
    EXPECT_TRUE(ScreenProbe::Openings().empty());
    // No comic means no page to wait on, so the first step closes the screen and starts play at
    // the given shop 1, level 4.
    EXPECT_EQ(StepUntilClosed(comic, 5), 1);
    ASSERT_EQ(ScreenProbe::Openings().size(), 2u);
    EXPECT_EQ(ScreenProbe::Openings()[0].params.shopIndex, 1);
    EXPECT_EQ(ScreenProbe::Openings()[0].params.levelIndex, 4);
}

TEST_F(ComicScreenTest, AfterALevelTheComicWaitsForThePlayScreenToClose) {
    Velox::CBaseGame::OpenModalWindow("scripts/playstate.lua", 0);
    ScreenProbe::Openings().clear();
    CComicState* comic = OpenComic(0, 0, 2);
    // While the play screen is still open, steps keep the comic open; it leaves on the first step
    // after that screen is popped.
    comic->Update();
    comic->Update();
    EXPECT_FALSE(manager->IsClosed(comic->GetParentModal()));
    manager->DoPopModal("PlayStateModalWindow");
    EXPECT_EQ(StepUntilClosed(comic, 5), 1);
    ASSERT_EQ(ScreenProbe::Openings().size(), 1u);
    EXPECT_EQ(ScreenProbe::Openings()[0].script, "scripts/upgradestate.lua");
}

TEST_F(ComicScreenTest, TheUpgradeHintShowsOncePerPlayer) {
    // On the first pass the upgrade hint is queued; on the second it is not, because the first
    // pass stored the shown flag for the player.
    for (const char* expected : {"scripts/ok.lua:upgrade_body:;", "nil"}) {
        CComicState* comic = OpenComic(0, 0, 2);
        Lua("EndComic()");
        EXPECT_TRUE(manager->IsClosed(comic->GetParentModal()));
        EXPECT_EQ(ScreenProbe::Openings().back().script, "scripts/upgradestate.lua");
        EXPECT_EQ(RunQueuedDialogs(), expected);
    }
    EXPECT_EQ(UserInt("Upgrade_Popup_Shown"), 1);
    // A newly created player has no flag, so the hint is queued again.
    settings->CreateNewUser("Bea");
    OpenComic(0, 0, 2);
    Lua("EndComic()");
    EXPECT_EQ(RunQueuedDialogs(), "scripts/ok.lua:upgrade_body:;") << "a new player is told again";
}

TEST_F(ComicScreenTest, AShopsLastLevelLeadsToTheMapWithItsDialogOncePerShop) {
    struct Case {
        int shop;
        const char* shown;
    } cases[] = {{0, "scripts/ok.lua:shop1_complete_body:shop1_complete_title;"},
                 {0, "nil"},
                 {2, "scripts/ok.lua:shop3_complete_body:shop3_complete_title;"}};
    for (const Case& c : cases) {
        OpenComic(0, c.shop, 9);
        Lua("SkipComic()");
        ASSERT_FALSE(ScreenProbe::Openings().empty());
        EXPECT_EQ(ScreenProbe::Openings().back().script, "scripts/mapstate.lua");
        EXPECT_EQ(RunQueuedDialogs(), c.shown) << c.shop;
        manager->DoPopModal("MapModalWindow");
        Tick();
    }
    EXPECT_EQ(UserInt("Unlocked_Shop_1"), 1);
    EXPECT_EQ(UserInt("Unlocked_Shop_3"), 1);
    // Unlocked_Shop_2 belongs to index 1, which no case finished, so it stays 0.
    EXPECT_EQ(UserInt("Unlocked_Shop_2"), 0);
}

// The game's own map after a shop's last level: it preselects the player's furthest level, which
// moves the career on to the next shop, but the note names the shop just finished, the last one
// included.
class ComicToRealMapTest : public ComicScreenTest {
protected:
    void SetUp() override {
        ComicScreenTest::SetUp();
        // The copied real map script replaces the probe written by the base fixture.
        WriteAsset("scripts/mapstate.lua", ReadShippedAsset("scripts/mapstate.lua"));
    }
};

TEST_F(ComicToRealMapTest, TheNoteAfterAShopsLastLevelNamesThatShop) {
    CareerRecord& career = settings->GetCareer();
    for (int shop = 0; shop < CareerRecord::kShops; ++shop) {
        SCOPED_TRACE(shop);
        // What the won last level left: the next shop open and preselected; after the last shop
        // the furthest level stays its own last one.
        const bool last = shop == CareerRecord::kShops - 1;
        career.SetShopUnlocked(shop, true);
        career.SetLevelUnlocked(shop, 9, true);
        if (!last) {
            career.SetShopUnlocked(shop + 1, true);
            career.SetLevelUnlocked(shop + 1, 0, true);
        }
        // Hi_Store and Hi_Level are set to where a win would leave the player: the next shop's
        // level 0, or level 9 of the last shop.
        SetUserInt("Hi_Store", last ? shop : shop + 1);
        SetUserInt("Hi_Level", last ? 9 : 0);
        OpenComic(0, shop, 9);
        Lua("SkipComic()");
        // The real map must sit at the front of the modal list; its note is checked for the shop
        // just finished, numbered index plus one.
        ASSERT_EQ(ModalNames().front(), "MapModalWindow");
        const std::string n = std::to_string(shop + 1);
        EXPECT_EQ(RunQueuedDialogs(), "scripts/ok.lua:shop" + n + "_complete_body:shop" + n + "_complete_title;");
        EXPECT_EQ(UserInt(("Unlocked_Shop_" + n).c_str()), 1);
        manager->DoPopModal("MapModalWindow");
        Tick();
    }
}

TEST_F(ComicScreenTest, InEndlessPlayTheComicOnlyCloses) {
    // In game mode 2, EndComic closes the screen and opens nothing.
    settings->SetCurrentGameMode(2);
    CComicState* comic = OpenComic(0, 0, 9);
    Lua("EndComic()");
    EXPECT_TRUE(manager->IsClosed(comic->GetParentModal()));
    EXPECT_TRUE(ScreenProbe::Openings().empty());
}

// A start of play has no comic: the page shows no buttons that would do nothing, and the screen
// leaves at its first step for the play each hand-over asks for.
TEST_F(ComicScreenTest, AStartOfPlayLeavesAtOnceForThePlayEachHandOverAsksFor) {
    struct Case {
        uint32_t handOver;
        int startMode;
        int mode;
        int shop;
        int level;
        int difficulty;
        bool reset;
        bool intro;
    } cases[] = {{5, 0, 0, 2, 6, 0, false, false},
                 {6, 3, 3, 2, 0, 2, true, false},
                 // A restart asked for in story mode: story upgrades are never reset.
                 {6, 0, 0, 2, 0, -1, false, false},
                 {2, 0, 1, 0, 0, 0, true, true},
                 {3, 0, 2, 0, 0, 1, true, true},
                 {4, 0, 3, 0, 0, 2, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handOver);
        ScreenProbe::Openings().clear();
        settings->SetCurrentGameMode(c.startMode);
        // Hand-overs 5 and 6 start from shop 2 and the others from shop 0, so the preset flag
        // below sits where the expected shop will read it.
        settings->GetCareer().currentShop = c.handOver >= 5 ? 2 : 0;
        // An upgrade flag set to 1 and 40 endless tips make a reset visible: both become 0 only
        // when the case resets.
        SetUserInt(TString::Format("Upgrade_%d_%d_1.0", c.mode, settings->GetCareer().currentShop).CStr(), 1);
        settings->GetCareer().endlessTips = 40;
        CComicState* comic = OpenComic(c.handOver, settings->GetCareer().currentShop, 6);
        EXPECT_EQ(Eval("EndComic"), "nil") << "a start of play has no comic to end";
        // Keys are taken even though there are no pages to turn.
        EXPECT_TRUE(comic->OnKeyDown(27, 0)) << "every key is taken";
        for (const char* button : {"comic_skip", "comic_next"}) {
            const TWindow* shown = comic->FindChild(button);
            ASSERT_NE(shown, nullptr) << button;
            EXPECT_FALSE(shown->GetWindowFlags() & kWindowVisible) << button;
        }
        // Even with room for 200 steps, the screen must leave on the first.
        EXPECT_EQ(StepUntilClosed(comic, 200), 1);
        ASSERT_EQ(ScreenProbe::Openings().size(), c.intro ? 2u : 1u);
        const ScreenOpening& play = ScreenProbe::Openings()[0];
        EXPECT_EQ(play.script, "scripts/playstate.lua");
        ASSERT_TRUE(play.hasParams);
        EXPECT_EQ(play.params.shopIndex, c.shop);
        EXPECT_EQ(play.params.levelIndex, c.level);
        EXPECT_EQ(play.params.difficulty, c.difficulty);
        EXPECT_EQ(play.params.endToComic, 0);
        EXPECT_EQ(settings->GetCurrentGameMode(), c.mode);
        EXPECT_EQ(UserInt(TString::Format("Upgrade_%d_%d_1.0", c.mode, c.shop).CStr()), c.reset ? 0 : 1);
        EXPECT_EQ(settings->GetCareer().endlessTips, c.reset ? 0 : 40);
        if (c.intro) {
            EXPECT_EQ(ScreenProbe::Openings()[1].script, "scripts/introstate.lua");
        }
        // Popping the root's id clears the play screen and everything over it before the next
        // case.
        manager->DoPopModal(root->GetIdString());
        Tick();
    }
}

TEST_F(ComicScreenTest, AnUnknownHandOverLeadsToTheMap) {
    // Hand-over 9 matches no start, so the screen opens only the map, keeps game mode 0 and writes
    // the hand-over to the log.
    CComicState* comic = OpenComic(9, 0, 0);
    StepUntilClosed(comic, 200);
    ASSERT_EQ(ScreenProbe::Openings().size(), 1u);
    EXPECT_EQ(ScreenProbe::Openings()[0].script, "scripts/mapstate.lua");
    EXPECT_EQ(settings->GetCurrentGameMode(), 0);
    EXPECT_NE(files.Log().find("hand-over 9 names no start"), std::string::npos);
}

}  // namespace
