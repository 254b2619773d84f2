/*
 * Drives SdlEventSource by handing SDL events straight to Translate and draining Poll, checking
 * how keys, text, the wheel, window and display events become NativeEvents and how quit and hover
 * are queued. Hover tests pass a clock to the constructor, so time moves only when the test adds
 * to now. The last two tests open a real VideoSession and time Wait against a minute-long timeout,
 * showing it returns as soon as an event, a wake, a posted quit or a due hover is there.
 */
#include "platform/window/SdlEventSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/window/VideoSession.h"

namespace platform {
namespace {

// Poll gives an empty optional once nothing is queued; it also yields a hover that has fallen due,
// which the hover tests rely on when they drain with no new input.
std::vector<NativeEvent> Drain(SdlEventSource& source) {
    std::vector<NativeEvent> events;
    while (auto event = source.Poll()) events.push_back(*event);
    return events;
}

// The event is zero-initialised first, and mod defaults to no modifiers.
SDL_Event Key(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint16 mod = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    return event;
}

TEST(SdlEventSource, ControlKeysAlsoTypeTheirCharacter) {
    const std::pair<SDL_Keycode, uint32_t> cases[] = {
        {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9}, {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}};
    for (auto [key, character] : cases) {
        SdlEventSource source;
        // The scancode is looked up from the key, so each case carries a matching pair.
        source.Translate(Key(SDL_KEYDOWN, key, SDL_GetScancodeFromKey(key)));
        auto events = Drain(source);
        ASSERT_EQ(events.size(), 2u) << key;
        EXPECT_EQ(events[0].type, NativeEventType::KeyDown);
        EXPECT_EQ(events[1].type, NativeEventType::Character);
        // The Character event carries the control code itself: 8, 9 or 13, with both Return keys
        // giving 13.
        EXPECT_EQ(events[1].key, character);
    }
}

TEST(SdlEventSource, KeyUpTypesNothingAndCarriesModifiers) {
    SdlEventSource source;
    // Left shift and right alt each map to the side-less modifier bit, and Return is reported as
    // code 13.
    source.Translate(Key(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LSHIFT | KMOD_RALT));
    auto events = Drain(source);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, NativeEventType::KeyUp);
    EXPECT_EQ(events[0].key, 13u);
    EXPECT_EQ(events[0].modifiers, uint32_t(kModifierShift | kModifierAlt));
}

TEST(SdlEventSource, TextBecomesOneCharacterEventPerWindows1252Byte) {
    SdlEventSource source;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // Each UTF-8 character of the text becomes one Character event whose key is its Windows-1252
    // byte, so a multi-byte sequence still counts as one event.
    SDL_strlcpy(text.text.text, "a\xC3\xA9\xE2\x82\xAC", sizeof text.text.text);
    source.Translate(text);
    auto events = Drain(source);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].key, uint32_t('a'));
    EXPECT_EQ(events[1].key, 0xE9u);
    EXPECT_EQ(events[2].key, 0x80u);
}

TEST(SdlEventSource, TextTypedWithTheLeftAltIsAShortcutNotText) {
    SdlEventSource source;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "x", sizeof text.text.text);
    // A text input event has no modifier field, so the translation reads SDL's global modifier
    // state; it is set around each call and reset afterwards.
    SDL_SetModState(KMOD_LALT);
    source.Translate(text);
    SDL_SetModState(KMOD_RALT);
    source.Translate(text);
    SDL_SetModState(KMOD_NONE);
    auto events = Drain(source);
    ASSERT_EQ(events.size(), 2u);
    // Left alt turns the text into Other, while right alt, which some layouts use to type
    // characters, still gives a Character.
    EXPECT_EQ(events[0].type, NativeEventType::Other);
    EXPECT_EQ(events[1].type, NativeEventType::Character);
}

TEST(SdlEventSource, WheelNotchesAndSidewaysScrolling) {
    SdlEventSource source;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Each notch is worth 120, so y of -2 gives -240.
    wheel.wheel.y = -2;
    source.Translate(wheel);
    wheel.wheel.y = 1;
    // A flipped direction negates y, so 1 notch becomes -120.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    source.Translate(wheel);
    // Sideways scrolling alone, with y of 0, gives an Other event and no wheel delta.
    wheel.wheel.y = 0;
    wheel.wheel.x = 3;
    source.Translate(wheel);
    auto events = Drain(source);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].wheelDelta, -240);
    EXPECT_EQ(events[1].wheelDelta, -120);
    EXPECT_EQ(events[2].type, NativeEventType::Other);
}

TEST(SdlEventSource, WindowEventsAndTheDesktopQuit) {
    const std::pair<Uint8, NativeEventType> cases[] = {
        {SDL_WINDOWEVENT_CLOSE, NativeEventType::CloseRequest},
        {SDL_WINDOWEVENT_FOCUS_GAINED, NativeEventType::FocusGained},
        {SDL_WINDOWEVENT_FOCUS_LOST, NativeEventType::FocusLost},
        {SDL_WINDOWEVENT_MINIMIZED, NativeEventType::Minimized},
        {SDL_WINDOWEVENT_RESTORED, NativeEventType::Restored},
        {SDL_WINDOWEVENT_EXPOSED, NativeEventType::Exposed},
        {SDL_WINDOWEVENT_LEAVE, NativeEventType::MouseLeave},
        {SDL_WINDOWEVENT_MOVED, NativeEventType::Other},
        {SDL_WINDOWEVENT_DISPLAY_CHANGED, NativeEventType::MovedToDisplay},
    };
    // Each case gets a fresh source, so an event queued by one case cannot show up in the next.
    for (auto [windowEvent, type] : cases) {
        SdlEventSource source;
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = windowEvent;
        source.Translate(event);
        auto events = Drain(source);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, type) << int(windowEvent);
    }
    // The close button asks; a termination signal or the end of the desktop session reaches SDL as
    // its quit event and quits as a posted quit does: after the waiting events, or taken early.
    SdlEventSource source;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    source.Translate(quit);
    // The quit is translated before the key, yet Poll gives the key first: a quit waits behind
    // everything queued.
    source.Translate(Key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A));
    const auto events = Drain(source);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, NativeEventType::KeyUp);
    EXPECT_EQ(events[1].type, NativeEventType::Quit);
    source.Translate(quit);
    // A quit taken early with TakeQuit is gone, so Poll no longer delivers it.
    EXPECT_TRUE(source.TakeQuit());
    EXPECT_FALSE(source.Poll().has_value());
}

TEST(SdlEventSource, ScreenChangesAreDisplayChanges) {
    const std::pair<Uint8, NativeEventType> cases[] = {
        {SDL_DISPLAYEVENT_ORIENTATION, NativeEventType::DisplayChanged},
        {SDL_DISPLAYEVENT_CONNECTED, NativeEventType::DisplayChanged},
        {SDL_DISPLAYEVENT_DISCONNECTED, NativeEventType::DisplayChanged},
        {SDL_DISPLAYEVENT_NONE, NativeEventType::Other},
    };
    for (auto [displayEvent, type] : cases) {
        SdlEventSource source;
        SDL_Event event{};
        event.type = SDL_DISPLAYEVENT;
        event.display.event = displayEvent;
        source.Translate(event);
        auto events = Drain(source);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, type) << int(displayEvent);
    }
}

TEST(SdlEventSource, PostedQuitComesAfterWaitingEventsOrIsTakenEarly) {
    SdlEventSource source;
    source.PostQuit();
    source.Translate(Key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A));
    auto events = Drain(source);
    ASSERT_EQ(events.size(), 2u);
    // A posted quit also waits behind the key translated after it.
    EXPECT_EQ(events[0].type, NativeEventType::KeyUp);
    EXPECT_EQ(events[1].type, NativeEventType::Quit);

    source.PostQuit();
    // TakeQuit reports a pending quit once and removes it.
    EXPECT_TRUE(source.TakeQuit());
    EXPECT_FALSE(source.TakeQuit());
    EXPECT_FALSE(source.Poll().has_value());
}

TEST(SdlEventSource, HoverComesOnceTheMouseRestsInsideTheWindow) {
    uint32_t now = 1000;
    // The clock captures now by reference, so every change to now is the time the source reads.
    SdlEventSource source([&now] { return now; });
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 30;
    motion.motion.y = 40;
    source.Translate(motion);
    Drain(source);
    // Without TrackHover, even 500 ms of rest gives no hover.
    now += 500;
    EXPECT_TRUE(Drain(source).empty());  // nobody asked for hover tracking

    source.TrackHover();
    now += 100;
    // The hover delay counts from the last motion, not from the request.
    source.Translate(motion);
    Drain(source);
    // One millisecond short of kHoverMilliseconds nothing comes; at exactly the delay the hover
    // comes, at the last motion's position.
    now += SdlEventSource::kHoverMilliseconds - 1;
    EXPECT_TRUE(Drain(source).empty());
    now += 1;
    auto events = Drain(source);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, NativeEventType::MouseHover);
    EXPECT_EQ(events[0].x, 30);
    EXPECT_EQ(events[0].y, 40);
    now += 1000;
    EXPECT_TRUE(Drain(source).empty());  // once per request
    // Asked again while the mouse still rests: the next hover waits the full time again.
    source.TrackHover();
    now += SdlEventSource::kHoverMilliseconds - 1;
    EXPECT_TRUE(Drain(source).empty());
    now += 1;
    EXPECT_EQ(Drain(source).size(), 1u);

    // A leave event cancels the pending request, so no hover comes however long the mouse is gone.
    source.TrackHover();
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    source.Translate(leave);
    Drain(source);
    now += 1000;
    EXPECT_TRUE(Drain(source).empty());  // the mouse left the window
}

// The one place where the wait really sleeps, in real time: each wait asks for a minute, and the
// bound is far beyond what any machine needs to notice an event, so only a wait that ignored what
// came would fail (by taking the minute).
constexpr uint32_t kLongWait = 60'000;
constexpr auto kAtOnce = std::chrono::seconds(20);

// A steady clock times one Wait of kLongWait milliseconds, so changes to the system time cannot
// skew it.
std::chrono::steady_clock::duration TimeToWait(SdlEventSource& source) {
    const auto start = std::chrono::steady_clock::now();
    source.Wait(kLongWait);
    return std::chrono::steady_clock::now() - start;
}

TEST(SdlEventSource, AWaitEndsAtOnceWhenAnEventIsThereOrArrives) {
    VideoSession video;
    ASSERT_TRUE(video.IsOpen()) << video.Error();
    // Anything SDL queued while the session opened is flushed, so the first wait sees only the
    // pushed key.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SdlEventSource source;
    SDL_Event key = Key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A);
    // This key goes through SDL's own queue, unlike the Translate calls above, so Wait and Poll
    // must fetch it from SDL.
    SDL_PushEvent(&key);
    EXPECT_LT(TimeToWait(source), kAtOnce) << "an event already waiting";
    ASSERT_EQ(Drain(source).size(), 1u);

    // From another thread, as the desktop's events come in while the game sleeps.
    std::thread sender([&key] {
        // The 50 ms delay lets the main thread start waiting before the event is pushed.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SDL_PushEvent(&key);
    });
    EXPECT_LT(TimeToWait(source), kAtOnce) << "an event arriving during the wait";
    sender.join();
    auto events = Drain(source);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, NativeEventType::KeyUp);

    // Another thread of the program wanting the main loop awake: no event comes with it.
    std::thread waker([&source] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Wake must end the wait while leaving nothing behind to drain.
        source.Wake();
    });
    EXPECT_LT(TimeToWait(source), kAtOnce) << "a wake from another thread";
    waker.join();
    EXPECT_TRUE(Drain(source).empty());

    // A pending posted quit must end a wait too, though it never went through SDL's queue.
    source.PostQuit();
    EXPECT_LT(TimeToWait(source), kAtOnce) << "a quit of the program's own";
}

TEST(SdlEventSource, TheEmulatedHoverEndsAWaitWhenItFallsDue) {
    VideoSession video;
    ASSERT_TRUE(video.IsOpen()) << video.Error();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    uint32_t now = 1000;
    SdlEventSource source([&now] { return now; });
    // UINT32_MAX stands for no hover pending.
    EXPECT_EQ(source.MillisecondsUntilHover(), UINT32_MAX) << "nobody asked for hover tracking";
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    source.Translate(motion);
    Drain(source);
    source.TrackHover();
    // Right after the request the full delay remains.
    EXPECT_EQ(source.MillisecondsUntilHover(), SdlEventSource::kHoverMilliseconds);
    now += 150;
    source.Translate(motion);
    Drain(source);
    now += 100;
    EXPECT_EQ(source.MillisecondsUntilHover(), SdlEventSource::kHoverMilliseconds - 100) << "from the last move";
    now += SdlEventSource::kHoverMilliseconds - 100;
    // With zero time left the wait must return at once, and the next Poll gives the hover.
    EXPECT_EQ(source.MillisecondsUntilHover(), 0u);
    EXPECT_LT(TimeToWait(source), kAtOnce);
    auto events = Drain(source);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, NativeEventType::MouseHover);
    EXPECT_EQ(source.MillisecondsUntilHover(), UINT32_MAX) << "once per request";
}

}  // namespace
}  // namespace platform
