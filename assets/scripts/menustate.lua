-- The main menu over the shop window: the greeting with a button to change player, story and
-- endless play (through the map), options, help, hiscores, credits, more games and quit.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }

-- The plates are drawn at 0.8 of their 200 x 56 size: the caption's box is the plate.
local function Caption(label, size)
    return Text{ name = "label", label = label, x = 0, y = 0, w = 160, h = 45,
                 font = { "fonts/ui_font.mvec", size, ink }, flags = kHAlignCenter + kVAlignCenter }
end

local function MenuButton(name, label, x, y, f)
    return Button{ name = name, x = x, y = y, graphics = plate, scale = 0.8,
                   sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
                   command = f, Caption(label, 22) }
end

-- Whether a screen's script is there to be opened: a missing one would end the main script,
-- which the menu's commands run in.
local function Present(script)
    if loadfile("assets/" .. script) then
        return true
    end
    _ALERT("The menu cannot open " .. script .. ": it is missing or does not compile")
    return false
end

-- Play goes through the map, in the mode chosen here.
local function Play(mode)
    SetCurrentGameMode(mode)
    if Present("scripts/mapstate.lua") then
        DoMainWindow("scripts/mapstate.lua")
    end
end

local function Dialog(script)
    if Present(script) then
        DisplayDialog{ script }
    end
end

-- Endless play in the difficulty chosen: easy, medium and hard are the game modes 1 to 3.
local endlessModes = { easy = 1, medium = 2, hard = 3 }
local function ChooseEndless()
    if Present("scripts/endlessmode.lua") then
        local mode = endlessModes[DisplayDialog{ "scripts/endlessmode.lua" }]
        if mode then
            Play(mode)
        end
    end
end

MakeDialog{
    MenuState{
        name = "menu", x = 0, y = 0, w = 800, h = 600,
        Bitmap{ name = "backdrop", image = "screens/menu_background" },
        Text{ name = "title", label = "windowtitle", x = 300, y = 96, w = 480, h = 56,
              font = { "fonts/ui_font.mvec", 44, ink }, flags = kHAlignCenter + kVAlignCenter },
        -- On the counter's long panel, which runs from 14 to 390 across.
        Text{ name = "welcome", label = "", x = 22, y = 410, w = 360, h = 40,
              font = { "fonts/ui_font.mvec", 24, ink }, flags = kHAlignCenter + kVAlignCenter },
        Button{ name = "changeplayer", x = 130, y = 452, graphics = plate, scale = 0.8,
                sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
                command = function()
                    DisplayDialog{ "scripts/chooseplayer.lua" }
                    SetWelcomeName()
                end,
                Caption("menu_changeplayer", 22) },
        MenuButton("story", "menu_story", 330, 170, function() Play(0) end),
        MenuButton("endless", "menu_endless", 520, 170, ChooseEndless),
        MenuButton("options", "menu_options", 330, 230, function() DisplayDialog{ "scripts/options.lua" } end),
        MenuButton("help", "menu_help", 520, 230, function() DisplayDialog{ "scripts/help.lua" } end),
        MenuButton("hiscores", "menu_hiscores", 330, 290, function() Dialog("scripts/hiscores.lua") end),
        MenuButton("credits", "menu_credits", 520, 290, function() DisplayDialog{ "scripts/credits.lua" } end),
        MenuButton("moregames", "menu_moregames", 330, 350, function() Dialog("xsell/xsell.lua") end),
        MenuButton("quit", "menu_quit", 520, 350, function()
            if DisplayDialog{ "scripts/yesno.lua", body = "quitconfirm", title = "quittitle" } == "yes" then
                PostMessage(CreateNamedMessage(kQuitNow, "Quit"))
            end
        end),
    },
}
