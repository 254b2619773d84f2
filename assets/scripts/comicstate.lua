-- The comic screen: the page window the comic's scripts draw into, and the buttons that turn the
-- pages. A comic page script may leave the next page's script in gComicNext; "Next" shows it, or
-- ends the comic after the last page; "Skip" ends it at once. Without a comic (an endless start,
-- a day or a shop played again) the screen hides these buttons and leaves for play at once.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }

local function Caption(label)
    return Text{ name = "label", label = label, x = 0, y = 0, w = 100, h = 28,
                 font = { "fonts/ui_font.mvec", 18, ink }, flags = kHAlignCenter + kVAlignCenter }
end

function NextComicPage()
    if RePopulateWindow == nil then
        return
    end
    local nextPage = gComicNext
    gComicNext = nil
    if nextPage ~= nil then
        RePopulateWindow(nextPage)
    else
        EndComic()
    end
end

function SkipComic()
    gComicNext = nil
    if EndComic ~= nil then
        EndComic()
    end
end

gComicNext = nil

-- A caption on the ground of one of a comic page's three panels (1 to 3): the pictures leave the
-- ground under each panel's scene free for words.
function ComicCaption(panel, label)
    return Text{ name = "caption" .. panel, label = label, x = 30 + (panel - 1) * 257, y = 412, w = 225, h = 96,
                 font = { "fonts/ui_font.mvec", 20, ink }, flags = kHAlignCenter + kVAlignCenter }
end

MakeDialog{
    name = "ComicModalWindow",
    ComicState{
        name = "ComicState", x = 0, y = 0, w = 800, h = 600,
        Window{ name = "ComicWindow", x = 0, y = 0, w = 800, h = 600 },
        Button{ name = "comic_skip", x = 20, y = 550, graphics = plate, scale = 0.5,
                sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
                command = function() SkipComic() end, Caption("comic_skip") },
        Button{ name = "comic_next", x = 680, y = 550, graphics = plate, scale = 0.5, default = true,
                sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
                command = function() NextComicPage() end, Caption("comic_next") },
    },
}
