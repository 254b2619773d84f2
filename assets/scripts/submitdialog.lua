-- The form both submission dialogs share: name, account, password and "remember me", a send
-- button shown while a name or an account is typed, and the lines and buttons of the wait and
-- its outcome. The values the screen set arrive as globals and are put into the fields as text.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
local switch = { "ui/button_normal", "ui/button_pressed", "ui/button_hover", "ui/button_pressed" }
local ink = { 0.23, 0.16, 0.25, 1.0 }

local function Line(name, label, x, y, w)
    return Text{ name = name, label = label, x = x, y = y, w = w, h = 30,
                 font = { "fonts/ui_font.mvec", 18, ink }, flags = kHAlignLeft + kVAlignCenter }
end

local function Field(name, y, password)
    return TextEdit{ name = name, label = "", length = 32, password = password, x = 360, y = y, w = 220, h = 30,
                     font = { "fonts/ui_font.mvec", 18, ink }, flags = kHAlignLeft + kVAlignCenter }
end

local function Action(name, label, x, y, command)
    return Button{ name = name, x = x, y = y, graphics = plate, scale = 0.5, close = command == nil,
                   sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
                   command = command,
                   Text{ name = "label", label = label, x = 0, y = 0, w = 100, h = 28,
                         font = { "fonts/ui_font.mvec", 18, ink }, flags = kHAlignCenter + kVAlignCenter } }
end

local formWindows = { "nameedit", "accountedit", "passedit", "remember", "submit_name", "submit_account",
                      "submit_password", "submit_remember", "submitcancel" }

-- false: the form; true: waiting for the server.
function SwitchModes(waiting)
    for i = 1, table.getn(formWindows) do
        EnableWindow(formWindows[i], not waiting)
    end
    EnableWindow("submittoserver", not waiting and (GetLabel("nameedit") ~= "" or GetLabel("accountedit") ~= ""))
    EnableWindow("submitconnect", waiting)
    EnableWindow("submiterror", false)
    EnableWindow("submiterrorok", false)
    EnableWindow("submitsuccessok", false)
end

function MakeSubmitDialog(title, send)
    MakeDialog{
        name = "submit_dialog",
        Bitmap{ name = "frame", image = "ui/dialog_frame", alpha = true, x = kCenter, y = kCenter },
        Line("submit_heading", title, 220, 150, 360),
        Line("submit_name", "submit_name", 220, 200, 130),
        Field("nameedit", 200),
        Line("submit_account", "submit_account", 220, 240, 130),
        Field("accountedit", 240),
        Line("submit_password", "submit_password", 220, 280, 130),
        Field("passedit", 280, true),
        Button{ name = "remember", x = 360, y = 320, type = kToggle, graphics = switch, scale = 0.2 },
        Line("submit_remember", "submit_remember", 400, 320, 180),
        Line("submitconnect", "submit_connect", 220, 250, 360),
        Line("submiterror", "", 220, 290, 360),
        Action("submittoserver", "submit_send", 260, 380, send),
        Action("submitcancel", "cancel", 440, 380, nil),
        Action("submiterrorok", "ok", 350, 380, nil),
        Action("submitsuccessok", "ok", 350, 380, nil),
    }
    -- The fields take the values as text: nothing in them is read as script or mark-up.
    SetLabel("nameedit", gNameEdit)
    SetLabel("accountedit", gAccountEdit)
    SetLabel("passedit", gPassEdit)
    SetButtonToggleState("remember", gRemember)
end
