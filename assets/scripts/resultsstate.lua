-- The results of a shop day, over the paused play screen. The screen counts the day up on its
-- own and then shows the buttons that lead on; each of them leaves the results and the day for
-- the next screen (the hiscores open over the results instead).

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }

local function Caption(label)
    return Text{ name = "label", label = label, x = 0, y = 0, w = 140, h = 39,
                 font = { "fonts/ui_font.mvec", 18, ink }, flags = kHAlignCenter + kVAlignCenter }
end

-- Closes the results and the day under them, then opens the next screen, handing it the value.
local function LeaveFor(script, value)
    PopModal("ResultsStateModalWindow")
    PopModal("PlayStateModalWindow")
    if value then
        SetInitParameter(value)
    end
    PushModal("")
    ReadFile(script)
end

local function ToMenu()
    QuitToMainMenu()
end

local function Choice(name, x, label, command)
    return Button{ name = name, x = x, y = 546, scale = 0.7, graphics = plate,
                   sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
                   command = command, Caption(label) }
end

MakeDialog{
    name = "ResultsStateModalWindow",
    ResultsState{
        name = "ResultsState", x = 0, y = 0, w = 800, h = 600,
        -- Story: the end-of-level comic, or another try, the map or the menu.
        Choice("successButton", 330, "results_next", function() LeaveFor("scripts/comicstate.lua") end),
        Choice("failButton", 330, "results_replay", function() LeaveFor("scripts/comicstate.lua", 5) end),
        Choice("storymodeRestartButton", 170, "results_replay", function() LeaveFor("scripts/comicstate.lua", 5) end),
        Choice("storymodeMapButton", 330, "results_map", function() LeaveFor("scripts/mapstate.lua") end),
        Choice("storymodeMenuButton", 490, "results_menu", ToMenu),
        -- Endless: back to the map, a fresh start of the shop, or the hiscores.
        Choice("endlessmodeOkButton", 170, "ok", function() LeaveFor("scripts/mapstate.lua") end),
        Choice("endlessmodeRestartButton", 330, "results_restart", function() LeaveFor("scripts/comicstate.lua", 6) end),
        Choice("endlessmodeHiscoreButton", 490, "results_hiscores", function() DoModal("scripts/hiscores.lua") end),
    },
}
