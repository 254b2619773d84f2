-- The map: the path through the five shops. In story mode the screen adds one radio button per
-- open level, styled by the tables below, and fills the key panel when a level is chosen; "Play"
-- launches it. In the endless modes one button per open shop chooses the shop and "Play" starts
-- the endless game in the current mode. "Back" returns to the menu.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }
local clickSound = "audio/sfx/button_click"
local rolloverSound = "audio/sfx/button_rollover"

-- A level button: off, on, off under the pointer, on under the pointer.
local function LevelStyle(look)
    return { type = kRadio, scale = 1.0, sound = clickSound, rolloversound = rolloverSound,
             graphics = { "map/level_" .. look, "map/level_selected", "map/level_" .. look .. "_hover",
                          "map/level_selected" } }
end

MapLevelButton_Incomplete = LevelStyle("incomplete")
MapLevelButton_Complete = LevelStyle("complete")
MapLevelButton_Expert = LevelStyle("expert")

local function Caption(label, w, h)
    return Text{ name = "label", label = label, x = 0, y = 0, w = w, h = h,
                 font = { "fonts/ui_font.mvec", 22, ink }, flags = kHAlignCenter + kVAlignCenter }
end

local function PanelText(name, y, size)
    return Text{ name = name, label = "", x = 10, y = y, w = 190, h = 30,
                 font = { "fonts/ui_font.mvec", size, ink }, flags = kHAlignLeft + kVAlignCenter }
end

-- Each endless shop's button stands at its shop's house on the map picture (the houses' top-left
-- corners, 34 x 40 px with the roof: (545, 175), (470, 300), (95, 340), (560, 380), (630, 440)):
-- below it, or, for the fourth, whose next house lies below, to its left.
local shopPlaces = { { 502, 219 }, { 427, 344 }, { 52, 384 }, { 432, 383 }, { 587, 484 } }

local function ShopButton(shop)
    local place = shopPlaces[shop]
    return Button{ name = "shop" .. shop .. "Button", x = place[1], y = place[2], type = kRadio,
                   graphics = { "ui/button_normal", "ui/button_pressed", "ui/button_hover", "ui/button_pressed" },
                   scale = 0.6, sound = clickSound, rolloversound = rolloverSound,
                   command = function() SetEndlessLevel(shop) end,
                   Caption("shop" .. shop, 120, 34) }
end

-- Along the bottom edge, clear of the path's last levels.
local function UpgradeButton(shop)
    return Button{ name = "upgrade_button_shop" .. shop, x = 10 + (shop - 1) * 104, y = 562, graphics = plate,
                   scale = 0.5, sound = clickSound, rolloversound = rolloverSound,
                   command = function()
                       SetInitParameter(shop)
                       PushModal("scripts/upgradestate.lua")
                       ReadFile("scripts/upgradestate.lua")
                   end,
                   Caption("map_upgrades", 100, 28) }
end

local map = {
    name = "MapState", x = 0, y = 0, w = 800, h = 600,
    Bitmap{ name = "map", image = "map/map", x = 0, y = 0 },
    -- The key panel sits in the corner the path leaves free, left of the first level.
    Window{
        name = "story_mode_dialog", x = 10, y = 10, w = 210, h = 190,
        Bitmap{ name = "key_frame", image = "map/key_panel", x = 0, y = 0 },
        PanelText("key_title", 10, 24),
        PanelText("key_sub_title", 45, 20),
        PanelText("key_score", 75, 20),
        PanelText("key_status", 105, 20),
        Button{ name = "play", x = 45, y = 140, graphics = plate, scale = 0.6, default = true,
                sound = clickSound, rolloversound = rolloverSound,
                command = function() LaunchLevel() end, Caption("map_play", 120, 34) },
    },
    ShopButton(1), ShopButton(2), ShopButton(3), ShopButton(4), ShopButton(5),
    UpgradeButton(1), UpgradeButton(2), UpgradeButton(3), UpgradeButton(4), UpgradeButton(5),
    -- Top right: the bottom right holds the last shop's levels.
    Button{ name = "back", x = 690, y = 12, graphics = plate, scale = 0.5,
            sound = clickSound, rolloversound = rolloverSound,
            command = function() QuitToMainMenu() end, Caption("map_back", 100, 28) },
}
-- The endless start exists only in the endless modes: in story mode it would start the chosen
-- level as an endless day would, clearing the shop's bought upgrades. It stands on a panel of its
-- own in the corner the story's key panel takes.
if GetCurrentGameMode() ~= 0 then
    table.insert(map, Window{
        name = "endless_mode_dialog", x = 10, y = 10, w = 210, h = 190,
        Bitmap{ name = "endless_frame", image = "map/key_panel", x = 0, y = 0 },
        Text{ name = "endless_key_title", label = "endless_title", x = 10, y = 10, w = 190, h = 30,
              font = { "fonts/ui_font.mvec", 24, ink }, flags = kHAlignLeft + kVAlignCenter },
        Text{ name = "endless_key_hint", label = "map_endless_hint", x = 10, y = 45, w = 190, h = 80,
              font = { "fonts/ui_font.mvec", 20, ink }, flags = kHAlignLeft + kVAlignTop },
        Button{ name = "endless_play", x = 45, y = 140, graphics = plate, scale = 0.6, default = true,
                sound = clickSound, rolloversound = rolloverSound,
                command = function() StartEndlessLevel(GetCurrentGameMode()) end, Caption("map_play", 120, 34) },
    })
end

MakeDialog{
    name = "MapModalWindow",
    MapState(map),
}
