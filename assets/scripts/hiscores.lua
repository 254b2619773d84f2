-- The hiscore screen: the local table of the current game mode, or the world's table fetched from
-- the hiscore server, ten rows at a time. The screen shows and hides the windows named here by
-- its state; UpdateButtons, run by the screen after every change, shows the buttons that fit.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }
local clickSound = "audio/sfx/button_click"
local rolloverSound = "audio/sfx/button_rollover"

local function Line(name, label, x, y, w, size)
    return Text{ name = name, label = label, x = x, y = y, w = w, h = 30,
                 font = { "fonts/ui_font.mvec", size or 20, ink }, flags = kHAlignLeft + kVAlignCenter }
end

-- A button without a command: its press reaches the screen as a message named after it.
local function Command(name, label, x, y)
    return Button{ name = name, x = x, y = y, graphics = plate, scale = 0.5,
                   sound = clickSound, rolloversound = rolloverSound,
                   Text{ name = "label", label = label, x = 0, y = 0, w = 100, h = 28,
                         font = { "fonts/ui_font.mvec", 18, ink }, flags = kHAlignCenter + kVAlignCenter } }
end

-- A small arrow button without a caption, pointing the way its picture is turned.
local function Arrow(name, x, y, hflip)
    return Button{ name = name, x = x, y = y, graphics = { "map/arrow", "map/arrow_pressed", "map/arrow_hover" },
                   hflip = hflip, sound = clickSound, rolloversound = rolloverSound }
end

local function Row(i)
    local y = 40 + (i - 1) * 36
    return Group{
        Line(tostring(i), "", 10, y, 40),
        Bitmap{ name = "p1_" .. i, image = "ui/checkmark", x = 50, y = y + 4, scale = 0.5 },
        Line("name" .. i, "", 80, y, 200),
        Line("score" .. i, "", 290, y, 100),
    }
end

function UpdateButtons()
    local state = GetState()
    local showingLocal = state == 0
    local showingWorld = state == 4
    EnableWindow("submit", showingLocal and ScoreAvailable())
    EnableWindow("submit_medals", showingLocal and AreMedalsAvailForSubmit())
    EnableWindow("view", showingLocal)
    EnableWindow("viewlocal", not showingLocal)
    EnableWindow("gamemodeleft", showingLocal or showingWorld)
    EnableWindow("gamemoderight", showingLocal or showingWorld)
    EnableWindow("categoryleft", showingWorld)
    EnableWindow("categoryright", showingWorld)
    SetLabel("bestscore", GetMyBestScore())
end

MakeDialog{
    name = "HiscoreModalWindow",
    HiscoreWindow{
        name = "hiscores", x = 0, y = 0, w = 800, h = 600,
        Bitmap{ name = "frame", image = "ui/dialog_frame", alpha = true, x = kCenter, y = kCenter, scale = 1.4 },
        Line("title", "hiscore_title", 60, 40, 300, 28),
        Arrow("gamemodeleft", 60, 80, true),
        Line("gamemode", "", 110, 80, 200, 22),
        Arrow("gamemoderight", 320, 80, false),
        Window{
            name = "leftpanel", x = 60, y = 120, w = 400, h = 420,
            Line("local", "hiscore_local", 10, 0, 380),
            Line("global", "hiscore_global", 10, 0, 380),
            Line("topplayers", "hiscore_topplayers", 10, 0, 380),
            Row(1), Row(2), Row(3), Row(4), Row(5), Row(6), Row(7), Row(8), Row(9), Row(10),
            Arrow("scrollup", 360, 40, true),
            Arrow("scrolldown", 360, 364, false),
        },
        Window{
            name = "rightpanel", x = 480, y = 120, w = 260, h = 420,
            Line("info", "hiscore_info", 0, 0, 260, 16),
            Line("eligible", "hiscore_eligible", 0, 40, 220, 18),
            Bitmap{ name = "eligibleasterisk", image = "ui/checkmark", x = 230, y = 44, scale = 0.5 },
            Line("bestscore", "", 0, 70, 200, 18),
            Command("submit", "hiscore_submit", 0, 110),
            Command("submit_medals", "hiscore_submit_medals", 0, 150),
            Command("view", "hiscore_view", 0, 190),
        },
        Window{
            name = "rightpanelsmall", x = 480, y = 120, w = 260, h = 420,
            Arrow("categoryleft", 0, 0, true),
            Line("category", "", 50, 0, 160, 18),
            Arrow("categoryright", 220, 0, false),
            Line("server", "hiscore_server", 0, 40, 260, 16),
            Line("error", "", 0, 40, 260, 16),
            Line("yourrank", "", 0, 80, 260, 18),
            Line("rankvalue", "", 0, 110, 260, 18),
            Line("yourrankglobalinfo", "hiscore_yourrankglobalinfo", 0, 110, 260, 16),
            Line("congratulations", "hiscore_congratulations", 0, 140, 260, 16),
            Line("dnq", "hiscore_dnq", 0, 140, 260, 16),
            Command("viewlocal", "hiscore_viewlocal", 0, 190),
        },
        Button{ name = "back", x = 640, y = 540, graphics = plate, scale = 0.5, close = true,
                sound = clickSound, rolloversound = rolloverSound,
                Text{ name = "label", label = "hiscore_back", x = 0, y = 0, w = 100, h = 28,
                      font = { "fonts/ui_font.mvec", 18, ink }, flags = kHAlignCenter + kVAlignCenter } },
    },
}
