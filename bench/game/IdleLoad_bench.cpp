// What the real game costs the machine while the player looks at a still screen, and on the busiest
// day. The Release program runs under xvfb-run beside a window manager (openbox), with the dummy
// sound driver, its presents counted by a preloaded swap counter (PresentCounter.cpp); the mouse
// rests outside its window. The benchmark leads the game from screen to screen as a player does,
// with clicks and keys sent through the X server's test extension (libXtst, loaded at run time),
// and measures ten seconds at each still screen a player reads: the main menu, the hiscores, the
// map, the upgrade screen, the map again after twenty trips to a shop's upgrades and back, a comic
// page and the intro card over a day after those trips, that day's story results once it ran out,
// a paused day, the story results of a day started at once and the endless results; ten seconds
// at the menu with the mouse moving over it (the
// cursor must follow: a frame for each move, up to the pacing's limit); and ten seconds of the
// busiest shipped story day (BusiestLevel.h; started from the menu by the "shop" and "level"
// settings, so it runs at once, nobody playing). For each it prints:
//   wake-ups/s: the main thread's context switches per second, voluntary and not;
//   cpu %: the whole process's CPU time (every thread: the software rasteriser has its own) as a
//     share of one core;
//   frames/s: pictures presented per second;
//   rss MB: the process's resident memory at the end of the ten seconds.
// The busiest day is then left to run out: the floor clock's pace against real time is its clock's
// length over the real time from its start to its results (which includes the last customers
// leaving, so a little under 1 is on time).
// These are figures, not a verdict: the program fails only when the game does not start or does
// not reach a screen (a screen is up once the game has opened its script). The player's profile is
// made beforehand in a scratch user folder, so the game starts as for a player who played before
// and knows the shop (no lessons). The game runs from a copy of its program and content in that
// folder, whose scripts no other program opens. The machine's load average is printed before and
// after.
//
// Usage: bench_game_idle_load [game program]   (default: the boutique beside this program)
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/game/BusiestLevel.h"
#include "framework/core/ApplicationRunner.h"
#include "framework/core/InstallKey.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TPrefs.h"
#include "game/shopfloor/LevelDefinition.h"
#include "game/shopfloor/ShopFile.h"
#include "platform/os/Process.h"
#include "platform/os/TemporaryFolder.h"
// Last: the X headers' macros (None, Bool, Status...) would change the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kInsideMarker = "IDLE_LOAD_BENCH_INSIDE_X";
constexpr const char* kScreen = "-screen 0 1280x1024x24";
constexpr int kMeasureSeconds = 10;
// Music starting, the first pictures loading, a screen's fade: none of it belongs to the figures.
constexpr auto kSettle = milliseconds(3000);
constexpr auto kReachLimit = std::chrono::seconds(60);
// The results count their lines up before they stand still.
constexpr auto kTallySettle = milliseconds(8000);
// A screen is settled once nothing was presented for this long, or the reach limit has passed.
constexpr auto kQuiet = milliseconds(2000);
// Trips from the map to a shop's upgrades and back before the map is measured again.
constexpr int kShopTrips = 20;
// The first day's lessons hold its clock until they are walked or skipped; the first shows once
// the first customer stands in line, which on a loaded machine takes a while. Its "Skip" is
// pressed every so often until then: before the lesson and after it, the point is bare wall.
constexpr auto kLessonTries = std::chrono::seconds(30);
constexpr auto kLessonTryEvery = milliseconds(2000);
// A day left to itself ends by its clock; the endless one when its stars are gone. On a loaded
// machine the busiest day's clock runs at well under real time.
constexpr auto kDayLimit = std::chrono::seconds(1500);

// Where the buttons the benchmark presses lie in the game's 800 x 600 picture: their middles.
struct ButtonPoint {
    const char* name;
    int x, y;
};
constexpr ButtonPoint kButtons[] = {
    {"story", 410, 192},         {"endless", 600, 192},    {"hiscores", 410, 312},         {"hiscores back", 568, 459},
    {"endless easy", 260, 348},  {"map play", 115, 167},   {"map endless play", 115, 167}, {"map upgrades", 60, 576},
    {"upgrades done", 690, 525}, {"comic next", 730, 564}, {"intro start", 400, 508},
    // The first lesson's "Skip", its dialog at (420, 30).
    {"lesson skip", 600, 243},
};

const ButtonPoint* FindButton(const std::string& name) {
    for (const ButtonPoint& button : kButtons)
        if (name == button.name) return &button;
    return nullptr;
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts a program with these extra environment settings; its output goes to outputFile.
pid_t Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& outputFile) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (output >= 0) {
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        close(output);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool Alive(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

struct Sample {
    Clock::time_point at;
    uint64_t switches = 0;
    uint64_t cpuTicks = 0;
    uint64_t frames = 0;
    uint64_t residentKiB = 0;
};

// The main thread's context switches, the process's CPU ticks, its resident memory and the
// presents so far.
Sample Take(pid_t pid, const std::string& counterFile) {
    Sample sample;
    sample.at = Clock::now();
    std::istringstream status(ReadWhole("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
        for (const char* key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"})
            if (line.rfind(key, 0) == 0) sample.switches += std::stoull(line.substr(std::string(key).size()));
    }
    // Fields after the name's closing bracket start with the state (field 3): utime and stime are
    // fields 14 and 15.
    std::istringstream process(ReadWhole("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(process, line);)
        if (line.rfind("VmRSS:", 0) == 0) sample.residentKiB = std::stoull(line.substr(6));
    const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    for (int number = 3; number <= 15 && fields >> field; ++number)
        if (number >= 14) sample.cpuTicks += std::stoull(field);
    std::ifstream counter(counterFile, std::ios::binary);
    counter.read(reinterpret_cast<char*>(&sample.frames), sizeof sample.frames);
    return sample;
}

struct Figures {
    double wakeUpsPerSecond = 0;
    double cpuPercent = 0;
    double framesPerSecond = 0;
    double residentMiB = 0;
};

Figures Between(const Sample& first, const Sample& last) {
    const double seconds = std::chrono::duration<double>(last.at - first.at).count();
    const double ticksPerSecond = double(sysconf(_SC_CLK_TCK));
    return {double(last.switches - first.switches) / seconds,
            100.0 * double(last.cpuTicks - first.cpuTicks) / ticksPerSecond / seconds,
            double(last.frames - first.frames) / seconds, double(last.residentKiB) / 1024.0};
}

// Moves the mouse to the screen's bottom-right corner, away from the game's window.
void RestTheMouse() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    const int screen = DefaultScreen(display);
    XWarpPointer(display, None, RootWindow(display, screen), 0, 0, 0, 0, DisplayWidth(display, screen) - 1,
                 DisplayHeight(display, screen) - 1);
    XFlush(display);
    XCloseDisplay(display);
}

// Tells when the game opens one of its scripts, which it does as the screen the script makes opens.
class ScriptOpenings {
public:
    explicit ScriptOpenings(const std::string& folder) : watch_(inotify_init1(IN_NONBLOCK)) {
        if (watch_ >= 0) inotify_add_watch(watch_, folder.c_str(), IN_OPEN);
    }
    ~ScriptOpenings() {
        if (watch_ >= 0) close(watch_);
    }
    ScriptOpenings(const ScriptOpenings&) = delete;
    ScriptOpenings& operator=(const ScriptOpenings&) = delete;

    bool Watching() const { return watch_ >= 0; }
    // Forgets what was opened before.
    void Clear() {
        Read();
        opened_.clear();
    }
    bool WasOpened(const std::string& name) {
        Read();
        return std::find(opened_.begin(), opened_.end(), name) != opened_.end();
    }

private:
    void Read() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = read(watch_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0) opened_.emplace_back(event->name);
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

    int watch_;
    std::vector<std::string> opened_;
};

struct Scratch {
    os::TemporaryFolder folder;
    std::string gameProgram;
    std::string LogFile() const { return folder.File("data/Northgale/Boutique Rush/logfile.txt"); }
    std::string CounterFile() const { return folder.File("presents"); }
};

// The game's program and content copied into the scratch folder; the copy's program, or empty when
// the copy failed. A screen is known by the game opening its script, and any other program reading
// the same content (a second game, the whole-game tests run from the same tree) opens the same
// files: the figures of a running day would be taken for those of the screen waited for.
std::string CopyTheGame(const Scratch& scratch, const std::string& gameProgram) {
    namespace fs = std::filesystem;
    const fs::path folder = scratch.folder.File("game");
    const fs::path program = folder / fs::path(gameProgram).filename();
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error) fs::copy_file(gameProgram, program, error);
    fs::path content;
    if (!error) content = fs::canonical(FolderOf(gameProgram) + "/assets", error);
    if (!error) fs::copy(content, folder / "assets", fs::copy_options::recursive, error);
    if (error) {
        std::fprintf(stderr, "The game could not be copied to %s: %s\n", folder.c_str(), error.message().c_str());
        return "";
    }
    return program.string();
}

// The length of the day's clock, in seconds, as its shop file gives it.
int ClockSecondsOf(const BusiestDay& day) {
    TXmlNode file;
    file.Load(ShopFileName(false, day.shopIndex).CStr());
    TXmlNode* shop = const_cast<TXmlNode*>(file.FindChild("shop"));
    TXmlNode* level = shop ? FindLevel(*shop, day.levelIndex) : nullptr;
    if (level == nullptr) return 0;
    LevelDefinition definition;
    ReadLevel(*level, definition);
    return definition.clockTime;
}

// The game's own start-up in a child process, there only to make the profile of a player who
// played before and knows the shop (for the game's program folder, whose path is the install key
// the profile is filed under) and to find the busiest day; writes "shop level clock", shop and
// level counted from 1 and the day's clock in seconds, to dayFile.
bool PrepareProfile(const Scratch& scratch, const std::string& dayFile) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        static std::string gameFolder, days;
        gameFolder = FolderOf(scratch.gameProgram);
        days = dayFile;
        const char* argv[] = {"boutique", "--multiple"};
        RunApplication(
            2, argv,
            [](TPlatform*, const char*) {
                TPlatform::SetConfig("installkey", MakeInstallKey(gameFolder.c_str()));
                TPrefs prefs(true);
                prefs.SetString("name", "Bench", 0, true);
                prefs.SetInt("curuser", 0, -1, true);
                prefs.SetInt("fullscreen", 0, -1, true);
                prefs.SetInt("TUTORIAL_SEEN", 1, 0, true);
                const BusiestDay day = FindBusiestDay();
                std::ofstream(days) << day.shopIndex + 1 << ' ' << day.levelIndex + 1 << ' ' << ClockSecondsOf(day)
                                    << '\n';
                return 0;
            },
            true, VersionBlock{"Boutique Rush", "boutique", {1, 0, 0, 0}});
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::exists(dayFile);
}

// The top-level window that the process put its id on, or 0.
Window WindowOf(Display* display, Window under, pid_t pid) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    if (pidAtom != 0 &&
        XGetWindowProperty(display, under, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &value) ==
            Success &&
        value != nullptr) {
        const bool ours = items == 1 && format == 32 && pid_t(*reinterpret_cast<unsigned long*>(value)) == pid;
        XFree(value);
        if (ours) return under;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) found = WindowOf(display, children[i], pid);
    if (children != nullptr) XFree(children);
    return found;
}

// Moves the mouse round a circle in the middle of the process's window, a hundred moves a second,
// for this long; false when the window cannot be found.
bool MoveTheMouseOver(pid_t pid, std::chrono::seconds duration) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const Window window = WindowOf(display, DefaultRootWindow(display), pid);
    XWindowAttributes shape{};
    if (window == 0 || !XGetWindowAttributes(display, window, &shape)) {
        XCloseDisplay(display);
        return false;
    }
    const Clock::time_point end = Clock::now() + duration;
    for (int move = 0; Clock::now() < end; ++move) {
        const double angle = move * 0.05;
        XWarpPointer(display, None, window, 0, 0, 0, 0, int(shape.width / 2 + 150 * std::cos(angle)),
                     int(shape.height / 2 + 150 * std::sin(angle)));
        XFlush(display);
        std::this_thread::sleep_for(milliseconds(10));
    }
    RestTheMouse();
    XCloseDisplay(display);
    return true;
}

// Clicks and keys as the X server's test extension makes them, which reach the game as a player's
// would. The extension's library is loaded at run time: without it the benchmark measures only
// what needs no input.
class FakeInput {
public:
    FakeInput() : library_(dlopen("libXtst.so.6", RTLD_NOW)), display_(XOpenDisplay(nullptr)) {
        if (library_ != nullptr) {
            motion_ = reinterpret_cast<Motion>(dlsym(library_, "XTestFakeMotionEvent"));
            button_ = reinterpret_cast<Button>(dlsym(library_, "XTestFakeButtonEvent"));
            key_ = reinterpret_cast<Key>(dlsym(library_, "XTestFakeKeyEvent"));
        }
    }
    ~FakeInput() {
        if (display_ != nullptr) XCloseDisplay(display_);
        if (library_ != nullptr) dlclose(library_);
    }
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    bool Ready() const { return display_ != nullptr && motion_ && button_ && key_; }

    // Moves to the middle of the named button of the process's window and presses it.
    bool Click(pid_t pid, const std::string& name) {
        const ButtonPoint* button = FindButton(name);
        int left = 0, top = 0;
        if (!Ready() || button == nullptr || !WindowOrigin(pid, &left, &top)) {
            std::fprintf(stderr, "The button \"%s\" could not be pressed\n", name.c_str());
            return false;
        }
        motion_(display_, DefaultScreen(display_), left + button->x, top + button->y, 0);
        XFlush(display_);
        std::this_thread::sleep_for(milliseconds(100));
        button_(display_, 1, True, 0);
        XFlush(display_);
        std::this_thread::sleep_for(milliseconds(50));
        button_(display_, 1, False, 0);
        XFlush(display_);
        std::this_thread::sleep_for(milliseconds(100));
        return true;
    }
    // Moves the mouse out of the way, then presses the key.
    bool Press(KeySym symbol) {
        if (!Ready()) return false;
        RestTheMouse();
        const unsigned keycode = XKeysymToKeycode(display_, symbol);
        key_(display_, keycode, True, 0);
        XFlush(display_);
        std::this_thread::sleep_for(milliseconds(50));
        key_(display_, keycode, False, 0);
        XFlush(display_);
        std::this_thread::sleep_for(milliseconds(100));
        return true;
    }

private:
    using Motion = int (*)(Display*, int, int, int, unsigned long);
    using Button = int (*)(Display*, unsigned, Bool, unsigned long);
    using Key = int (*)(Display*, unsigned, Bool, unsigned long);

    // Where the game's picture starts on the screen: its window is the picture's size.
    bool WindowOrigin(pid_t pid, int* left, int* top) {
        const Window window = WindowOf(display_, DefaultRootWindow(display_), pid);
        Window child = 0;
        return window != 0 &&
               XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, left, top, &child);
    }

    void* library_;
    Display* display_;
    Motion motion_ = nullptr;
    Button button_ = nullptr;
    Key key_ = nullptr;
};

// One run of the game, watched.
class RunningGame {
public:
    RunningGame(const Scratch& scratch, const std::vector<std::string>& arguments) : scratch_(scratch) {
        std::ofstream(scratch.CounterFile(), std::ios::binary | std::ios::trunc) << std::string(8, '\0');
        std::vector<std::string> argv{scratch.gameProgram};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const std::string preload = FolderOf(os::ProgramPath()) + "/present_counter.so";
        pid_ = Start(
            argv, {"LD_PRELOAD=" + preload, "PRESENT_COUNTER_FILE=" + scratch.CounterFile(), "SDL_AUDIODRIVER=dummy"},
            scratch.folder.File("game-output.txt"));
    }
    ~RunningGame() {
        if (Alive(pid_)) Stop(pid_);
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    pid_t Pid() const { return pid_; }

    // Until the game opens the script of the screen, then a while for it to settle; false when it
    // never got there within the limit.
    bool Reach(ScriptOpenings& scripts, const std::string& screenScript, const char* what,
               Clock::duration settle = kSettle, Clock::duration limit = kReachLimit) {
        const Clock::time_point started = Clock::now();
        bool there = false;
        while (!there && Alive(pid_) && Clock::now() - started < limit) {
            std::this_thread::sleep_for(milliseconds(100));
            there = scripts.WasOpened(screenScript);
        }
        if (!there) {
            std::fprintf(stderr, "%s: the game did not get there; its log:\n%s\n", what,
                         ReadWhole(scratch_.LogFile()).c_str());
            return false;
        }
        reachedAt_ = Clock::now();
        Settle(settle);
        return true;
    }
    // A while, then until nothing was presented for a while: whatever opens the screen (the
    // results' tally, slower on a loaded machine) is over.
    void Settle(Clock::duration settle = kSettle) {
        std::this_thread::sleep_for(settle);
        const Clock::time_point quietLimit = Clock::now() + kReachLimit;
        for (uint64_t before = Take(pid_, scratch_.CounterFile()).frames; Clock::now() < quietLimit;) {
            std::this_thread::sleep_for(kQuiet);
            const uint64_t now = Take(pid_, scratch_.CounterFile()).frames;
            if (now == before) break;
            before = now;
        }
    }
    // When the screen reached last came, before it settled.
    Clock::time_point ReachedAt() const { return reachedAt_; }

    // A press of the named button, once the game opened nothing more since the last press; then the
    // screen it leads to is reached.
    bool ClickTo(FakeInput& input, ScriptOpenings& scripts, const std::string& button, const std::string& script,
                 const char* what, Clock::duration settle = kSettle, Clock::duration limit = kReachLimit) {
        scripts.Clear();
        return input.Click(pid_, button) && Reach(scripts, script, what, settle, limit);
    }

    // Measures for ten seconds while `during` runs (or sleeps through them) and prints the figures;
    // false when the game ended meanwhile.
    bool Measure(const char* what, const std::function<void()>& during = {}) {
        const Sample first = Take(pid_, scratch_.CounterFile());
        if (during)
            during();
        else
            std::this_thread::sleep_for(std::chrono::seconds(kMeasureSeconds));
        const Sample last = Take(pid_, scratch_.CounterFile());
        if (!Alive(pid_)) {
            std::fprintf(stderr, "%s: the game ended while it was measured\n", what);
            return false;
        }
        const Figures figures = Between(first, last);
        std::printf("%-40s wake-ups/s %7.1f   cpu %5.1f %% of a core   frames/s %5.1f   rss MB %6.1f\n", what,
                    figures.wakeUpsPerSecond, figures.cpuPercent, figures.framesPerSecond, figures.residentMiB);
        std::fflush(stdout);
        return true;
    }

private:
    const Scratch& scratch_;
    pid_t pid_;
    Clock::time_point reachedAt_;
};

std::string LoadAverage() {
    std::string loads = ReadWhole("/proc/loadavg");
    return loads.substr(0, loads.find(' ', loads.find(' ', loads.find(' ') + 1) + 1));
}

// From the map to the first shop's upgrades and back, `trips` times. Back on the map, no script need
// open: the map the shop was opened from may be the one shown again.
bool TripsToTheShop(RunningGame& game, ScriptOpenings& scripts, FakeInput& input, int trips) {
    for (int trip = 0; trip < trips; ++trip) {
        if (!game.ClickTo(input, scripts, "map upgrades", "upgradestate.lua", "the upgrade screen",
                          milliseconds(500)) ||
            !input.Click(game.Pid(), "upgrades done"))
            return false;
        game.Settle(milliseconds(500));
    }
    return true;
}

bool SkipTheLessons(pid_t pid, FakeInput& input) {
    for (auto tried = Clock::duration::zero(); tried < kLessonTries; tried += kLessonTryEvery) {
        std::this_thread::sleep_for(kLessonTryEvery);
        if (!input.Click(pid, "lesson skip")) return false;
    }
    return true;
}

// The menu with the mouse still and moving, the hiscores, the map, the upgrade screen browsed from
// it, the map again after many such trips, a page of the comic before the first day and the intro
// card over that day, and the day's story results once its clock ran out, its lessons skipped and
// nobody served.
bool MeasureScreensAroundTheMenu(const Scratch& scratch, ScriptOpenings& scripts, FakeInput& input) {
    scripts.Clear();
    RunningGame game(scratch, {});
    if (!game.Reach(scripts, "menustate.lua", "the main menu") || !game.Measure("still main menu") ||
        !game.Measure("main menu, mouse moving", [&game] {
            if (!MoveTheMouseOver(game.Pid(), std::chrono::seconds(kMeasureSeconds)))
                std::fprintf(stderr, "The game's window was not found: the mouse stayed still\n");
        }))
        return false;
    if (!input.Ready()) {
        std::fprintf(stderr, "No X test extension (libXtst.so.6): the screens behind the menu are not measured\n");
        return true;
    }
    auto rested = [] {
        RestTheMouse();
        std::this_thread::sleep_for(milliseconds(500));
    };
    const std::string tripsMade = "map after " + std::to_string(kShopTrips) + " shop trips";
    const std::string resultsAfterTrips = "story results after " + std::to_string(kShopTrips) + " trips";
    return game.ClickTo(input, scripts, "hiscores", "hiscores.lua", "the hiscores") && (rested(), true) &&
           game.Measure("hiscores") && input.Click(game.Pid(), "hiscores back") &&
           game.ClickTo(input, scripts, "story", "mapstate.lua", "the map") && (rested(), true) &&
           game.Measure("map") &&
           game.ClickTo(input, scripts, "map upgrades", "upgradestate.lua", "the upgrade screen") && (rested(), true) &&
           game.Measure("upgrade screen") && input.Click(game.Pid(), "upgrades done") && (game.Settle(), true) &&
           TripsToTheShop(game, scripts, input, kShopTrips - 1) && (rested(), game.Settle(), true) &&
           game.Measure(tripsMade.c_str()) &&
           game.ClickTo(input, scripts, "map play", "comicstate.lua", "a comic page") && (rested(), true) &&
           game.Measure("a comic page") && input.Click(game.Pid(), "comic next") &&
           game.ClickTo(input, scripts, "comic next", "introstate.lua", "the intro card") && (rested(), true) &&
           game.Measure("the intro card") && (scripts.Clear(), input.Click(game.Pid(), "intro start")) &&
           SkipTheLessons(game.Pid(), input) &&
           game.Reach(scripts, "resultsstate.lua", "the story results after the trips", kTallySettle, kDayLimit) &&
           game.Measure(resultsAfterTrips.c_str());
}

// The busiest day started from the settings, which opens it running: the day, the day paused,
// then left to run out, and its results.
bool MeasureTheBusiestDay(const Scratch& scratch, ScriptOpenings& scripts, FakeInput& input, int shop, int level,
                          int clockSeconds) {
    const std::string day = "busiest day (shop " + std::to_string(shop) + ", day " + std::to_string(level) + ")";
    scripts.Clear();
    RunningGame game(scratch, {"options=shop=" + std::to_string(shop) + "&level=" + std::to_string(level)});
    if (!game.Reach(scripts, "playstate.lua", day.c_str())) return false;
    const Clock::time_point started = game.ReachedAt();
    if (!input.Ready()) return game.Measure(day.c_str());
    if (!game.Measure(day.c_str()) || !input.Press(XK_Escape)) return false;
    const Clock::time_point pausedAt = Clock::now();
    std::this_thread::sleep_for(kSettle);
    if (!game.Measure("a paused day") || !input.Press(XK_Escape)) return false;
    const Clock::duration paused = Clock::now() - pausedAt;
    scripts.Clear();
    if (!game.Reach(scripts, "resultsstate.lua", "the story results", kTallySettle, kDayLimit)) return false;
    const double realSeconds = std::chrono::duration<double>(game.ReachedAt() - started - paused).count();
    std::printf("%-40s %d s of the floor clock in %.1f s of real time: pace %.3f\n", "busiest day, run out",
                clockSeconds, realSeconds, double(clockSeconds) / realSeconds);
    return game.Measure("story results");
}

// An endless day chosen from the menu and left to itself until its stars are gone, and its results.
bool MeasureTheEndlessResults(const Scratch& scratch, ScriptOpenings& scripts, FakeInput& input) {
    if (!input.Ready()) return true;
    scripts.Clear();
    RunningGame game(scratch, {});
    return game.Reach(scripts, "menustate.lua", "the main menu") &&
           game.ClickTo(input, scripts, "endless", "endlessmode.lua", "the difficulties") &&
           game.ClickTo(input, scripts, "endless easy", "mapstate.lua", "the endless map") &&
           game.ClickTo(input, scripts, "map endless play", "introstate.lua", "the endless intro") &&
           game.ClickTo(input, scripts, "intro start", "resultsstate.lua", "the endless results", kTallySettle,
                        kDayLimit) &&
           game.Measure("endless results");
}

int Inside(const std::string& gameProgram) {
    Scratch scratch;
    scratch.gameProgram = CopyTheGame(scratch, gameProgram);
    if (scratch.gameProgram.empty()) return 1;
    for (const char* folder : {"data", "state", "runtime"})
        std::filesystem::create_directories(scratch.folder.File(folder));
    std::filesystem::permissions(scratch.folder.File("runtime"), std::filesystem::perms::owner_all);
    setenv("XDG_DATA_HOME", scratch.folder.File("data").c_str(), 1);
    setenv("XDG_STATE_HOME", scratch.folder.File("state").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", scratch.folder.File("runtime").c_str(), 1);

    const std::string dayFile = scratch.folder.File("busiest-day");
    if (!PrepareProfile(scratch, dayFile)) {
        std::fprintf(stderr, "The player's profile could not be made\n");
        return 1;
    }
    int shop = 0, level = 0, clockSeconds = 0;
    std::ifstream(dayFile) >> shop >> level >> clockSeconds;

    const pid_t windowManager = Start({"openbox"}, {}, scratch.folder.File("openbox-output.txt"));
    std::this_thread::sleep_for(milliseconds(1000));
    if (!Alive(windowManager)) {
        std::fprintf(stderr, "openbox did not start\n");
        return 1;
    }
    RestTheMouse();

    ScriptOpenings scripts(FolderOf(scratch.gameProgram) + "/assets/scripts");
    if (!scripts.Watching()) {
        std::fprintf(stderr, "The game's scripts cannot be watched\n");
        return 1;
    }
    std::printf("load average before: %s\n", LoadAverage().c_str());
    FakeInput input;
    // The busiest day last: left to run out, it is the longest.
    const bool measured = MeasureScreensAroundTheMenu(scratch, scripts, input) &&
                          MeasureTheEndlessResults(scratch, scripts, input) &&
                          MeasureTheBusiestDay(scratch, scripts, input, shop, level, clockSeconds);
    std::printf("load average after: %s\n", LoadAverage().c_str());
    Stop(windowManager);
    return measured ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string gameProgram =
        argc > 1 ? std::filesystem::absolute(argv[1]).string() : FolderOf(os::ProgramPath()) + "/boutique";
    if (getenv(kInsideMarker) != nullptr) return Inside(gameProgram);
    // Again, inside a virtual screen of its own.
    setenv(kInsideMarker, "1", 1);
    const std::string self = os::ProgramPath();
    const char* args[] = {"xvfb-run", "-a", "-s", kScreen, self.c_str(), gameProgram.c_str(), nullptr};
    execvp(args[0], const_cast<char* const*>(args));
    std::fprintf(stderr, "xvfb-run could not be started: the benchmark needs it (make deps installs it)\n");
    return 1;
}
