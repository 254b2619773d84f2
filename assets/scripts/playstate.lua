-- The play screen of a shop day inside its modal window: the floor itself (drawn by the screen),
-- the pause button and dialog, the tutorial's dialog and the endless upgrade buttons. The screen
-- hides what the day does not show. The day's tutorial (the first story day has one) shows its
-- first step when the intro over the day is closed (it calls StartTutorial).

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }

MakeDialog{
    name = "PlayStateModalWindow",
    PlayState{
        name = "PlayState", x = 0, y = 0, w = 800, h = 600,
        Button{ name = "pauseButton", x = 700, y = 550, graphics = plate, scale = 0.5,
                command = function() SendEscKey(27) end },
        -- Endless days: the upgrade screen over the paused day; its "back" button closes it, has
        -- the day take what was bought and resumes it. While a customer is dragged the button
        -- hides and a pressed plate in its place shows it cannot be used. Right of the bin, which
        -- it must not cover.
        Bitmap{ name = "endlessUpgradeButton_disabled", image = "ui/button_pressed", x = 110, y = 566, scale = 0.5 },
        Button{ name = "endlessUpgradeButton", x = 110, y = 566, graphics = plate, scale = 0.5,
                command = function()
                    SetPauseState(true, true)
                    PushModal("scripts/upgradestate.lua")
                    ReadFile("scripts/upgradestate.lua")
                end,
                -- The plate is drawn at half of its 200 x 56: so is the caption's box.
                Text{ name = "label", label = "play_upgrades", x = 0, y = 0, w = 100, h = 28,
                      font = { "fonts/ui_font.mvec", 16, ink }, flags = kHAlignCenter + kVAlignCenter } },
        Window{
            name = "tutorial_dialog", x = 200, y = 150, w = 360, h = 262,
            Bitmap{ name = "tutorial_frame", image = "ui/dialog_frame", alpha = true, x = 0, y = 0, scale = 0.818 },
            Text{ name = "tutorial_text", label = "tutorial_title", x = 30, y = 28, w = 300, h = 150,
                  font = { "fonts/ui_font.mvec", 20, ink }, flags = kHAlignCenter + kVAlignCenter },
            Button{ name = "tutorial_skip", x = kCenter, y = 196, graphics = plate, scale = 0.6,
                    command = function() SkipTutorial() end,
                    -- The plate is drawn at 0.6 of its 200 x 56: so is the caption's box.
                    Text{ name = "label", label = "tutorial_skip", x = 0, y = 0, w = 120, h = 34,
                          font = { "fonts/ui_font.mvec", 24, ink }, flags = kHAlignCenter + kVAlignCenter } },
        },
        Window{
            name = "pause_dialog", x = 200, y = 150, w = 400, h = 300,
            Button{ name = "resume", x = 120, y = 120, graphics = plate,
                    command = function() SendEscKey(27) end },
        },
    },
}
