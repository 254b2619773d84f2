-- A yes/no question: DisplayDialog{ "scripts/yesno.lua", title = label, body = label } returns
-- "yes" or "no", the name of the button pressed. The title and the body are string-table labels,
-- shown once the dialog has text windows; until then the left button is yes, the right one no.
local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }

MakeDialog{
    name = "yesno",
    Bitmap{ name = "frame", image = "ui/dialog_frame", alpha = true, x = kCenter, y = kCenter },
    Button{ name = "yes", x = kCenter - 90, y = 380, scale = 0.8, close = true, graphics = plate,
            sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover" },
    Button{ name = "no", x = kCenter + 90, y = 380, scale = 0.8, close = true, graphics = plate,
            sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover" },
}
