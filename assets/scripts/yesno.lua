-- A yes/no question: DisplayDialog{ "scripts/yesno.lua", title = label, body = label } returns
-- "yes" or "no", the name of the button pressed. The title and the body are string-table labels.
local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }

-- The plates are drawn at 0.8 of their 200 x 56 size: the caption fills the plate.
local function Caption(label)
    return Text{ name = "label", label = label, x = 0, y = 0, w = 160, h = 45,
                 font = { "fonts/ui_font.mvec", 22, ink }, flags = kHAlignCenter + kVAlignCenter }
end

MakeDialog{
    name = "yesno",
    -- The screen beneath stays in sight, dimmed.
    Bitmap{ name = "veil", image = "ui/dialog_veil", alpha = true, x = 0, y = 0 },
    Bitmap{ name = "frame", image = "ui/dialog_frame", alpha = true, x = kCenter, y = kCenter },
    Text{ name = "yesno_title", label = gDialogTable.title or "", x = 200, y = 146, w = 400, h = 44,
          font = { "fonts/ui_font.mvec", 26, ink }, flags = kHAlignCenter + kVAlignCenter },
    -- Inside the frame's dashed inner border, which runs from 196 to 594 across and from 212 down.
    Text{ name = "yesno_body", label = gDialogTable.body or "", x = 210, y = 218, w = 380, h = 130,
          font = { "fonts/ui_font.mvec", 20, ink }, flags = kHAlignCenter + kVAlignCenter },
    Button{ name = "yes", x = kCenter - 90, y = 380, scale = 0.8, close = true, graphics = plate,
            sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover", Caption("yes") },
    Button{ name = "no", x = kCenter + 90, y = 380, scale = 0.8, close = true, graphics = plate,
            sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover", Caption("no") },
}
