-- The endless difficulties: DisplayDialog{ "scripts/endlessmode.lua" } returns "easy", "medium" or
-- "hard", the name of the button pressed, or "cancel".
local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }

-- The plates are drawn at 0.65 of their 200 x 56 size: the caption fills the plate.
local function Choice(name, x, label)
    return Button{ name = name, x = x, y = 330, scale = 0.65, close = true, graphics = plate,
                   sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
                   Text{ name = "label", label = label, x = 0, y = 0, w = 130, h = 36,
                         font = { "fonts/ui_font.mvec", 20, ink }, flags = kHAlignCenter + kVAlignCenter } }
end

MakeDialog{
    name = "endlessmode",
    Bitmap{ name = "frame", image = "ui/dialog_frame", alpha = true, x = kCenter, y = kCenter },
    Text{ name = "endlessmode_title", label = "endless_title", x = 200, y = 146, w = 400, h = 44,
          font = { "fonts/ui_font.mvec", 26, ink }, flags = kHAlignCenter + kVAlignCenter },
    -- Inside the frame's dashed inner border, which runs from 196 to 594 across and from 212 down.
    Text{ name = "endlessmode_body", label = "endless_body", x = 210, y = 218, w = 380, h = 100,
          font = { "fonts/ui_font.mvec", 20, ink }, flags = kHAlignCenter + kVAlignCenter },
    Choice("easy", 195, "endless_easy"),
    Choice("medium", 335, "endless_medium"),
    Choice("hard", 475, "endless_hard"),
    Button{ name = "cancel", x = kCenter, y = 390, scale = 0.5, close = true, graphics = plate,
            sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
            Text{ name = "label", label = "cancel", x = 0, y = 0, w = 100, h = 28,
                  font = { "fonts/ui_font.mvec", 18, ink }, flags = kHAlignCenter + kVAlignCenter } },
}
