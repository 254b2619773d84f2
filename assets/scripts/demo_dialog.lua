-- The demo's dialog: a framed panel whose button closes it; Enter presses the button too.
MakeDialog{
    name = "demo_dialog",
    Bitmap{ name = "frame", image = "ui/dialog_frame", alpha = true, x = kCenter, y = kCenter },
    Button{ name = "ok", x = kCenter, y = 364, close = true, default = true,
            graphics = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" },
            sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover" },
}
