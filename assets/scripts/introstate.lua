-- The briefing over a day about to start: the heroine and a guest speak, inset pictures show who
-- is involved, and the day's goals are shown. The screen pauses the day; "Let's go!" closes the
-- briefing, resumes the day and starts its tutorial, if it has one.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }
-- The expert goal in the deep berry of the palette: set apart from the goal, and as readable on
-- the cream card.
local berry = { 0.71, 0.23, 0.42, 1.0 }

local function Speech(name, x, y)
    return Text{ name = name, label = "", x = x, y = y, w = 300, h = 110,
                 font = { "fonts/ui_font.mvec", 20, ink }, flags = kHAlignLeft + kVAlignTop }
end

local function Goal(name, y, colour)
    return Text{ name = name, label = "", x = 250, y = y, w = 300, h = 36,
                 font = { "fonts/ui_font.mvec", 26, colour }, flags = kHAlignCenter + kVAlignCenter }
end

MakeDialog{
    name = "introstate",
    IntroState{
        name = "intro", x = 0, y = 0, w = 800, h = 600,
        Bitmap{ name = "card", image = "intros/card", alpha = true, x = kCenter, y = 40 },
        Bitmap{ name = "marlo_image", image = "intros/marlo", alpha = true, x = 70, y = 90 },
        Bitmap{ name = "ida_image", image = "intros/ida", alpha = true, x = 560, y = 90 },
        Bitmap{ name = "rosa_image", image = "intros/rosa", alpha = true, x = 560, y = 90 },
        Speech("marlo_speech", 220, 100),
        Speech("other_speech", 270, 230),
        Bitmap{ name = "marlo_inset", image = "intros/inset_shop", alpha = true, x = 110, y = 330 },
        Bitmap{ name = "guest_inset", image = "intros/inset_ida", alpha = true, x = 590, y = 330 },
        Goal("goal_text", 380, ink),
        Goal("expert_text", 420, berry),
        Button{ name = "start", x = kCenter, y = 480, graphics = plate, default = true,
                sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
                command = function()
                    CloseWindow("start")
                    -- Opened over a day, the play screen's functions are there.
                    if SetPauseState then
                        SetPauseState(false, false)
                    end
                    if StartTutorial then
                        StartTutorial()
                    end
                end,
                Text{ name = "label", label = "intro_start", x = 0, y = 0, w = 200, h = 56,
                      font = { "fonts/ui_font.mvec", 24, ink }, flags = kHAlignCenter + kVAlignCenter } },
    },
}
