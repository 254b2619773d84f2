-- The main script: the splash, then a first player's name when there is no player yet, then the
-- main menu, opened again should it ever close. It runs as the UI script's coroutine and stays in
-- it, waiting for messages, for as long as the game runs: the quit question that closing the
-- window asks is handed to this coroutine, where its dialog can wait for the answer.

-- The game's name on the splash's ribbon.
local title = Text{ name = "splashtitle", label = "windowtitle", x = 200, y = 458, w = 400, h = 80,
                    font = { "fonts/ui_font.mvec", 44, { 0.42, 0.23, 0.45, 1.0 } },
                    flags = kHAlignCenter + kVAlignCenter }

return function()
    local style = gCurrentDefaultStyle
    SetDefaultStyle{ parent = style, splashoverlay = { title } }
    DisplaySplash("screens/splash", "", 2500)
    SetDefaultStyle(style)
    local note = GetSavingNote()
    if note ~= "" or GetNumUsers() == 0 then
        -- The dialogs before the menu stand over the splash's picture, which their veils dim:
        -- over no screen at all they would show a black page.
        local backdrop = PushModal("first_dialogs_backdrop")
        MakeDialog{ Bitmap{ name = "splashimage", image = "screens/splash" }, title }
        -- A profile or score file that could not be read is left as it was: the player hears
        -- that this session is not kept, and why, before anything is played.
        if note ~= "" then
            DisplayDialog{ "scripts/ok.lua", title = "nosave_title", body = "#" .. note }
        end
        -- Someone must be playing: the name dialog stays until there is a player.
        while GetNumUsers() == 0 do
            DisplayDialog{ "scripts/entername.lua" }
        end
        DoPopModal(backdrop)
    end
    while true do
        DoMainWindow("scripts/menustate.lua")
    end
end
