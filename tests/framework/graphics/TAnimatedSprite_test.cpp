// Animated sprites playing their scripts on a test clock, run by the platform's task list.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/framework/graphics/AnimatedSpriteRig.h"

namespace {

using Timeline = std::vector<std::pair<int, int>>;

class AnimatedSpriteTest : public AnimatedSpriteRig {};

TEST_F(AnimatedSpriteTest, TheMadeUpDoAnimShowsEachFrameFor60MsAndThenEnds) {
    auto sprite = Sprite();
    sprite->Play("DoAnim");
    EXPECT_TRUE(sprite->IsPlaying(0));
    EXPECT_EQ(sprite->GetCurrentFrame(), 0) << "the first frame shows at once";
    // Each pair is a frame and how many sampled milliseconds showed it; the lengths add up to the
    // 200 asked for. The frames change at 60 and 120 ms, giving 59, 60 and the remaining 81.
    EXPECT_EQ(Runs(FramesOver(*sprite, 200)), (Timeline{{0, 59}, {1, 60}, {2, 81}}));
    EXPECT_FALSE(sprite->IsPlaying(0)) << "the sequence returned after the last wait";
    EXPECT_FALSE(sprite->HasNoScript(0)) << "a finished sequence keeps its script";
}

TEST_F(AnimatedSpriteTest, AFadeLowersTheAlphaInEqualStepsOncePerFrame) {
    PublishScripted("anims/fade.xml", "function Fade() fadeout(4) frames{1,2,3,1,2,3} end");
    auto sprite = Sprite("anims/fade");
    sprite->Play("Fade");
    std::vector<float> alphas{sprite->GetDrawSpec().alpha};
    for (int i = 0; i < 6; ++i) {
        Advance(16);
        alphas.push_back(sprite->GetDrawSpec().alpha);
    }
    // fadeout(4) takes a quarter off per frame. The first step already lands when Play runs
    // (0.75), and alpha stays at 0 while the last frames go on. Quarters are exact in float, so
    // exact comparison holds.
    EXPECT_EQ(alphas, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(AnimatedSpriteTest, StopPausesTheThreadAndPauseFalseResumesIt1MsLater) {
    PublishScripted("anims/steps.xml", "function Steps() SetCurrentFrame(0) WaitLuaNextFrame(100) SetCurrentFrame(1) "
                                       "WaitLuaNextFrame(100) SetCurrentFrame(2) end");
    auto sprite = Sprite("anims/steps");
    sprite->Play("Steps");
    Advance(50);
    // The sequence stops itself from inside the script, 50 ms into its first 100 ms wait.
    sprite->GetScript()->DoLuaString("stop()");
    Advance(500);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    EXPECT_TRUE(sprite->IsPlaying(0)) << "paused, still inside the sequence";
    // Resuming does not move the frame at once; the rest of the interrupted wait is not served,
    // and the next step runs 1 ms later.
    sprite->Pause(false, 0);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    Advance(1);
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
    // The wait the sequence asked for applies again from there.
    EXPECT_EQ(Runs(FramesOver(*sprite, 101)), (Timeline{{1, 99}, {2, 2}}));
}

TEST_F(AnimatedSpriteTest, IsPlayingAndPauseReachChildrenToTheGivenDepth) {
    PublishScripted("anims/wait.xml", "function Wait() SetCurrentFrame(1) WaitLuaNextFrame(10) SetCurrentFrame(2) end");
    auto parent = Sprite("anims/wait");
    auto child = Sprite("anims/wait");
    auto grandchild = Sprite("anims/wait");
    parent->AddChild(child);
    child->AddChild(grandchild);
    grandchild->Play("Wait");
    // Depth 0 is the sprite itself, 1 its children and 2 their children; -1 reaches all levels.
    // The only playing sprite is two levels down.
    EXPECT_FALSE(parent->IsPlaying(0));
    EXPECT_FALSE(parent->IsPlaying(1));
    EXPECT_TRUE(parent->IsPlaying(2));
    EXPECT_TRUE(parent->IsPlaying(-1));

    // A pause to depth 1 stops at the child, so the grandchild runs on to frame 2.
    parent->Pause(true, 1);
    Advance(20);
    EXPECT_EQ(grandchild->GetCurrentFrame(), 2) << "two levels down: out of reach";
    grandchild->Play("Wait");
    parent->Pause(true, -1);
    Advance(20);
    EXPECT_EQ(grandchild->GetCurrentFrame(), 1);
    // As with Stop, unpausing continues 1 ms later past the wait it was held in, here to frame 2,
    // and the sequence then ends.
    parent->Pause(false, -1);
    Advance(1);
    EXPECT_EQ(grandchild->GetCurrentFrame(), 2);
    EXPECT_FALSE(parent->IsPlaying(-1));
}

TEST_F(AnimatedSpriteTest, RandomStaysBetweenItsBounds) {
    auto sprite = Sprite();
    TScript* script = sprite->GetScript();
    struct Case {
        const char* call;
        std::set<std::string> results;
    };
    // The upper bound is left out (0..3 gives 0, 1, 2). Reversed or equal bounds give the first
    // one, and numbers are rounded first (-2.6 becomes -3). Lower-case random with NaN gives 0.
    // Each set is what 200 draws must together show.
    const Case cases[] = {
        {"Random(5, 5)", {"5"}},
        {"Random(0, 3)", {"0", "1", "2"}},
        {"Random(3, 0)", {"3"}},
        {"Random(-2.6, -1)", {"-3", "-2"}},
        {"Random(2147483647, -2147483648)", {"2147483647"}},
        {"random(0 / 0, 1)", {"0"}},
    };
    for (const Case& c : cases) {
        std::set<std::string> seen;
        for (int i = 0; i < 200; ++i) {
            script->DoLuaString((std::string("r = ") + c.call).c_str());
            seen.insert(Global(script, "r"));
        }
        EXPECT_EQ(seen, c.results) << c.call;
    }
    // The widest range: its width needs more than 32 bits.
    EXPECT_LT(TAnimatedSprite::Random(-2147483647 - 1, 2147483647), 2147483647);
}

TEST_F(AnimatedSpriteTest, AMissingSequenceIsLoggedAndTheThreadStaysIdle) {
    auto sprite = Sprite();
    sprite->Play("Nowhere");
    // The failed start is reported through the log capture; the sprite keeps its script and stays
    // on frame 0.
    EXPECT_TRUE(log->Has("lua_resume error: ")) << log->Text();
    EXPECT_FALSE(sprite->IsPlaying(0));
    EXPECT_FALSE(sprite->HasNoScript(0));
    Advance(100);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    sprite->Play("DoAnim");
    EXPECT_TRUE(sprite->IsPlaying(0)) << "the sprite plays on";
}

TEST_F(AnimatedSpriteTest, DieDropsTheScriptAndTheNextPlayBuildsItAgain) {
    PublishScripted("anims/die.xml",
                    "function Bye() SetCurrentFrame(2) WaitLuaNextFrame(10) die() end function DoAnim() frames{1,2} end");
    auto sprite = Sprite("anims/die");
    sprite->GetScript()->DoLuaString("marker = 'old script'");
    sprite->Play("Bye");
    EXPECT_FALSE(sprite->HasNoScript(0));
    // The sequence reaches die() after its 10 ms wait, and the sprite then has no script.
    Advance(10);
    EXPECT_TRUE(sprite->HasNoScript(0));
    EXPECT_FALSE(sprite->IsPlaying(0));
    Advance(50);
    sprite->Play("DoAnim");
    EXPECT_FALSE(sprite->HasNoScript(0));
    // The rebuilt script is a new state, so a global set in the old one reads as nil.
    EXPECT_EQ(Global(sprite->GetScript(), "marker"), "nil") << "a new state";
    // Lua frame numbers start at 1 while GetCurrentFrame starts at 0, so frames{1,2} shows 0 then
    // 1. With no delay() call the change comes at 16 ms, so the runs are 15 and 2 of 17.
    EXPECT_EQ(Runs(FramesOver(*sprite, 17)), (Timeline{{0, 15}, {1, 2}})) << "the library's own delay again";
}

TEST_F(AnimatedSpriteTest, HasNoScriptLooksAtChildrenToTheGivenDepth) {
    // Made without a texture (compare the last check), while Sprite() gives the rig's animated
    // sprite.
    auto parent = TAnimatedSprite::Create(0);
    auto child = Sprite();
    auto grandchild = Sprite();
    parent->AddChild(child);
    child->AddChild(grandchild);
    // Before any Play, no sprite at any depth has a script.
    EXPECT_TRUE(parent->HasNoScript(-1));
    grandchild->Play("DoAnim");
    EXPECT_TRUE(parent->HasNoScript(0));
    EXPECT_TRUE(parent->HasNoScript(1));
    EXPECT_FALSE(parent->HasNoScript(2));
    EXPECT_FALSE(parent->HasNoScript(-1));
    parent->Play("DoAnim");
    EXPECT_TRUE(parent->HasNoScript(0)) << "without a texture nothing plays";
}

TEST_F(AnimatedSpriteTest, TheGamesOwnSequenceDefinedThroughGetScriptPlays) {
    auto sprite = Sprite();
    sprite->GetScript()->DoLuaString("function DoAnimDyn() delay(20) frames{3,2,3} end");
    sprite->Play("DoAnimDyn");
    // delay(20) moves the frame at 20 and 40 ms; frames{3,2,3} shows as 2, 1, 2 because of the
    // one-based Lua numbering.
    EXPECT_EQ(Runs(FramesOver(*sprite, 70)), (Timeline{{2, 19}, {1, 20}, {2, 31}}));
    // Defined while a thread runs: it reaches the thread's globals as well.
    sprite->Play("DoAnim");
    // Defined while DoAnim's thread runs; Later still plays and sets its frame at once.
    sprite->GetScript()->DoLuaString("function Later() SetCurrentFrame(1) end");
    sprite->Play("Later");
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
}

TEST_F(AnimatedSpriteTest, ASequenceCanRemoveItsOwnSpriteFromTheParentHoldingTheLastReference) {
    PublishScripted("anims/leave.xml",
                    "function Leave() SetCurrentFrame(1) WaitLuaNextFrame(10) RemoveSprite() SetCurrentFrame(2) end "
                    "function LeaveNow() RemoveSprite() end");
    auto parent = TSprite::Create(0, nullptr);
    const int before = TSprite::GetLiveCount();
    // The task count is taken before the loop so leftover scripts can be checked at the end.
    const size_t tasks = platform->GetTaskList()->Size();
    for (const char* sequence : {"Leave", "LeaveNow"}) {
        SCOPED_TRACE(sequence);
        auto sprite = Sprite("anims/leave");
        parent->AddChild(sprite);
        // After the reset the parent holds the only reference, so `raw` is the way to reach the
        // sprite; RemoveSprite inside the sequence drops that last reference.
        TAnimatedSprite* raw = sprite.get();
        sprite.reset();
        raw->Play(sequence);
        Advance(30);
        EXPECT_TRUE(parent->GetChildren().empty());
        // Both the removal after a wait (Leave) and the one at once (LeaveNow) bring the live
        // count back to what it was before the sprite was made.
        EXPECT_EQ(TSprite::GetLiveCount(), before);
    }
    // The calls after the sprite went find no functions of it.
    EXPECT_TRUE(log->Has("attempt to call global `SetCurrentFrame'")) << log->Text();
    // The scripts left behind were deleted once no task pass held them any more.
    EXPECT_EQ(platform->GetTaskList()->Size(), tasks);
    auto root = Sprite();
    // With no parent, RemoveSprite changes nothing.
    root->RemoveSprite();
    EXPECT_EQ(root->GetParent(), nullptr) << "a root sprite stays as it is";
}

// Destroys one sprite and starts another from inside a task pass, as the game's update does.
class SwapTask : public TTask {
public:
    // Holds the test's own shared pointer, so DoTask can destroy the sprite from inside the task
    // pass.
    SwapTask(std::shared_ptr<TAnimatedSprite>* doomed, TAnimatedSprite* next) : doomed_(doomed), next_(next) {}
    bool DoTask() override {
        doomed_->reset();
        next_->Play("DoAnim");
        return false;
    }

private:
    std::shared_ptr<TAnimatedSprite>* doomed_;
    TAnimatedSprite* next_;
};

TEST_F(AnimatedSpriteTest, ASpriteDestroyedDuringATaskPassLeavesTheListSound) {
    auto doomed = Sprite();
    doomed->Play("DoAnim");
    auto next = Sprite();
    // The task list receives a raw pointer made with new.
    platform->AddTask(new SwapTask(&doomed, next.get()));
    Advance(1);
    EXPECT_EQ(doomed, nullptr);
    // `next` starts during the pass at 1 ms, so its runs over 130 ms are 59, 60 and the remaining
    // 11.
    EXPECT_EQ(Runs(FramesOver(*next, 130)), (Timeline{{0, 59}, {1, 60}, {2, 11}})) << "the new thread is listed";
}

TEST_F(AnimatedSpriteTest, StopHandsTheThreadsGlobalsBackToTheScript) {
    PublishScripted("anims/env.xml",
                    "function Mark() marked = 'yes' WaitLuaNextFrame(10) end "
                    "function Swap() local env = {onlyThere = 1} setmetatable(env, {__index = _G}) env._G = env "
                    "setfenv(0, env) WaitLuaNextFrame(10) end "
                    "function Spoil() local globals = getfenv(0) globals._G = 5 WaitLuaNextFrame(10) end");
    auto sprite = Sprite("anims/env");
    sprite->Play("Mark");
    // Stopping while the thread waits must leave a global set inside the thread visible to the
    // script.
    sprite->Stop();
    EXPECT_EQ(Global(sprite->GetScript(), "marked"), "yes");

    // Swap gives its thread a table of its own as globals, with the old globals behind __index and
    // _G pointing at the new table.
    sprite->Play("Swap");
    sprite->Stop();
    TScript* script = sprite->GetScript();
    EXPECT_EQ(Global(script, "onlyThere"), "1");
    EXPECT_EQ(Global(script, "_tempGlobalEnv"), "nil");
    script->DoLuaString("copied = marked");
    // `marked` is found through the __index of the table handed back.
    EXPECT_EQ(Global(script, "copied"), "yes") << "the old globals stay reachable";

    // A thread whose _G is no table has nothing to hand back.
    sprite->Play("Spoil");
    // With _G set to 5 there is no table to hand back. Stop must leave the script working and log
    // no setfenv error.
    sprite->Stop();
    sprite->GetScript()->DoLuaString("alive = 1");
    EXPECT_EQ(Global(sprite->GetScript(), "alive"), "1");
    EXPECT_FALSE(log->Has("setfenv")) << log->Text();
}

TEST_F(AnimatedSpriteTest, WaitingWhereNoYieldIsPossibleReturnsAtOnce) {
    PublishScripted("anims/noyield.xml",
                    "showFrame() topLevel = 'ran on' "
                    "function Guarded() pcall(showFrame) SetCurrentFrame(2) WaitLuaNextFrame(10) SetCurrentFrame(1) end");
    auto sprite = Sprite("anims/noyield");
    // The top-level showFrame() ran while the file loaded and the script went on to set topLevel.
    // Inside pcall there is no yield either, so Guarded goes straight on to frame 2 and waits only
    // at WaitLuaNextFrame.
    sprite->Play("Guarded");
    EXPECT_EQ(Global(sprite->GetScript(), "topLevel"), "ran on");
    EXPECT_EQ(sprite->GetCurrentFrame(), 2);
    EXPECT_TRUE(sprite->IsPlaying(0));
    Advance(10);
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
}

TEST_F(AnimatedSpriteTest, ThreadsRunOnTheClockTheCallerGives) {
    TClock floor;
    floor.SetTime(5000);
    auto sprite = Sprite();
    sprite->Play("DoAnim");
    // The thread started on the rig's clock and from here reads `floor`, which the test sets by
    // hand and runs through RunTasks.
    sprite->SetClock(&floor);
    EXPECT_EQ(sprite->GetClock(), &floor);
    Advance(200);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0) << "the test clock no longer drives it";
    floor.SetTime(5060);
    platform->GetTaskList()->RunTasks(0);
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
    sprite->Play("DoAnim");
    // The new thread started at 5060, so frame 0 holds through 5119 and frame 1 comes at 5120, 60
    // ms later.
    floor.SetTime(5119);
    platform->GetTaskList()->RunTasks(0);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0) << "a new thread starts on the same clock";
    floor.SetTime(5120);
    platform->GetTaskList()->RunTasks(0);
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
}

TEST_F(AnimatedSpriteTest, BoundNumbersRoundToTheNearestWhole) {
    auto sprite = Sprite();
    TScript* script = sprite->GetScript();
    const struct {
        const char* code;
        int frame;
    } cases[] = {
        {"SetCurrentFrame(1.6)", 2}, {"SetCurrentFrame(0.4)", 0}, {"SetCurrentFrame(-1.4)", -1},
        {"SetCurrentFrame(-2)", -1}, {"SetCurrentFrame(1e300)", 0}, {"SetCurrentFrame(0/0)", 0},
        {"SetCurrentFrame('2')", 2},
    };
    // Numbers are rounded to the nearest whole (1.6 to 2, -1.4 to -1). -2 ends as -1. Values that
    // fit no int, 1e300 and NaN, give 0, and the string '2' counts as 2.
    for (const auto& c : cases) {
        script->DoLuaString(c.code);
        EXPECT_EQ(sprite->GetCurrentFrame(), c.frame) << c.code;
    }
    script->DoLuaString("SetLayer(2.5) SetAlpha(0.25)");
    // 2.5 rounds up to 3.
    EXPECT_EQ(sprite->GetLayer(), 3);
    EXPECT_EQ(sprite->GetDrawSpec().alpha, 0.25f);
    // A failed Load returns false, and GetScript() then reports an empty string.
    script->DoLuaString("ok = Load('anims/missing', '', '') text = GetScript()");
    EXPECT_EQ(Global(script, "ok"), "false");
    EXPECT_EQ(Global(script, "text"), "") << "the texture went with the failed load";
}

TEST_F(AnimatedSpriteTest, ASpriteOutlivingThePlatformLeavesItsScriptsToTheListThatDeletedThem) {
    auto playing = Sprite();
    playing->Play("DoAnim");
    auto stopped = Sprite();
    stopped->Play("DoAnim");
    // Its thread is retired, so the sprite must delete it itself.
    stopped->Stop();  // its thread is retired: the sprite's own to delete
    // The platform shuts down while both sprites are still alive; the live count checks that
    // neither is leaked once they are dropped after it.
    rig.reset();  // shuts the platform down
    playing.reset();
    stopped.reset();
    EXPECT_EQ(TSprite::GetLiveCount(), 0);
}

// Placed at the screen's origin; each case below puts its own position into the sprite's matrix.
const TDrawSpec kScreen(TVec2(0, 0), 1.0f, 1.0f, 0);

TEST_F(AnimatedSpriteTest, ASpriteIsBoundedAndDrawnByItsOwnFrame) {
    auto a = Sprite();
    auto b = Sprite();
    EXPECT_EQ(a->GetAnimatedTexture(), b->GetAnimatedTexture()) << "one shared texture";
    // The matrix moves the sprite to (100, 50).
    a->GetDrawSpec().matrix = TMat3(1, 0, 0, 0, 1, 0, 100, 50, 1);
    b->GetDrawSpec().matrix = a->GetDrawSpec().matrix;
    b->SetCurrentFrame(1);
    struct Case {
        const char* name;
        TAnimatedSprite* sprite;
        uint32_t flags;
        TRect bounds;
    };
    // Frame 0 is 40 x 8 with its origin 10 in, so it spans 90..130. Mirrored, the origin is 40 -
    // 10 = 30 from the left, giving 70..110. With the anchor at (0, 0) it starts at 100. Frame 1
    // is 24 wide with its origin at 0, giving 100..124.
    const Case cases[] = {
        {"frame 0 by its origin (10, 0)", a.get(), 0, {90, 50, 130, 58}},
        {"mirrored about its origin", a.get(), TDrawSpec::kMirrorHorizontally, {70, 50, 110, 58}},
        {"the sprite's own anchor", a.get(), TDrawSpec::kUseAnchor, {100, 50, 140, 58}},
        {"frame 1 of the other sprite", b.get(), 0, {100, 50, 124, 58}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.sprite->GetDrawSpec().flags = c.flags;
        c.sprite->GetDrawSpec().anchor = TVec2(0, 0);
        EXPECT_EQ(c.sprite->GetBoundingRect(kScreen, 0), c.bounds);
        // Bounding with kUseAnchor must not leave the flag set or cleared in the sprite's own
        // spec.
        EXPECT_EQ(c.sprite->GetDrawSpec().flags, c.flags) << "the anchor flag is not left behind";
    }
    a->Draw(kScreen, 0);
    EXPECT_EQ(a->GetAnimatedTexture()->GetCurrentFrame(), 0);
    b->Draw(kScreen, 0);
    EXPECT_EQ(b->GetAnimatedTexture()->GetCurrentFrame(), 1);

    b->SetCurrentFrame(3);
    EXPECT_EQ(b->GetCurrentFrame(), 3);
    // The sprite keeps 3, but the shared texture stays on its last valid frame.
    EXPECT_EQ(b->GetAnimatedTexture()->GetCurrentFrame(), 1) << "past the texture's frames";
    b->SetCurrentFrame(-1);
    EXPECT_EQ(b->GetAnimatedTexture()->GetCurrentFrame(), -1);
    // Frame -1 shows nothing; the rectangle collapses to the sprite's position.
    EXPECT_EQ(b->GetBoundingRect(kScreen, 0), TRect(100, 50, 100, 50)) << "nothing shown: an empty rectangle";

    EXPECT_STREQ(a->GetClassName(), "TAnimatedSprite");
    EXPECT_TRUE(a->IsKindOf(TSprite::TypeKey()));
    a->SetTexture(TTexture::Get("anims/strip.png", 0));
    // A plain texture leaves the sprite with no animated texture.
    EXPECT_EQ(a->GetAnimatedTexture(), nullptr) << "a plain texture is no animation";
}

}  // namespace
