-- The player list: one radio button per player (at most ten), the current player checked. OK
-- switches to the checked player, "New player" asks a name (while there are fewer than ten),
-- "Delete" asks whether to remove the checked player and does so only on "yes"; with the last
-- player gone the name dialog follows at once, since someone must be playing. Names arrive as
-- values from the game and are shown as typed, never as mark-up.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
-- Off, on, off under the pointer, on under the pointer: wide plates, for names of 16 capitals.
local switch = { "ui/wide_button_normal", "ui/wide_button_pressed", "ui/wide_button_hover", "ui/wide_button_pressed" }
local ink = { 0.23, 0.16, 0.25, 1.0 }
local maxPlayers = 10

-- current: the current player's index (-1 for none); count: how many players there are; names:
-- the first ten players' names, from 1.
function UpdatePlayerChoices(current, count, names)
    for i = 0, 9 do
        local button = "button" .. i
        local name = names[i + 1]
        if name then
            SetLabel(button, EscapeMarkup(name))
            EnableWindow(button, true)
            SetButtonToggleState(button, i == current)
        else
            SetButtonToggleState(button, false)
            EnableWindow(button, false)
        end
    end
    EnableWindow("chooseok", count > 0)
    EnableWindow("deleteplayer", count > 0)
    EnableWindow("newplayer", count < maxPlayers)
end

local function DeleteSelectedPlayer()
    local user = GetCurrentSelectedUser()
    local question = GetString("deleteplayer_body", EscapeMarkup(GetSelectedPlayerName()))
    if DisplayDialog{ "scripts/yesno.lua", title = "deleteplayer_title", body = "#" .. question } ~= "yes" then
        return
    end
    DeleteUser(user)
    while GetNumUsers() == 0 do
        DisplayDialog{ "scripts/entername.lua" }
    end
end

-- A caption as large as its plate (200 px wide, or 280 for a wide one), which is drawn at the
-- button's scale.
local function Caption(label, scale, size, width)
    return Text{ name = "label", label = label, x = 0, y = 0, w = (width or 200) * scale, h = 56 * scale,
                 font = { "fonts/ui_font.mvec", size, ink }, flags = kHAlignCenter + kVAlignCenter }
end

-- Two columns of five rows, inside the frame's seam below its header band; a row holds a name of
-- the longest the name dialog takes, in capitals.
local function Choice(index)
    local x, row = 152, index
    if index >= 5 then
        x, row = 410, index - 5
    end
    return Button{ name = "button" .. index, type = kRadio, graphics = switch, scale = 0.85,
                   x = x, y = 176 + row * 50, Caption("", 0.85, 20, 280) }
end

local function Command(name, label, x, f)
    return Button{ name = name, x = x, y = 444, graphics = plate, scale = 0.65,
                   sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
                   command = f, Caption(label, 0.65, 20) }
end

MakeDialog{
    name = "chooseplayer_dialog",
    -- The screen beneath stays in sight, dimmed.
    Bitmap{ name = "veil", image = "ui/dialog_veil", alpha = true, x = 0, y = 0 },
    ChoosePlayerWindow{
        name = "chooseplayer",
        x = 0, y = 0, w = 800, h = 600,
        Bitmap{ name = "frame", image = "ui/dialog_frame", alpha = true, x = kCenter, y = kCenter, scale = 1.5 },
        Text{ name = "chooseplayer_title", label = "chooseplayer_title", x = 200, y = 82, w = 400, h = 46,
              font = { "fonts/ui_font.mvec", 26, ink }, flags = kHAlignCenter + kVAlignCenter },
        BeginGroup(),
        Choice(0), Choice(1), Choice(2), Choice(3), Choice(4),
        Choice(5), Choice(6), Choice(7), Choice(8), Choice(9),
        -- Four abreast inside the frame's dashed inner border, which runs from 94 to 691 across.
        Command("chooseok", "ok", 110, function()
            ChangeUsers(GetCurrentSelectedUser())
            CloseWindow("chooseok")
        end),
        Command("newplayer", "chooseplayer_new", 254, function()
            DisplayDialog{ "scripts/entername.lua", cancel = true }
            SetPlayerChoices()
        end),
        Command("deleteplayer", "chooseplayer_delete", 398, function()
            DeleteSelectedPlayer()
            SetPlayerChoices()
        end),
        Command("choosecancel", "cancel", 542, function() CloseWindow("choosecancel") end),
    },
}
