/*
 * Tests for the platform layer: how settings load from the assets' settings.xml and which keys the
 * command line may set, the instance lock name, string tables, the version block, display and
 * cursor hand-off, cheat mode, sound, shut-down order, web address checks, host-paused time and
 * scripted events. The fixture clears the shared settings map, and points XDG_DATA_HOME at a
 * scratch folder so the user's folders land there. Start builds a TPlatformImpl from a command
 * line whose working folder is the fixture's assets, sets up its folders, and hands it to a
 * TPlatform. TearDown shuts that platform down. Tests that build their own platform shut it down
 * themselves and reset the pointer.
 */
#include "framework/core/TPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/audio/TSoundManager.h"
#include "framework/core/CommandLine.h"
#include "framework/core/DebugLog.h"
#include "framework/core/RendererLifetime.h"
#include "framework/core/TCipher.h"
#include "framework/core/TPlatformImpl.h"
#include "framework/core/TSettingsMap.h"
#include "framework/core/TStringTable.h"
#include "framework/core/TTask.h"
#include "platform/os/Clock.h"
#include "platform/os/TemporaryFolder.h"
#include "platform/window/ScriptedEventSource.h"
#include "tests/KeepWorkingFolder.h"
#include "tests/framework/core/RecordingDisplay.h"

namespace {

// A platform object on the fixture's assets, with the user's folders in a scratch folder.
class PlatformTest : public ::testing::Test {
protected:
    // The settings map is shared by every test, so it starts empty here and is cleared again in
    // TearDown.
    void SetUp() override {
        TSettingsMap::Clear();
        setenv("XDG_DATA_HOME", scratch.Path().c_str(), 1);
    }
    // Tests that never call Start leave platform null, so Shutdown runs only for a platform that
    // was built.
    void TearDown() override {
        if (platform) platform->Shutdown();
        TSettingsMap::Clear();
    }
    void Start(const std::string& extra = "") {
        // The folder is quoted so a path with spaces stays one option; TEST_SOURCE_DIR joins the
        // literal at compile time, and any extra options follow after a space.
        const TString line = ("-wd=\"" TEST_SOURCE_DIR "/platform_fixture\" " + extra).c_str();
        auto application = TPlatformImpl::Create(line, true, VersionBlock{"  Shop Test", "shoptest", {1, 2, 3, 4}});
        ASSERT_NE(application, nullptr);
        // Folders are set up before the TPlatform is built, and the settings and string-table
        // tests read their results right after construction.
        application->SetupFolders();
        platform = std::make_unique<TPlatform>(std::move(application));
    }
    // The "<unset>" fallback lets a test tell a key that is missing from one whose value is empty.
    static std::string Config(const char* key) { return TPlatform::GetConfig(key, "<unset>").CStr(); }

    const KeepWorkingFolder keepWorkingFolder;
    os::TemporaryFolder scratch;
    // Declared last, so it is destroyed before the scratch folder and the working-folder guard.
    std::unique_ptr<TPlatform> platform;
};

// The fixture's settings file gives music twice, and the later value wins. It gives computerid as
// "forged", which is refused in favour of an 8-character derived value. cheatmode and installkey
// never come from the file.
TEST_F(PlatformTest, SettingsFileLaterDuplicateWinsAndDerivedKeysAreRefused) {
    Start();
    EXPECT_EQ(Config("music"), "0");
    EXPECT_EQ(Config("empty"), "");
    EXPECT_NE(Config("computerid"), "forged");
    EXPECT_EQ(Config("computerid").size(), 8u);
    EXPECT_EQ(Config("cheatmode"), "<unset>");
    EXPECT_EQ(Config("installkey"), "<unset>");
    EXPECT_TRUE(TPlatform::IsLegacyLineWrap());
}

// Only a settings file whose root element is "settings" gives settings; a missing one gives none.
TEST_F(PlatformTest, SettingsComeOnlyFromASettingsRoot) {
    // Only the last case has a settings root; every other case must leave music unset.
    const std::pair<const char*, const char*> cases[] = {
        {"no settings file", nullptr},
        {"another root", "<config><music>1</music></config>"},
        {"settings below another root", "<config><settings><music>1</music></settings></config>"},
        {"a settings root", "<settings><music>1</music></settings>"},
    };
    for (const auto& [name, document] : cases) {
        os::TemporaryFolder game;
        std::filesystem::create_directories(game.Path() + "/assets");
        // A null document writes no settings.xml at all.
        if (document) std::ofstream(game.Path() + "/assets/settings.xml") << document;
        // Settings from the previous case would otherwise survive into this one.
        TSettingsMap::Clear();
        auto application =
            TPlatformImpl::Create(("-wd=\"" + game.Path() + "\"").c_str(), true, VersionBlock{"Shop", "shop", {1, 0, 0, 0}});
        ASSERT_NE(application, nullptr);
        application->SetupFolders();
        platform = std::make_unique<TPlatform>(std::move(application));
        EXPECT_EQ(Config("music"), std::string(name) == "a settings root" ? "1" : "<unset>") << name;
        // Each case shuts its platform down and drops it, so the next case starts fresh and
        // TearDown finds nothing to do.
        platform->Shutdown();
        platform.reset();
    }
}

// The path is lower-cased, slashes and colons are dropped, spaces and dots are kept, and "_MUTEX"
// is appended; "/mnt/c:/Games/shop" gives "mntcgamesshop_MUTEX".
TEST(PlatformInstance, LockNameFromTheProgramPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"/GAMES/SHOP.EXE", "gamesshop.exe_MUTEX"},
        {"/opt/My Shop/Boutique", "optmy shopboutique_MUTEX"},
        {"/mnt/c:/Games/shop", "mntcgamesshop_MUTEX"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(TPlatformImpl::InstanceLockName(path), name) << path;
}

// Of the three files in the user's folder, only strings_extra.xml is read. notstrings.xml is
// ignored for its name and strings.txt for its extension. The assets' table still supplies
// windowtitle.
TEST_F(PlatformTest, StringTablesFromAssetsThenTheUsersFolder) {
    const std::string userFolder = scratch.Path() + "/Northgale/Shop Test";
    std::filesystem::create_directories(userFolder);
    // A spreadsheet-style row with two cells: the key, then the text that Format puts in place of
    // %s.
    const char* row = "<Row><Cell><Data>greeting</Data></Cell><Cell><Data>%s</Data></Cell></Row>";
    auto write = [&](const char* name, const char* text) {
        std::ofstream(userFolder + "/" + name) << TString::Format(row, text).CStr();
    };
    write("strings_extra.xml", "Hi there");
    write("notstrings.xml", "Ignored");
    write("strings.txt", "Ignored too");
    Start();
    TStringTable* table = platform->GetStringTable();
    EXPECT_STREQ(table->GetString("windowtitle").CStr(), "Shop Test Title");
    EXPECT_STREQ(table->GetString("greeting").CStr(), "Hi there");
}

TEST_F(PlatformTest, VersionBlockGivesTitleAndVersionSettings) {
    Start();
    EXPECT_EQ(Config("gamename"), "Shop Test");
    EXPECT_EQ(Config("version"), "1.2.3.4");
    EXPECT_EQ(Config("buildtag"), "shoptest");
}

// An empty command line and a default VersionBlock still give an application, with the fallback
// title.
TEST_F(PlatformTest, EmptyProductNameFallsBack) {
    auto application = TPlatformImpl::Create("", true, VersionBlock{});
    ASSERT_NE(application, nullptr);
    EXPECT_STREQ(application->GetTitle().CStr(), "Kindling Application");
}

// Before a display layer exists, vsync is only stored. Afterwards each change reaches the display:
// "0" is passed as false and "2" as true.
TEST_F(PlatformTest, VsyncReachesTheDisplayOnlyOnceThePlatformHasOne) {
    TPlatform::SetConfig("vsync", "1");  // no platform yet: only stored
    EXPECT_EQ(Config("vsync"), "1");
    Start();
    RecordingDisplay display;
    platform->SetDisplayLayer(&display);
    TPlatform::SetConfig("vsync", "0");
    TPlatform::SetConfig("vsync", "2");
    platform->SetDisplayLayer(nullptr);
    EXPECT_EQ(display.vsync, (std::vector<bool>{false, true}));
}

// Setting the display opens the mode, sets up the vector drawer the first time only, then
// measures the pixel offset on it, then clips drawing to the game area; a "-pq=" portal gets the
// full-screen wish and the game stays in a window.
TEST_F(PlatformTest, SetDisplayOpensCalibratesThenClips) {
    // With no option the game asks for full screen. With "-pq=1" the same request opens a window.
    const std::pair<const char*, const char*> cases[] = {
        {"", "open 640x480 full screen"},
        {"-pq=1", "open 640x480 windowed"},
    };
    for (const auto& [line, opened] : cases) {
        Start(line);
        RecordingDisplay display;
        platform->SetDisplayLayer(&display);
        platform->SetDisplay(640, 480, true);
        // The second call opens, calibrates and clips again, but does not make the vector drawer a
        // second time.
        platform->SetDisplay(640, 480, true);
        platform->SetDisplayLayer(nullptr);
        EXPECT_EQ(display.calls, (std::vector<std::string>{opened, "vector drawer", "calibrate", "clip 640x480", opened,
                                                           "calibrate", "clip 640x480"}))
            << line;
        platform->Shutdown();
        platform.reset();
    }
}

// The core only hands cursor images on; tokens stand in for textures here.
TEST_F(PlatformTest, CursorIsRememberedWithFlagsZeroAndOnlyRememberedWhileHidden) {
    Start();
    RecordingDisplay display;
    int tokens[3] = {};
    // The shared pointers have a no-op deleter, so the ints on the stack are never freed as
    // textures; their addresses are only compared.
    auto handle = [&](int i) { return std::shared_ptr<TTexture>(reinterpret_cast<TTexture*>(&tokens[i]), [](TTexture*) {}); };
    display.builtIn = handle(0);
    platform->SetDisplayLayer(&display);
    TTexture* const arrow = display.builtIn.get();
    TTexture* const shown = reinterpret_cast<TTexture*>(&tokens[1]);
    TTexture* const remembered = reinterpret_cast<TTexture*>(&tokens[2]);

    // A null image takes the built-in arrow, which the display is asked to load only once across
    // both calls.
    platform->SetCursor(nullptr, 2, 2, 0);
    platform->SetCursor(nullptr, 3, 3, 0);
    EXPECT_EQ(display.builtInLoads, 1) << "the built-in arrow is made once";
    platform->SetCursor(handle(1), 4, 5, 1);
    // Once the cursor is hidden, the next SetCursor reaches the display no more, so the recorded
    // list stays at three entries.
    platform->ShowCursor(false);
    platform->SetCursor(handle(2), 6, 7, 0);
    using Cursor = RecordingDisplay::Cursor;
    EXPECT_EQ(display.cursors, (std::vector<Cursor>{{arrow, 2, 2, 0}, {arrow, 3, 3, 0}, {shown, 4, 5, 1}}))
        << "a hidden cursor only remembers";

    // Coming back from a portal's pause shows the cursor and applies the remembered one, not the
    // one set with flags.
    HostLink& link = platform->GetApplication()->GetHostLink();
    // Resuming applies the cursor remembered while hidden (token 2 at 6,7), with flags 0.
    link.PauseByHost();
    link.ResumeFromHost();
    EXPECT_EQ(display.cursors.back(), (Cursor{remembered, 6, 7, 0}));
    platform->SetDisplayLayer(nullptr);
}

// The cheat code is this machine's computerid enciphered with the key. cheatmode is derived only
// once both cheatcode and encryptionkey are set.
TEST_F(PlatformTest, CheatModeNeedsBothKeysAndThisMachine) {
    Start();
    const TString key = "QUJDREVGR0hJ";
    TCipher cipher(key);
    const TString id = TPlatform::GetConfig("computerid", "");
    char code[64] = {};
    // Length() + 1 enciphers the terminating NUL as well; 0 is the success result that the test
    // requires.
    ASSERT_EQ(cipher.Encrypt(id.CStr(), int(id.Length()) + 1, code, sizeof code, true), 0);

    TPlatform::SetConfig("cheatcode", code);
    EXPECT_EQ(Config("cheatmode"), "<unset>");  // no key yet
    TPlatform::SetConfig("encryptionkey", key);
    EXPECT_EQ(Config("cheatmode"), "1");
    // A code that does not decipher to this machine's id turns cheat mode off.
    TPlatform::SetConfig("cheatcode", "AAAAAAAAAAA=");
    EXPECT_EQ(Config("cheatmode"), "0");
    TPlatform::SetConfig("cheatcode", "");
    EXPECT_EQ(Config("cheatmode"), "0");  // an empty code changes nothing
}

TEST_F(PlatformTest, SoundManagerIsMadeOnceAndInitialisedOnEveryCall) {
    Start();
    // No sound manager exists until InitSound. A second call keeps the same object.
    EXPECT_EQ(platform->GetSoundManager(), nullptr);
    platform->InitSound();
    TSoundManager* manager = platform->GetSoundManager();
    ASSERT_NE(manager, nullptr);
    platform->InitSound();
    EXPECT_EQ(platform->GetSoundManager(), manager);
}

// What shut-down had done, and what still stood, when it ended the renderer.
struct RendererEnd {
    // Filled in by the renderer-ending callback at the moment it runs, and checked after Shutdown
    // returns.
    int calls = 0;
    bool platformStood = false;
    bool soundGone = false;
    bool tasksGone = false;
};
// Kept at file scope so the capture-free callback and the task's destructor can reach them.
RendererEnd rendererEnd;
bool mainTaskDeleted = false;

class NotesItsDeletion : public TTask {
public:
    // Sets the flag that the callback reads, to tell whether the platform has deleted its tasks
    // yet.
    ~NotesItsDeletion() override { mainTaskDeleted = true; }
    bool DoTask() override { return true; }
};

TEST_F(PlatformTest, ShutDownEndsTheRendererAfterTasksAndSoundWhileThePlatformStands) {
    Start();
    platform->InitSound();
    platform->AddTask(new NotesItsDeletion);
    // Both globals are reset here, since they keep their values from any earlier run.
    rendererEnd = {};
    mainTaskDeleted = false;
    // The callback checks that the platform instance and its application still exist, that sound
    // is already gone and that the task was deleted.
    SetRendererLifetime(nullptr, [] {
        TPlatform* current = TPlatform::GetInstance();
        ++rendererEnd.calls;
        rendererEnd.platformStood = current && current->GetApplication();
        rendererEnd.soundGone = current && !current->GetSoundManager();
        rendererEnd.tasksGone = mainTaskDeleted;
    });
    platform->Shutdown();
    // Clears the callback so no later platform's shut-down calls it.
    SetRendererLifetime(nullptr, nullptr);
    EXPECT_EQ(rendererEnd.calls, 1);
    EXPECT_TRUE(rendererEnd.platformStood);
    EXPECT_TRUE(rendererEnd.soundGone);
    EXPECT_TRUE(rendererEnd.tasksGone);
    // Once shut-down completes, no platform instance is registered.
    EXPECT_EQ(TPlatform::GetInstance(), nullptr);
}

TEST(PlatformSettings, UnsetKeyVersusEmptyValue) {
    TSettingsMap::Clear();
    EXPECT_STREQ(TPlatform::GetConfig("colour", "red").CStr(), "red");
    TPlatform::SetConfig("colour", "");
    EXPECT_STREQ(TPlatform::GetConfig("colour", "red").CStr(), "");
    // An empty value counts as set but not enabled; "7" is enabled.
    EXPECT_FALSE(TPlatform::IsEnabled("colour"));
    TPlatform::SetConfig("colour", "7");
    EXPECT_TRUE(TPlatform::IsEnabled("colour"));
    TSettingsMap::Clear();
}

// The cipher key comes only from the settings file or the game: one given on the command line
// would leave every stored profile unreadable.
TEST(PlatformSettings, OptionsCannotSetDerivedKeysNorTheCipherKey) {
    os::TemporaryFolder logs;
    InitDebugLog(logs.Path().c_str());
    TSettingsMap::Clear();
    // Set through SetConfig, standing in for a key read from the settings file.
    TPlatform::SetConfig("encryptionkey", "FromSettings");
    // Each pair from the options string is offered as it would come from the command line. Only
    // music is accepted.
    const auto pairs = OptionPairs("options=music=0&cheatmode=1&computerid=x&installkey=/tmp&encryptionkey=Wrong1234567");
    for (const auto& [key, value] : pairs) TPlatform::SetCommandLineConfig(key, value);
    EXPECT_STREQ(TPlatform::GetConfig("music", "").CStr(), "0");
    for (const char* derived : {"cheatmode", "computerid", "installkey"})
        EXPECT_STREQ(TPlatform::GetConfig(derived, "<unset>").CStr(), "<unset>") << derived;
    EXPECT_STREQ(TPlatform::GetConfig("encryptionkey", "").CStr(), "FromSettings");
    std::ifstream in(logs.File("logfile.txt"));
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A refused key leaves one log line naming it and "options=".
    EXPECT_NE(log.find("Setting \"encryptionkey\" from options= refused"), std::string::npos) << log;
    EXPECT_NE(log.find("Setting \"cheatmode\" from options= refused"), std::string::npos) << log;
    InitDebugLog(nullptr);
    TSettingsMap::Clear();
}

// A game without the cipher key cannot read its profiles; the log says where the key is missing.
TEST(PlatformSettings, AMissingCipherKeyIsLogged) {
    const KeepWorkingFolder keepWorkingFolder;
    // Each case gives a settings document (null for none) and the log text expected, or null when
    // nothing about the key may be logged.
    const struct {
        const char* name;
        const char* document;
        const char* logged;
    } cases[] = {
        {"no settings file", nullptr, "settings.xml is missing or unreadable"},
        {"another root", "<config/>", "settings.xml is missing or unreadable"},
        {"no key", "<settings><music>1</music></settings>", "settings.xml holds no \"encryptionkey\""},
        {"a key", "<settings><encryptionkey>Qm7tZp2LxW9c</encryptionkey></settings>", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        os::TemporaryFolder game;
        os::TemporaryFolder data;
        // Each case has its own data folder, so no user files carry over from an earlier case.
        setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
        std::filesystem::create_directories(game.Path() + "/assets");
        if (c.document) std::ofstream(game.Path() + "/assets/settings.xml") << c.document;
        TSettingsMap::Clear();
        // Logging starts before the platform is built, so messages from construction reach this
        // case's logfile.
        InitDebugLog(game.Path().c_str());
        auto application =
            TPlatformImpl::Create(("-wd=\"" + game.Path() + "\"").c_str(), true, VersionBlock{"Shop", "shop", {1, 0, 0, 0}});
        ASSERT_NE(application, nullptr);
        application->SetupFolders();
        auto platform = std::make_unique<TPlatform>(std::move(application));
        std::ifstream in(game.File("logfile.txt"));
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (c.logged) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        } else {
            // With a key present, the log must not mention encryptionkey at all.
            EXPECT_EQ(log.find("encryptionkey"), std::string::npos) << log;
        }
        platform->Shutdown();
        InitDebugLog(nullptr);
    }
    TSettingsMap::Clear();
}

TEST(PlatformUrls, OnlyWebAddressesAreOpened) {
    // Only http or https, in any case, with something after "//" and with no line break, counts.
    // Null and empty give false.
    const std::pair<const char*, bool> cases[] = {
        {"http://example.org/", true},
        {"HTTPS://example.org/a?b=c&d", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-help", false},
        {"https://example.org/\nsecond line", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(TPlatform::IsWebAddress(url), allowed) << (url ? url : "null");
}

TEST_F(PlatformTest, TimeLeavesOutThePortalsHoldAndNeverGoesBack) {
    // The fake clock starts at 5000 before the platform exists. GetTime counts from the start, so
    // 100 ms later it reads 100.
    os::FakeClock clock(5000);
    Start("-msn");
    TPlatformImpl* app = platform->GetApplication();
    app->GetHostLink().SetMsnHost();
    clock.Advance(100);
    EXPECT_EQ(platform->GetTime(), 100u);
    app->GetHostLink().PauseByHost();
    clock.Advance(300);
    EXPECT_EQ(platform->GetTime(), 100u);
    // The 300 ms of hold are left out. After this host event the clock counts again, giving 100 +
    // 50 = 150.
    app->GetHostLink().OnHostEvent(5, 0);
    clock.Advance(50);
    EXPECT_EQ(platform->GetTime(), 150u);
}

// The events of a whole-program test: an application made while a scripted source is installed
// pumps that source, and posted quits go there too; one made later has the window system back.
TEST_F(PlatformTest, AnInstalledScriptedSourceFeedsTheEventPump) {
    platform::ScriptedEventSource events;
    // The source is installed only while Start runs. The application made then keeps using it
    // after it is uninstalled.
    platform::SetScriptedEventSource(&events);
    Start();
    platform::SetScriptedEventSource(nullptr);
    ASSERT_TRUE(platform->CreateMainWindow());
    platform::NativeEvent key = platform::NativeEvent::Of(platform::NativeEventType::KeyDown);
    key.key = 'G';
    events.Push(key);
    events.Push(platform::NativeEvent::Of(platform::NativeEventType::CloseRequest));
    // Each pass gives one event; passes with nothing waiting do the frame's work instead.
    auto next = [this](uint32_t type) {
        TPlatformEvent event;
        for (int pass = 0; pass < 100; ++pass) {
            platform->PumpEvents(&event);
            if (event.type == type) return event;
        }
        ADD_FAILURE() << "no event of type " << type;
        return event;
    };
    EXPECT_EQ(next(kEventKeyDown).data, uint32_t('G'));
    next(kEventCloseRequest);
    EXPECT_EQ(events.Pending(), 0u);
    platform->PostQuit(0);
    // PostQuit adds to the scripted source, which had been drained by the close request above.
    EXPECT_EQ(events.Pending(), 1u) << "the quit is posted to the scripted source";
    next(kEventQuit);
    platform->Shutdown();
    platform.reset();

    // This application is made with no source installed. The pushed key stays unread, and PostQuit
    // adds nothing, so one event stays pending.
    Start();
    events.Push(key);
    platform->PostQuit(0);
    EXPECT_EQ(events.Pending(), 1u) << "a later application neither posts to nor reads the old source";
}

}  // namespace
