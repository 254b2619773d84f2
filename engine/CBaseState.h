// The base of every game screen: a window with an object manager, a fixed-step update task, mouse
// routing into its objects, and the block the previous screen handed over.
#pragma once

#include <memory>

#include "engine/CEffectManager.h"
#include "engine/CHandOverBlock.h"
#include "engine/CObjectManager.h"
#include "engine/CParticleEngine.h"
#include "framework/ui/TWindow.h"

class TUpdateGameTask;

namespace Velox {

class CBaseState : public TWindow {
public:
    // Screens are made by their own classes; this function's address is only the class key.
    static TWindow* Identity() { return nullptr; }
    static TWindowCreateFunc GetCreateFunction() { return &Identity; }

    // Takes over the base game's hand-over block, starts the update task on the platform's task
    // list (a screen made without a platform is updated by whoever made it) and resets the
    // cursor manager, when the game has one: no drag, the arrow.
    CBaseState();
    // Stops the update task, then deletes the objects, the effects and the particles, before the
    // window goes.
    ~CBaseState() override;

    const char* GetClassName() const override { return "CBaseState"; }
    bool IsKindOf(TWindowCreateFunc key) const override {
        return key == GetCreateFunction() || TWindow::IsKindOf(key);
    }

    // Draws the objects back to front, then the particles, then the effects, in 2-D mode, unless
    // drawing is off.
    void Draw() override;
    // Clicks go to the objects unless input is blocked or the screen is paused.
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseUp(const TPoint& point) override;
    // Moves go to the objects (hovering goes on while paused) and to the cursor manager's mouse
    // position unless input is blocked.
    bool OnMouseMove(const TPoint& point) override;
    // Screens take every character; those that want keys override this.
    bool OnChar(uint8_t) override { return true; }

    // The screen's own step, run every 16 ms; each screen calls the base step, CBaseState::Update,
    // which asks for a frame when the objects, effects or particles may draw another picture.
    virtual void Update() = 0;
    // A paused screen's step changes nothing until it goes on: its update task rests meanwhile, so
    // that a paused day wakes nobody, and starts again a step after the screen goes on.
    virtual void SetPaused(bool pause);

    const CHandOverBlock& GetInitParameter() const { return initParam_; }

    std::unique_ptr<CObjectManager> objects = std::make_unique<CObjectManager>();
    std::unique_ptr<CEffectManager> effects = std::make_unique<CEffectManager>();
    std::unique_ptr<CParticleEngine> particles = std::make_unique<CParticleEngine>();
    // While set, the mouse is ignored.
    bool inputBlocked = false;
    // While set, nothing updates (objects, effects, particles) and clicks are ignored; moves still
    // reach the objects.
    bool paused = false;
    // While clear, the screen's machinery draws nothing.
    bool drawEnabled = true;

protected:
    // Gives the screen the keyboard when it lies with the screen's own modal window: pushing the
    // modal window gives it the keys, and so does closing any window opened over the screen, and a
    // modal window passes no key on. Screens with keys of their own call this in every step.
    void KeepKeyboard();

private:
    // A frame only when the picture may have changed, so that a still screen (a paused day, the
    // map, results being read) lets the machine rest; while anything moves that is every step.
    // Asked after each step and each mouse event the objects saw, so a click is answered at once.
    void AskForFrameIfChanged();

    CHandOverBlock initParam_;
    std::unique_ptr<TUpdateGameTask> updateTask_;
    // Whether the platform's task list holds the task.
    bool taskListed_ = false;
    // drawEnabled as the last step saw it: turning drawing on or off changes the picture.
    bool drawnEnabled_ = true;
};

}  // namespace Velox
