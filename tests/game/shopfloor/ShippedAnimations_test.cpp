// The animation descriptions the game ships, called as the floor calls them: each defines every
// sequence the game asks of it (the customers' six moods, the hands' idles and walks at each
// speed, the analyzer's, the machines' at every grade, the bin's toss and the treat timer), the
// sequences the floor waits for end within ten seconds of the clock (a mad or cheering customer
// leaves, the bin takes its next load, the counter shows its treats) and leave no script behind
// where they end with die(), and the machines' sequences keep playing. Damaged copies show each
// failure being caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"
#include "framework/script/lua/lua.h"
#include "game/shopfloor/CTreatObject.h"
#include "tests/framework/graphics/AnimatedSpriteRig.h"

namespace {

// What the floor needs of a sequence once it is started.
enum class Ending {
    kAny,          // nothing: it is shown until the next one replaces it
    kLoops,        // still playing after ten seconds
    kEnds,         // over within ten seconds
    kEndsWithDie,  // over within ten seconds, its script gone with die()
};

struct AnimationCall {
    std::string description;  // asset name of the description
    std::string call;         // what the game runs: a global function and its argument
    Ending ending;

    bool operator<(const AnimationCall& other) const {
        return std::tie(description, call) < std::tie(other.description, other.call);
    }
};

constexpr uint32_t kLongestEndingMs = 10'000;
// The customers' moods with the count the floor passes; a mad or cheering customer leaves when
// the mood ends.
const std::pair<const char*, Ending> kMoodCalls[] = {{"Idle(0)", Ending::kAny},   {"Thinking(0)", Ending::kAny},
                                                     {"Unhappy(4)", Ending::kAny}, {"Happy(4)", Ending::kAny},
                                                     {"Mad(4)", Ending::kEnds},    {"Cheer(2)", Ending::kEnds}};
const char* const kWalks[] = {"WalkFront", "WalkBack", "WalkLeft", "WalkRight"};
// A treat countdown short enough to end within the limit.
constexpr int kTimerMs = 4000;

void VisitElements(TXmlNode& node, const char* element, const std::function<void(TXmlNode&)>& visit) {
    node.ResetChildIterator();
    TString name;
    TXmlNode* child = nullptr;
    while (node.GetNextChild(name, child)) {
        if (name == TString(element)) visit(*child);
        VisitElements(*child, element, visit);
    }
}

void EachElement(const char* file, const char* element, const std::function<void(TXmlNode&)>& visit) {
    TXmlNode document;
    document.Load(file);
    VisitElements(document, element, visit);
}

std::string WithXml(const TString& name) {
    const std::string text = name.CStr();
    return text.size() > 4 && text.compare(text.size() - 4, 4, ".xml") == 0 ? text : text + ".xml";
}

// Every call the floor makes into a shipped description, read from the data files that name them.
std::set<AnimationCall> ShippedCalls() {
    std::set<AnimationCall> calls;
    EachElement("data/customers.xml", "art", [&](TXmlNode& art) {
        for (const auto& [call, ending] : kMoodCalls) calls.insert({WithXml(art.GetAttribute("anim")), call, ending});
    });
    EachElement("data/player.xml", "speed", [&](TXmlNode& speed) {
        const std::string delay = speed.GetAttribute("walk_anim_delay").CStr();
        const std::string empty = WithXml(speed.GetAttribute("hands_empty"));
        const std::string hanger = WithXml(speed.GetAttribute("hands_hanger"));
        for (const char* idle : {"Idle1()", "Idle2()", "Idle3()", "Idle4()"}) calls.insert({empty, idle, Ending::kAny});
        calls.insert({hanger, "Idle()", Ending::kAny});
        for (const char* walk : kWalks) {
            for (const std::string& hands : {empty, hanger}) {
                calls.insert({hands, std::string(walk) + "(" + delay + ")", Ending::kLoops});
            }
        }
    });
    EachElement("data/docks.xml", "dock", [&](TXmlNode& dock) {
        std::vector<std::string> analyzers = {WithXml(dock.FindChild("art")->GetAttribute("asset") + "/analyzer_mk1")};
        VisitElements(dock, "upgrade", [&](TXmlNode& upgrade) { analyzers.push_back(WithXml(upgrade.GetAttribute("asset"))); });
        for (const std::string& analyzer : analyzers) {
            calls.insert({analyzer, "Idle()", Ending::kAny});
            calls.insert({analyzer, "Working()", Ending::kLoops});
            calls.insert({analyzer, "DoAnim()", Ending::kAny});
        }
    });
    EachElement("data/machines.xml", "machine", [&](TXmlNode& machine) {
        std::vector<std::string> grades = {WithXml(machine.FindChild("art")->GetAttribute("asset"))};
        VisitElements(machine, "upgrade", [&](TXmlNode& upgrade) { grades.push_back(WithXml(upgrade.GetAttribute("asset"))); });
        for (const std::string& grade : grades) {
            calls.insert({grade, "Idle()", Ending::kLoops});
            calls.insert({grade, "Working()", Ending::kLoops});
        }
    });
    EachElement("data/recycle.xml", "art", [&](TXmlNode& art) {
        calls.insert({WithXml(art.GetAttribute("asset")), "DoAnim()", Ending::kEndsWithDie});
    });
    calls.insert({WithXml(CTreatObject::kTimerAnimation), "Timer(" + std::to_string(kTimerMs) + ")", Ending::kEndsWithDie});
    return calls;
}

class ShippedAnimationsTest : public AnimatedSpriteRig {
protected:
    void SetUp() override {
        AnimatedSpriteRig::SetUp();
        IndexFolder(PROJECT_SOURCE_DIR "/assets", "");
    }

    // Plays the call as the floor does (a "DoAnimDyn" that calls it) on the test clock; the
    // problems found, each naming the description and the call.
    std::vector<std::string> Check(const AnimationCall& call) {
        const std::string where = call.description + ": " + call.call;
        auto sprite = TAnimatedSprite::Create(0);
        sprite->SetClock(&clock);
        if (!sprite->Load(call.description.c_str(), "", "")) return {call.description + ": does not load"};
        sprite->SetTexture(sprite->GetAnimatedTexture());
        TScript* script = sprite->GetScript();
        if (script == nullptr) return {call.description + ": has no script"};
        const std::string function = call.call.substr(0, call.call.find('('));
        {
            lua_State* state = script->GetState();
            TLuaStackGuard guard(state);
            PushRawGlobal(state, function.c_str());
            if (!lua_isfunction(state, -1)) return {call.description + ": defines no " + function};
        }
        const std::size_t logStart = log->Text().size();
        script->DoLuaString(("DoAnimDyn = function() " + call.call + " end").c_str());
        sprite->Play("DoAnimDyn");
        uint32_t waited = 0;
        const bool mayEnd = call.ending == Ending::kEnds || call.ending == Ending::kEndsWithDie;
        while (waited < kLongestEndingMs && (!mayEnd || sprite->IsPlaying(-1))) {
            Advance(1);
            ++waited;
        }
        std::vector<std::string> problems;
        const std::string logged = log->Text().substr(logStart);
        // A script error ends the sequence early ("lua_resume error", "Lua error").
        if (logged.find("rror") != std::string::npos) problems.push_back(where + ": " + logged);
        switch (call.ending) {
            case Ending::kAny: break;
            case Ending::kLoops:
                if (!sprite->IsPlaying(-1) || sprite->HasNoScript(-1)) problems.push_back(where + " stops before 10 s");
                break;
            case Ending::kEnds:
            case Ending::kEndsWithDie:
                if (sprite->IsPlaying(-1)) {
                    problems.push_back(where + " still plays after 10 s");
                } else if (call.ending == Ending::kEndsWithDie && !sprite->HasNoScript(-1)) {
                    problems.push_back(where + " ends without die(), leaving its script");
                }
                break;
        }
        sprite.reset();
        Advance(1);
        return problems;
    }
};

TEST_F(ShippedAnimationsTest, EachDescriptionDefinesWhatTheFloorCallsAndEndsWhereTheFloorWaits) {
    const std::set<AnimationCall> calls = ShippedCalls();
    std::set<std::string> descriptions;
    for (const AnimationCall& call : calls) descriptions.insert(call.description);
    // Three customers, two hand sheets, the analyzer, three machines at three grades (two
    // pictures), the bin and the timer.
    EXPECT_GE(descriptions.size(), 13u);
    for (const AnimationCall& call : calls) {
        for (const std::string& problem : Check(call)) ADD_FAILURE() << problem;
    }
}

struct DamagedAnimation {
    const char* name;
    const char* shipped;  // the description copied
    const char* from;     // text of the copy replaced ...
    const char* to;       // ... by this
    const char* call;
    Ending ending;
    const char* expected;  // the problem must contain this
};

const DamagedAnimation kDamagedAnimations[] = {
    {"an endless Mad", "customers/shopper_red.xml", "function Mad(n) for i = 1, n do", "function Mad(n) while true do",
     "Mad(4)", Ending::kEnds, "Mad(4) still plays after 10 s"},
    {"a customer without Cheer", "customers/shopper_blue.xml", "function Cheer(", "function Cheers(", "Cheer(2)",
     Ending::kEnds, "defines no Cheer"},
    {"a bin that never dies", "stations/recycle_bin.xml", "1}) die()", "1})", "DoAnim()", Ending::kEndsWithDie,
     "ends without die()"},
    {"a machine that stops working", "machines/fabricator.xml", "function Working() while true do",
     "function Working() for i = 1, 2 do", "Working()", Ending::kLoops, "stops before 10 s"},
    {"a timer with a script error", "treats/timer.xml", "frames{", "no_such_function{", "Timer(400)",
     Ending::kEndsWithDie, "attempt to call global `no_such_function'"},
};

void PrintTo(const DamagedAnimation& damage, std::ostream* out) { *out << damage.name; }

class DamagedAnimationTest : public ShippedAnimationsTest, public ::testing::WithParamInterface<DamagedAnimation> {};

TEST_P(DamagedAnimationTest, IsReported) {
    const DamagedAnimation& damage = GetParam();
    std::ifstream in(std::string(PROJECT_SOURCE_DIR "/assets/") + damage.shipped, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find(damage.from);
    ASSERT_NE(at, std::string::npos) << damage.shipped << " no longer holds " << damage.from;
    text.replace(at, std::string(damage.from).size(), damage.to);
    // Beside the original, so the copy finds the same sheet.
    const std::string folder = std::string(damage.shipped).substr(0, std::string(damage.shipped).rfind('/'));
    const std::string copy = folder + "/damaged_copy.xml";
    Publish(copy, text);
    const std::vector<std::string> problems = Check({copy, damage.call, damage.ending});
    const bool found = std::any_of(problems.begin(), problems.end(),
                                   [&](const std::string& problem) { return problem.find(damage.expected) != std::string::npos; });
    std::string all;
    for (const std::string& problem : problems) all += "  " + problem + "\n";
    EXPECT_TRUE(found) << "expected a problem with: " << damage.expected << "\ngot:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedAnimationTest, ::testing::ValuesIn(kDamagedAnimations),
                         [](const ::testing::TestParamInfo<DamagedAnimation>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
