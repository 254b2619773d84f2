-- The options dialog: full screen, sound off, and the effect and music volumes. The sliders
-- change the volume at once; OK keeps the levels for the current player.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
-- Off, on, off under the pointer, on under the pointer.
local switch = { "ui/button_normal", "ui/button_pressed", "ui/button_hover", "ui/button_pressed" }
local ink = { 0.23, 0.16, 0.25, 1.0 }

local function Caption(label, w, h)
    return Text{ name = "label", label = label, x = 0, y = 0, w = w, h = h,
                 font = { "fonts/ui_font.mvec", 22, ink }, flags = kHAlignCenter + kVAlignCenter }
end

local function Title(name, y)
    return Text{ name = name .. "_title", label = name, x = 190, y = y, w = 200, h = 40,
                 font = { "fonts/ui_font.mvec", 24, ink }, flags = kHAlignLeft + kVAlignCenter }
end

local function Volume(name, y)
    return Slider{ name = name, x = 400, y = y, w = 210, h = 40,
                   railtop = "ui/slider_rail_left", railmid = "ui/slider_rail_middle", railbot = "ui/slider_rail_right",
                   sliderimage = "ui/slider_thumb", sliderrollimage = "ui/slider_thumb_hover" }
end

MakeDialog{
    name = "options_dialog",
    OptionsWindow{
        name = "options",
        x = 0, y = 0, w = 800, h = 600,
        Bitmap{ name = "frame", image = "ui/dialog_frame", alpha = true, x = kCenter, y = kCenter, scale = 1.3 },
        Title("options_fullscreen", 150),
        Button{ name = "fullscreen", x = 400, y = 150, type = kToggle, graphics = switch, scale = 0.5,
                command = function() ToggleFullScreen() end, Caption("", 100, 28) },
        Title("options_mute", 210),
        Button{ name = "mutebox", x = 400, y = 210, type = kToggle, graphics = switch, scale = 0.5,
                command = function() ToggleSoundMute() end, Caption("", 100, 28) },
        Title("options_sound", 270),
        Volume("sfxlevelslider", 270),
        Title("options_music", 330),
        Volume("musiclevelslider", 330),
        Button{ name = "optionsok", x = kCenter, y = 420, graphics = plate, default = true,
                sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
                command = function()
                    SaveVolumes()
                    CloseWindow("optionsok")
                end,
                Caption("ok", 200, 56) },
    },
}
