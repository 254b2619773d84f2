-- The play screen of a shop day inside its modal window: the floor itself (drawn by the screen),
-- the pause button and dialog, the tutorial's dialog and the endless upgrade buttons. The screen
-- hides what the day does not show.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }

MakeDialog{
    name = "PlayStateModalWindow",
    PlayState{
        name = "PlayState", x = 0, y = 0, w = 800, h = 600,
        Button{ name = "pauseButton", x = 700, y = 550, graphics = plate, scale = 0.5,
                command = function() SendEscKey(27) end },
        Button{ name = "endlessUpgradeButton", x = 20, y = 550, graphics = plate, scale = 0.5 },
        Button{ name = "endlessUpgradeButton_disabled", x = 20, y = 550, graphics = plate, scale = 0.5 },
        Window{ name = "tutorial_dialog", x = 200, y = 150, w = 400, h = 300 },
        Window{
            name = "pause_dialog", x = 200, y = 150, w = 400, h = 300,
            Button{ name = "resume", x = 120, y = 120, graphics = plate,
                    command = function() SendEscKey(27) end },
        },
    },
}
