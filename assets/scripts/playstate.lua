-- The play screen of a shop day inside its modal window: the floor itself (drawn by the screen),
-- the pause button and dialog, the tutorial's dialog and the endless upgrade buttons. The screen
-- hides what the day does not show. The day's tutorial (the first story day has one) shows its
-- first step when the intro over the day is closed (it calls StartTutorial). The pause dialog
-- resumes the day or leaves it for the map or the menu; a day left is recorded as left.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }
local clickSound = "audio/sfx/button_click"
local rolloverSound = "audio/sfx/button_rollover"

-- A caption filling a plate drawn at `scale` of its 200 x 56.
local function Caption(label, scale, size)
    return Text{ name = "label", label = label, x = 0, y = 0, w = 200 * scale, h = 56 * scale,
                 font = { "fonts/ui_font.mvec", size, ink }, flags = kHAlignCenter + kVAlignCenter }
end

-- Leaves the day (its level records it as left) for the map.
local function LeaveForMap()
    PopModal("PlayStateModalWindow")
    PushModal("")
    ReadFile("scripts/mapstate.lua")
end

local function PauseChoice(name, y, label, command)
    return Button{ name = name, x = 140, y = y, graphics = plate, scale = 0.8,
                   sound = clickSound, rolloversound = rolloverSound, command = command,
                   Caption(label, 0.8, 22) }
end

MakeDialog{
    name = "PlayStateModalWindow",
    PlayState{
        name = "PlayState", x = 0, y = 0, w = 800, h = 600,
        -- In the top right corner, beside the scoreboard: the floor's bottom is the queue's.
        Button{ name = "pauseButton", x = 704, y = 4, graphics = plate, scale = 0.45,
                sound = clickSound, rolloversound = rolloverSound,
                command = function() SendEscKey(27) end, Caption("pause_button", 0.45, 16) },
        -- Endless days: the upgrade screen over the paused day; its "back" button closes it, has
        -- the day take what was bought and resumes it. Beside the bin, below the lower docks'
        -- customers. Under the button lies its dimmed plate, a picture that takes no click: it
        -- shows while a customer is dragged and the button hides.
        Window{ name = "endlessUpgradeButton_disabled", x = 96, y = 566, w = 100, h = 28,
                Bitmap{ name = "plate", image = "ui/button_pressed", alpha = true, x = 0, y = 0, scale = 0.5 },
                Caption("play_upgrades", 0.5, 16) },
        Button{ name = "endlessUpgradeButton", x = 96, y = 566, graphics = plate, scale = 0.5,
                sound = clickSound, rolloversound = rolloverSound,
                command = function()
                    SetPauseState(true, true)
                    PushModal("scripts/upgradestate.lua")
                    ReadFile("scripts/upgradestate.lua")
                end,
                Caption("play_upgrades", 0.5, 16) },
        Window{
            name = "tutorial_dialog", x = 200, y = 150, w = 360, h = 262,
            Bitmap{ name = "tutorial_frame", image = "ui/dialog_frame", alpha = true, x = 0, y = 0, scale = 0.818 },
            -- In the frame's header band, which ends 47 px down at this scale.
            Text{ name = "tutorial_heading", label = "tutorial_title", x = 10, y = 6, w = 340, h = 36,
                  font = { "fonts/ui_font.mvec", 22, ink }, flags = kHAlignCenter + kVAlignCenter },
            Text{ name = "tutorial_text", label = "", x = 30, y = 52, w = 300, h = 126,
                  font = { "fonts/ui_font.mvec", 20, ink }, flags = kHAlignCenter + kVAlignCenter },
            Button{ name = "tutorial_skip", x = kCenter, y = 196, graphics = plate, scale = 0.6,
                    command = function() SkipTutorial() end,
                    -- The plate is drawn at 0.6 of its 200 x 56: so is the caption's box.
                    Text{ name = "label", label = "tutorial_skip", x = 0, y = 0, w = 120, h = 34,
                          font = { "fonts/ui_font.mvec", 24, ink }, flags = kHAlignCenter + kVAlignCenter } },
        },
        -- Over the whole screen: the stilled floor, its buttons with it, lies dimmed under the
        -- dialog's veil, which takes the clicks beside the dialog.
        Window{
            name = "pause_dialog", x = 0, y = 0, w = 800, h = 600,
            Bitmap{ name = "veil", image = "ui/dialog_veil", alpha = true, x = 0, y = 0 },
            Window{
                name = "pause_panel", x = 180, y = 140, w = 440, h = 320,
                Bitmap{ name = "pause_frame", image = "ui/dialog_frame", alpha = true, x = 0, y = 0 },
                Text{ name = "pause_title", label = "pause_title", x = 20, y = 8, w = 400, h = 44,
                      font = { "fonts/ui_font.mvec", 26, ink }, flags = kHAlignCenter + kVAlignCenter },
                PauseChoice("resume", 88, "pause_resume", function() SendEscKey(27) end),
                PauseChoice("pause_map", 150, "pause_map", LeaveForMap),
                PauseChoice("pause_menu", 212, "pause_menu", function() QuitToMainMenu() end),
            },
        },
    },
}
