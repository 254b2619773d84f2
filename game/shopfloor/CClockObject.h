// The wall clock of a shop day: a face with one hand that turns once while the day's time runs
// out. When the time is up it stops the customers coming, waits until the floor is idle and ends
// the day. The tutorial hides and holds it while its lessons run; when they end the clock shows
// and runs the day's whole time, so the tutorial's day ends and is judged like any other.
#pragma once

#include <memory>

#include "engine/CStateObject.h"
#include "framework/core/TVec2.h"

class TSprite;

class CClockObject : public Velox::CStateObject {
public:
    static constexpr const char* kDefinitionFile = "data/clocks.xml";

    enum State {
        kEnded = 0,
        kRunning = 1,
        kTimeUp = 2,
        kClosing = 3,
        kHidden = 4,
    };
    // How long the shop stays open once the floor is idle.
    static constexpr int kClosingMs = 1800;

    // Becomes the clock of the floor (there is at most one).
    CClockObject();
    ~CClockObject() override;

    // Null while no clock exists.
    static CClockObject* GetInstance();

    // Runs for seconds (at most what fits in the int milliseconds) at (x, y), updated and shown on
    // layer 32. Without a definition the clock runs without face and hand (logged). True.
    bool Init(int id, float x, float y, int seconds);
    // False when the file is missing or holds no clock of that id.
    bool LoadDefinition(int id);
    // While the tutorial's lessons run: the clock is not shown and does not run.
    void Hide();
    // The lessons are over: a hidden clock shows and runs the day's whole time from its start.
    // A clock that is not hidden is left as it is.
    void ShowAndRun();
    bool IsHidden() const { return wantedState == kHidden; }

    void Update() override;

    // The hand's angle in radians: 0 at the start, 2 pi when the time is up; 0 for a day of no
    // length.
    float GetHandAngle() const;
    const std::shared_ptr<TSprite>& GetHand() const { return hand_; }
    int GetTotalMs() const { return totalMs_; }

private:
    TVec2 handPos_;
    int totalMs_ = 0;
    std::shared_ptr<TSprite> hand_;
};
