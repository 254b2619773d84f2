/*
 * Tests HostLink against a recording transport and a fixture whose lambdas supply the tick count,
 * master volume and cursor calls from its own fields, so each test steps time and reads volume and
 * cursor directly. The flags from SetMsnHost, SetZylomHost and SetPqHost decide whether
 * AnnounceSession posts its text in 8-byte pieces, and whether it starts a hold that counts paused
 * time and shows the desktop cursor. The flags also decide how OnHostEvent codes change the
 * volume.
 */
#include "framework/core/HostLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/RecordingHostTransport.h"

namespace {

// now, volume, cursor and transport are declared before link, so they exist when link is built.
// The lambdas capture this, so a fixture must stay where it was made. The transport starts with a
// host window present.
struct LinkFixture {
    LinkFixture() : link(transport, Services()) { transport.SetHostWindow(true, true); }
    HostLink::Services Services() {
        HostLink::Services services;
        services.tickCount = [this] { return now; };
        services.masterVolume = [this] { return std::optional<float>(volume); };
        services.setMasterVolume = [this](float v) { volume = v; };
        services.showDesktopCursor = [this] { cursor = "arrow"; };
        services.showGameCursor = [this] { cursor = "game"; };
        return services;
    }

    uint32_t now = 100;
    float volume = 0.8f;
    std::string cursor = "game";
    platform::RecordingHostTransport transport;
    HostLink link;
};

// Packs four characters with the first in the low byte, so each 4-character piece of text becomes
// one 32-bit word.
uint32_t Word(const char (&four)[5]) {
    return uint32_t(uint8_t(four[0])) | uint32_t(uint8_t(four[1])) << 8 | uint32_t(uint8_t(four[2])) << 16 |
           uint32_t(uint8_t(four[3])) << 24;
}

TEST(HostLink, AnnouncementPiecesForEachHostingFlag) {
    // The text and its NUL in 8-byte pieces; the last piece ends with the two bytes "da" that the
    // piece before left in the buffer.
    const std::vector<platform::HostMessage> pieces = {
        {Word("Sess"), Word("ionR")},
        {Word("eady"), Word("(\"<d")},
        {Word("ata>"), Word("</da")},
        {Word("ta>\""), Word(")\0da")},
    };
    struct Case {
        const char* name;
        bool msn, zylom, pq;
        size_t posted;
        bool paused;
    } cases[] = {
        {"-zylom", false, true, false, 4, false},
        {"-msn", true, false, false, 4, true},
        {"-msn -zylom", true, true, false, 4, false},
        {"-pq=", true, false, true, 0, false},
        {"none", false, false, false, 0, false},
    };
    for (const Case& c : cases) {
        LinkFixture f;
        if (c.msn) f.link.SetMsnHost();
        if (c.zylom) f.link.SetZylomHost();
        f.link.SetPqHost(c.pq);
        f.link.AnnounceSession();
        // AnnounceSession runs twice, yet at most four pieces are posted, so the text goes out
        // only once. With both flags set it posts but starts no hold; with SetPqHost(true) or no
        // flag it posts nothing.
        f.link.AnnounceSession();
        ASSERT_EQ(f.transport.Posted().size(), c.posted) << c.name;
        for (size_t i = 0; i < c.posted; ++i) {
            EXPECT_EQ(f.transport.Posted()[i].wParam, pieces[i].wParam) << c.name << " piece " << i;
            EXPECT_EQ(f.transport.Posted()[i].lParam, pieces[i].lParam) << c.name << " piece " << i;
        }
        EXPECT_EQ(f.link.IsHostPaused(), c.paused) << c.name;
    }
}

// 250 ticks pass during the hold and count as paused time. Event 5 ends the hold and brings back
// the game cursor, after which 1000 ticks add nothing. The 50 ticks between event 4 and event 10
// are counted, which gives 300.
TEST(HostLink, MsnAnnouncementHoldsTimeUntilResumed) {
    LinkFixture f;
    f.link.SetMsnHost();
    f.link.AnnounceSession();
    EXPECT_TRUE(f.link.IsHostPaused());
    EXPECT_EQ(f.cursor, "arrow");
    f.now += 250;
    EXPECT_EQ(f.link.GetHostPausedTime(), 250u);  // time stands still during the hold
    f.link.OnHostEvent(5, 0);
    EXPECT_FALSE(f.link.IsHostPaused());
    EXPECT_EQ(f.cursor, "game");
    f.now += 1000;
    EXPECT_EQ(f.link.GetHostPausedTime(), 250u);
    f.link.OnHostEvent(4, 0);
    f.now += 50;
    f.link.OnHostEvent(10, 0);
    EXPECT_EQ(f.link.GetHostPausedTime(), 300u);
}

// With SetPqHost(true), nothing is posted and no hold starts even though SetMsnHost was called,
// and event 1 leaves the sound unmuted.
TEST(HostLink, PqSendsNothingAndIsReadyToUnmute) {
    LinkFixture f;
    f.link.SetPqHost(true);
    f.link.SetMsnHost();
    f.link.AnnounceSession();
    EXPECT_TRUE(f.transport.Posted().empty());
    EXPECT_FALSE(f.link.IsHostPaused());
    f.link.OnHostEvent(1, 0);
    EXPECT_FALSE(f.link.IsSoundMutedByLink());
}

// A portal switch with no portal window to answer: the game neither waits nor stays silent.
TEST(HostLink, WithoutAPortalWindowNothingIsSentAndNothingWaits) {
    // With or without SetZylomHost, a missing window means no pieces, no hold, and a volume still
    // at 0.8 after event 1; event 2 then sets it to 0.
    for (const bool zylom : {false, true}) {
        LinkFixture f;
        f.transport.SetHostWindow(false, false);
        f.link.SetMsnHost();
        if (zylom) f.link.SetZylomHost();
        f.link.AnnounceSession();
        EXPECT_TRUE(f.transport.Posted().empty()) << zylom;
        EXPECT_FALSE(f.link.IsHostPaused()) << zylom;
        f.link.OnHostEvent(1, 0);
        EXPECT_FALSE(f.link.IsSoundMutedByLink()) << zylom;
        EXPECT_FLOAT_EQ(f.volume, 0.8f) << zylom;
        // A portal's own events still work the same way.
        f.link.OnHostEvent(2, 0);
        EXPECT_FLOAT_EQ(f.volume, 0.0f) << zylom;
    }
}

// Event 2 is sent twice and then event 3. Because 0.8 comes back, the second event 2 must not have
// saved the volume that was already 0 over the stored 0.8.
TEST(HostLink, HostMuteSavesAndRestoresTheVolume) {
    LinkFixture f;
    f.link.SetZylomHost();
    f.link.OnHostEvent(2, 0);
    EXPECT_FLOAT_EQ(f.volume, 0.0f);
    f.link.OnHostEvent(2, 0);
    f.link.OnHostEvent(3, 0);
    EXPECT_FLOAT_EQ(f.volume, 0.8f);
    EXPECT_FALSE(f.link.IsSoundMutedByLink());
}

// Under SetMsnHost the announcement itself sets the volume to 0. Neither event 5 nor event 3
// brings it back; only event 7 restores 0.8.
TEST(HostLink, MsnStaysMutedUntilEventSeven) {
    LinkFixture f;
    f.link.SetMsnHost();
    f.link.AnnounceSession();
    EXPECT_FLOAT_EQ(f.volume, 0.0f);
    f.link.OnHostEvent(5, 0);
    f.link.OnHostEvent(3, 0);
    EXPECT_FLOAT_EQ(f.volume, 0.0f);
    f.link.OnHostEvent(7, 0);
    EXPECT_FLOAT_EQ(f.volume, 0.8f);
}

// With no host flag, events 1 to 10 and an announcement leave the volume, the hold, the posts and
// the paused time unchanged.
TEST(HostLink, EventsWithoutHostingChangeNothing) {
    LinkFixture f;
    for (int event = 1; event <= 10; ++event) f.link.OnHostEvent(event, 0);
    f.link.AnnounceSession();
    EXPECT_FLOAT_EQ(f.volume, 0.8f);
    EXPECT_FALSE(f.link.IsHostPaused());
    EXPECT_TRUE(f.transport.Posted().empty());
    EXPECT_EQ(f.link.GetHostPausedTime(), 0u);
}

}  // namespace
