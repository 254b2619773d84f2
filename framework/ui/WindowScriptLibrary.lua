-- The window-script library ("gScreenInit"): what every screen and dialog script builds on.
-- It is compiled into the program and run once when the UI script is made.
--
-- A dialog script is a call of MakeDialog with a table whose elements are the functions that the
-- window-type constructors return, for example
--     MakeDialog{ Window{ name = "panel", x = kCenter, w = 400, h = 300,
--                         Button{ name = "ok", close = true } } }
-- Each element, when called, makes its window under the current window, makes the window's own
-- elements inside it, finishes it (PostCreate) and steps back out.
--
-- Written in the program's Lua dialect: varargs through `arg`, table.getn, no # or %.

LUA_PATH = "?;../?;../../?"

-- Alignment of a window against its position.
kHAlignLeft = 0
kHAlignCenter = 1
kHAlignRight = 2
kVAlignTop = 0
kVAlignCenter = 4
kVAlignBottom = 8

-- Button kinds.
kPush = 0
kToggle = 1
kRadio = 2

kAllLayers = -1
kCenter = 80000
kMax = 160000
kDefault = 128
kPushButtonAlignment = kHAlignCenter + kVAlignCenter
kRadioButtonAlignment = kHAlignLeft + kVAlignCenter
kToggleButtonAlignment = 5

-- Message types.
kCloseWindow = 1
kDefaultAction = 2
kButtonPress = 3
kPressAnyKey = 4
kQuitNow = 5
kModalClosed = 6

-- Setting names.
kCheatMode = "cheatmode"
kComputerId = "computerid"
kGameName = "gamename"
kGameVersion = "version"
kEncryptionKey = "encryptionkey"
kHiscoreLocalOnly = "hiscorelocal"
kHiscoreAnonymous = "hiscoreanon"

gReturnValue = nil
idtable = {}
gParent = {}
gCurrentDefaultStyle = {}
gClosedWindows = {}
gCommandQueue = {}
gMessageQueue = {}
gDialogTable = {}
gCurID = 100
gBeginGroup = 0

-- Colours: channels 0..255, or 0..1 for FColor; alpha defaults to opaque.
function Color(r, g, b, a)
    if a == nil then
        a = 255
    end
    return { r / 255, g / 255, b / 255, a / 255 }
end

function FColor(r, g, b, a)
    if a == nil then
        a = 1.0
    end
    return { r, g, b, a }
end

function Push(w)
    table.insert(gParent, 1, w)
end

function Pop()
    table.remove(gParent, 1)
end

-- Makes the window of a constructor's table. A table that makes no window (the reason is in the
-- log) is skipped whole: its elements would otherwise land in the window around it.
function DoWindow(t)
    t.beginGroup = gBeginGroup
    gBeginGroup = 0
    if not GenericCreate(t) then
        return
    end
    MakeDialog(t)
    PopWindow()
end

function DoDialogCommand(i, f)
    if type(f) == "function" then
        f()
    end
end

function MakeDialog(t)
    local style = gCurrentDefaultStyle
    if t.name ~= nil and t.name ~= "" then
        SetWindowName(t.name)
    end
    local n = table.getn(t)
    for i = 1, n do
        DoDialogCommand(i, t[i])
    end
    typename = t.typename
    gCurrentDefaultStyle = style
    if typename then
        PostCreate(t, typename)
    end
end

function Creating(typeName, t)
end

function SetBeginGroup()
    gBeginGroup = 1
end

function BeginGroup()
    return function() SetBeginGroup() end
end

-- A key of a style table, else of the current default style and its chain of "parent" styles.
-- A chain that leads back into itself ends the search.
function GetTag(t, key, deeper)
    if type(t) ~= "table" then
        return nil
    end
    local value = t[key]
    if value ~= nil then
        return value
    end
    local seen = {}
    local style
    if deeper then
        seen[t] = true
        style = t.parent
    else
        style = gCurrentDefaultStyle
    end
    while type(style) == "table" do
        if seen[style] then
            _ALERT("GetTag: the style chain leads back into itself looking for " .. tostring(key))
            return nil
        end
        seen[style] = true
        value = style[key]
        if value ~= nil then
            return value
        end
        style = style.parent
    end
    return nil
end

function SetDefaultStyle(s)
    gCurrentDefaultStyle = s
end

function SetStyle(s)
    return function() SetDefaultStyle(s) end
end

function AppendStyle(s)
    return function()
        s.parent = gCurrentDefaultStyle
        SetDefaultStyle(s)
    end
end

function SetFocus(name)
    RealSetFocus(name)
end

function SetDefault(x)
    return function() end
end

-- n places spread evenly over an extent: i / (n + 1) of it for i = 1 .. n.
local function Distribute(n, extent)
    local d = {}
    for i = 1, n do
        d[i] = i / (n + 1) * extent
    end
    return d
end

function DistributeX(n)
    return Distribute(n, gDialogWidth)
end

function DistributeY(n)
    return Distribute(n, gDialogHeight)
end

function WaitForCloseMessage(id)
    while true do
        if gClosedWindows[id] then
            gClosedWindows[id] = nil
            return
        end
        local msg = WaitForMessage()
        gLastMessage = msg
        if msg and msg.type == kModalClosed then
            if msg.name == id then
                return
            end
            gClosedWindows[msg.name] = true
        end
    end
end

-- Opens a dialog script in a modal window of its own and waits until it closes; returns what the
-- dialog left in gReturnValue (a "close" button leaves its name there).
function DoModal(script)
    local id = PushModal(script)
    ReadFile(script)
    DoFitToChildren()
    WaitForCloseMessage(id)
    local result = gReturnValue
    gReturnValue = nil
    return result
end

-- Opens a screen script in a modal window and serves its messages until it closes.
function DoMainWindow(script)
    PushModal(script)
    local depth = GetWindowDepth()
    ReadFile(script)
    DoFitToChildren()
    while GetWindowDepth() >= depth do
        gLastMessage = WaitForMessage()
    end
end

function ModalReturn(v)
    gReturnValue = v
end

function CloseWindow(v)
    PostMessage(CreateCloseMessage())
    if v ~= nil then
        ModalReturn(v)
    end
end

-- DisplayDialog{ script, key = value, ... }: like DoModal; the dialog script reads its
-- parameters from gDialogTable.
function DisplayDialog(t)
    local script = t[1]
    if script == nil or script == "" then
        DebugOut("DisplayDialog called with empty script; aborting")
        return
    end
    local id = PushModal(script)
    gDialogTable = t
    ReadFile(script)
    WaitForCloseMessage(id)
    local result = gReturnValue
    gReturnValue = nil
    return result
end

function SwapToModal(script)
    ClearModalChildren()
    ReadFile(script)
    DoFitToChildren()
end

function PopModal(name)
    DoPopModal(name)
end

function ReadFile(name)
    dofile("assets/" .. name)
end

function GetString(label, p1, p2, p3, p4, p5)
    return _GetString(label, p1 or "", p2 or "", p3 or "", p4 or "", p5 or "")
end

function SetBitmap(name, image, scale)
    _SetBitmap(name, image, scale or 1)
end

function SelectLayer(n)
    return function() DoSelectLayer(n) end
end

function Group(t)
    return function() MakeDialog(t) end
end

function FitToChildren()
    return function() DoFitToChildren() end
end

-- The next message: the newest of the queued ones first, else the one the wait brings. A command
-- that arrives with it, or else the newest queued command, runs here.
function WaitForMessage(ms, skipQueue)
    if not skipQueue and table.getn(gMessageQueue) > 0 then
        return table.remove(gMessageQueue)
    end
    local msg, cmd = HandleGetMessage(ms)
    if cmd then
        gYieldResult = cmd()
    elseif table.getn(gCommandQueue) > 0 then
        cmd = table.remove(gCommandQueue)
        gYieldResult = cmd()
    end
    return msg
end

function FlushMessages()
    while HandleGetMessage(1) do
    end
    gCommandQueue = {}
    gMessageQueue = {}
end

-- Waits ms milliseconds; with anyKey a key press ends it early. Other messages are kept.
function Pause(ms, anyKey)
    local stop = GetTimer() + ms
    while GetTimer() < stop do
        local msg = WaitForMessage(stop - GetTimer(), true)
        if msg then
            if anyKey and msg.type == kPressAnyKey then
                return
            end
            table.insert(gMessageQueue, msg)
        end
    end
end

function Yield()
    coroutine.yield()
end

function CustomCreator(x)
end

-- DisplaySplash(image, movie, duration): a modal window named "DisplaySplash" that plays the
-- movie or, when it cannot play (always, where there is no movie player), shows the image for
-- duration milliseconds. Its tags come from the current default style (GetTag): "translate" and
-- "allowInput" go to the movie; "splashoverlay", a dialog table, is laid over the image;
-- "disableAbort" stops a key press from ending the splash. It ends early on a close message or
-- when its window is closed; an image that did not load ends it at once, and so does having
-- neither a movie that plays nor an image.
function DisplaySplash(image, movie, duration)
    local id = PushModal("DisplaySplash")
    local playing = false
    if movie ~= nil and movie ~= "" then
        playing = StartMovie(movie, GetTag({}, "translate"), GetTag({}, "allowInput"))
    end
    local showing = false
    if not playing and image ~= nil and image ~= "" then
        local splash = { Bitmap{ name = "splashimage", image = image } }
        local overlay = GetTag({}, "splashoverlay")
        if type(overlay) == "table" then
            table.insert(splash, Group(overlay))
        end
        MakeDialog(splash)
        showing = ImageLoaded("splashimage")
    end
    local abortable = not GetTag({}, "disableAbort")
    local stop = GetTimer() + (duration or 0)
    local closed = false
    while playing or showing do
        if playing and not IsMoviePlaying() then
            break
        end
        if showing and GetTimer() >= stop then
            break
        end
        local msg = WaitForMessage(1)
        if msg then
            if msg.type == kCloseWindow then
                break
            elseif msg.type == kModalClosed then
                if msg.name == id then
                    closed = true
                    break
                end
                gClosedWindows[msg.name] = true
            elseif abortable and msg.type == kPressAnyKey then
                break
            end
        end
    end
    StopMovie()
    if not closed then
        DoPopModal(id)
    end
end
