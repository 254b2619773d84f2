#include "game/shell/CResultsState.h"

#include "engine/CSoundTable.h"
#include "framework/core/DebugLog.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TTask.h"
#include "framework/graphics/TTexture.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CMetrics.h"
#include "game/shell/ResultsSave.h"
#include "game/shell/ShellScreenSupport.h"

namespace {

constexpr int kStepMs = 16;
constexpr int kDialogMs = 1000;
constexpr int kLineMs = 250;
constexpr int kFinished = -1;
// The last line: the career's total in story mode, the shop's best day in endless mode.
constexpr int kTotalStep = 6;
constexpr int kHeadlineNumbers = 5;
// A lost day that came this close to its goal (in tenths of it) may be called a near miss; any
// other lost day draws from the titles that claim nothing about how it went.
constexpr int64_t kNearMissTenths = 9;
constexpr unsigned kLongFailureText = 18;

// Counters of the day's metrics.
constexpr int kCustomersCounter = 5;
constexpr int kCustomersLostCounter = 6;
constexpr int kAccessoriesOfferedCounter = 7;
constexpr int kAccessoriesSoldCounter = 8;

// An effect counter that never meets 0: the tally's pictures stay until the count restarts.
constexpr int32_t kStays = -1;
// The rows fill the card's light panel, below its band.
constexpr int kFirstLineY = 190;
constexpr int kLineSpacing = 64;
// The labels' column: each label starts at this x, so their left edges stand in a line.
constexpr int kLabelLeft = 172;
constexpr int kValueX = 575;
// The middle of the card's pink band, where its title sits.
constexpr int kHeadlineY = 106;
// Where the heroine comes to stand: clear of the labels' column, at the card's left edge.
constexpr int32_t kHeroineX = 80;
constexpr uint32_t kCentred = 1;
constexpr const char* kFont = "fonts/ui_font.mvec";
// The labels of the lines of steps 2 to 5.
constexpr const char* kLineLabels[] = {"results_earnings", "results_tips", "results_customers", "results_accessories"};

// Every letter reads on the light card (and the title on its pink band) by its own colour; the
// outlines only trim them.
const TColor kTitle(0.23f, 0.16f, 0.25f, 1.0f);
const TColor kLabel(0.42f, 0.23f, 0.45f, 1.0f);
const TColor kInk(0.14f, 0.13f, 0.76f, 1.0f);
const TColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const TColor kTotalLabel(0.86f, 0.0f, 0.25f, 1.0f);
const TColor kTotalValue(0.16f, 0.5f, 0.2f, 1.0f);

class RefreshListener : public TTask {
public:
    explicit RefreshListener(CResultsState& owner) : owner_(owner) {}
    bool DoTask() override {
        owner_.ResetTally();
        return true;
    }

private:
    CResultsState& owner_;
};

Velox::CEffectDesc Placed(int x, int y, float scale, int preset) {
    Velox::CEffectDesc desc;
    desc.x = x;
    desc.y = y;
    desc.alpha = 0;
    desc.scale = scale;
    desc.counter = kStays;
    desc.preset = preset;
    return desc;
}

int Counter(const std::shared_ptr<CMetrics>& metrics, int counter) { return metrics ? metrics->GetCounter(counter) : 0; }

Velox::RandomSource& HeadlineRandom() {
    static Velox::RandomSource random;
    return random;
}

}  // namespace

void CResultsState::SetHeadlineRandom(Velox::RandomSource random) { HeadlineRandom() = std::move(random); }

CResultsState::CResultsState() : metrics_(CMetrics::GetInstance()) {
    if (const DayResult* day = GetInitParameter().Get<DayResult>()) {
        day_ = *day;
    } else {
        DebugLog("Results: no day result was handed over; an empty day is shown");
    }
    bestScore_ = day_.reserved;
    refreshListener_ = std::make_unique<RefreshListener>(*this);
    if (TPlatform* platform = TPlatform::GetInstance()) platform->AddRestoreListener(refreshListener_.get());
}

CResultsState::~CResultsState() {
    if (TPlatform* platform = TPlatform::GetInstance()) platform->RemoveRestoreListener(refreshListener_.get());
}

void CResultsState::PostCreate(TWindowStyle& style) {
    Velox::CBaseState::PostCreate(style);
    for (const char* name : kButtons) ShowButton(name, false);
    CGameSettings* settings = CGameSettings::GetInstance();
    if (!settings) {
        DebugLog("Results: no settings; the day is not saved");
        return;
    }
    if (IsStory()) {
        SaveStoryDay(day_, *settings);
    } else {
        const EndlessOutcome outcome = SaveEndlessDay(day_, *settings);
        day_.goalReached = outcome.newBest ? 1 : 0;
        bestScore_ = outcome.bestScore;
    }
}

bool CResultsState::IsStory() const {
    const CGameSettings* settings = CGameSettings::GetInstance();
    return !settings || settings->GetCurrentGameMode() == CGameSettings::kStoryMode;
}

void CResultsState::ResetTally() {
    effects->Clear();
    tallyStep_ = -1;
    wantedTallyStep_ = 0;
    tallyTimerMs_ = 0;
    for (const char* name : kButtons) ShowButton(name, false);
}

void CResultsState::Update() {
    Velox::CBaseState::Update();
    // The keyboard is the results' only while their own modal is on top: a dialog opened over
    // them (the hiscores, the score's submit form) keeps its field's focus between two keys.
    KeepKeyboard();
    const bool entered = wantedTallyStep_ != tallyStep_;
    if (entered) tallyStep_ = wantedTallyStep_;
    if (tallyTimerMs_ > 0) tallyTimerMs_ -= kStepMs;
    if (tallyStep_ == kFinished) return;
    if (entered) EnterStep(tallyStep_);
    if (tallyTimerMs_ < 1) LeaveStep();
}

void CResultsState::EnterStep(int step) {
    switch (step) {
    case 0: {
        Velox::CEffectDesc dialog = Placed(400, 300, 2.0f, 4);
        dialog.drawable = TTexture::Get("backgrounds/tall_dialog", 0);
        effects->AddEffect(dialog);
        tallyTimerMs_ = kDialogMs;
        return;
    }
    case 1:
        ShowHeadline();
        tallyTimerMs_ = kLineMs;
        return;
    case 2:
    case 3:
    case 4:
    case 5:
        ShowLine(step - 2, kLineLabels[step - 2], GetLineValue(step), false);
        break;
    case kTotalStep:
        ShowLine(step - 2, IsStory() ? "results_total" : "results_best", GetLineValue(step), true);
        break;
    default:
        return;
    }
    tallyTimerMs_ = kLineMs;
}

TString CResultsState::GetLineValue(int step) {
    switch (step) {
    case 2:
        return TString::Format("$%d", day_.money);
    case 3:
        return TString::Format("%d", day_.tips);
    case 4: {
        const int customers = Counter(metrics_, kCustomersCounter);
        return TString::Format("%d/%d", customers - Counter(metrics_, kCustomersLostCounter), customers);
    }
    case 5:
        return TString::Format("%d/%d", Counter(metrics_, kAccessoriesSoldCounter),
                               Counter(metrics_, kAccessoriesOfferedCounter));
    case kTotalStep: {
        if (!IsStory()) return TString::Format("$%d", bestScore_);
        CGameSettings* settings = CGameSettings::GetInstance();
        return TString::Format("$%d", settings ? settings->GetCareer().storyScore : 0);
    }
    default:
        return TString();
    }
}

void CResultsState::LeaveStep() {
    switch (tallyStep_) {
    case kTotalStep:
        if (!IsStory()) {
            for (const char* name : {"endlessmodeOkButton", "endlessmodeRestartButton", "endlessmodeHiscoreButton"})
                ShowButton(name, true);
        } else if (day_.goalReached) {
            ShowButton("successButton", true);
            ShowButton("failButton", false);
        } else {
            for (const char* name : {"storymodeRestartButton", "storymodeMapButton", "storymodeMenuButton"})
                ShowButton(name, true);
        }
        wantedTallyStep_ = kFinished;
        return;
    default:
        wantedTallyStep_ = tallyStep_ + 1;
        return;
    }
}

void CResultsState::ShowHeadline() {
    const char* sound = day_.expertReached ? "audio/sfx/expertgoal_reached_sfx.ogg"
                        : day_.goalReached ? "audio/sfx/levelgoal_reached_sfx.ogg"
                                           : "audio/sfx/patternizer_finished.ogg";
    CSoundTable::PlaySound(sound, 0);
    const Velox::RandomSource& random = HeadlineRandom();
    const uint32_t word = random ? random() : Velox::PlatformRandom()();
    const int number = int(word % kHeadlineNumbers) + 1;
    if (IsStory())
        headline_ = TString::Format("%s%d", StoryHeadlinePool(), number);
    else
        headline_ = day_.goalReached ? "endless_success" : "endless_failure";
    const TString text = ShellString(headline_);
    const int size = !day_.goalReached && text.Length() > kLongFailureText ? 22 : 26;
    const TString markup = TString::Format("<outline color=\"FBF5EE\" size=\"%d\">%s</outline>", 2, text.CStr());

    Velox::CEffectDesc marlo = Placed(-400, 400, 1.0f, 7);
    marlo.alpha = 255;
    marlo.drawable = TTexture::Get("intros/marlo_nophone.png", 0);
    marlo.data = {Velox::CEffectDesc::Word(int32_t(-400)), Velox::CEffectDesc::Word(kHeroineX)};
    effects->AddEffect(marlo);
    effects->AddTextEffect(markup, kFont, kTitle, kWhite, 0, size, kCentred, Placed(400, kHeadlineY, 0.5f, 6));
}

const char* CResultsState::StoryHeadlinePool() const {
    if (day_.goalReached) return "success_";
    const bool nearMiss = day_.goal > 0 && int64_t(day_.money) * 10 >= int64_t(day_.goal) * kNearMissTenths;
    return nearMiss ? "failure_close_" : "failure_";
}

void CResultsState::ShowLine(int row, const char* label, const TString& value, bool total) {
    const int y = kFirstLineY + row * kLineSpacing;
    Velox::CEffect* shown = effects->AddTextEffect(ShellString(label), kFont, total ? kTotalLabel : kLabel, kWhite, 0,
                                                   total ? 25 : 22, kCentred, Placed(kLabelLeft, y, 1.0f, 5));
    // An effect is placed by its middle: the label is moved by half its width.
    if (shown && shown->drawable) shown->x = float(kLabelLeft) + float(shown->drawable->GetWidth()) / 2.0f;
    effects->AddTextEffect(value, kFont, total ? kTotalValue : kInk, kWhite, 2, total ? 34 : 26, kCentred,
                           Placed(kValueX, y, 0.5f, 6));
}

void CResultsState::ShowButton(const char* name, bool show) { ShowWindow(FindScreenWindow(this, name), show); }
