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
#include <string>
#include <utility>
#include <vector>

#include "framework/core/FileNames.h"
#include "framework/core/InstallKey.h"
#include "framework/core/TPrefs.h"
#include "framework/core/TSettingsMap.h"
#include "platform/os/TemporaryFolder.h"
#include "tests/game/GameProcess.h"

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
    // The icons are the desktop's; the game's content is what the game reads.
    EXPECT_FALSE(fs::exists(Tree().Path(kContentFolder + "/assets/icons")));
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
