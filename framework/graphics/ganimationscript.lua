-- The animation library every animated sprite's script starts with. The sprite binds
-- SetCurrentFrame, WaitLuaNextFrame, Die, Pause, IsPlaying, Load, GetScript, SetAlpha, SetLayer,
-- RemoveSprite and Random; a description's script plays its frames through the functions below.
-- Frame numbers count from 1 here; the sprite counts from 0.

alpha = 1
alphadelta = 0
alphacount = 0

-- Milliseconds each frame stays on screen.
local frameDelay = 16

function delay(n)
  frameDelay = n
end

function pause(n)
  WaitLuaNextFrame(n)
end

function showFrame()
  WaitLuaNextFrame(frameDelay)
end

function fadeout(n)
  alphadelta = -alpha / n
  alphacount = n
end

function fadein(n)
  alphadelta = (1 - alpha) / n
  alphacount = n
end

function setAlpha(a)
  alpha = a
  SetAlpha(a)
end

-- Shows each frame of the list for the frame delay, stepping a fade that is under way.
function frames(t)
  count = table.getn(t)
  for i = 1, count do
    frame = t[i]
    if alphacount ~= 0 then
      alpha = alpha + alphadelta
      SetAlpha(alpha)
      alphacount = alphacount - 1
      if alphacount == 0 then
        alphadelta = 0
      end
    end
    SetCurrentFrame(frame - 1)
    WaitLuaNextFrame(frameDelay)
  end
end

function loop(n, t)
  for i = 1, n do
    frames(t)
  end
end

-- Loads another description ({name, image = ..., mask = ..., anim = ...}) and plays one of its
-- sequences, DoAnim unless anim names another.
function run(t)
  if Load(t[1], t.image or "", t.mask or "") then
    local sequence = loadstring(GetScript() .. "; " .. (t.anim or "DoAnim") .. "()")
    if sequence then
      sequence()
    end
  end
end

function die()
  Die()
end

function halt()
  Pause(true, -1)
end

function stop(n)
  Pause(true, n or -1)
end

function isPlaying(n)
  return IsPlaying(n or -1)
end

function random(a, b)
  return Random(a, b)
end

function endReferences()
end
