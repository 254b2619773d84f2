-- The options dialog: full screen, sound off, and the effect and music volumes. The sliders
-- change the volume at once; OK keeps the levels for the current player.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
-- Off, on, off under the pointer, on under the pointer: the tick tells the state.
local tickbox = { "ui/tickbox_off", "ui/tickbox_on", "ui/tickbox_off_hover", "ui/tickbox_on_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }

local function Title(name, y)
    return Text{ name = name .. "_title", label = name, x = 190, y = y, w = 200, h = 40,
                 font = { "fonts/ui_font.mvec", 24, ink }, flags = kHAlignLeft + kVAlignCenter }
end

local function Volume(name, y)
    return Slider{ name = name, x = 400, y = y, w = 210, h = 40,
                   railtop = "ui/slider_rail_left", railmid = "ui/slider_rail_middle", railbot = "ui/slider_rail_right",
                   sliderimage = "ui/slider_thumb", sliderrollimage = "ui/slider_thumb_hover" }
end

-- The frame is drawn at 1.3 of its size: the title sits in its header band, the rows below it.
MakeDialog{
    name = "options_dialog",
    -- The screen beneath stays in sight, dimmed.
    Bitmap{ name = "veil", image = "ui/dialog_veil", alpha = true, x = 0, y = 0 },
    OptionsWindow{
        name = "options",
        x = 0, y = 0, w = 800, h = 600,
        Bitmap{ name = "frame", image = "ui/dialog_frame", alpha = true, x = kCenter, y = kCenter, scale = 1.3 },
        Text{ name = "options_title", label = "options_title", x = 200, y = 104, w = 400, h = 44,
              font = { "fonts/ui_font.mvec", 28, ink }, flags = kHAlignCenter + kVAlignCenter },
        Title("options_fullscreen", 196),
        Button{ name = "fullscreen", x = 400, y = 196, type = kToggle, graphics = tickbox,
                command = function() ToggleFullScreen() end },
        Title("options_mute", 246),
        Button{ name = "mutebox", x = 400, y = 246, type = kToggle, graphics = tickbox,
                command = function() ToggleSoundMute() end },
        Title("options_sound", 296),
        Volume("sfxlevelslider", 296),
        Title("options_music", 346),
        Volume("musiclevelslider", 346),
        Button{ name = "optionsok", x = kCenter, y = 410, graphics = plate, scale = 0.8, default = true,
                sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
                command = function()
                    SaveVolumes()
                    CloseWindow("optionsok")
                end,
                Text{ name = "label", label = "ok", x = 0, y = 0, w = 160, h = 45,
                      font = { "fonts/ui_font.mvec", 22, ink }, flags = kHAlignCenter + kVAlignCenter } },
    },
}
