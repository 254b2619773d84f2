// The map: where the player picks what to play. In story mode the five shops' fifty levels lie
// along a path, each open level a radio button styled by how well it was played, each closed one
// a "map/disabled" marker, and a panel tells the chosen level's shop, number, best score and state.
// In the endless modes one button per open shop shows. "scripts/mapstate.lua" makes the screen as
// the window type "MapState" inside "MapModalWindow", with the panel's texts and the buttons that
// call LaunchLevel, SetEndlessLevel and StartEndlessLevel.
#pragma once

#include "engine/CBaseState.h"
#include "framework/script/LuaBinding.h"
#include "framework/ui/TButton.h"

struct CareerRecord;

class CMapState : public Velox::CBaseState {
public:
    static constexpr int kShops = 5;
    static constexpr int kLevels = 10;

    // A level button's action: selects its level on the open map.
    class MapAction final : public TButton::Action {
    public:
        // Both 1-based.
        MapAction(int shop, int level) : shop_(shop), level_(level) {}
        void Perform(TButton* button) override;

    private:
        int shop_;
        int level_;
    };

    static TWindow* Create() { return new CMapState; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    // Null while no map is open.
    static CMapState* GetInstance();
    // Top-left corner of a level's button or marker in the map (both 0-based).
    static TPoint LevelPosition(int shop, int level);

    // Binds the three script functions, reads the player's last played level and starts the menu
    // music unless it plays already.
    CMapState();
    ~CMapState() override;

    const char* GetClassName() const override { return "CMapState"; }
    bool IsKindOf(TWindowCreateFunc key) const override {
        return key == GetCreateFunction() || Velox::CBaseState::IsKindOf(key);
    }
    // Builds the level buttons and markers (story) or shows the open shops' buttons (endless).
    void PostCreate(TWindowStyle& style) override;
    // Every step gives the screen the keyboard when it lies with the screen's modal window.
    void Update() override;
    // The keys come back once a screen opened over the map (the upgrades browsed from it) closes:
    // the menu music, which that screen stopped for its own, plays again.
    void OnSetFocus(TWindow* previous) override;
    // With "cheatmode" on: '1'..'5' open a whole shop, 'e' (the Numpad 5 key code) gives every
    // level the expert state. Every key is taken.
    bool OnKeyDown(uint8_t key, uint32_t modifiers) override;

    // Both 1-based: the career's current level becomes this one and the panel tells about it.
    void SelectLevel(int shop, int level);
    // Both 0-based.
    void AddLevelButton(int shop, int level);
    // Plays the chosen story level: through its opening comic into the day.
    void LaunchLevel();
    // 1-based; a shop outside 1..5 is refused, logged.
    void SetEndlessLevel(int shop);
    // Starts an endless game in that mode (1..3) on the chosen shop, or, for a player who has not
    // played the tutorial yet, the first story level ending into the endless start.
    void StartEndlessLevel(int mode);

private:
    int LevelState(int shop, int level) const;
    // Unless it plays already.
    void PlayMenuMusic();

    CareerRecord* career_ = nullptr;
    int hiStore_ = 0;
    int hiLevel_ = 0;
    // Last: scripts lose the screen's functions before anything else of it goes.
    TLuaBindingSet bindings_;
};
