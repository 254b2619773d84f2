-- A screen of the widgets on the menu backdrop: a name field, push buttons with captions, a
-- toggle, a pair of radio buttons, a slider and a dialog.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
-- Off, on, off under the pointer, on under the pointer.
local switch = { "ui/button_normal", "ui/button_pressed", "ui/button_hover", "ui/button_pressed" }

SetDefaultStyle{
    sound = "audio/sfx/button_click",
    rolloversound = "audio/sfx/button_rollover",
}

MakeDialog{
    name = "demo",
    Bitmap{ name = "backdrop", image = "screens/menu_background" },
    Text{ name = "namecaption", x = 200, y = 46, w = 160, h = 30, flags = kHAlignRight, label = "#Your name:" },
    TextEdit{ name = "playername", x = 370, y = 44, w = 220, h = 30, length = 16 },
    Button{ name = "dialog", x = 370, y = 100, graphics = plate,
            command = function() DisplayDialog{ "scripts/demo_dialog.lua" } end,
            Text{ name = "label", w = 200, h = 56, flags = kHAlignCenter + kVAlignCenter,
                  label = "#Dialog" } },
    Button{ name = "toggle", x = 370, y = 166, type = kToggle, graphics = switch },
    BeginGroup(),
    Button{ name = "left", x = 320, y = 232, type = kRadio, on = true, graphics = switch, scale = 0.75 },
    Button{ name = "right", x = 490, y = 232, type = kRadio, graphics = switch, scale = 0.75 },
    Slider{ name = "volume", x = 370, y = 290, w = 200, h = 40,
            railtop = "ui/slider_rail_left", railmid = "ui/slider_rail_middle", railbot = "ui/slider_rail_right",
            sliderimage = "ui/slider_thumb", sliderrollimage = "ui/slider_thumb_hover" },
    Button{ name = "quit", x = 370, y = 344, graphics = plate,
            command = function() PostMessage(CreateNamedMessage(kQuitNow, "Quit")) end,
            Text{ name = "label", w = 200, h = 56, flags = kHAlignCenter + kVAlignCenter,
                  label = "#Quit" } },
}
