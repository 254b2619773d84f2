-- The main script until the game's own arrives: the splash, then the demo screen of the widgets,
-- opened again whenever it closes. It runs as the UI script's coroutine.
return function()
    DisplaySplash("screens/splash", "", 2500)
    while true do
        DoMainWindow("scripts/demo.lua")
    end
end
