-- The cross-sell panel: the games with a description and a button each, the games site and two
-- lines of centred text, on a dialog frame over the menu. The window fills them in from
-- xsell/xsell.xml. The frame is drawn at 1.5 of its size: its header band (to y 147) holds the
-- first line, the rest lies inside its seam, from (92, 166) to (692, 500), which has room for the
-- three games the file lists.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }

-- A caption as large as its plate, which is drawn at the button's scale.
local function Caption(label, scale)
    return Text{ name = "label", label = label, x = 0, y = 0, w = 200 * scale, h = 56 * scale,
                 font = { "fonts/ui_font.mvec", 18, ink }, flags = kHAlignCenter + kVAlignCenter }
end

local function Game(n)
    local y = 206 + (n - 1) * 64
    return Group{
        Text{ name = "descrip" .. n, x = 110, y = y, w = 420, h = 56,
              font = { "fonts/ui_font.mvec", 16, ink }, flags = kHAlignLeft + kVAlignTop },
        Button{ name = "xsellbutton" .. n, x = 544, y = y + 8, graphics = plate, scale = 0.7,
                command = function() LaunchGameLink(n) end, Caption("xsell_more", 0.7) },
    }
end

MakeDialog{
    XSellWindow{
        name = "xsell", x = 0, y = 0, w = 800, h = 600,
        -- The menu stays in sight, dimmed.
        Bitmap{ name = "veil", image = "ui/dialog_veil", alpha = true, x = 0, y = 0 },
        Bitmap{ name = "frame", image = "ui/dialog_frame", alpha = true, x = kCenter, y = kCenter, scale = 1.5 },
        Text{ name = "centertext1", x = 150, y = 80, w = 500, h = 44,
              font = { "fonts/ui_font.mvec", 26, ink }, flags = kHAlignCenter + kVAlignCenter },
        Text{ name = "centertext2", x = 120, y = 168, w = 560, h = 30,
              font = { "fonts/ui_font.mvec", 20, ink }, flags = kHAlignCenter + kVAlignCenter },
        Game(1), Game(2), Game(3),
        Bitmap{ name = "sitelogo", image = "ui/logo_site", alpha = true, x = 112, y = 412 },
        Button{ name = "gamesite", x = 196, y = 424, graphics = plate, scale = 0.8,
                command = function() LaunchGameLink(0) end, Caption("xsell_site", 0.8) },
        Button{ name = "xsellclose", x = 444, y = 424, graphics = plate, scale = 0.8, close = true,
                Caption("xsell_close", 0.8) },
        Bitmap{ name = "northgalelogo", image = "ui/logo_studio", alpha = true, x = 624, y = 412 },
    },
}
SetupXSell()
