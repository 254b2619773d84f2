-- The name dialog. The player types a name; OK (shown only while there is a name) makes a new
-- player of it, or renames the current player when the dialog was opened with rename = true. A
-- name that is taken is refused with a line in the dialog, which goes once the name is edited. The
-- name is handed on only as a value.
-- Opened with cancel = true (from the player list) it offers a Cancel that changes nothing; at the
-- first start a name is needed.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }

-- The plates are drawn at 0.8 of their 200 x 56 size: the caption fills the plate.
local function Caption(label)
    return Text{ name = "label", label = label, x = 0, y = 0, w = 160, h = 45,
                 font = { "fonts/ui_font.mvec", 22, ink }, flags = kHAlignCenter + kVAlignCenter }
end

local cancellable = gDialogTable.cancel

function EnterNameOk()
    local name = GetLabel("nameedit")
    if name == "" then
        return
    end
    if IsNameInUse(name) then
        SetLabel("entername_inuse", GetString("entername_inuse"))
        -- The press on OK took the keys from the field: give them back for another name.
        SetFocus("nameedit")
        return
    end
    if gDialogTable.rename then
        ChangeCurrentUserName(name)
    else
        CreateNewUser(name)
    end
    CloseWindow("enterok")
end

local window = {
    name = "entername",
    x = 0, y = 0, w = 800, h = 600,
    Bitmap{ name = "frame", image = "ui/dialog_frame", alpha = true, x = kCenter, y = kCenter },
    -- The title sits in the frame's header band, the rest below it.
    Text{ name = "entername_title", label = "entername_title", x = 200, y = 146, w = 400, h = 44,
          font = { "fonts/ui_font.mvec", 26, ink }, flags = kHAlignCenter + kVAlignCenter },
    Bitmap{ name = "namebox", image = "ui/text_field", alpha = true, x = 250, y = 236 },
    TextEdit{ name = "nameedit", label = GetString("entername_hint"), clearinitial = true,
              enablewindow = "enterok", length = 16, x = 250, y = 236, w = 300, h = 40,
              font = { "fonts/ui_font.mvec", 26, ink }, flags = kHAlignCenter + kVAlignCenter },
    Text{ name = "entername_inuse", label = "", x = 200, y = 294, w = 400, h = 30,
          font = { "fonts/ui_font.mvec", 20, ink }, flags = kHAlignCenter + kVAlignCenter },
    Button{ name = "enterok", x = cancellable and kCenter - 90 or kCenter, y = 360, scale = 0.8, default = true,
            graphics = plate, sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
            command = function() EnterNameOk() end, Caption("ok") },
}
if cancellable then
    table.insert(window, Button{ name = "entercancel", x = kCenter + 90, y = 360, scale = 0.8, close = true,
                                 graphics = plate, sound = "audio/sfx/button_click",
                                 rolloversound = "audio/sfx/button_rollover", Caption("cancel") })
end

MakeDialog{
    name = "entername_dialog",
    -- The screen beneath stays in sight, dimmed.
    Bitmap{ name = "veil", image = "ui/dialog_veil", alpha = true, x = 0, y = 0 },
    EnterNameWindow(window),
}
-- The field takes the keys at once: the first one clears the hint and is typed.
SetFocus("nameedit")
