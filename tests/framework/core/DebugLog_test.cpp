/*
 * Tests the debug log. InitDebugLog with a folder starts logfile.txt there empty, and
 * InitDebugLog(nullptr) turns logging off. Each line is a time, ": " and the message cut to 29999
 * characters, and past 102400 bytes writing goes back to 51200 behind a marker. When the folder
 * can't be used, or the log's name is taken by something else, lines go to kindling.log in
 * XDG_STATE_HOME, which is started afresh each run. When that name is taken too, lines go to
 * standard error.
 */
#include "framework/core/DebugLog.h"

#include "FileTestSupport.h"
#include "platform/os/TemporaryFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The text the log writes at offset 51200 when it wraps.
const std::string kMarker = "\n\n\n\n ****************** LOG WRAP AROUND ******************\n\n\n\n";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text after the time and ": " of a log line.
std::string messageOf(const std::string& line) {
    // Matches a weekday, month, day, hh:mm:ss and year followed by ": ", the same form as the
    // earlier-run line written further down.
    static const std::regex timed(R"(^[A-Z][a-z]{2} [A-Z][a-z]{2} \d\d \d\d:\d\d:\d\d \d{4}: )");
    std::smatch match;
    // A line without the time yields a marked text, so a failing comparison shows the line instead
    // of an empty message.
    if (!std::regex_search(line, match, timed)) return "<untimed line: " + line.substr(0, 40) + ">";
    return match.suffix();
}

// Points XDG_STATE_HOME (where the log falls back to) at a folder while it lives.
class StateHomeAt : public EnvironmentValue {
public:
    explicit StateHomeAt(const std::string& folder) : EnvironmentValue("XDG_STATE_HOME", folder) {}
};

// A log in a fresh folder for one test; logging is off again afterwards.
class LogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.Path().empty());
        InitDebugLog(temp.File("logs").c_str());
    }
    // Logging is turned off so that no later test writes into this test's removed temporary
    // folder.
    void TearDown() override { InitDebugLog(nullptr); }

    std::string logText() const { return readFile(temp.File("logs/logfile.txt")); }

    os::TemporaryFolder temp;
};

}  // namespace

TEST_F(LogFixture, LinesAreTimeColonBlankMessage) {
    EXPECT_EQ(GetDebugLogPath(), TString(temp.File("logs/logfile.txt").c_str()));
    DebugLog("Switching current directory to: %s", "/games");
    DebugLog("%d lines", 2);
    auto lines = linesOf(logText());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(messageOf(lines[0]), "Switching current directory to: /games");
    EXPECT_EQ(messageOf(lines[1]), "2 lines");
}

// A second InitDebugLog on the same folder empties the file. After InitDebugLog(nullptr) the path
// is empty and lines are dropped.
TEST_F(LogFixture, ANewRunStartsWithAnEmptyLogAndOffMeansNothingIsWritten) {
    DebugLog("from the previous run");
    InitDebugLog(temp.File("logs").c_str());
    EXPECT_EQ(logText(), "");
    DebugLog("first");
    EXPECT_EQ(linesOf(logText()).size(), 1u);

    InitDebugLog(nullptr);
    EXPECT_EQ(GetDebugLogPath(), TString());
    DebugLog("dropped");
    EXPECT_EQ(linesOf(readFile(temp.File("logs/logfile.txt"))).size(), 1u);
}

// An argument of exactly 29999 characters fits whole. A longer argument, a 40000-character format
// and a 30000-character format are each cut to 29999.
TEST_F(LogFixture, LongTextIsCutAt29999Characters) {
    const std::string huge(40000, 'm');
    const struct {
        std::string format;
        std::string argument;
        size_t length;
    } cases[] = {
        {"%s", std::string(29999, 'a'), 29999},
        {"%s", huge, 29999},
        {huge, "", 29999},                                  // an over-long format text itself
        {std::string(30000, 'f'), "", 29999},
    };
    for (const auto& c : cases) {
        // Each case starts a fresh log so that its single line can be counted.
        InitDebugLog(temp.File("logs").c_str());
        // Formats of plain letters take no argument, so the 0 is passed and ignored.
        if (c.argument.empty()) DebugLog(c.format.c_str(), 0);
        else DebugLog(c.format.c_str(), c.argument.c_str());
        auto lines = linesOf(logText());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(messageOf(lines[0]).size(), c.length) << "format of " << c.format.size();
    }
}

TEST_F(LogFixture, WrapsPast102400BytesBehindTheMarkerAt51200) {
    const std::string filler(1000, 'x');
    while (logText().size() <= 102400) DebugLog("%s", filler.c_str());
    const std::string beforeWrap = logText();

    DebugLog("after the wrap");
    DebugLog("and the next one");
    const std::string text = logText();
    EXPECT_EQ(text.size(), beforeWrap.size()) << "the tail of the old text stays until overwritten";
    EXPECT_EQ(text.substr(0, 51200), beforeWrap.substr(0, 51200));
    EXPECT_EQ(text.substr(51200, kMarker.size()), kMarker);

    auto after = linesOf(text.substr(51200 + kMarker.size()));
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(messageOf(after[0]), "after the wrap");
    EXPECT_EQ(messageOf(after[1]), "and the next one");
}

// Eight threads write 800 lines. Each message must parse behind its time and all 800 must be
// distinct, which fails if lines mix partway through.
TEST_F(LogFixture, EightThreadsWriteWholeLines) {
    constexpr int kThreads = 8;
    constexpr int kLinesEach = 100;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < kLinesEach; ++i) DebugLog("thread %d line %03d %s", t, i, "payload-payload-payload");
        });
    for (auto& writer : writers) writer.join();

    std::set<std::string> seen;
    for (const std::string& line : linesOf(logText())) seen.insert(messageOf(line));
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLinesEach));
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kLinesEach; ++i) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "thread %d line %03d payload-payload-payload", t, i);
            EXPECT_TRUE(seen.count(expected)) << expected;
        }
}

TEST_F(LogFixture, AnUnwritableFolderSendsLinesToKindlingLogInTheStateFolder) {
    // A plain file named blocker stands where the log folder would be made, so the log can't be
    // opened there. The fallback file lands in state/deeper, a folder that did not exist before.
    std::ofstream(temp.File("blocker")) << "a file where the log folder should be";
    const std::string state = temp.File("state/deeper");
    {
        const StateHomeAt stateHome(state);
        InitDebugLog(temp.File("blocker/logs").c_str());
        DebugLog("kept somewhere");
    }

    auto lines = linesOf(readFile(state + "/kindling.log"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(messageOf(lines[0]), "kept somewhere");
}

// Whatever takes the log's name once the run has made it (a link to a file elsewhere, a FIFO, a
// file put there) is never written into: the line goes to the fallback file; and when the
// fallback's name is taken too, to the standard error stream. Before, the log opened whatever it
// found at the name, and wrote through a link. (A full disk is shown by FailedWrites.)
TEST_F(LogFixture, WhatTakesTheLogsNameIsNeverWrittenInto) {
    const std::string state = temp.File("state");
    std::filesystem::create_directories(state);
    const StateHomeAt stateHome(state);
    const std::string log = temp.File("logs/logfile.txt");
    const std::string outside = temp.File("outside.txt");
    std::ofstream(outside) << "a file of someone else's\n";
    // The log file is made first, so each later step replaces a name that this run already
    // created.
    DebugLog("made the log");

    std::filesystem::remove(log);
    std::filesystem::create_symlink(outside, log);
    DebugLog("after the link");
    std::filesystem::remove(log);
    ASSERT_EQ(mkfifo(log.c_str(), 0644), 0);
    // The FIFO's read end is opened non-blocking so that the log could open it for writing.
    // Reading nothing afterwards shows that no line went in.
    const int fifo = open(log.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifo, 0);
    DebugLog("after the FIFO");
    char byte = 0;
    EXPECT_LE(read(fifo, &byte, 1), 0) << "written into the FIFO";
    close(fifo);
    std::filesystem::remove(log);
    std::ofstream(log) << "put there\n";
    DebugLog("after the file");

    EXPECT_EQ(readFile(outside), "a file of someone else's\n");
    EXPECT_EQ(readFile(log), "put there\n");
    std::vector<std::string> kept;
    for (const std::string& line : linesOf(readFile(state + "/kindling.log"))) kept.push_back(messageOf(line));
    EXPECT_EQ(kept, (std::vector<std::string>{"after the link", "after the FIFO", "after the file"}));

    std::filesystem::remove(state + "/kindling.log");
    // With the fallback's name also taken by a link, the line must reach standard error and the
    // linked file must stay unchanged.
    std::filesystem::create_symlink(outside, state + "/kindling.log");
    testing::internal::CaptureStderr();
    DebugLog("Could not save %s", "user:hiscore.dat");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(readFile(outside), "a file of someone else's\n");
    const std::vector<std::string> lines = linesOf(errors);
    ASSERT_EQ(lines.size(), 1u) << errors;
    EXPECT_EQ(messageOf(lines[0]), "Could not save user:hiscore.dat");
}

// A run's first line in the fallback file starts it afresh, as a new log starts empty: a longer
// file left by an earlier run never shows its old lines below the new ones. Later lines of the
// same run follow the first.
TEST_F(LogFixture, TheFallbackFileHoldsOnlyTheLinesOfThisRun) {
    std::ofstream(temp.File("blocker")) << "a file where the log folder should be";
    const std::string state = temp.File("state");
    std::filesystem::create_directories(state);
    const StateHomeAt stateHome(state);
    std::string earlier;
    // The earlier run's 40 lines outnumber this run's, so any old line left behind would show up
    // after the new ones.
    for (int i = 0; i < 40; ++i) earlier += "Sat Dec 05 13:45:00 2026: a line of an earlier run\n";
    std::ofstream(state + "/kindling.log") << earlier;

    InitDebugLog(temp.File("blocker/logs").c_str());
    DebugLog("first of this run");
    DebugLog("second of this run");
    std::vector<std::string> lines = linesOf(readFile(state + "/kindling.log"));
    ASSERT_EQ(lines.size(), 2u) << readFile(state + "/kindling.log");
    EXPECT_EQ(messageOf(lines[0]), "first of this run");
    EXPECT_EQ(messageOf(lines[1]), "second of this run");

    // A second InitDebugLog stands for the next run and restarts the fallback file with its one
    // line.
    InitDebugLog(temp.File("blocker/logs").c_str());
    DebugLog("the next run");
    lines = linesOf(readFile(state + "/kindling.log"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(messageOf(lines[0]), "the next run");
}
