// Client docks: colour chains and their bonus, the counter a free dock shows, the pad's looks,
// upgrades and pausing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TSprite.h"
#include "framework/graphics/TTexture.h"
#include "tests/game/shopfloor/CustomerTestSupport.h"

namespace {

// Builds on the customer floor fixture, whose floor, texts, cursors, clock and log the tests read,
// and adds a seat-then-leave helper and a texture comparison.
class ClientDockTest : public CustomerFloorTest {
protected:
    // Seats the customer, then sends it away again; returns the chain while it sat.
    int Visit(CClientDock& dock, CCustomer& customer) {
        dock.PlaceCustomer(&customer);
        // The chain is read while the customer sits, so each visit reports the chain that customer
        // produced.
        const int chain = dock.GetChain();
        dock.CustomerLeft();
        return chain;
    }
    // Gives false when the sprite or its texture is null, so a missing sprite fails the
    // expectation instead of being dereferenced; otherwise it compares with what TTexture::Get
    // returns for the name with a second argument of 0.
    static bool SameTexture(const std::shared_ptr<TSprite>& sprite, const char* name) {
        return sprite && sprite->GetTexture() && sprite->GetTexture() == TTexture::Get(name, 0);
    }
};

TEST_F(ClientDockTest, CustomersOfThePadsColourInARowBuildAChainThatPaysAndGivesAHeart) {
    // Built with a third argument of 10; the payouts expected below are 10 and 20.
    CClientDock* dock = AddDock(400.0f, 300.0f, 10);
    struct Visitor {
        int type;
        int chain;
        int color;
        int hearts;
    };
    // Three type-1 customers in a row: the first turns the pad red with chain 0, and the next two
    // find red and raise the chain to 1 and then 2, each match adding one heart to the 3 a type-1
    // customer starts with. The type-2 customer breaks the run, resets the chain to 0, turns the
    // pad blue and gains no heart.
    const Visitor visitors[] = {{1, 0, CClientDock::kRed, 3},
                                {1, 1, CClientDock::kRed, 4},
                                {1, 2, CClientDock::kRed, 4},
                                {2, 0, CClientDock::kBlue, 3}};
    for (const Visitor& visitor : visitors) {
        CCustomer* customer = AddCustomer(visitor.type);
        EXPECT_EQ(Visit(*dock, *customer), visitor.chain);
        EXPECT_EQ(dock->GetColor(), visitor.color);
        EXPECT_EQ(customer->GetHeartCount(), visitor.hearts);
    }
    // Only the two matches pay, 10 at chain 1 and 20 at chain 2; the first visit and the one that
    // breaks the run pay nothing.
    EXPECT_EQ(floor->money, (std::vector<int>{10, 20}));
    // Four floating texts, a label and an amount for each of the two matches, in that order.
    ASSERT_EQ(texts.texts.size(), 4u);
    const TString label = LookUpFloorString("color_bonus");
    EXPECT_EQ(Text(texts.texts[0]), std::string(label.CStr()) + "1");
    // 286 and 314 are 14 px above and below the dock's y of 300.
    EXPECT_EQ(texts.texts[0].y, 286) << "the chain text above the dock";
    EXPECT_EQ(texts.texts[0].textColor, floating_ink::kRedMatch) << "the red tier";
    EXPECT_EQ(Text(texts.texts[1]), "+$10");
    EXPECT_EQ(texts.texts[1].y, 314) << "the money below it";
    EXPECT_EQ(Text(texts.texts[3]), "+$20");
    // The counter rises once per match, not once per visit.
    EXPECT_EQ(CMetrics::GetInstance()->GetCounter(kMetricsColorMatches), 2);
    // The place sound plays on all four seatings, matched or not.
    EXPECT_EQ(std::count(floor->sounds.begin(), floor->sounds.end(), "audio/sfx/analyzer_place.ogg"), 4);
}

TEST_F(ClientDockTest, AFreedDockShowsTheNextChainStepInTheCounterBox) {
    CClientDock* dock = AddDock(400.0f, 300.0f);
    for (int i = 0; i < 3; ++i) Visit(*dock, *AddCustomer(1));
    // Three red visits leave a chain of 2 for the free dock's counter to show. The box expected
    // next is 48 x 33 around the counter point: 380 - 24 = 356 and 340 - 16 = 324.
    ASSERT_EQ(dock->GetChain(), 2);
    // The counter point (30, 70) of a 100 x 60 pad at (400, 300) lies at (380, 340).
    EXPECT_EQ(dock->GetCounterBox(), (TRect{356, 324, 404, 357}));
    ASSERT_NE(dock->GetCounterText(), nullptr);
    // A free dock shows the counter together with the idle pad, not the down pad that a seated
    // customer gives.
    EXPECT_EQ(dock->GetPadState(), CClientDock::kPadIdle);
    dock->PlaceCustomer(AddCustomer(1));
    EXPECT_EQ(dock->GetCounterText(), nullptr) << "a seated customer hides the counter";
}

TEST_F(ClientDockTest, ARepaintingCustomerPaintsThePadAtRandomMatchOrNot) {
    CClientDock* dock = AddDock(400.0f, 300.0f);
    // The floor's words feed the random draws in order; each repaint takes one word, modulo 3, as
    // the new colour.
    floor->words = {5u, 4u};
    EXPECT_EQ(Visit(*dock, *AddCustomer(3)), 0);
    EXPECT_EQ(dock->GetColor(), 2) << "5 mod 3, although the customer is green";
    // Both customers are type 3: the second is matched against the colour the first one painted,
    // and then repaints from the next word.
    EXPECT_EQ(Visit(*dock, *AddCustomer(3)), 1) << "green matched";
    EXPECT_EQ(dock->GetColor(), 1) << "4 mod 3 after the match";
    // No word is left over, so each of the two visits drew exactly one.
    EXPECT_TRUE(floor->words.empty());
}

TEST_F(ClientDockTest, ThePadIsTintedByColourAndTheOverlayIsNot) {
    CClientDock* dock = AddDock(400.0f, 300.0f);
    EXPECT_TRUE(SameTexture(dock->sprite, "docks/plain/pad_idle"));
    // A new dock has no colour yet, so the pad is drawn in untinted white.
    EXPECT_EQ(dock->sprite->GetDrawSpec().colour, TColor(1.0f, 1.0f, 1.0f, 1.0f)) << "no colour yet";
    // SetPad changes the colour and the state together, and the state selects the textures of both
    // the pad and the overlay.
    dock->SetPad(CClientDock::kBlue, CClientDock::kPadOver);
    EXPECT_TRUE(SameTexture(dock->sprite, "docks/plain/pad_over"));
    EXPECT_EQ(dock->sprite->GetDrawSpec().colour, TColor(0.2f, 0.45f, 1.0f, 1.0f));
    EXPECT_TRUE(SameTexture(dock->GetOverlay(), "docks/plain/overlay_over"));
    // The overlay stays white, so the pad's tint does not carry over to it.
    EXPECT_EQ(dock->GetOverlay()->GetDrawSpec().colour, TColor(1.0f, 1.0f, 1.0f, 1.0f));
    int overlays = 0;
    // Counts the pad's children that equal the current overlay; after the swap exactly one
    // remains.
    for (const auto& child : dock->sprite->GetChildren()) overlays += child == dock->GetOverlay();
    EXPECT_EQ(overlays, 1) << "the old overlay went";
    // The size stays 100 x 60 after the texture swap.
    EXPECT_EQ(dock->size, TVec2(100.0f, 60.0f));
}

TEST_F(ClientDockTest, TheOverPadShowsOnlyOnAFreeDockWhileSomethingIsDragged) {
    CClientDock* dock = AddDock(400.0f, 300.0f);
    dock->OnMouseEnter(TPoint{400, 300});
    EXPECT_EQ(dock->GetPadState(), CClientDock::kPadIdle) << "nothing dragged";
    CCustomer* customer = AddCustomer(1);
    // Only while a customer is being dragged does entering a free dock switch it to the over pad.
    ASSERT_TRUE(cursors->BeginDrag(customer, CCursorManager::kHandClosed));
    dock->OnMouseEnter(TPoint{400, 300});
    EXPECT_EQ(dock->GetPadState(), CClientDock::kPadOver);
    // Leaving puts the pad back to idle.
    dock->OnMouseLeave();
    EXPECT_EQ(dock->GetPadState(), CClientDock::kPadIdle);
    // Once a type-2 customer sits, entering and leaving do not change the down state that seating
    // set.
    dock->PlaceCustomer(AddCustomer(2));
    dock->OnMouseEnter(TPoint{400, 300});
    dock->OnMouseLeave();
    EXPECT_EQ(dock->GetPadState(), CClientDock::kPadDown) << "an occupied dock does not react";
}

TEST_F(ClientDockTest, ASpeedUpgradeShortensBrowsingAndReplacesTheAnalyzer) {
    // Owning the upgrade named by the string before the dock is added gives the new dock a speed
    // factor of 0.75.
    FloorSettings settings;
    settings.Own("7.0");
    CClientDock* upgraded = AddDock(400.0f, 300.0f);
    EXPECT_FLOAT_EQ(upgraded->GetSpeedFactor(), 0.75f);
    // A dock added with a fourth argument of 8401 keeps a factor of 1.0 under the same settings.
    EXPECT_FLOAT_EQ(AddDock(600.0f, 300.0f, 10, 8401)->GetSpeedFactor(), 1.0f);
    int analyzers = 0;
    // Counts the children equal to the current analyzer; the upgrade must leave exactly one.
    for (const auto& child : upgraded->sprite->GetChildren()) analyzers += child == upgraded->GetAnalyzer();
    EXPECT_EQ(analyzers, 1) << "the first analyzer was replaced, not joined";

    CCustomer* customer = AddCustomer(1);
    Step();
    Drag(*customer, TPoint{400, 300});
    customer->OnMouseUp(TPoint{400, 300});
    // The drop takes effect on the next update, and browsing starts there.
    Step();
    ASSERT_EQ(customer->GetState(), CCustomer::kBrowsing);
    // The expected count is 1 + 1515 / 16 = 1 + 94 = 95 updates.
    int steps = 0;
    // The bound of 1000 ends the loop if the customer never stops browsing, so the test fails
    // instead of hanging.
    while (customer->GetState() == CCustomer::kBrowsing && steps < 1000) {
        Step();
        ++steps;
    }
    // 75 % of 2000 ms, counted from the update after the customer sat down.
    EXPECT_EQ(steps, 1 + (1500 + 15) / 16);
}

TEST_F(ClientDockTest, PausingStopsTheAnalyzerOfAnOccupiedDockOnly) {
    CClientDock* dock = AddDock(400.0f, 300.0f);
    EXPECT_EQ(dock->GetAnalyzer()->GetClock(), &clock) << "on the floor's clock";
    dock->SetPaused(true);
    EXPECT_FALSE(dock->GetAnalyzer()->IsPlaying(0)) << "Idle returns at once";
    dock->PlaceCustomer(AddCustomer(1));
    // The pause set on the idle dock does not hold back the analyzer once a customer sits.
    EXPECT_TRUE(dock->GetAnalyzer()->IsPlaying(0)) << "working";
    dock->SetPaused(true);
    // Pausing an occupied dock stops the analyzer, and unpausing starts it again.
    EXPECT_FALSE(dock->GetAnalyzer()->IsPlaying(0));
    dock->SetPaused(false);
    EXPECT_TRUE(dock->GetAnalyzer()->IsPlaying(0));
}

TEST_F(ClientDockTest, ReloadingKeepsTheLookOnlyWhenAsked) {
    CClientDock* dock = AddDock(400.0f, 300.0f);
    dock->PlaceCustomer(AddCustomer(2));
    // Reloading the endless dock with true keeps the look the seated type-2 customer gave: blue,
    // the down state and the down texture.
    EXPECT_TRUE(dock->LoadDefinition(CClientDock::kEndlessDockId, true));
    EXPECT_EQ(dock->GetColor(), CClientDock::kBlue);
    EXPECT_EQ(dock->GetPadState(), CClientDock::kPadDown);
    EXPECT_TRUE(SameTexture(dock->sprite, "docks/plain/pad_down"));
    // Reloading with false resets the look to no colour and an idle pad.
    EXPECT_TRUE(dock->LoadDefinition(CClientDock::kEndlessDockId, false));
    EXPECT_EQ(dock->GetColor(), CClientDock::kNoColor);
    EXPECT_EQ(dock->GetPadState(), CClientDock::kPadIdle);
}

TEST_F(ClientDockTest, ADockWithoutDefinitionSeatsCustomersWithoutArtAndSaysSoOnce) {
    // 999 is a dock id the data does not define; two such docks show the fallbacks and also that
    // the log line is written only once.
    CClientDock* first = AddDock(400.0f, 300.0f, 10, 999);
    CClientDock* second = AddDock(600.0f, 300.0f, 10, 999);
    for (CClientDock* dock : {first, second}) {
        // Without a definition the dock has no analyzer and cannot be hit, even at its own
        // position.
        EXPECT_EQ(dock->GetAnalyzer(), nullptr);
        EXPECT_FALSE(dock->HitTest(TPoint{int(dock->position.x), int(dock->position.y)}));
        // Each of these calls still runs on a dock without art.
        dock->PlaceCustomer(AddCustomer(1));
        dock->SetPaused(true);
        dock->SetPaused(false);
        dock->CustomerLeft();
        dock->Draw();
    }
    // Seating still colours the art-less dock from its type-1 customer.
    EXPECT_EQ(first->GetColor(), CClientDock::kRed);
    const std::string text = log->Text();
    const size_t at = text.find("defines no dock 999");
    ASSERT_NE(at, std::string::npos);
    // Searching again past the first hit finds nothing, so the second dock added no line.
    EXPECT_EQ(text.find("defines no dock 999", at + 1), std::string::npos);
}

}  // namespace
