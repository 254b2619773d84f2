-- The credits: "data/credits.txt" scrolling up over a dark card, in a loop, until OK is pressed.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }

MakeDialog{
    name = "credits_dialog",
    Bitmap{ name = "backdrop", image = "screens/credits_background" },
    CreditsWindow{
        name = "credits",
        x = 100, y = 70, w = 600, h = 390,
        time = 30000, intropause = 1500,
        columngap = 20, columnwidth = 270,
        font = "fonts/ui_font.mvec", fontsize = 22,
        fontcolor = { 1.0, 0.96, 0.92, 1.0 },
        headercolor = { 0.98, 0.62, 0.74, 1.0 },
        file = "data/credits.txt",
    },
    Button{ name = "creditsok", x = kCenter, y = 500, graphics = plate, default = true, close = true,
            sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
            Text{ name = "label", label = "ok", x = 0, y = 0, w = 200, h = 56,
                  font = { "fonts/ui_font.mvec", 24, ink }, flags = kHAlignCenter + kVAlignCenter } },
}
