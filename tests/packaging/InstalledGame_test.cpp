// The game as `make install` and `make package` put it on a player's machine: installed into a
// scratch DESTDIR (and, where the test asks, packaged and unpacked), its files where the desktop
// looks for them and valid, started from an unrelated folder until its menu, ended by SIGTERM.
// It finds its content by its own location, writes only below the user's folders, and keeps the
// players of other installations in the profile.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/FileNames.h"
#include "framework/core/InstallKey.h"
#include "framework/core/TPrefs.h"
#include "framework/core/TSettingsMap.h"
#include "platform/os/TemporaryFolder.h"
#include "tests/game/GameProcess.h"
// Last: the X headers' macros (None, Bool, Status...) would change the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <png.h>

namespace {

namespace fs = std::filesystem;

const std::string kProgramFolder = GAME_INSTALL_PROGRAM_DIR;
const std::string kContentFolder = GAME_INSTALL_CONTENT_DIR;
const std::string kAppId = GAME_APP_ID;
const std::string kProgramName = fs::path(GAME_PROGRAM).filename().string();

// The menu says in the log that it opened when asked for a direct start it cannot make: no play
// screen opens, and the line is written only once the menu is up.
const std::vector<std::string> kToTheMenu = {"--multiple", "options=shop=0"};
const char* const kMenuOpened = "Direct start refused: shop \"0\"";
constexpr std::chrono::seconds kStartWithin{180};
constexpr std::chrono::seconds kQuitWithin{120};

struct CommandResult {
    int exitCode = -1;
    std::string output;
};

// Runs a shell command line made by the test itself (every part quoted); its output and exit code.
CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, got);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file and folder below a tree with its size and last change: what a run may not alter.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot(const fs::path& tree) {
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> found;
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
        const std::uintmax_t size = entry.is_regular_file() ? entry.file_size() : 0;
        found[entry.path().string()] = {size, entry.last_write_time()};
    }
    return found;
}

// The profile as the game keeps it below the user's folders, read and written through the
// preferences store with the key of one installation, as that installation's game would.
class Profile {
public:
    explicit Profile(const std::string& userFolders, const std::string& settingsFile)
        : folder_(GameProcess::GameDataFolder(userFolders)) {
        fs::create_directories(folder_);
        const std::string settings = ReadFile(settingsFile);
        const size_t start = settings.find("<encryptionkey>") + std::string("<encryptionkey>").size();
        encryptionKey_ = settings.substr(start, settings.find("</encryptionkey>") - start);
    }
    ~Profile() {
        ResetFileNames();
        TSettingsMap::Clear();
    }
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    void AddPlayer(const std::string& programFolder, const char* name) {
        TPrefs prefs = Open(programFolder, true);
        ASSERT_TRUE(prefs.SetString("name", name, prefs.GetUserCount(), true));
    }
    std::vector<std::string> Players(const std::string& programFolder) {
        const TPrefs prefs = Open(programFolder, false);
        std::vector<std::string> names;
        for (int user = 0; user < prefs.GetUserCount(); ++user) {
            TString name;
            prefs.GetString(name, "name", "", user);
            names.push_back(name.CStr());
        }
        return names;
    }
    std::string File() const { return ReadFile(folder_ + "/prefs.dat"); }

private:
    TPrefs Open(const std::string& programFolder, bool saving) {
        ResetFileNames();
        SetSpecialFolders(folder_.c_str(), folder_.c_str(), folder_.c_str());
        TSettingsMap::Set("encryptionkey", encryptionKey_.c_str());
        TSettingsMap::Set("installkey", MakeInstallKey(programFolder.c_str()));
        return TPrefs(saving);
    }

    std::string folder_;
    std::string encryptionKey_;
};

// One start of a game's program from a folder of its own, until its menu, ended by SIGTERM.
void PlayUntilTheMenu(const std::string& program, const std::string& userFolders, const std::string& workingFolder) {
    GameProcess game({program, kToTheMenu, userFolders, workingFolder});
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitFor(kMenuOpened, kStartWithin)) << game.Written();
    const int status = game.Signal(SIGTERM, kQuitWithin);
    ASSERT_NE(status, -1) << "SIGTERM ends the game";
    EXPECT_EQ(GameProcess::ExitCode(status), 0) << game.Written();
}

// A tree the game was installed into: its prefix below a scratch root.
class InstalledTree {
public:
    // The build tree's install rules, run with DESTDIR into the scratch root.
    static CommandResult Install(const std::string& root, const std::string& prefix) {
        return RunCommand("DESTDIR=" + Quoted(root) + " " + Quoted(CMAKE_COMMAND) + " --install " +
                          Quoted(GAME_BUILD_FOLDER) + " --prefix " + Quoted(prefix));
    }

    explicit InstalledTree(std::string prefix) : prefix_(std::move(prefix)) {}

    std::string Path(const std::string& relative) const { return prefix_ + "/" + relative; }
    std::string ProgramFolder() const { return Path(kProgramFolder) + "/"; }
    std::string Program() const { return ProgramFolder() + kProgramName; }
    std::string SettingsFile() const { return Path(kContentFolder) + "/assets/settings.xml"; }

    // What the desktop and the package manager need of an installed game, below the prefix.
    static std::vector<std::string> ExpectedFiles() {
        std::vector<std::string> files = {
            kProgramFolder + "/" + kProgramName,
            kContentFolder + "/assets/settings.xml",
            kContentFolder + "/assets/scripts/mainloop.lua",
            kContentFolder + "/assets/LICENSES.md",
            "share/applications/" + kAppId + ".desktop",
            "share/metainfo/" + kAppId + ".metainfo.xml",
            "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
            "share/doc/boutique/copyright",
        };
        for (const char* size : {"48x48", "64x64", "128x128", "256x256"})
            files.push_back(std::string("share/icons/hicolor/") + size + "/apps/" + kAppId + ".png");
        return files;
    }

private:
    std::string prefix_;
};

// Starts the game of a tree from an unrelated folder until its menu and ends it with SIGTERM: it
// exits with 0, its profile is saved below the scratch user's folders, and neither its own tree nor
// the folder it was started in gains or changes anything.
void ExpectARunFromElsewhereThatWritesOnlyForTheUser(const InstalledTree& tree, const fs::path& treeRoot,
                                                     const os::TemporaryFolder& scratch) {
    const std::string user = scratch.File("user");
    const std::string elsewhere = scratch.File("elsewhere");
    fs::create_directories(elsewhere);
    Profile profile(user, tree.SettingsFile());
    profile.AddPlayer(tree.ProgramFolder(), "Ann");
    const std::string before = profile.File();
    const auto treeBefore = Snapshot(treeRoot);

    PlayUntilTheMenu(tree.Program(), user, elsewhere);

    EXPECT_TRUE(profile.File() != before) << "the game saved the profile on its way out";
    EXPECT_EQ(profile.Players(tree.ProgramFolder()), std::vector<std::string>{"Ann"});
    EXPECT_TRUE(Snapshot(treeRoot) == treeBefore) << "the installed tree was written to";
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "the working folder was written to";
}

class InstalledGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new os::TemporaryFolder;
        installed_ = Install();
    }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }
    static CommandResult Install() { return InstalledTree::Install(Root(), "/usr/local"); }
    static std::string Root() { return scratch_->File("root"); }
    static InstalledTree Tree() { return InstalledTree(Root() + "/usr/local"); }

    void SetUp() override { ASSERT_EQ(installed_.exitCode, 0) << installed_.output; }

    static os::TemporaryFolder* scratch_;
    static CommandResult installed_;
};

os::TemporaryFolder* InstalledGame::scratch_ = nullptr;
CommandResult InstalledGame::installed_;

TEST_F(InstalledGame, PutsEachFileWhereTheDesktopLooksForIt) {
    for (const std::string& file : InstalledTree::ExpectedFiles())
        EXPECT_TRUE(fs::is_regular_file(Tree().Path(file))) << file;
    // The icons are the desktop's; of them the game's content holds only the one on its window.
    std::vector<std::string> icons;
    for (const auto& entry : fs::directory_iterator(Tree().Path(kContentFolder + "/assets/icons")))
        icons.push_back(entry.path().filename().string());
    EXPECT_EQ(icons, std::vector<std::string>{"icon_128.png"});
}

TEST_F(InstalledGame, TheDesktopEntryAndTheMetainfoValidate) {
    const std::string entry = Tree().Path("share/applications/" + kAppId + ".desktop");
    const CommandResult desktop = RunCommand("desktop-file-validate " + Quoted(entry));
    EXPECT_EQ(desktop.exitCode, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "");
    const CommandResult metainfo = RunCommand("appstreamcli validate --no-net " +
                                              Quoted(Tree().Path("share/metainfo/" + kAppId + ".metainfo.xml")));
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.output;

    // The menu starts the program where the install put it, not wherever DESTDIR staged it.
    const std::string text = ReadFile(entry);
    EXPECT_NE(text.find("\nExec=/usr/local/" + kProgramFolder + "/" + kProgramName + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=" + kAppId + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nCategories=Game;"), std::string::npos) << text;
    EXPECT_NE(text.find("\nTerminal=false\n"), std::string::npos) << text;
}

// Debian's machine-readable copyright format: paragraphs of fields, continuation lines indented
// (a lone dot for a blank line), no blank line inside a field.
struct CopyrightParagraph {
    std::map<std::string, std::string> fields;
    // Each field's lines after its first, the indent and a lone dot taken away.
    std::map<std::string, std::vector<std::string>> text;
};

std::vector<CopyrightParagraph> ReadCopyright(const std::string& file, std::string& problems) {
    std::vector<CopyrightParagraph> paragraphs(1);
    std::string field;
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.find_first_not_of(" \t") == std::string::npos) {
            if (!paragraphs.back().fields.empty()) paragraphs.emplace_back();
            field.clear();
        } else if (line[0] == ' ' || line[0] == '\t') {
            if (field.empty()) problems += "a continuation with no field: \"" + line + "\"\n";
            const std::string text = line.substr(line.find_first_not_of(" \t"));
            paragraphs.back().text[field].push_back(text == "." ? "" : text);
        } else if (const size_t colon = line.find(": "); colon != std::string::npos || line.back() == ':') {
            field = line.substr(0, colon == std::string::npos ? line.size() - 1 : colon);
            paragraphs.back().fields[field] = colon == std::string::npos ? "" : line.substr(colon + 2);
        } else {
            problems += "neither a field nor a continuation: \"" + line + "\"\n";
        }
    }
    if (paragraphs.back().fields.empty()) paragraphs.pop_back();
    return paragraphs;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(" \t");
        lines.push_back(first == std::string::npos ? "" : line.substr(first));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// Every package carries /usr/share/doc/<package>/copyright. Ours says what assets/LICENSES.md says,
// word for word, names a licence for every file, and gives the fonts' licence whole.
TEST_F(InstalledGame, CarriesAMachineReadableCopyrightFile) {
    std::string problems;
    const std::vector<CopyrightParagraph> paragraphs =
        ReadCopyright(ReadFile(Tree().Path("share/doc/boutique/copyright")), problems);
    EXPECT_EQ(problems, "");
    ASSERT_GE(paragraphs.size(), 2u);
    const CopyrightParagraph& header = paragraphs.front();
    EXPECT_EQ(header.fields.count("Format") ? header.fields.at("Format") : "",
              "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
    EXPECT_EQ(header.fields.count("Upstream-Name") ? header.fields.at("Upstream-Name") : "", "Boutique Rush");
    const std::vector<std::string> comment = header.text.count("Comment") ? header.text.at("Comment") : std::vector<std::string>{};
    EXPECT_EQ(comment, LinesOf(ReadFile(std::string(PROJECT_SOURCE_DIR) + "/assets/LICENSES.md")));

    std::map<std::string, std::vector<std::string>> licences;
    bool everyFile = false;
    for (size_t i = 1; i < paragraphs.size(); ++i) {
        const CopyrightParagraph& paragraph = paragraphs[i];
        ASSERT_TRUE(paragraph.fields.count("Files") && paragraph.fields.count("Copyright") &&
                    paragraph.fields.count("License"))
            << "paragraph " << i << " lacks Files, Copyright or License";
        EXPECT_FALSE(paragraph.fields.at("Copyright").empty()) << "paragraph " << i;
        const std::string& files = paragraph.fields.at("Files");
        everyFile = everyFile || files == "*";
        std::vector<std::string> patterns = {files};
        if (paragraph.text.count("Files"))
            for (const std::string& more : paragraph.text.at("Files")) patterns.push_back(more);
        for (const std::string& pattern : patterns) {
            if (pattern == "*") continue;
            EXPECT_TRUE(fs::is_regular_file(std::string(PROJECT_SOURCE_DIR) + "/" + pattern)) << pattern;
        }
        const std::vector<std::string> text = paragraph.text.count("License") ? paragraph.text.at("License") : std::vector<std::string>{};
        EXPECT_FALSE(text.empty()) << paragraph.fields.at("License") << " has no text";
        licences[paragraph.fields.at("License")] = text;
    }
    EXPECT_TRUE(everyFile) << "a paragraph for every other file (Files: *)";
    // The licences the software centre is told of, no more and no fewer.
    const std::string metainfo = ReadFile(Tree().Path("share/metainfo/" + kAppId + ".metainfo.xml"));
    const size_t start = metainfo.find("<project_license>") + std::string("<project_license>").size();
    std::string told = metainfo.substr(start, metainfo.find("</project_license>") - start);
    std::set<std::string> toldOf;
    for (size_t at = 0;;) {
        const size_t and_ = told.find(" AND ", at);
        toldOf.insert(told.substr(at, and_ - at));
        if (and_ == std::string::npos) break;
        at = and_ + 5;
    }
    std::set<std::string> ours;
    for (const auto& entry : licences) ours.insert(entry.first);
    EXPECT_EQ(ours, toldOf) << "the metainfo's project_license";
    EXPECT_EQ(licences["Bitstream-Vera"],
              LinesOf(ReadFile(std::string(PROJECT_SOURCE_DIR) + "/assets/fonts/license-dejavu.txt")));
}

TEST_F(InstalledGame, StartsFromAnyFolderAndWritesOnlyToTheUsersFolders) {
    const os::TemporaryFolder scratch;
    ExpectARunFromElsewhereThatWritesOnlyForTheUser(Tree(), Root(), scratch);
}

// The same tree moved under another prefix runs as well: nothing in it names where it was put.
TEST_F(InstalledGame, RunsWhenItsTreeIsMovedElsewhere) {
    const os::TemporaryFolder moved;
    fs::copy(Root(), moved.File("root"), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    fs::rename(moved.File("root/usr/local"), moved.File("root/opt"));
    const os::TemporaryFolder scratch;
    ExpectARunFromElsewhereThatWritesOnlyForTheUser(InstalledTree(moved.File("root/opt")), moved.File("root"), scratch);
}

// The profile's players belong to the installation that made them (the install key is the
// program's folder). A player who played from the build tree meets, once installed, a game that
// asks for a name; the file still holds their players, and the build tree finds them again.
TEST_F(InstalledGame, KeepsThePlayersOfTheBuildTreeForWhenItRunsAgain) {
    const os::TemporaryFolder scratch;
    const std::string user = scratch.File("user");
    const std::string buildTreeFolder = fs::path(GAME_PROGRAM).parent_path().string() + "/";
    Profile profile(user, Tree().SettingsFile());
    profile.AddPlayer(buildTreeFolder, "Bea");

    {
        GameProcess game({Tree().Program(), kToTheMenu, user, scratch.Path()});
        ASSERT_TRUE(game.Started());
        ASSERT_TRUE(game.WaitFor("Device identifier", kStartWithin)) << game.Written();
        const int status = game.Signal(SIGTERM, kQuitWithin);
        ASSERT_NE(status, -1) << "SIGTERM ends the game";
        EXPECT_EQ(GameProcess::ExitCode(status), 0) << game.Written();
    }
    EXPECT_TRUE(profile.Players(Tree().ProgramFolder()).empty());
    EXPECT_EQ(profile.Players(buildTreeFolder), std::vector<std::string>{"Bea"});

    PlayUntilTheMenu(GAME_PROGRAM, user, scratch.Path());
    EXPECT_EQ(profile.Players(buildTreeFolder), std::vector<std::string>{"Bea"});
}

// An X server of the test's own (Xvfb, which `make test` installs), on a display number it picks
// itself: nothing else draws there.
class PrivateXServer {
public:
    PrivateXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it takes clients.
        std::string number;
        for (char c; read(fds[0], &c, 1) == 1 && c != '\n';) number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~PrivateXServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The icon the window manager is given for the first top-level window that has one, as the
// property holds it: width, height, then 0xAARRGGBB pixels row by row. Empty when none has one.
std::vector<uint32_t> WindowIcon(const std::string& display) {
    std::vector<uint32_t> icon;
    Display* server = XOpenDisplay(display.c_str());
    if (!server) return icon;
    const Atom property = XInternAtom(server, "_NET_WM_ICON", False);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(server, DefaultRootWindow(server), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && icon.empty(); ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(server, children[i], property, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &items,
                                   &after, &data) == Success &&
                data && format == 32)
                // Format 32 comes as longs, whatever their width.
                for (unsigned long item = 0; item < items; ++item)
                    icon.push_back(uint32_t(reinterpret_cast<const unsigned long*>(data)[item]));
            if (data) XFree(data);
        }
        if (children) XFree(children);
    }
    XCloseDisplay(server);
    return icon;
}

// A PNG file's pixels as 0xAARRGGBB, row by row, with its width and height first.
std::vector<uint32_t> PngPixels(const std::string& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(2 + size_t(image.width) * image.height);
    pixels[0] = image.width;
    pixels[1] = image.height;
    if (!png_image_finish_read(&image, nullptr, pixels.data() + 2, 0, nullptr)) return {};
    return pixels;
}

// The task bar and the window switcher show the window's own icon: the desktop entry's, the same
// artgen picture the install puts in the icon theme.
TEST_F(InstalledGame, ShowsTheDesktopIconOnItsWindow) {
    const PrivateXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    const os::TemporaryFolder scratch;
    // A player who played before: the menu comes without the name dialog.
    Profile profile(scratch.File("user"), Tree().SettingsFile());
    profile.AddPlayer(Tree().ProgramFolder(), "Ann");
    GameProcess game({Tree().Program(), kToTheMenu, scratch.File("user"), scratch.Path(), RLIM_INFINITY,
                      {"DISPLAY=" + server.Display(), "SDL_VIDEODRIVER=x11"}});
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitFor(kMenuOpened, kStartWithin)) << game.Written();
    const std::vector<uint32_t> shown = WindowIcon(server.Display());
    ASSERT_NE(game.Signal(SIGTERM, kQuitWithin), -1) << "SIGTERM ends the game";

    const std::vector<uint32_t> desktops = PngPixels(Tree().Path("share/icons/hicolor/128x128/apps/" + kAppId + ".png"));
    ASSERT_EQ(desktops.size(), 2u + 128u * 128u);
    ASSERT_EQ(shown.size(), desktops.size()) << "the window's icon property holds no 128 x 128 picture";
    size_t differing = 0;
    for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != desktops[i];
    EXPECT_EQ(differing, 0u) << "pixels differ from the desktop's icon";
}

// `make package`'s Debian package, built here because this test asks for it: it holds the game,
// its dependencies come from the program's libraries, and unpacked it runs as the install does.
TEST(PackagedGame, HoldsTheGameAndRunsUnpacked) {
    const os::TemporaryFolder scratch;
    const CommandResult packed = RunCommand(Quoted(CPACK_COMMAND) + " --config " +
                                            Quoted(std::string(GAME_BUILD_FOLDER) + "/CPackConfig.cmake") + " -B " +
                                            Quoted(scratch.File("package")));
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    std::string package;
    for (const auto& entry : fs::directory_iterator(scratch.File("package")))
        if (entry.path().extension() == ".deb") package = entry.path().string();
    ASSERT_FALSE(package.empty()) << packed.output;

    const CommandResult listed = RunCommand("dpkg-deb --contents " + Quoted(package));
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    for (const std::string& file : InstalledTree::ExpectedFiles())
        EXPECT_NE(listed.output.find(" ./usr/" + file + "\n"), std::string::npos) << file << "\n" << listed.output;

    const CommandResult depends = RunCommand("dpkg-deb --field " + Quoted(package) + " Depends");
    EXPECT_NE(depends.output.find("libsdl2"), std::string::npos) << depends.output;
    EXPECT_NE(depends.output.find("libc6"), std::string::npos) << depends.output;

    const std::string unpacked = scratch.File("unpacked");
    const CommandResult extracted = RunCommand("dpkg-deb -x " + Quoted(package) + " " + Quoted(unpacked));
    ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
    ExpectARunFromElsewhereThatWritesOnlyForTheUser(InstalledTree(unpacked + "/usr"), unpacked, scratch);
}

}  // namespace
