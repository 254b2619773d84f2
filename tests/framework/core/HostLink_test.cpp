#include "framework/core/HostLink.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host/RecordingHostTransport.h"

namespace {

struct LinkFixture {
    LinkFixture() : link(transport, Services()) {}
    HostLink::Services Services() {
        HostLink::Services services;
        services.tickCount = [this] { return now; };
        services.masterVolume = [this] { return std::optional<float>(volume); };
        services.setMasterVolume = [this](float v) { volume = v; };
        services.showDesktopCursor = [this] { cursor = "arrow"; };
        services.showGameCursor = [this] { cursor = "game"; };
        return services;
    }
    // Reassembles the text the portal would read from the posted pieces.
    std::string PostedText() const {
        std::string bytes;
        for (const platform::HostMessage& m : transport.Posted())
            for (uint32_t word : {m.wParam, m.lParam})
                for (int i = 0; i < 4; ++i) bytes += char((word >> (8 * i)) & 0xFF);
        return bytes;
    }

    uint32_t now = 100;
    float volume = 0.8f;
    std::string cursor = "game";
    platform::RecordingHostTransport transport;
    HostLink link;
};

TEST(HostLink, ZylomAnnouncesInFourPiecesWithoutPausing) {
    LinkFixture f;
    f.link.SetZylomHost();
    f.link.AnnounceSession();
    f.link.AnnounceSession();
    ASSERT_EQ(f.transport.Posted().size(), 4u);
    const std::string text = "SessionReady(\"<data></data>\")";
    std::string bytes = f.PostedText();
    EXPECT_EQ(bytes.substr(0, 30), text + '\0');
    // The last piece's bytes after the NUL repeat the piece before.
    EXPECT_EQ(bytes.substr(30, 2), bytes.substr(22, 2));
    EXPECT_EQ(f.transport.Posted()[0].wParam, 0x73736553u);  // "Sess", little-endian
    EXPECT_FALSE(f.link.IsHostPaused());
    EXPECT_FALSE(f.link.IsSoundMutedByLink());
}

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
