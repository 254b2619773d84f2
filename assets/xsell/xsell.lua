-- The cross-sell panel: up to six games with a description and a button each, the games site
-- and two lines of centred text. The window fills them in from xsell/xsell.xml.

local function Game(n, y)
    return Group{
        Text{ name = "descrip" .. n, x = 60, y = y, w = 520, h = 48 },
        Button{ name = "xsellbutton" .. n, x = 600, y = y, w = 140, h = 40,
                graphics = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }, scale = 0.5,
                command = function() LaunchGameLink(n) end },
    }
end

MakeDialog{
    XSellWindow{
        name = "xsell", x = 0, y = 0, w = 800, h = 600,
        Bitmap{ name = "backdrop", image = "screens/menu_background" },
        Text{ name = "centertext1", x = 0, y = 30, w = 800, h = 30, flags = kHAlignCenter },
        Text{ name = "centertext2", x = 0, y = 64, w = 800, h = 30, flags = kHAlignCenter },
        Game(1, 110), Game(2, 170), Game(3, 230), Game(4, 290), Game(5, 350), Game(6, 410),
        Button{ name = "gamesite", x = 330, y = 480, w = 140, h = 40,
                graphics = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" },
                command = function() LaunchGameLink(0) end },
        Bitmap{ name = "sitelogo", image = "ui/button_disabled", x = 180, y = 480, scale = 0.5 },
        Bitmap{ name = "northgalelogo", image = "ui/button_disabled", x = 520, y = 480, scale = 0.5 },
        Button{ name = "xsellclose", x = 330, y = 540, close = true,
                graphics = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }, scale = 0.5 },
    },
}
SetupXSell()
