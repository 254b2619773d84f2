-- How to play: a page of text in a frame, closed with OK.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }

MakeDialog{
    name = "help_dialog",
    -- The screen beneath stays in sight, dimmed.
    Bitmap{ name = "veil", image = "ui/dialog_veil", alpha = true, x = 0, y = 0 },
    HelpWindow{
        name = "help",
        x = 0, y = 0, w = 800, h = 600,
        Bitmap{ name = "frame", image = "ui/dialog_frame", alpha = true, x = kCenter, y = kCenter, scale = 1.6 },
        -- The frame is drawn at 1.6 of its size: its header band ends at y 137, its dashed inner
        -- border runs from 159 to 511 down; the page and OK stand inside it.
        Text{ name = "help_title", label = "help_title", x = 170, y = 64, w = 460, h = 44,
              font = { "fonts/ui_font.mvec", 30, ink }, flags = kHAlignCenter + kVAlignCenter },
        Text{ name = "help_body", label = "help_body", x = 100, y = 172, w = 600, h = 266,
              font = { "fonts/ui_font.mvec", 20, ink }, flags = kHAlignLeft + kVAlignTop },
        Button{ name = "helpok", x = kCenter, y = 444, graphics = plate, default = true, close = true,
                sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
                Text{ name = "label", label = "ok", x = 0, y = 0, w = 200, h = 56,
                      font = { "fonts/ui_font.mvec", 24, ink }, flags = kHAlignCenter + kVAlignCenter } },
    },
}
