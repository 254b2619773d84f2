// The layout walk: the shipped game driven to every screen and dialog around play, each read once
// it has settled and checked against the layout rules (LayoutRules.h). The pictures are kept in
// the build tree for review by eye. The play screen (at its start, past its goal, and at a checkout
// with a chain bonus, its floating texts and board read with it), its pause dialog and the upgrade
// screens (after a day, and every shop's board browsed from the map) are walked too; what they
// break is listed in kKnownFloorFindings, which their own work empties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "GameDriver.h"
#include "LayoutRules.h"
#include "StoryRoundSteps.h"
#include "TourSteps.h"
#include "engine/CTextObject.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TStringTable.h"
#include "framework/graphics/TSprite.h"
#include "framework/graphics/TTexture.h"
#include "game/app/CGameMain.h"
#include "game/shell/CCredits.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CHiscore.h"
#include "game/shell/CResultsState.h"
#include "game/shell/CareerRecord.h"
#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/CClientDock.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CMachineObject.h"
#include "game/shopfloor/CPlayer.h"
#include "game/shopfloor/CTutorialSystem.h"

namespace {

// The screens' names and the pause key.
using namespace story_round;

// Long enough for an endless day left to itself to end: its customers leave unserved until the
// stars are gone.
constexpr uint32_t kUnservedDayMs = 600'000;
constexpr uint32_t kStoryDayPlayedAndOneUnservedMs = 1'500'000;
// Each wait of the walk's pump moves the game on a step of the floor.
constexpr uint32_t kMillisecondsPerWait = 16;
// Floating texts grow to their full size in about half a second; a quarter of a second after
// they came up they show how they lie together.
constexpr uint32_t kFloatingTextsGrown = 250;

// Findings on the screens of the shop floor and its upgrades ("screen | window | rule"): known,
// and left to the work on those screens, which takes each entry off as it mends it.
const std::set<std::string> kKnownFloorFindings = {};

// A name as long as the name dialog takes, in capitals: the widest a player can give.
const char* const kLongestName = "MARIA ANTONIETTA";

// Fewer of a button's pixels than this, hidden by a picture, is a touch at its edge.
constexpr int kCoveredPixels = 16;

enum class Owner { kThisWalk, kFloor };

class LayoutWalk {
public:
    LayoutWalk() : game_(run_) { KeepPace(); }

    // The run may last as long as a day left to itself.
    void ThroughAnUnservedDay() { run_.timeLimit = kUnservedDayMs; }
    // ... or as a story day played and another left to itself.
    void ThroughAStoryDayPlayedAndOneUnserved() { run_.timeLimit = kStoryDayPlayedAndOneUnservedMs; }
    // The walk's own pace again, after the autopilot set its own.
    void KeepPace() { run_.millisecondsPerWait = kMillisecondsPerWait; }

    LayoutWalk& Then(std::string name, std::function<bool()> when, std::function<void()> act) {
        game_.scenario.Then(std::move(name), std::move(when), [this, act = std::move(act)] {
            lastStep_ = run_.Now();
            act();
        });
        return *this;
    }
    std::function<bool()> Settled(const char* screen) {
        return [this, screen] { return game_.Settled(screen); };
    }
    // The screen stood still this long since the last step.
    std::function<bool()> Waited(uint32_t ms = GameDriver::kSettleTime) {
        return [this, ms] { return run_.Now() - lastStep_ >= ms; };
    }
    std::function<void()> Click(const char* name) {
        return [this, name] { EXPECT_TRUE(run_.Click(name)) << name << " on " << GameRun::TopName(); };
    }

    // Reads the top modal as it is now, keeps its picture under `screen` and what breaks the rules.
    void Look(const std::string& screen, Owner owner = Owner::kThisWalk) {
        game_.TakeShot();
        names_.push_back(screen);
        TWindowManager* windows = TWindowManager::GetInstance();
        TWindow* top = windows ? windows->GetTopModal() : nullptr;
        ASSERT_NE(top, nullptr) << screen;
        layout::Scene scene = layout::ReadTree(screen, top);
        KeepNamesWhole(scene);
        if (CResultsState* results = CResultsState::Cast(top->FindChild("ResultsState"))) AddTally(*results, scene);
        if (tour::Play() && top->FindChild("PlayState") == tour::Play()) {
            AddFloorCover(scene);
            AddFloorTexts(scene);
            AddHearts(scene);
            AddEachHeart(scene);
            AddDockCounters(scene);
        }
        ReadBeneath(*windows, scene);
        const std::vector<uint32_t> shown = DrawnAsNow(*windows), textless = DrawnWithoutTexts(*windows);
        layout::ReadGrounds(scene, textless, GameDriver::kScreenWidth);
        layout::ReadLetterGrounds(scene, shown, textless, GameDriver::kScreenWidth);
        for (layout::Finding& finding : layout::Check(scene))
            (owner == Owner::kThisWalk ? findings_ : floorFindings_).push_back(std::move(finding));
    }
    // The floor while a day is played with its drawing suspended: drawn at once, then read.
    void LookAtTheFloorNow(const std::string& screen) {
        GameDriver::DrawTopNow();
        Look(screen, Owner::kFloor);
    }
    void LookThen(const std::string& screen, const char* button, Owner owner = Owner::kThisWalk) {
        Look(screen, owner);
        EXPECT_TRUE(run_.Click(button)) << button << " on " << screen;
    }

    // The run's end: the pictures saved, no finding on this walk's screens, the floor's findings
    // as known.
    void Finish(int code, const std::string& folder) {
        game_.ExpectCleanEnd(code);
        const std::filesystem::path pictures = std::filesystem::path(LAYOUT_PICTURE_DIR) / folder;
        std::filesystem::remove_all(pictures);
        std::filesystem::create_directories(pictures);
        for (size_t i = 0; i < game_.shots.size() && i < names_.size(); ++i) {
            char prefix[8];
            std::snprintf(prefix, sizeof prefix, "%02zu_", i + 1);
            EXPECT_TRUE(tour::SavePicture(pictures / (prefix + names_[i] + ".png"), game_.shots[i].pixels))
                << names_[i];
        }
        for (const layout::Finding& finding : findings_) ADD_FAILURE() << finding.Describe();
        std::set<std::string> floorSeen;
        for (const layout::Finding& finding : floorFindings_) {
            floorSeen.insert(finding.Key());
            EXPECT_TRUE(kKnownFloorFindings.count(finding.Key())) << "not on the known list: " << finding.Describe();
        }
        for (const std::string& known : floorWalked_)
            EXPECT_TRUE(floorSeen.count(known)) << "mended: take it off the known list: " << known;
        tour::ExpectNoContentFaults(run_.Log());
    }
    // The known floor findings this run walks past (of the floor screens it looks at).
    void ExpectFloorFindingsOf(const std::vector<std::string>& screens) {
        for (const std::string& known : kKnownFloorFindings)
            for (const std::string& screen : screens)
                if (known.rfind(screen + " | ", 0) == 0) floorWalked_.push_back(known);
    }

    GameRun run_{kShippedGameAssets};
    GameDriver game_;

private:
    // The count of the results, drawn as effects: its title stays in the card's pink band, its
    // lines on the card's inner panel and off the heroine beside it; the buttons lie wholly on
    // the card or off it.
    static void AddTally(CResultsState& results, layout::Scene& scene) {
        const std::shared_ptr<TTexture> card = TTexture::Get("backgrounds/tall_dialog", 0);
        const std::shared_ptr<TTexture> heroine = TTexture::Get("intros/marlo_nophone.png", 0);
        std::optional<layout::Frame> band, panel;
        std::vector<layout::Scene::Text> texts;
        for (const std::unique_ptr<Velox::CEffect>& effect : results.effects->GetEffects()) {
            if (!effect || !effect->drawable || effect->hidden) continue;
            const TRect rect = layout::EffectRect(*effect);
            if (effect->drawable == card) {
                scene.pictures.push_back({"the card", rect, false, false});
                // The band runs across the card from 18 to 64 px down; the inner panel starts
                // 22 px in from the sides and 70 px from the top, and ends 30 px above the bottom.
                const float s = effect->scale;
                const auto in = [&](int pixels) { return int(float(pixels) * s + 0.5f); };
                band = layout::Frame{"the card's band",
                                     TRect(rect.left + in(4), rect.top + in(18), rect.right - in(4), rect.top + in(64)),
                                     std::nullopt};
                panel = layout::Frame{
                    "the card's panel",
                    TRect(rect.left + in(22), rect.top + in(70), rect.right - in(22), rect.bottom - in(30)),
                    std::nullopt};
            } else if (effect->drawable == heroine) {
                scene.keepClear.push_back({"the heroine", rect, false, false});
            } else {
                // The first text is the day's title, the others the tally's lines.
                const std::string name = texts.empty() ? "the title" : "tally text " + std::to_string(texts.size());
                layout::Scene::Text text{name, rect, rect, std::nullopt, std::nullopt};
                if (effect->textSize > 0) text.letters = {{effect->textColour, effect->textSize}};
                texts.push_back(text);
            }
        }
        for (layout::Scene::Text& text : texts) {
            text.frame = &text == &texts.front() ? band : panel;
            scene.texts.push_back(text);
        }
    }

    // The screen drawn now as it shows, to be weighed against it drawn with its texts away.
    std::vector<uint32_t> DrawnAsNow(const TWindowManager& windows) {
        const std::deque<TWindow*>& modals = windows.GetModals();
        TRenderer* renderer = TRenderer::GetExisting();
        if (modals.empty() || !renderer) return {};
        if (renderer->BeginDraw(false)) {
            for (size_t i = modals.size(); i-- > 0;) modals[i]->DrawTree();
            renderer->EndDraw(false);
        }
        return game_.ReadPicture();
    }

    // The screen as it is drawn with the texts of the top one away, those of the floor and its
    // floating ones too: what lies under their letters.
    std::vector<uint32_t> DrawnWithoutTexts(const TWindowManager& windows) {
        const std::deque<TWindow*>& modals = windows.GetModals();
        TRenderer* renderer = TRenderer::GetExisting();
        if (modals.empty() || !renderer) return {};
        std::vector<TWindow*> hidden;
        layout::HideTexts(*modals[0], hidden);
        std::vector<std::pair<Velox::CObject*, uint32_t>> lines;
        std::vector<Velox::CEffect*> floating;
        if (tour::Play()) {
            for (Velox::CTextObject* line : tour::FloorObjectsOf<Velox::CTextObject>()) {
                lines.emplace_back(line, line->flags);
                line->flags &= ~Velox::CObject::kVisible;
            }
            for (const std::unique_ptr<Velox::CEffect>& effect : tour::Play()->effects->GetEffects())
                if (effect && effect->textSize > 0 && !effect->hidden) {
                    effect->hidden = 1;
                    floating.push_back(effect.get());
                }
        }
        const std::vector<std::pair<TTextGraphic*, TString>> counters = EmptyDockCounters();
        if (renderer->BeginDraw(false)) {
            for (size_t i = modals.size(); i-- > 0;) modals[i]->DrawTree();
            renderer->EndDraw(false);
        }
        layout::ShowAgain(hidden);
        for (const auto& [line, flags] : lines) line->flags = flags;
        for (Velox::CEffect* effect : floating) effect->hidden = 0;
        for (const auto& [counter, text] : counters) counter->SetText(text);
        return game_.ReadPicture();
    }

    // The buttons and texts of the screen beneath the top one, each as far as it shows through the
    // top one with the top one's buttons hidden: where the screen drawn with the one beneath
    // differs from the top one drawn alone.
    void ReadBeneath(const TWindowManager& windows, layout::Scene& scene) {
        const std::deque<TWindow*>& modals = windows.GetModals();
        TRenderer* renderer = TRenderer::GetExisting();
        if (modals.size() < 2 || !renderer) return;
        TWindow* top = modals[0];
        TWindow* below = modals[1];
        const layout::Scene under = layout::ReadTree("beneath", below);
        if (under.buttons.empty() && under.texts.empty()) return;
        std::vector<TWindow*> hidden;
        HideButtons(*top, hidden);
        // On a cleared screen: what the last frame left there would show through as well.
        const auto draw = [&](bool withBelow) {
            if (renderer->BeginDraw(false)) {
                renderer->FillRect(TRect(0, 0, GameDriver::kScreenWidth, GameDriver::kScreenHeight),
                                   TColor(1.0f, 0.0f, 1.0f, 1.0f));
                if (withBelow) below->DrawTree();
                top->DrawTree();
                renderer->EndDraw(false);
            }
            return game_.ReadPicture();
        };
        const std::vector<uint32_t> through = draw(true), alone = draw(false);
        for (TWindow* window : hidden) window->SetWindowFlags(window->GetWindowFlags() | kWindowVisible);
        if (through.size() != alone.size()) return;
        std::vector<bool> differs(through.size());
        for (size_t p = 0; p < through.size(); ++p) differs[p] = through[p] != alone[p];
        const TRect screen(0, 0, GameDriver::kScreenWidth, GameDriver::kScreenHeight);
        const auto shownPart = [&](const TRect& rect) -> std::optional<TRect> {
            const TRect on = rect.Intersect(screen);
            if (on.right <= on.left || on.bottom <= on.top) return std::nullopt;
            const GpuRect area{on.left, on.top, on.right, on.bottom};
            std::vector<bool> mine;
            for (int y = on.top; y < on.bottom; ++y)
                for (int x = on.left; x < on.right; ++x)
                    mine.push_back(differs[size_t(y) * GameDriver::kScreenWidth + size_t(x)]);
            return Bounds(mine, area);
        };
        for (layout::Scene::Button button : under.buttons) {
            const std::optional<TRect> part = shownPart(button.rect);
            if (!part) continue;
            // Row by row: a button may show beside a dialog and below it, and nowhere between.
            for (int y = part->top; y < part->bottom; ++y)
                if (const std::optional<TRect> row = shownPart(TRect(part->left, y, part->right, y + 1)))
                    button.shownRows.push_back(*row);
            button.rect = *part;
            scene.beneath.push_back(button);
        }
        for (const layout::Scene::Text& text : under.texts)
            if (text.extent) scene.textsBeneath.push_back({text.name, *text.extent, shownPart(*text.extent)});
    }
    // Hides the shown buttons of the window's own tree, noting them.
    static void HideButtons(TWindow& window, std::vector<TWindow*>& hidden) {
        for (TWindow* child : window.GetChildren()) {
            const uint32_t flags = child->GetWindowFlags();
            if (!(flags & kWindowVisible) || (flags & kWindowModal)) continue;
            if (TButton::Cast(child)) {
                child->SetWindowFlags(flags & ~kWindowVisible);
                hidden.push_back(child);
            } else {
                HideButtons(*child, hidden);
            }
        }
    }

    // The floor's buttons where the player sees them, and what is drawn over one of them: each is
    // hidden in turn and the pixels that change read back.
    void AddFloorCover(layout::Scene& scene) {
        const std::vector<Velox::CObject*>& objects = tour::Play()->objects->GetObjects();
        std::vector<std::pair<Velox::CObject*, uint32_t>> saved;
        for (Velox::CObject* object : objects)
            if (object) saved.emplace_back(object, object->flags);
        const auto without = [&](Velox::CObject* hidden, const GpuRect& area) {
            hidden->flags &= ~Velox::CObject::kVisible;
            std::vector<uint32_t> pixels = game_.DrawAndReadArea(area);
            for (const auto& [object, flags] : saved) object->flags = flags;
            return pixels;
        };
        for (size_t i = 0; i < objects.size(); ++i) {
            auto* button = dynamic_cast<CButtonObject*>(objects[i]);
            if (!button || !(button->flags & Velox::CObject::kVisible)) continue;
            const TVec2 half = button->size * 0.5f;
            const GpuRect area{std::max(0, int(button->position.x - half.x) - 4),
                               std::max(0, int(button->position.y - half.y) - 4),
                               std::min(GameDriver::kScreenWidth, int(button->position.x + half.x) + 4),
                               std::min(GameDriver::kScreenHeight, int(button->position.y + half.y) + 4)};
            const std::vector<uint32_t> all = game_.DrawAndReadArea(area);
            const std::vector<uint32_t> bare = without(button, area);
            std::vector<bool> own(all.size());
            for (size_t p = 0; p < all.size(); ++p) own[p] = all[p] != bare[p];
            const std::optional<TRect> shown = Bounds(own, area);
            if (!shown) continue;
            const std::string name = "floor button " + std::string(button->name.CStr());
            scene.buttons.push_back({name, *shown, int(i), true});
            for (size_t j = i + 1; j < objects.size(); ++j) {
                Velox::CObject* over = objects[j];
                if (!over || !(over->flags & Velox::CObject::kVisible)) continue;
                const std::vector<uint32_t> under = without(over, area);
                std::vector<bool> covered(all.size());
                int count = 0;
                for (size_t p = 0; p < all.size(); ++p) count += (covered[p] = own[p] && all[p] != under[p]) ? 1 : 0;
                if (count < kCoveredPixels) continue;
                const std::string what = dynamic_cast<CPlayer*>(over)   ? "the assistant"
                                         : over->name.IsEmpty()          ? "a floor picture"
                                                                         : over->name.CStr();
                scene.pictures.push_back({what, *Bounds(covered, area), false, false, int(j), true});
            }
        }
    }
    // The floor's texts as the player sees them: the board's lines, and the texts that float over
    // the floor now, each as it is drawn at this moment.
    static void AddFloorTexts(layout::Scene& scene) {
        for (Velox::CTextObject* line : tour::FloorObjectsOf<Velox::CTextObject>()) {
            const TText* window = line->GetTextWindow();
            if (!window || !(line->flags & Velox::CObject::kVisible) || line->GetParentWindow()) continue;
            TRect box;
            window->GetScreenRect(&box);
            scene.texts.push_back(layout::TextOf(*window, "floor text " + std::to_string(scene.texts.size() + 1), box));
        }
        int floating = 0;
        for (const std::unique_ptr<Velox::CEffect>& effect : tour::Play()->effects->GetEffects()) {
            if (!effect || !effect->drawable || effect->hidden || effect->textSize <= 0 || effect->alpha <= 0.0f)
                continue;
            const TRect rect = layout::EffectRect(*effect);
            layout::Scene::Text text{"floating text " + std::to_string(++floating), rect, rect, std::nullopt,
                                     std::nullopt};
            text.letters = {{effect->textColour, int(float(effect->textSize) * effect->scale + 0.5f)}};
            text.angle = effect->angle;
            text.passing = true;
            scene.texts.push_back(text);
        }
    }

    // Each customer's shown hearts as one row, and her catalogue and wish where the floor drew them.
    static void AddHearts(layout::Scene& scene) {
        for (CCustomer* customer : tour::FloorObjectsOf<CCustomer>()) {
            if (!customer->sprite || !(customer->flags & Velox::CObject::kVisible)) continue;
            const std::string who = "customer " + std::to_string(scene.heartRows.size() + 1);
            const TDrawSpec& at = customer->sprite->GetDrawSpec();
            std::optional<TRect> row;
            for (const CCustomer::HeartSlot& slot : customer->GetHearts()) {
                if (slot.lost || !slot.sprite || !slot.sprite->IsVisible()) continue;
                const TRect heart = slot.sprite->GetBoundingRect(at, 0);
                row = row ? row->Union(heart) : heart;
            }
            if (row) scene.heartRows.push_back({who + "'s hearts", *row});
            for (const std::shared_ptr<TSprite>& child : customer->sprite->GetChildren())
                if (child->IsVisible() && layout::IsPicture(child->GetTexture().get(), "customers/catalog"))
                    scene.besideHearts.push_back({who + "'s catalogue", child->GetBoundingRect(at, 0)});
            const CItemObject* wish = customer->GetRequestItem();
            if (wish && wish->sprite && wish->GetPicture() && (wish->flags & Velox::CObject::kVisible))
                scene.besideHearts.push_back(
                    {who + "'s wish", wish->GetPicture()->GetBoundingRect(wish->sprite->GetDrawSpec(), 0)});
        }
    }

    // What the last look's rules read of a screen (LayoutRules.h, CheckLastLook).

    // The game's name, as the window's title gives it, and the longest a player may give.
    static void KeepNamesWhole(layout::Scene& scene) {
        const TStringTable* strings = TPlatform::GetInstance() ? TPlatform::GetInstance()->GetStringTable() : nullptr;
        if (strings) scene.wholeNames.push_back(strings->GetString("windowtitle").CStr());
        scene.wholeNames.push_back(kLongestName);
    }
    // Each shown heart of every customer, and the colour of what lies under it with the hearts away.
    void AddEachHeart(layout::Scene& scene) {
        const std::vector<CCustomer*> customers = tour::FloorObjectsOf<CCustomer>();
        std::vector<TSprite*> hidden;
        for (CCustomer* customer : customers)
            for (const CCustomer::HeartSlot& slot : customer->GetHearts())
                if (slot.sprite && slot.sprite->IsVisible()) {
                    slot.sprite->SetVisible(false);
                    hidden.push_back(slot.sprite.get());
                }
        const std::vector<uint32_t> floor =
            game_.DrawAndReadArea(GpuRect{0, 0, GameDriver::kScreenWidth, GameDriver::kScreenHeight});
        for (TSprite* heart : hidden) heart->SetVisible(true);
        int shown = 0;
        for (CCustomer* customer : customers) {
            if (!customer->sprite || !(customer->flags & Velox::CObject::kVisible)) continue;
            const std::string row = "customer " + std::to_string(++shown) + "'s hearts";
            const TDrawSpec& at = customer->sprite->GetDrawSpec();
            for (const CCustomer::HeartSlot& slot : customer->GetHearts()) {
                if (slot.lost || !slot.sprite || !slot.sprite->IsVisible()) continue;
                const TRect heart = slot.sprite->GetBoundingRect(at, 0);
                scene.hearts.push_back({row, heart, layout::CommonColour(floor, GameDriver::kScreenWidth, heart)});
            }
        }
    }
    // The docks' colour counters ("x2"), drawn by the docks as texts of the floor.
    static void AddDockCounters(layout::Scene& scene) {
        for (CClientDock* dock : tour::FloorObjectsOf<CClientDock>()) {
            const TTextGraphic* counter = dock->GetCounterText();
            if (!counter || counter->GetLineCount() == 0 || !(dock->flags & Velox::CObject::kVisible)) continue;
            const TRect& box = dock->GetCounterBox();
            const int top = box.top + counter->GetVerticalOrigin() + int(counter->GetVerticalOffset());
            const TRect extent(box.left + counter->GetMinLeft(), top, box.left + counter->GetMaxRight(),
                               top + counter->GetTotalHeight());
            layout::Scene::Text text{"dock counter " + std::to_string(scene.texts.size() + 1), box, extent,
                                     std::nullopt, std::nullopt};
            text.letters = layout::LettersOf(*counter, 1.0f);
            scene.texts.push_back(text);
        }
    }
    // The docks' counters emptied while the ground under them is drawn; what to write back.
    static std::vector<std::pair<TTextGraphic*, TString>> EmptyDockCounters() {
        std::vector<std::pair<TTextGraphic*, TString>> emptied;
        if (!tour::Play()) return emptied;
        for (CClientDock* dock : tour::FloorObjectsOf<CClientDock>())
            if (auto* counter = const_cast<TTextGraphic*>(dock->GetCounterText())) {
                emptied.emplace_back(counter, counter->GetText());
                counter->SetText("");
            }
        return emptied;
    }

    // The box around the marked pixels of an area; none when none is marked.
    static std::optional<TRect> Bounds(const std::vector<bool>& marked, const GpuRect& area) {
        std::optional<TRect> box;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                if (!marked[size_t(y - area.top) * size_t(area.Width()) + size_t(x - area.left)]) continue;
                const TRect pixel(x, y, x + 1, y + 1);
                box = box ? box->Union(pixel) : pixel;
            }
        return box;
    }

    std::vector<std::string> names_;
    std::vector<layout::Finding> findings_;
    std::vector<layout::Finding> floorFindings_;
    std::vector<std::string> floorWalked_;
    uint32_t lastStep_ = 0;
};

// A first start: the splash, the name dialog, the menu and every dialog it opens but play. The
// player types the longest name in capitals with no click: the field has the keys at once.
TEST(LayoutWalk, FirstStartMenuAndItsDialogs) {
    LayoutWalk walk;
    GameRun& run = walk.run_;
    GameDriver& game = walk.game_;
    walk.Then("the splash", walk.Settled(CGameMain::kSplashWindowName), [&] { walk.Look("splash"); })
        .Then("the name dialog", walk.Settled("entername_dialog"),
              [&] {
                  walk.Look("name_dialog");
                  EXPECT_EQ(GameDriver::Find("entercancel"), nullptr) << "the first player must be named";
                  game.Type(kLongestName);
              })
        .Then(
            "the name typed", [&] { return GameDriver::TextOf("nameedit") == kLongestName; }, walk.Click("enterok"))
        .Then("the menu", walk.Settled(kMenu), [&] { walk.LookThen("menu", "changeplayer"); })
        .Then("the player list", walk.Settled("chooseplayer_dialog"),
              [&] { walk.LookThen("player_list_1", "newplayer"); })
        .Then("a new player's name", walk.Settled("entername_dialog"),
              [&] {
                  walk.Look("new_player");
                  game.Type(kLongestName);
              })
        .Then(
            "a name that is taken", [&] { return GameDriver::TextOf("nameedit") == kLongestName; },
            walk.Click("enterok"))
        .Then("the name refused", walk.Waited(), [&] { walk.LookThen("name_taken", "entercancel"); })
        .Then("the list again", walk.Settled("chooseplayer_dialog"), walk.Click("choosecancel"))
        .Then("the menu for the options", walk.Settled(kMenu), walk.Click("options"))
        // Escape leaves the options as a cancel would.
        .Then("the options", walk.Settled("options_dialog"),
              [&] {
                  walk.Look("options");
                  game.Key(kEscape);
              })
        .Then("the menu for help", walk.Settled(kMenu), walk.Click("help"))
        .Then("the help", walk.Settled("help_dialog"), [&] { walk.LookThen("help", "helpok"); })
        .Then("the menu for the credits", walk.Settled(kMenu), walk.Click("credits"))
        .Then("the credits", walk.Settled("credits_dialog"),
              [&] {
                  // The columns and the headings scroll as one: each block keeps a line per line
                  // of the file.
                  const CCredits* credits = CCredits::Cast(GameDriver::Find("credits"));
                  ASSERT_NE(credits, nullptr);
                  EXPECT_EQ(credits->GetLeftColumn()->GetLineCount(), credits->GetFullWidth()->GetLineCount());
                  EXPECT_EQ(credits->GetRightColumn()->GetLineCount(), credits->GetFullWidth()->GetLineCount());
                  walk.LookThen("credits", "creditsok");
              })
        .Then("the menu for more games", walk.Settled(kMenu), walk.Click("moregames"))
        .Then("more games", walk.Settled("xsell/xsell.lua"), [&] { walk.LookThen("more_games", "xsellclose"); })
        .Then("the menu for quitting", walk.Settled(kMenu), walk.Click("quit"))
        .Then("the quit question", walk.Settled(kQuitQuestion), [&] { walk.LookThen("quit_question", "no"); })
        .Then("the menu for the hiscores", walk.Settled(kMenu), walk.Click("hiscores"))
        .Then("the local hiscores", walk.Settled("HiscoreModalWindow"),
              [&] { walk.LookThen("hiscores_local", "view"); })
        .Then(
            "the world's table out of reach",
            [] { return CHiscore::GetLive() && CHiscore::GetLive()->GetState() == CHiscore::kRequestFailed; }, [] {})
        .Then("the failure drawn", walk.Waited(), [&] { walk.LookThen("hiscores_offline", "back"); })
        .Then("the menu to leave", walk.Settled(kMenu), [&] { run.RequestClose(); })
        .Then("the last question", walk.Settled(kQuitQuestion), walk.Click("yes"));

    const int code = run.Run([&](TPlatform& platform) { return GameMain(&platform, ""); });
    walk.Finish(code, "first_start");
}

// A story round for a player who played before: the map, the opening comic, the intro, the first
// day (the floor's screens), played by the autopilot with the mouse and won, its results, the
// upgrade screens, the second day left to itself until its clock ends it lost, and its results.
TEST(LayoutWalk, AStoryRound) {
    LayoutWalk walk;
    GameRun& run = walk.run_;
    GameDriver& game = walk.game_;
    walk.ThroughAStoryDayPlayedAndOneUnserved();
    autopilot::Autopilot pilot(run, game);
    pilot.PlayFirstDayOnly(autopilot::Autopilot::FirstDay::kServe);
    pilot.PayInPairsPastTheGoal();
    pilot.StopAt(kResults);
    walk.ExpectFloorFindingsOf(
        {"play", "first_lesson", "pause", "play_past_goal", "checkout_chain", "upgrades", "upgrade_popup", "upgrade_refused",
         "line_of_four"});
    walk.Then("the menu", walk.Settled(kMenu), walk.Click("story"))
        .Then("the map", walk.Settled(kMap), [&] { walk.LookThen("map_story", "play"); })
        .Then("the opening comic", walk.Settled(kComic), [&] { walk.LookThen("comic", "comic_next"); })
        .Then("its second page", walk.Waited(), walk.Click("comic_next"))
        .Then("the intro", walk.Settled(kIntro), [&] { walk.LookThen("intro", "start"); })
        .Then("the first day", walk.Settled(kPlay), [&] { walk.Look("play", Owner::kFloor); })
        // The first lesson speaks of the customer in line and points at her: it comes with her.
        .Then(
            "the first lesson", [] { return story_round::Shown("tutorial_dialog"); },
            [&] {
                const std::vector<CCustomer*> customers = tour::FloorObjectsOf<CCustomer>();
                EXPECT_TRUE(std::any_of(customers.begin(), customers.end(),
                                        [](const CCustomer* c) { return c->currentState == CCustomer::kQueued; }))
                    << "the first lesson came before its customer";
            })
        .Then("the first lesson drawn", walk.Waited(200),
              [&] {
                  walk.Look("first_lesson", Owner::kFloor);
                  game.Key(kEscape);
              })
        .Then(
            "the pause dialog", [] { return story_round::Shown("pause_dialog"); }, [] {})
        .Then("the pause drawn", walk.Waited(),
              [&] {
                  walk.Look("pause", Owner::kFloor);
                  game.Key(kEscape);
              })
        .Then(
            "the day resumed", [] { return !story_round::Shown("pause_dialog"); }, [] {})
        .Then(
            "the goal passed",
            [&] { return pilot.Tick() || (CLevel::GetInstance() && CLevel::GetInstance()->IsGoalReached()); },
            [&] { walk.LookAtTheFloorNow("play_past_goal"); })
        // Two customers in a row paid at checkout: the chain bonus's texts come up with the payment's.
        .Then(
            "a checkout with a chain bonus",
            [&] {
                const CPlayer* assistant = tour::Play() ? tour::Play()->GetPlayer() : nullptr;
                return pilot.Tick() || (assistant && assistant->GetChainCount() > 0);
            },
            [] {})
        .Then("its texts grown", walk.Waited(kFloatingTextsGrown), [&] { walk.LookAtTheFloorNow("checkout_chain"); })
        .Then(
            "the day played to its results", [&] { return pilot.Tick(); },
            [&] {
                EXPECT_EQ(pilot.Failure(), "");
                walk.KeepPace();
            })
        .Then(
            "the won day counted", [] { return story_round::Shown("successButton"); }, [] {})
        .Then("the won day's results", walk.Waited(), [&] { walk.LookThen("results_won", "successButton"); })
        .Then("the note over the upgrades", walk.Settled(kNote), [&] { walk.LookThen("upgrades_note", "ok"); })
        .Then("the upgrades", walk.Settled(kUpgrades), [&] { walk.LookThen("upgrades", "2.1", Owner::kFloor); })
        // One the day's tips do not pay for: the pop-up says why it refuses.
        .Then("an upgrade's pop-up", walk.Settled(kUpgradePopup),
              [&] { walk.LookThen("upgrade_popup", "buy", Owner::kFloor); })
        .Then("the purchase refused", walk.Waited(), [&] { walk.LookThen("upgrade_refused", "close", Owner::kFloor); })
        .Then("the upgrades again", walk.Settled(kUpgrades), walk.Click("doneButton"))
        .Then("the second intro", walk.Settled(kIntro), walk.Click("start"))
        // Nobody is served: the customers leave, the clock runs out and the goal is missed. The
        // day is not drawn meanwhile, which only saves time.
        .Then("the second day", walk.Settled(kPlay), [] { TWindowManager::GetInstance()->SetDrawingSuspended(true); })
        // The line reaches the rug's end: the fourth customer's hearts are read on their ground.
        .Then(
            "four customers in line",
            [] {
                const std::vector<CCustomer*> customers = tour::FloorObjectsOf<CCustomer>();
                return std::count_if(customers.begin(), customers.end(), [](const CCustomer* c) {
                           return c->currentState == CCustomer::kQueued;
                       }) >= 4;
            },
            [&] { walk.LookAtTheFloorNow("line_of_four"); })
        .Then(
            "the lost day counted", [] { return story_round::Shown("storymodeMapButton"); },
            [] { TWindowManager::GetInstance()->SetDrawingSuspended(false); })
        .Then("the lost day's results", walk.Waited(), [&] { walk.LookThen("results_lost", "storymodeMenuButton"); })
        .Then("the menu to leave", walk.Settled(kMenu), [&] { run.RequestClose(); })
        .Then("the last question", walk.Settled(kQuitQuestion), walk.Click("yes"));

    const int code = run.Run([&](TPlatform& platform) {
        story_round::SeedOnePlayer("Ada");
        return GameMain(&platform, "");
    });
    walk.Finish(code, "story_round");
}

// What moves on the floor: its clock, and where each customer, effect and text stands.
std::string FloorNow() {
    CPlayState* play = tour::Play();
    if (!play) return "no floor";
    std::string now = "clock " + std::to_string(play->GetFloorTime());
    for (CCustomer* customer : tour::FloorObjectsOf<CCustomer>())
        now += "; customer " + std::to_string(customer->currentState) + " at " +
               std::to_string(int(customer->position.x)) + "," + std::to_string(int(customer->position.y));
    for (const std::unique_ptr<Velox::CEffect>& effect : play->effects->GetEffects())
        if (effect)
            now += "; effect at " + std::to_string(int(effect->x)) + "," + std::to_string(int(effect->y)) + " alpha " +
                   std::to_string(int(effect->alpha));
    return now;
}

// An endless day for a player who knows the shop: the endless map, a dress ordered from the
// fabricator (the floor read while it works and the assistant waits), the day then left to itself
// until its stars are gone, the results, the hiscores over them and the score's submit form,
// which cannot reach the server here and says so.
TEST(LayoutWalk, AnEndlessDayAndItsHiscores) {
    LayoutWalk walk;
    GameRun& run = walk.run_;
    walk.ThroughAnUnservedDay();
    walk.ExpectFloorFindingsOf({"endless_play", "fabricator_working", "dress_made"});
    std::optional<TPoint> order;
    std::string floorAtTheEnd;
    walk.Then("the menu", walk.Settled(kMenu), walk.Click("endless"))
        .Then("the difficulties", walk.Settled("endlessmode"), [&] { walk.LookThen("endless_modes", "easy"); })
        .Then("the endless map", walk.Settled(kMap), [&] { walk.LookThen("map_endless", "shop1Button"); })
        .Then("the first shop chosen", walk.Waited(), walk.Click("endless_play"))
        .Then("the endless intro", walk.Settled(kIntro), [&] { walk.LookThen("endless_intro", "start"); })
        .Then("the endless day", walk.Settled(kPlay),
              [&] {
                  walk.Look("endless_play", Owner::kFloor);
                  const std::vector<CButtonObject*> buttons = tour::FloorObjectsOf<CButtonObject>();
                  order = buttons.empty() ? std::nullopt : tour::ClickPointOf(buttons.front());
                  ASSERT_TRUE(order) << "no button of the fabricator takes a click";
                  walk.game_.Mouse(platform::NativeEventType::MouseMove, *order);
                  walk.game_.Mouse(platform::NativeEventType::MouseDown, *order);
                  walk.game_.Mouse(platform::NativeEventType::MouseUp, *order);
              })
        .Then(
            "the fabricator working, the assistant waiting",
            [] {
                const CMachineObject* fabricator = tour::Machine("Fabricator");
                return fabricator && fabricator->currentState == CMachineObject::kWorking &&
                       tour::AssistantFreeWithItems(0);
            },
            [&] {
                // The pointer leaves the button it pressed, which shows its own look again.
                walk.game_.Mouse(platform::NativeEventType::MouseMove, TPoint{799, 300});
            })
        .Then("the fabricator's work drawn", walk.Waited(200), [&] { walk.Look("fabricator_working", Owner::kFloor); })
        // The dress made waits at the fabricator until the assistant takes it.
        .Then(
            "the dress made",
            [] {
                const CMachineObject* fabricator = tour::Machine("Fabricator");
                return fabricator && fabricator->currentState == CMachineObject::kDone;
            },
            [] {})
        .Then("the dress made drawn", walk.Waited(200), [&] { walk.Look("dress_made", Owner::kFloor); })

        // Each customer who leaves unserved takes a star; the day ends with the last.
        .Then(
            "the stars gone", [] { return CLevel::GetInstance() && CLevel::GetInstance()->HasDayEnded(); },
            [&] { floorAtTheEnd = FloorNow(); })
        .Then(
            "the results counted", [] { return story_round::Shown("endlessmodeHiscoreButton"); },
            [&] { EXPECT_EQ(FloorNow(), floorAtTheEnd) << "the floor went on under the results"; })
        .Then("the endless results", walk.Waited(),
              [&] {
                  // Nobody was served: those still waiting when the last star went were not either.
                  CResultsState* results = CResultsState::Cast(GameDriver::Find("ResultsState"));
                  ASSERT_NE(results, nullptr);
                  EXPECT_EQ(std::string(results->GetLineValue(4).CStr()).substr(0, 2), "0/");
                  walk.LookThen("results_endless", "endlessmodeHiscoreButton");
              })
        .Then("the hiscores over the results", walk.Settled("HiscoreModalWindow"),
              [&] { walk.LookThen("hiscores_over_results", "submit"); })
        .Then("the submit form", walk.Settled("submit_dialog"), [&] { walk.LookThen("submit_form", "submittoserver"); })
        .Then(
            "the server out of reach", [] { return story_round::Shown("submiterror"); }, [] {})
        .Then("the failure drawn", walk.Waited(), [&] { walk.LookThen("submit_error", "submiterrorok"); })
        .Then("the hiscores again", walk.Settled("HiscoreModalWindow"), walk.Click("back"))
        .Then("the results again", walk.Settled(kResults), walk.Click("endlessmodeOkButton"))
        .Then("the map again", walk.Settled(kMap), walk.Click("back"))
        .Then("the menu to leave", walk.Settled(kMenu), [&] { run.RequestClose(); })
        .Then("the last question", walk.Settled(kQuitQuestion), walk.Click("yes"));

    const int code = run.Run([&](TPlatform& platform) {
        story_round::SeedOnePlayer("Ada");
        TPrefs(true).SetInt("TUTORIAL_SEEN", 1, 0, true);
        return GameMain(&platform, "");
    });
    walk.Finish(code, "endless_day");
}

// A player who opened every day of every shop browses each shop's upgrades from the story map:
// each board full with what the shop sells, nothing owned yet.
TEST(LayoutWalk, EveryShopsUpgradeBoard) {
    LayoutWalk walk;
    GameRun& run = walk.run_;
    walk.Then("the menu", walk.Settled(kMenu), walk.Click("story"));
    for (int shop = 1; shop <= CareerRecord::kShops; ++shop) {
        const std::string button = "upgrade_button_shop" + std::to_string(shop);
        const std::string screen = "upgrades_shop" + std::to_string(shop);
        walk.Then("the map for " + screen, walk.Settled(kMap),
                  [&run, button] { EXPECT_TRUE(run.Click(button.c_str())) << button; })
            .Then(screen, walk.Settled(kUpgrades), [&walk, screen] { walk.LookThen(screen, "doneButton"); });
    }
    walk.Then("the map to leave", walk.Settled(kMap), walk.Click("back"))
        .Then("the menu to leave", walk.Settled(kMenu), [&] { run.RequestClose(); })
        .Then("the last question", walk.Settled(kQuitQuestion), walk.Click("yes"));

    const int code = run.Run([&](TPlatform& platform) {
        story_round::SeedOnePlayer("Ada");
        TPrefs prefs(true);
        prefs.SetInt(CTutorialSystem::kSeenPreference, 1, 0, true);
        prefs.SetInt("Hi_Store", CareerRecord::kShops - 1, 0, true);
        prefs.SetInt("Hi_Level", CareerRecord::kLevelsPerShop - 1, 0, true);
        CareerRecord career = CareerRecord::Fresh();
        for (int shop = 0; shop < CareerRecord::kShops; ++shop) {
            career.SetShopUnlocked(shop, true);
            for (int level = 0; level < CareerRecord::kLevelsPerShop; ++level)
                career.SetLevelUnlocked(shop, level, true);
        }
        story_round::SeedCareer(career);
        return GameMain(&platform, "");
    });
    walk.Finish(code, "every_shops_upgrades");
}

// Ten players, as many as the list holds, one with a name as long as the name dialog takes, and
// the question before one is deleted.
TEST(LayoutWalk, TenPlayers) {
    LayoutWalk walk;
    GameRun& run = walk.run_;
    bool asked = false;
    walk.Then("the menu", walk.Settled(kMenu), walk.Click("changeplayer"))
        .Then("the full list", walk.Settled("chooseplayer_dialog"), [&] { walk.LookThen("player_list_10", "button9"); })
        .Then("the last player checked", walk.Waited(), walk.Click("deleteplayer"))
        .Then(
            "the delete question, where there is one",
            [&] {
                asked = walk.Settled(kQuitQuestion)();
                return asked || CGameSettings::GetInstance()->GetUserCount() == 9;
            },
            [&] {
                if (asked) walk.LookThen("delete_question", "no");
            })
        .Then("the list again", walk.Settled("chooseplayer_dialog"), walk.Click("choosecancel"))
        .Then("the menu to leave", walk.Settled(kMenu), [&] { run.RequestClose(); })
        .Then("the last question", walk.Settled(kQuitQuestion), walk.Click("yes"));

    const int code = run.Run([&](TPlatform& platform) {
        GameDriver::SeedPlayers({"Ada", "Bea", "Cleo", "Dora", "Edith", "Frances", "Gwendolyn", "Harriet", "Isadora",
                                 kLongestName},
                                9);
        return GameMain(&platform, "");
    });
    walk.Finish(code, "ten_players");
}

}  // namespace
