-- The purchase pop-up of one upgrade, over the upgrade screen: its title, description, price and
-- preview (the screen fills them), a buy button and a close button. A purchase closes the
-- pop-up and fills the upgrade screen again; a refused one says why. The frame lies under the
-- screen, whose preview is drawn before its child windows.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }

local function Caption(label)
    return Text{ name = "label", label = label, x = 0, y = 0, w = 140, h = 39,
                 font = { "fonts/ui_font.mvec", 18, ink }, flags = kHAlignCenter + kVAlignCenter }
end

local function ClosePopup()
    PopModal("UpgradePopupModalWindow")
end

MakeDialog{
    name = "UpgradePopupModalWindow",
    -- The screen beneath stays in sight, dimmed.
    Bitmap{ name = "veil", image = "ui/dialog_veil", alpha = true, x = 0, y = 0 },
    Bitmap{ name = "frame", image = "ui/dialog_frame", alpha = true, x = kCenter, y = kCenter, scale = 1.3 },
    UpgradePopupState{
        name = "UpgradePopupState", x = 110, y = 90, w = 580, h = 420,
        Text{ name = "upgrade_popup_header", label = "", x = 40, y = 30, w = 500, h = 40,
              font = { "fonts/ui_font.mvec", 26, ink }, flags = kHAlignCenter + kVAlignCenter },
        -- The texts stand inside the frame's seam, which runs from 96 down and ends 540 across; the
        -- refusal has room for its sentence on two lines above the buttons.
        Text{ name = "upgrade_popup_body", label = "", x = 310, y = 100, w = 228, h = 136,
              font = { "fonts/ui_font.mvec", 18, ink }, flags = kHAlignLeft },
        Text{ name = "upgrade_popup_cost", label = "", x = 310, y = 240, w = 228, h = 32,
              font = { "fonts/ui_font.mvec", 22, ink }, flags = kHAlignLeft + kVAlignCenter },
        Text{ name = "upgrade_popup_refused", label = "", x = 310, y = 280, w = 228, h = 52,
              font = { "fonts/ui_font.mvec", 18, { 0.71, 0.23, 0.42, 1.0 } }, flags = kHAlignLeft + kVAlignCenter },
        -- Above the seam's lower edge, which runs 382 down.
        Button{ name = "buy", x = 140, y = 334, scale = 0.7, graphics = plate,
                sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
                command = function()
                    if BuyButtonClicked() then
                        ClosePopup()
                        ReInitState()
                    else
                        SetLabel("upgrade_popup_refused", GetString("upgrade_too_dear"))
                    end
                end,
                Caption("upgrade_buy") },
        Button{ name = "close", x = 300, y = 334, scale = 0.7, graphics = plate,
                sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
                command = ClosePopup, Caption("upgrade_close") },
    },
}
