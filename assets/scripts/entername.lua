-- The name dialog. The player types a name; OK (shown only while there is a name) makes a new
-- player of it, or renames the current player when the dialog was opened with rename = true. A
-- name that is taken is refused with a line in the dialog. The name is handed on only as a value.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }

function EnterNameOk()
    local name = GetLabel("nameedit")
    if name == "" then
        return
    end
    if IsNameInUse(name) then
        SetLabel("entername_title", GetString("entername_inuse"))
        return
    end
    if gDialogTable.rename then
        ChangeCurrentUserName(name)
    else
        CreateNewUser(name)
    end
    CloseWindow("enterok")
end

MakeDialog{
    name = "entername_dialog",
    EnterNameWindow{
        name = "entername",
        x = 0, y = 0, w = 800, h = 600,
        Bitmap{ name = "frame", image = "ui/dialog_frame", alpha = true, x = kCenter, y = kCenter },
        Text{ name = "entername_title", label = "entername_title", x = 200, y = 170, w = 400, h = 40,
              font = { "fonts/ui_font.mvec", 26, ink }, flags = kHAlignCenter + kVAlignCenter },
        Bitmap{ name = "namebox", image = "ui/text_field", alpha = true, x = 250, y = 250 },
        TextEdit{ name = "nameedit", label = GetString("entername_hint"), clearinitial = true,
                  enablewindow = "enterok", length = 16, x = 250, y = 250, w = 300, h = 40,
                  font = { "fonts/ui_font.mvec", 26, ink }, flags = kHAlignCenter + kVAlignCenter },
        Button{ name = "enterok", x = kCenter, y = 364, default = true, graphics = plate,
                sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
                command = function() EnterNameOk() end,
                Text{ name = "label", label = "ok", x = 0, y = 0, w = 200, h = 56,
                      font = { "fonts/ui_font.mvec", 24, ink }, flags = kHAlignCenter + kVAlignCenter } },
    },
}
-- The field takes the keys at once: the first one clears the hint and is typed.
SetFocus("nameedit")
