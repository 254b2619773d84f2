// What the real game costs the machine while the player looks at a still screen, and on the busiest
// day. The Release program runs under xvfb-run beside a window manager (openbox), with the dummy
// sound driver, its presents counted by a preloaded swap counter (PresentCounter.cpp); the mouse
// rests outside its window. For ten seconds at the still main menu, ten seconds at the menu with
// the mouse moving over it (the cursor must follow: a frame for each move, up to the pacing's
// limit), and ten seconds of the busiest shipped story day (BusiestLevel.h; started from the menu
// by the "shop" and "level" settings, so it runs at once, nobody playing), it prints:
//   wake-ups/s: the main thread's context switches per second, voluntary and not;
//   cpu %: the whole process's CPU time (every thread: the software rasteriser has its own) as a
//     share of one core;
//   frames/s: pictures presented per second.
// These are figures, not a verdict: the program fails only when the game does not start or does
// not reach a screen (a screen is up once the game has opened its script). The player's profile is
// made beforehand in a scratch user folder, so the game starts as for a player who played before.
//
// Usage: bench_game_idle_load [game program]   (default: the boutique beside this program)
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
#include "platform/os/Process.h"
#include "platform/os/TemporaryFolder.h"
// Last: the X headers' macros (None, Bool, Status...) would change the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kInsideMarker = "IDLE_LOAD_BENCH_INSIDE_X";
constexpr const char* kScreen = "-screen 0 1280x1024x24";
constexpr int kMeasureSeconds = 10;
// Music starting, the first pictures loading, a screen's fade: none of it belongs to the figures.
constexpr auto kSettle = milliseconds(3000);
constexpr auto kReachLimit = std::chrono::seconds(60);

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
};

// The main thread's context switches, the process's CPU ticks and the presents so far.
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
};

Figures Between(const Sample& first, const Sample& last) {
    const double seconds = std::chrono::duration<double>(last.at - first.at).count();
    const double ticksPerSecond = double(sysconf(_SC_CLK_TCK));
    return {double(last.switches - first.switches) / seconds,
            100.0 * double(last.cpuTicks - first.cpuTicks) / ticksPerSecond / seconds,
            double(last.frames - first.frames) / seconds};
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

// The game's own start-up in a child process, there only to make the profile of a player who
// played before (for the game's program folder, whose path is the install key the profile is
// filed under) and to find the busiest day; writes "shop level", counted from 1, to dayFile.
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
                const BusiestDay day = FindBusiestDay();
                std::ofstream(days) << day.shopIndex + 1 << ' ' << day.levelIndex + 1 << '\n';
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
    // never got there.
    bool Reach(ScriptOpenings& scripts, const std::string& screenScript, const char* what) {
        const Clock::time_point started = Clock::now();
        bool there = false;
        while (!there && Alive(pid_) && Clock::now() - started < kReachLimit) {
            std::this_thread::sleep_for(milliseconds(100));
            there = scripts.WasOpened(screenScript);
        }
        if (!there) {
            std::fprintf(stderr, "%s: the game did not get there; its log:\n%s\n", what,
                         ReadWhole(scratch_.LogFile()).c_str());
            return false;
        }
        std::this_thread::sleep_for(kSettle);
        return true;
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
        std::printf("%-40s wake-ups/s %7.1f   cpu %5.1f %% of a core   frames/s %5.1f\n", what,
                    figures.wakeUpsPerSecond, figures.cpuPercent, figures.framesPerSecond);
        std::fflush(stdout);
        return true;
    }

private:
    const Scratch& scratch_;
    pid_t pid_;
};

int Inside(const std::string& gameProgram) {
    Scratch scratch;
    scratch.gameProgram = gameProgram;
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
    int shop = 0, level = 0;
    std::ifstream(dayFile) >> shop >> level;

    const pid_t windowManager = Start({"openbox"}, {}, scratch.folder.File("openbox-output.txt"));
    std::this_thread::sleep_for(milliseconds(1000));
    if (!Alive(windowManager)) {
        std::fprintf(stderr, "openbox did not start\n");
        return 1;
    }
    RestTheMouse();

    ScriptOpenings scripts(std::filesystem::canonical(FolderOf(gameProgram) + "/assets/scripts").string());
    if (!scripts.Watching()) {
        std::fprintf(stderr, "The game's scripts cannot be watched\n");
        return 1;
    }
    bool measured = false;
    {
        RunningGame menu(scratch, {});
        measured = menu.Reach(scripts, "menustate.lua", "the main menu") && menu.Measure("still main menu") &&
                   menu.Measure("main menu, mouse moving", [&menu] {
                       if (!MoveTheMouseOver(menu.Pid(), std::chrono::seconds(kMeasureSeconds)))
                           std::fprintf(stderr, "The game's window was not found: the mouse stayed still\n");
                   });
    }
    if (measured) {
        const std::string day = "busiest day (shop " + std::to_string(shop) + ", day " + std::to_string(level) + ")";
        scripts.Clear();
        RunningGame game(scratch, {"options=shop=" + std::to_string(shop) + "&level=" + std::to_string(level)});
        measured = game.Reach(scripts, "playstate.lua", day.c_str()) && game.Measure(day.c_str());
    }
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
