/*
 * Checks the shipped assets against every rule, then proves each check notices damage: each case
 * gets a fresh copy of assets/ in a scratch folder, beside an empty sources folder and a copy of
 * the shipped rules. The case then changes files, code or rules, and CheckAll runs over that copy.
 * The case passes when at least one problem line contains the case's expected text. The helpers
 * above the table edit the copy's files: they rewrite one cursor pixel, write PNG or text files,
 * replace the first match of some text, or move a goal value from one level to another. The order
 * is always copy, create the sources folder, damage, check.
 */
#include "ContentCheck.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "tools/artgen/PngEncoder.h"

namespace {

namespace fs = std::filesystem;
using content::Kind;
using content::Problems;
using content::Rules;

// The project root comes from the PROJECT_SOURCE_DIR macro, which must be defined when this file
// is compiled. Both tests read the shipped assets/ below it.
const fs::path kProject = PROJECT_SOURCE_DIR;

// Puts each problem on its own line, indented by two spaces, for a failure message. No problems
// give an empty string.
std::string Joined(const Problems& problems) {
    std::string text;
    for (const std::string& problem : problems) text += "  " + problem + "\n";
    return text;
}

// Scans the real source folders game, framework and engine, so code references and orphans are
// judged against the whole program. It passes only when CheckAll reports nothing.
TEST(ContentCheck, ShippedContentKeepsEveryRule) {
    const Problems problems = content::CheckAll(
        kProject / "assets", {kProject / "game", kProject / "framework", kProject / "engine"}, content::ShippedRules());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// A copy of the shipped assets/ beside a source folder of its own, damaged by one case.
struct Damaged {
    // Root of the copied assets/; the case damages files here.
    fs::path assets;
    // Only this folder is handed to CheckAll as sources. It starts empty, so the only code the
    // check sees is code a case writes into it.
    fs::path sources;
    // Starts as ShippedRules(). Being a member held by value, it lets a case change tables or
    // limits without touching the shipped rules.
    Rules rules;
};

// Decodes the cursor, sets one pixel to the given RGBA, re-encodes it and writes it over the same
// file. x must be below the width and y below the height. An ASSERT failure inside this void
// helper returns from it early and fails the test.
void ChangeCursor(const Damaged& d, const std::string& name, int x, int y, std::uint8_t r, std::uint8_t g,
                  std::uint8_t b, std::uint8_t a) {
    const fs::path file = d.assets / "cursors" / (name + ".png");
    content::Picture picture;
    std::string error;
    ASSERT_TRUE(content::DecodePicture(file, &picture, &error)) << error;
    // Four bytes a pixel, row by row: pixel (5, 12) of a 32-wide cursor starts at byte (12 * 32 +
    // 5) * 4 = 1556. The product is taken in size_t so that it cannot overflow int.
    std::uint8_t* pixel = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
    pixel[0] = r, pixel[1] = g, pixel[2] = b, pixel[3] = a;
    const std::vector<std::uint8_t> png = EncodePng(picture.rgba, picture.width, picture.height, true);
    // The temporary ofstream truncates the file and closes it at the end of the statement, so the
    // new picture is complete before any check reads it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
}

// Writes a picture whose every byte is 200, so each pixel is RGBA (200, 200, 200, 200). Only its
// size matters to the cases that use it: a 1025-wide screen or a 16 x 16 cursor. The parent
// folders are created first, so it also works for a folder that is not there yet.
void WritePng(const fs::path& file, int width, int height) {
    const std::vector<std::uint8_t> png =
        EncodePng(std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 200), width, height, false);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
}

// Creates the folders, then replaces the whole file with the text, byte for byte.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Replaces the first `from` in a file of the copy by `to`.
void Replace(const Damaged& d, const std::string& file, const std::string& from, const std::string& to) {
    // Reads the whole file as bytes; binary mode keeps its line endings as they are.
    std::ifstream in(d.assets / file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find(from);
    // Stops the case when the shipped file no longer holds the text. Without this, the copy would
    // stay undamaged and the case would be testing nothing.
    ASSERT_NE(at, std::string::npos) << file << " no longer holds " << from;
    text.replace(at, from.size(), to);
    WriteText(d.assets / file, text);
}

// Where the value of a goal attribute ("amount" or "expert") of a level of a shop file starts in its
// text; npos when there is none.
std::size_t GoalValueAt(const std::string& text, int level, const std::string& attribute = "amount") {
    // Each search starts where the one before it matched, and npos passes through every step. For
    // "<level number=\"5\"><goal amount=\"300\"", the result is the position of the 3, just past
    // amount=\".
    const std::size_t at = text.find("<level number=\"" + std::to_string(level) + "\">");
    const std::size_t goal = at == std::string::npos ? at : text.find("<goal ", at);
    const std::string value = attribute + "=\"";
    const std::size_t found = goal == std::string::npos ? goal : text.find(value, goal);
    return found == std::string::npos ? found : found + value.size();
}

// Gives a level of a shop file of the copy the goal value of another of its levels.
void CopyGoal(const Damaged& d, const std::string& file, int fromLevel, int toLevel,
              const std::string& attribute = "amount") {
    // Takes the value of one level up to its closing quote and writes it over the other level's
    // value, up to that one's closing quote, so the two may differ in length. With level 5 at
    // "450" and level 6 at "500", level 6 becomes "450" and no longer rises.
    std::ifstream in(d.assets / file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t from = GoalValueAt(text, fromLevel, attribute), to = GoalValueAt(text, toLevel, attribute);
    ASSERT_NE(from, std::string::npos) << file << " has no goal at level " << fromLevel;
    ASSERT_NE(to, std::string::npos) << file << " has no goal at level " << toLevel;
    const std::string amount = text.substr(from, text.find('"', from) - from);
    text.replace(to, text.find('"', to) - to, amount);
    WriteText(d.assets / file, text);
}

struct DamageCase {
    // Shown in failure output through PrintTo below; mapped to a test name at instantiation.
    const char* name;
    // Applied to a fresh copy; it may change files under assets, files under sources, or the
    // rules.
    std::function<void(Damaged&)> damage;
    const char* expected;  // a problem line must contain this
};

// Each case makes exactly one change. Its expected text is matched as a substring, so it can be a
// whole line or just a telling part of one, and other problems may be reported too.
const DamageCase kDamageCases[] = {
    {"data names a missing picture",
     [](Damaged& d) {
         // The new file is checked only because this row is added to the rules' reference table.
         d.rules.dataReferences.push_back({"data/racks.xml", "rack", "picture", Kind::Picture});
         // The first rack names a picture that exists. The broken one sits inside a group, so the
         // case also proves that the lookup finds elements at any depth.
         WriteText(d.assets / "data/racks.xml",
                   "<racks><rack picture=\"ui/button_normal\"/><group><rack picture=\"ui/no_such_plate\"/></group></racks>");
     },
     "<rack picture=\"ui/no_such_plate\">"},
    {"data names a missing label",
     [](Damaged& d) {
         d.rules.dataReferences.push_back({"data/buttons.xml", "button", "label", Kind::Label});
         // One good label and one missing label: only the second may be reported.
         WriteText(d.assets / "data/buttons.xml", "<buttons><button label=\"windowtitle\"/><button label=\"nolabel\"/></buttons>");
     },
     "label=\"nolabel\""},
    {"a shop file names a missing floor",
     [](Damaged& d) { fs::remove(d.assets / "shop/shop1_floor.png"); },
     "data/shop_1.xml: <background floor=\"shop/shop1_floor\"> names nothing"},
    {"a dock's folder lacks a pad",
     [](Damaged& d) { fs::remove(d.assets / "docks/client/pad_over.png"); },
     "<art asset=\"docks/client\"> names nothing in assets/ (docks/client/pad_over)"},
    {"a picture is named by nothing",
     [](Damaged& d) { fs::copy_file(d.assets / "ui/button_normal.png", d.assets / "ui/button_spare.png"); },
     "ui/button_spare.png: named by nothing"},
    {"a script names a picture only in a comment",
     [](Damaged& d) {
         fs::copy_file(d.assets / "ui/button_normal.png", d.assets / "ui/button_commented.png");
         // The name appears only in a line comment and in a block comment, beside an unrelated
         // long-bracket string, so the copied picture must still count as named by nothing.
         WriteText(d.assets / "scripts/notes.lua", "-- \"ui/button_commented\"\n--[[ 'ui/button_commented' ]]\nlocal a = [[x]]\n");
     },
     "ui/button_commented.png: named by nothing"},
    {"a computed name is missing",
     [](Damaged& d) { d.rules.computedNames.push_back("map/level_golden"); },
     "\"map/level_golden\" is not in assets/"},
    {"a label is defined twice",
     [](Damaged& d) {
         std::ifstream in(d.assets / "strings.xml", std::ios::binary);
         std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
         const std::string row = "<Row><Cell><Data>goal</Data></Cell><Cell><Data>Target</Data></Cell></Row>";
         // Puts the duplicate row before the last </Table>, after the shipped row for "goal". The
         // later row would then win, which is what CheckLabels forbids.
         text.insert(text.rfind("</Table>"), row);
         WriteText(d.assets / "strings.xml", text);
     },
     "label \"goal\" is defined more than once"},
    {"code asks for a missing label",
     [](Damaged& d) { WriteText(d.sources / "game/a.cpp", "void f(T* t) { t->GetString(\"no_such_label\"); }"); },
     "label \"no_such_label\""},
    {"the floor looks up a label the strings lack",
     [](Damaged& d) {
         // Renames the label in the strings, so the code's lookup of the old name finds nothing.
         Replace(d, "strings.xml", "<Row><Cell><Data>color_bonus</Data>", "<Row><Cell><Data>colour_bonus</Data>");
         WriteText(d.sources / "game/e.cpp", "const TString label = LookUpFloorString(\"color_bonus\");");
     },
     "label \"color_bonus\" is not in strings.xml"},
    {"a screen looks up a missing label in a choice",
     [](Damaged& d) { WriteText(d.sources / "game/f.cpp", "SetText(ShellString(done ? \"key_complete\" : \"key_halfway\"));"); },
     "label \"key_halfway\" is not in strings.xml"},
    {"a label family lacks a member",
     [](Damaged& d) {
         Replace(d, "strings.xml", "<Row><Cell><Data>shop3</Data>", "<Row><Cell><Data>shop_3</Data>");
         // The family "shop%d" takes its numbers from the rules' range. Renaming shop3 leaves a
         // gap in that range, which must be reported by the member's full name.
         WriteText(d.sources / "game/g.cpp", "board->Set(LookUpFloorString(TString::Format(\"shop%d\", shop + 1)));");
     },
     "label \"shop3\" is not in strings.xml"},
    {"a label family has no range",
     [](Damaged& d) { WriteText(d.sources / "game/h.cpp", "SetText(ShellString(TString::Format(\"mode%d_name\", mode)));"); },
     "labels \"mode%d_name\" have no number range in the rules"},
    {"a label the code puts together is missing",
     [](Damaged& d) { Replace(d, "strings.xml", "<Row><Cell><Data>failure_4</Data>", "<Row><Cell><Data>failure_four</Data>"); },
     "label \"failure_4\" is not in strings.xml"},
    {"a lesson names a missing label",
     [](Damaged& d) { Replace(d, "data/tutorial.xml", "string=\"tutorial_pay\"", "string=\"tutorial_payment\""); },
     "string=\"tutorial_payment\""},
    {"code names a missing picture",
     [](Damaged& d) { WriteText(d.sources / "game/b.cpp", "auto t = Load(\"ui/no_such_frame\");"); },
     "\"ui/no_such_frame\" is not in assets/"},
    {"a numbered sound has a gap",
     [](Damaged& d) {
         fs::remove(d.assets / "audio/sfx/sfx_typing_03.ogg");
         // The name carries a "?group=1000" suffix and a %02d number. The expected line names
         // "sfx_typing_03.ogg" without the suffix, so the check must strip it and expand the
         // range.
         WriteText(d.sources / "game/c.cpp", "Play(\"audio/sfx/sfx_typing_%02d.ogg?group=1000\", n);");
     },
     "\"audio/sfx/sfx_typing_03.ogg\" is not in assets/"},
    {"a numbered name has no range",
     [](Damaged& d) { WriteText(d.sources / "game/d.cpp", "Play(\"audio/sfx/step_%d.ogg\", n);"); },
     "has no number range"},
    {"a sound is nested below audio/sfx",
     [](Damaged& d) {
         fs::create_directories(d.assets / "audio/sfx/ui");
         // A valid sound that is placed one folder too deep: it must be reported by its place, not
         // by its content.
         fs::copy_file(d.assets / "audio/sfx/button_click.ogg", d.assets / "audio/sfx/ui/click.ogg");
     },
     "audio/sfx/ui/click.ogg: sounds are Ogg files directly in audio/sfx or audio/music"},
    {"an effect is stereo",
     [](Damaged& d) { fs::copy_file(d.assets / "audio/music/menu.ogg", d.assets / "audio/sfx/loop.ogg"); },
     "audio/sfx/loop.ogg: 2 channels"},
    {"a sound does not decode",
     [](Damaged& d) { WriteText(d.assets / "audio/sfx/broken.ogg", "OggS but nothing else"); },
     "audio/sfx/broken.ogg: does not decode"},
    {"a name has capitals",
     [](Damaged& d) { fs::copy_file(d.assets / "ui/button_normal.png", d.assets / "ui/Button_Big.png"); },
     "ui/Button_Big.png: names are lower-case"},
    {"a picture is too wide", [](Damaged& d) { WritePng(d.assets / "screens/wide.png", 1025, 2); },
     "screens/wide.png: 1025 x 2 pixels"},
    {"a picture does not decode", [](Damaged& d) { WriteText(d.assets / "ui/broken.png", "not a png"); },
     "ui/broken.png: does not decode as PNG"},
    {"a cursor figure pixel is pure white",
     [](Damaged& d) { ChangeCursor(d, "arrow", 5, 12, 255, 255, 255, 255); }, "pure white"},
    {"a cursor pixel is half transparent",
     [](Damaged& d) { ChangeCursor(d, "hand_open", 17, 23, 254, 254, 254, 128); }, "half transparent"},
    {"a transparent cursor pixel is not white",
     [](Damaged& d) { ChangeCursor(d, "hand_closed", 0, 0, 0, 0, 0, 0); }, "transparent but not white"},
    {"a cursor hot spot is off the figure",
     [](Damaged& d) { ChangeCursor(d, "hand_open", 17, 23, 255, 255, 255, 0); }, "(17, 23) is not on the figure"},
    {"a pointing cursor reaches above its hot spot",
     [](Damaged& d) { ChangeCursor(d, "hand_click_up", 4, 0, 59, 42, 64, 255); }, "reaches above the hot spot"},
    {"a cursor is missing", [](Damaged& d) { fs::remove(d.assets / "cursors/hand_closed.png"); },
     "cursors/hand_closed.png: missing"},
    {"a cursor is not 32 x 32", [](Damaged& d) { WritePng(d.assets / "cursors/arrow.png", 16, 16); },
     "16 x 16 pixels, not 32 x 32"},
    {"a kept setting is gone",
     [](Damaged& d) { WriteText(d.assets / "settings.xml", "<?xml version=\"1.0\"?><settings><vsync>1</vsync></settings>"); },
     "setting \"encryptionkey\" is missing"},
    {"a script compiles text",
     [](Damaged& d) { WriteText(d.assets / "scripts/menu.lua", "local f = loadstring(\"return 1\")\n"); },
     "scripts/menu.lua: calls loadstring"},
    {"a script does not compile",
     [](Damaged& d) { WriteText(d.assets / "scripts/broken.lua", "function (\n"); }, "scripts/broken.lua: does not compile"},
    {"assets outgrow the budget", [](Damaged& d) { d.rules.budgetBytes = 1000; }, "over the budget of 1000"},
    // The shop files, the data's numbers and ids, the tinted pictures.
    {"a story day has seven queue places",
     [](Damaged& d) {
         // Adds three more places after the first one at 760,530. The expected line counts 7 on
         // level 1, which is above the limit of 6.
         Replace(d, "data/shop_2.xml", "<queue_layout pos=\"760,530\"/>",
                 "<queue_layout pos=\"760,530\"/><queue_layout pos=\"1,1\"/><queue_layout pos=\"2,2\"/>"
                 "<queue_layout pos=\"3,3\"/>");
     },
     "data/shop_2.xml level 1: 7 queue places, more than 6"},
    {"an endless day grows the queue past six",
     [](Damaged& d) { Replace(d, "data/shop_1_endless.xml", "<level number=\"2\">", "<level number=\"2\"><queue_layout pos=\"1,1\"/>"); },
     "data/shop_1_endless.xml level 8: 7 queue places"},
    {"a tint is spelt True",
     [](Damaged& d) { Replace(d, "data/shop_3.xml", "tint_active=\"true\"", "tint_active=\"True\""); },
     "has tint_active=\"True\""},
    {"an endless day has no goal increment",
     [](Damaged& d) { Replace(d, "data/shop_1_endless.xml", "<goal_increment amount=\"200\"/>", ""); },
     "data/shop_1_endless.xml level 2: an endless day without a goal increment"},
    {"a day has no clock time", [](Damaged& d) { Replace(d, "data/shop_4.xml", "<clock time=\"", "<clock_time time=\""); },
     "data/shop_4.xml level 1: no clock time"},
    {"a day has no spawn intervals",
     [](Damaged& d) { Replace(d, "data/shop_1.xml", "spawn_interval=\"9000,8000\"", "spawn_interval=\"\""); },
     "data/shop_1.xml level 1: no spawn intervals"},
    {"a floor preview names no grade",
     [](Damaged& d) { Replace(d, "data/shop_1.xml", "newyork_floor_mk2\"", "newyork_floor_big\""); },
     "<floor_upgrade asset=\"backgrounds/newyork_floor_big\"> does not end in mk2 or mk3"},
    {"a decor preview names no grade",
     [](Damaged& d) { Replace(d, "data/upgrades.xml", "upgrades/decor_mk3\"", "upgrades/decor_mk3_big\""); },
     "data/upgrades.xml: <upgrade texture=\"upgrades/decor_mk3_big\"> does not end in mk2 or mk3"},
    {"a shop names a wrong customer id",
     [](Damaged& d) { Replace(d, "data/shop_2.xml", "<type id=\"1\"", "<type id=\"42\""); },
     "data/shop_2.xml: <type id=\"42\"> names no customer of data/customers.xml"},
    {"a walk-out earns money",
     [](Damaged& d) { Replace(d, "data/customers.xml", "leave_penalty=\"-10\"", "leave_penalty=\"10\""); },
     "<miscellaneous leave_penalty=\"10\"> is outside"},
    {"an accessory wish above 100 percent",
     [](Damaged& d) { Replace(d, "data/customers.xml", "request_percent=\"10\"", "request_percent=\"110\""); },
     "<accessory request_percent=\"110\"> is outside 0..100"},
    {"a mannequin type out of range",
     [](Damaged& d) { Replace(d, "data/items.xml", "mannequin_type=\"2\"", "mannequin_type=\"3\""); },
     "<item mannequin_type=\"3\"> is outside 0..2"},
    // Playable content: every wish can be served, every upgrade sold does something.
    {"a doodazzler has two buttons",
     [](Damaged& d) { Replace(d, "data/shop_1.xml", "<button id=\"300\" name=\"Bow\"/>", "<button id=\"300\" name=\"Bow\"/><button id=\"301\" name=\"Belt\"/>"); },
     "data/shop_1.xml level 7: doodazzler Doodazzler has 2 buttons"},
    {"a customer wishes for what no machine of her day makes",
     [](Damaged& d) { Replace(d, "data/customers.xml", "item_request=\"1,2,-1,-1\"", "item_request=\"1,4,-1,-1\""); },
     "data/shop_1.xml level 8: no machine of the day makes Gala's wish (garment 1, tint 4"},
    {"an endless day's wish loses its machine",
     [](Damaged& d) { Replace(d, "data/shop_1_endless.xml", "<type id=\"4\" item_id=\"0\"/>\n    </client>", "<type id=\"4\" item_id=\"0\"/></client><button id=\"100\" name=\"RoseDress\" target=\"1000,Fabricator,1\" tint_active=\"true\" tint_id=\"1\"/>"); },
     "data/shop_1_endless.xml level 8: no machine of the day makes Gala's wish"},
    {"a machine's upgrade names no station",
     [](Damaged& d) { Replace(d, "data/upgrades.xml", " station=\"Doodazzler\" texture=\"upgrades/doodazzler\"/>\n  <upgrade key=\"3.1\"", " texture=\"upgrades/doodazzler\"/>\n  <upgrade key=\"3.1\""); },
     "data/upgrades.xml: upgrade 3.0 improves machine 1200 but names the station \"\""},
    {"a machine's upgrade names another machine",
     [](Damaged& d) { Replace(d, "data/upgrades.xml", "upgrade_body_4_0\" station=\"Patternizer\"", "upgrade_body_4_0\" station=\"Fabricator\""); },
     "upgrade 4.0 improves machine 1100 but names the station \"Fabricator\""},
    {"an upgrade is sold that nothing reads",
     [](Damaged& d) { Replace(d, "data/upgrades.xml", "<upgrade key=\"1.2\" active=\"0\"/>", "<upgrade key=\"1.2\" active=\"1\" value=\"10\"/>"); },
     "data/upgrades.xml: upgrade 1.2 is for sale, but no data file reads it"},
    {"a data file reads a key that is no upgrade",
     [](Damaged& d) { Replace(d, "data/player.xml", "key=\"1.1\"", "key=\"1.9\""); },
     "data/player.xml: <upgrade key=\"1.9\"> names no upgrade of data/upgrades.xml"},
    {"a story goal asks next to nothing of the autopilot's worst day",
     [](Damaged& d) { d.rules.goalBand.leastEarned[4][9] = 1'000'000; }, "data/shop_5.xml level 10: goal"},
    {"a story goal asks more than the autopilot's worst day allows",
     [](Damaged& d) { d.rules.goalBand.leastEarned[0][0] = 100; },
     "data/shop_1.xml level 1: goal"},
    // A slower player (a second a move in the first shop) who earned less than the goal asks
    // loses the day at her first try.
    {"a story goal asks more than a slower player earned",
     [](Damaged& d) { d.rules.goalBand.slowerLeastEarned[0][3] = 100; },
     "data/shop_1.xml level 4: goal 270 is 270 % of the least a slower player earned at her first try ($100 at 1000 "
     "ms a move), above 90 %"},
    {"a story goal asks more than a slower player earned in a later shop",
     [](Damaged& d) { d.rules.goalBand.slowerLeastEarned[3][0] = 200; },
     "a slower player earned at her first try ($200 at 500 ms a move), above 90 %"},
    // The goal (near $600) lies in the band of a 30 % aim of $2000, but asks less than a third of
    // it.
    {"a later story goal asks less than a third of the autopilot's worst day",
     [](Damaged& d) { d.rules.goalBand.aimPercent[1][6] = 30, d.rules.goalBand.leastEarned[1][6] = 2000; },
     "asks less than a third of the least the autopilot earned ($2000)"},
    {"a story day asks no more than the day before",
     [](Damaged& d) { CopyGoal(d, "data/shop_3.xml", 5, 6); },
     "data/shop_3.xml level 6: goal"},
    // The first shop's last day asks half of the autopilot's least money: asked on the first day,
    // a newcomer still reading the lessons would lose it.
    {"the first shop's first day asks what its last does",
     [](Damaged& d) { d.rules.goalBand.aimPercent[0][0] = d.rules.goalBand.aimPercent[0][9]; },
     "data/shop_1.xml level 1: goal"},
    {"an expert goal asks no more than the day before's",
     [](Damaged& d) { CopyGoal(d, "data/shop_2.xml", 4, 5, "expert"); },
     "data/shop_2.xml level 5: expert goal"},
    {"a description's script does not compile",
     [](Damaged& d) {
         // The missing parenthesis breaks the script inside the machine's description, which is
         // checked like a script file.
         Replace(d, "machines/fabricator.xml", "function Idle()", "function Idle(");
     },
     "machines/fabricator.xml: does not compile"},
    {"a description compiles text",
     [](Damaged& d) { Replace(d, "stations/recycle_bin.xml", "1}) die()", "1}) loadstring(\"x\")"); },
     "stations/recycle_bin.xml: calls loadstring"},
    // The credits' blocks scroll side by side: a piece that wraps puts its block a row off.
    {"a credits piece wraps in its column",
     [](Damaged& d) { Replace(d, "data/credits.txt", "Game design|", "Game design, story and every one of the drawings|"); },
     "lines in its 270-px left column"},
    {"a credits heading wraps across the width",
     [](Damaged& d) {
         // Longer than the 560-px heading can hold on one line.
         Replace(d, "data/credits.txt", "[Made by]",
                 "[Made by a small team in a small room above a small dress shop, with a great deal of tea]");
     },
     "lines in its 560-px heading"},
    {"a tinted garment is coloured",
     [](Damaged& d) {
         std::vector<std::uint8_t> rose(8 * 8 * 4, 255);
         // Each pixel keeps red and alpha at 255, with green at 120 and blue at 140, giving the
         // colour (255, 120, 140) that the expected line reports for pixel (0, 0).
         for (std::size_t at = 0; at < rose.size(); at += 4) rose[at + 1] = 120, rose[at + 2] = 140;
         const std::vector<std::uint8_t> png = EncodePng(rose, 8, 8, true);
         // Overwrites the shipped dress picture, whose folder already exists in the copy.
         std::ofstream(d.assets / "items/garments/dress.png", std::ios::binary)
             .write(reinterpret_cast<const char*>(png.data()), png.size());
     },
     "items/garments/dress.png: pixel (0, 0) is coloured (255, 120, 140)"},
};

// Names the case when a test fails, instead of printing its bytes.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

// The fixture holds no state: each case builds its own scratch copy in the test body.
class DamagedContent : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedContent, IsReported) {
    ScratchFolder scratch;
    // Rules start as the shipped rules, so a case differs from shipped content only by its own
    // damage.
    Damaged damaged{scratch.Path() / "assets", scratch.Path() / "src", content::ShippedRules()};
    // The whole shipped assets/ is copied for every case, so that no case sees another's damage.
    fs::copy(kProject / "assets", damaged.assets, fs::copy_options::recursive);
    // Created even when a case writes no code, so that CheckAll always gets an existing sources
    // folder.
    fs::create_directories(damaged.sources);
    GetParam().damage(damaged);
    const Problems problems = content::CheckAll(damaged.assets, {damaged.sources}, damaged.rules);
    bool found = false;
    // The search stops once a match is found. Any line that contains the expected text is enough.
    for (const std::string& problem : problems) found = found || problem.find(GetParam().expected) != std::string::npos;
    EXPECT_TRUE(found) << "expected a problem with: " << GetParam().expected << "\ngot:\n" << Joined(problems);
}

// Names each instance after its case, so a failure points at the damage.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedContent, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                             std::string name;
                             // Each character that is not a letter or digit becomes '_', since
                             // test names allow only those: "a cursor is not 32 x 32" becomes
                             // "a_cursor_is_not_32_x_32". Two case names that differ only in
                             // punctuation would map to the same name. The cast keeps isalnum
                             // defined for negative char values.
                             for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
