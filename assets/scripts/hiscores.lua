-- The hiscore screen: the local table of the current game mode, or the world's table fetched from
-- the hiscore server, ten rows at a time. The screen shows and hides the windows named here by
-- its state; UpdateButtons, run by the screen after every change, shows the buttons that fit.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }
local clickSound = "audio/sfx/button_click"
local rolloverSound = "audio/sfx/button_rollover"

-- A line of text; h and a top alignment make room for a text that wraps.
local function Line(name, label, x, y, w, size, h)
    return Text{ name = name, label = label, x = x, y = y, w = w, h = h or 26,
                 font = { "fonts/ui_font.mvec", size or 20, ink },
                 flags = kHAlignLeft + (h and kVAlignTop or kVAlignCenter) }
end

-- A button without a command: its press reaches the screen as a message named after it. The
-- plate is drawn at 0.7 of its 200 x 56 size, and so is the caption's box.
local function Command(name, label, x, y, close)
    return Button{ name = name, x = x, y = y, graphics = plate, scale = 0.7, close = close,
                   sound = clickSound, rolloversound = rolloverSound,
                   Text{ name = "label", label = label, x = 0, y = 0, w = 140, h = 39,
                         font = { "fonts/ui_font.mvec", 18, ink }, flags = kHAlignCenter + kVAlignCenter } }
end

-- A small arrow button without a caption, pointing the way its picture is turned.
local function Arrow(name, x, y, hflip)
    return Button{ name = name, x = x, y = y, graphics = { "map/arrow", "map/arrow_pressed", "map/arrow_hover" },
                   hflip = hflip, sound = clickSound, rolloversound = rolloverSound }
end

local function Row(i)
    local y = 32 + (i - 1) * 26
    return Group{
        Line(tostring(i), "", 0, y, 40, 18),
        Bitmap{ name = "p1_" .. i, image = "ui/checkmark", x = 40, y = y + 7, scale = 0.5 },
        Line("name" .. i, "", 58, y, 170, 18),
        Line("score" .. i, "", 232, y, 64, 18),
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
    SetLabel("bestscore", GetString("hiscore_best", GetMyBestScore()))
end

-- The frame is drawn at 1.4 of its size, from (92, 76) to (708, 524): the title and the game mode
-- sit in its header band, which ends at y 157; the tables and buttons inside its seam, from
-- (113, 175) to (673, 486). The screen the table was opened over (the menu, the endless results)
-- stays in sight, dimmed.
MakeDialog{
    name = "HiscoreModalWindow",
    HiscoreWindow{
        name = "hiscores", x = 0, y = 0, w = 800, h = 600,
        Bitmap{ name = "veil", image = "ui/dialog_veil", alpha = true, x = 0, y = 0 },
        Bitmap{ name = "frame", image = "ui/dialog_frame", alpha = true, x = kCenter, y = kCenter, scale = 1.4 },
        Text{ name = "title", label = "hiscore_title", x = 116, y = 90, w = 260, h = 40,
              font = { "fonts/ui_font.mvec", 28, ink }, flags = kHAlignLeft + kVAlignCenter },
        Arrow("gamemodeleft", 420, 94, true),
        Text{ name = "gamemode", label = "", x = 456, y = 90, w = 176, h = 40,
              font = { "fonts/ui_font.mvec", 20, ink }, flags = kHAlignCenter + kVAlignCenter },
        Arrow("gamemoderight", 636, 94, false),
        Window{
            name = "leftpanel", x = 124, y = 180, w = 330, h = 296,
            Line("local", "hiscore_local", 0, 0, 330),
            Line("global", "hiscore_global", 0, 0, 330),
            Line("topplayers", "hiscore_topplayers", 0, 0, 330),
            Row(1), Row(2), Row(3), Row(4), Row(5), Row(6), Row(7), Row(8), Row(9), Row(10),
            Arrow("scrollup", 298, 32, true),
            Arrow("scrolldown", 298, 262, false),
        },
        Window{
            name = "rightpanel", x = 470, y = 186, w = 196, h = 296,
            Line("info", "hiscore_info", 0, 0, 196, 16, 66),
            Line("eligible", "hiscore_eligible", 0, 70, 164, 16),
            Bitmap{ name = "eligibleasterisk", image = "ui/checkmark", x = 168, y = 79, scale = 0.5 },
            Line("bestscore", "", 0, 98, 196, 18),
            Command("submit", "hiscore_submit", 28, 124),
            Command("submit_medals", "hiscore_submit_medals", 28, 168),
            Command("view", "hiscore_view", 28, 212),
        },
        Window{
            name = "rightpanelsmall", x = 470, y = 186, w = 196, h = 296,
            Arrow("categoryleft", 0, 0, true),
            Text{ name = "category", label = "", x = 36, y = 0, w = 124, h = 32,
                  font = { "fonts/ui_font.mvec", 16, ink }, flags = kHAlignCenter + kVAlignCenter },
            Arrow("categoryright", 164, 0, false),
            Line("server", "hiscore_server", 0, 40, 196, 16, 66),
            Line("error", "", 0, 40, 196, 16, 66),
            Line("yourrank", "", 0, 110, 196, 18),
            Line("rankvalue", "", 0, 138, 196, 18),
            Line("yourrankglobalinfo", "hiscore_yourrankglobalinfo", 0, 138, 196, 16, 50),
            Line("congratulations", "hiscore_congratulations", 0, 138, 196, 16, 50),
            Line("dnq", "hiscore_dnq", 0, 138, 196, 16, 50),
            Command("viewlocal", "hiscore_viewlocal", 28, 212),
        },
        Command("back", "hiscore_back", 498, 440, true),
    },
}
