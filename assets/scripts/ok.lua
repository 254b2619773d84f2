-- A message with one button: DisplayDialog{ "scripts/ok.lua", title = label, body = label }
-- returns "ok", the name of its button. The title and the body are string-table labels; a
-- message given no title shows a general one, so that the frame's band is not left empty.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }
local title = gDialogTable.title
if title == nil or title == "" then
    title = "note_title"
end

MakeDialog{
    name = "ok_dialog",
    -- The screen beneath stays in sight, dimmed.
    Bitmap{ name = "veil", image = "ui/dialog_veil", alpha = true, x = 0, y = 0 },
    Bitmap{ name = "frame", image = "ui/dialog_frame", alpha = true, x = kCenter, y = kCenter },
    Text{ name = "ok_title", label = title, x = 200, y = 146, w = 400, h = 44,
          font = { "fonts/ui_font.mvec", 26, ink }, flags = kHAlignCenter + kVAlignCenter },
    -- Inside the frame's dashed inner border (196 to 594 across), with plate to spare either side.
    Text{ name = "ok_body", label = gDialogTable.body or "", x = 212, y = 215, w = 366, h = 130,
          font = { "fonts/ui_font.mvec", 20, ink }, flags = kHAlignCenter + kVAlignCenter },
    Button{ name = "ok", x = kCenter, y = 364, graphics = plate, default = true, close = true,
            sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
            Text{ name = "label", label = "ok", x = 0, y = 0, w = 200, h = 56,
                  font = { "fonts/ui_font.mvec", 24, ink }, flags = kHAlignCenter + kVAlignCenter } },
}
