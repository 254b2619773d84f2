-- The shop's upgrade screen between levels: the shop as the player has made it so far, a button
-- per upgrade still for sale (named by the upgrade's key), the money to spend, and the way on.
-- The screen hides what is owned, locked or not yet offered, and captions the hovered button.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }

-- A button's plate: the normal plate at 0.7, wide enough for the longest title on one line.
local plateScale, plateW, plateH = 0.7, 140, 39

local function Caption(label, size)
    return Text{ name = "label", label = label, x = 0, y = 0, w = plateW, h = plateH,
                 font = { "fonts/ui_font.mvec", size, ink }, flags = kHAlignCenter + kVAlignCenter }
end

-- The title label of an upgrade: "upgrade_title_3_1" for the key "3.1".
local function TitleOf(key)
    local label = string.gsub(key, "%.", "_")
    return "upgrade_title_" .. label
end

-- The places of the upgrade buttons, five to a row, in the order of their groups; the screen moves
-- the buttons it shows onto the first places in that order, so the board has no holes.
local keys = { "1.0", "1.1", "2.0", "2.1", "3.0", "3.1", "4.0",
               "4.1", "5.0", "6.0", "7.0", "9.0", "9.1", "10.0",
               "10.1", "11.0", "11.1", "12.0", "13.0", "13.1" }

-- The buttons stand on the board ("upgrades/panel" at x 6, y 286), inside its seam, which runs from
-- 18 to 778 across and from 298 to 564 down.
local function UpgradeButton(key, row, column)
    return Button{ name = key, x = 30 + column * 150, y = 318 + row * 46, scale = plateScale, graphics = plate,
                   sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
                   command = function() UpgradeClicked(key) end,
                   Caption(TitleOf(key), 12) }
end

local function Done()
    DoneClicked()
end

-- Over an endless day the screen closes, the day takes what was bought and goes on; opened from
-- the map it leads back there.
local function BackToTheDay()
    if CheckEndlessUpgrades then
        PopModal("UpgradeStateModalWindow")
        CheckEndlessUpgrades()
        SetPauseState(false, false)
    else
        DoneClicked()
    end
end

local screen = {
    name = "UpgradeState", x = 0, y = 0, w = 800, h = 600,
    -- In ink on plaques of their own: the shops' walls run from pale to deep.
    Bitmap{ name = "title_plaque", image = "upgrades/title_plaque", alpha = true, x = 230, y = 8 },
    Bitmap{ name = "tips_plaque", image = "upgrades/tips_plaque", alpha = true, x = 610, y = 58 },
    Text{ name = "upgrade_header", label = "", x = 100, y = 12, w = 600, h = 44,
          font = { "fonts/ui_font.mvec", 30, ink }, flags = kHAlignCenter + kVAlignCenter },
    -- Centred on the plaque's face (from 4 px in to 7 px short of its shadowed end), as the title
    -- on its own: the count grows both ways and keeps the same room to either end.
    Text{ name = "tips", label = "", x = 614, y = 62, w = 169, h = 31,
          font = { "fonts/ui_font.mvec", 22, ink }, flags = kHAlignCenter + kVAlignCenter },
    -- The board covers the shop's floor, its rug and all.
    Bitmap{ name = "panel", image = "upgrades/panel", alpha = true, x = 6, y = 286 },
    -- The third treat counter, shown while it is still to buy; above the board.
    Bitmap{ name = "9.2", image = "upgrades/treats_mk3_shop1", alpha = true, x = 690, y = 186 },
    -- Marks the accessory stand's place; hidden until the stand is offered.
    Window{ name = "accessory_stand", x = 640, y = 250, w = 120, h = 60 },
    Window{ name = "upgrade_dialog", x = 200, y = 150, w = 400, h = 300 },
    Button{ name = "doneButton", x = 620, y = 506, scale = 0.7, graphics = plate,
            sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
            command = Done, Text{ name = "label", label = "upgrade_done", x = 0, y = 0, w = 140, h = 39,
                                  font = { "fonts/ui_font.mvec", 18, ink }, flags = kHAlignCenter + kVAlignCenter } },
    Button{ name = "endless_doneButton", x = 620, y = 506, scale = 0.7, graphics = plate,
            sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
            command = BackToTheDay, Text{ name = "label", label = "upgrade_back", x = 0, y = 0, w = 140, h = 39,
                                  font = { "fonts/ui_font.mvec", 18, ink }, flags = kHAlignCenter + kVAlignCenter } },
}
local row, column = 0, 0
for _, key in ipairs(keys) do
    table.insert(screen, UpgradeButton(key, row, column))
    column = column + 1
    if column == 5 then
        row, column = row + 1, 0
    end
end
-- Last, so that the caption lies over the buttons.
table.insert(screen, Text{ name = "rollover_text", label = "", x = 0, y = 0, w = 220, h = 60,
                           font = { "fonts/ui_font.mvec", 18, { 1.0, 1.0, 1.0, 1.0 } },
                           flags = kHAlignCenter + kVAlignCenter })

MakeDialog{
    name = "UpgradeStateModalWindow",
    UpgradeState(screen),
}
