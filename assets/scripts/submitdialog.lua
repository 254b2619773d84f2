-- The form both submission dialogs share: name, account, password and "remember me", a send
-- button shown while a name or an account is typed, and the lines and buttons of the wait and
-- its outcome. The values the screen set arrive as globals and are put into the fields as text.

local plate = { "ui/button_normal", "ui/button_pressed", "ui/button_hover" }
-- Off, on, off under the pointer, on under the pointer: the tick tells the state.
local tickbox = { "ui/tickbox_off", "ui/tickbox_on", "ui/tickbox_off_hover", "ui/tickbox_on_hover" }
local ink = { 0.23, 0.16, 0.25, 1.0 }

local function Line(name, label, x, y, w)
    return Text{ name = name, label = label, x = x, y = y, w = w, h = 30,
                 font = { "fonts/ui_font.mvec", 18, ink }, flags = kHAlignLeft + kVAlignCenter }
end

-- A field's box, behind it: the text starts a little in from the box's edge.
local function Box(name, y)
    return Bitmap{ name = name, image = "ui/text_field_small", alpha = true, x = 360, y = y }
end

local function Field(name, y, password)
    return TextEdit{ name = name, label = "", length = 32, password = password, x = 368, y = y, w = 206, h = 30,
                     font = { "fonts/ui_font.mvec", 18, ink }, flags = kHAlignLeft + kVAlignCenter }
end

local function Action(name, label, x, y, command)
    return Button{ name = name, x = x, y = y, graphics = plate, scale = 0.5, close = command == nil,
                   sound = "audio/sfx/button_click", rolloversound = "audio/sfx/button_rollover",
                   command = command,
                   Text{ name = "label", label = label, x = 0, y = 0, w = 100, h = 28,
                         font = { "fonts/ui_font.mvec", 18, ink }, flags = kHAlignCenter + kVAlignCenter } }
end

local formWindows = { "namebox", "nameedit", "accountbox", "accountedit", "passbox", "passedit", "remember",
                      "submit_name", "submit_account", "submit_password", "submit_remember", "submitcancel" }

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

-- The frame's header band (to y 198) holds the heading; the form lies inside its seam, from
-- (195, 211) to (595, 433).
function MakeSubmitDialog(title, send)
    MakeDialog{
        name = "submit_dialog",
        -- The screen beneath stays in sight, dimmed.
        Bitmap{ name = "veil", image = "ui/dialog_veil", alpha = true, x = 0, y = 0 },
        Bitmap{ name = "frame", image = "ui/dialog_frame", alpha = true, x = kCenter, y = kCenter },
        Text{ name = "submit_heading", label = title, x = 200, y = 148, w = 400, h = 40,
              font = { "fonts/ui_font.mvec", 24, ink }, flags = kHAlignCenter + kVAlignCenter },
        Line("submit_name", "submit_name", 220, 214, 130),
        Box("namebox", 214),
        Field("nameedit", 214),
        Line("submit_account", "submit_account", 220, 252, 130),
        Box("accountbox", 252),
        Field("accountedit", 252),
        Line("submit_password", "submit_password", 220, 290, 130),
        Box("passbox", 290),
        Field("passedit", 290, true),
        Button{ name = "remember", x = 360, y = 326, type = kToggle, graphics = tickbox },
        Line("submit_remember", "submit_remember", 410, 331, 170),
        Line("submitconnect", "submit_connect", 220, 250, 360),
        -- The server's message may take two lines.
        Text{ name = "submiterror", label = "", x = 210, y = 236, w = 380, h = 60,
              font = { "fonts/ui_font.mvec", 18, ink }, flags = kHAlignCenter + kVAlignTop },
        Action("submittoserver", "submit_send", 260, 384, send),
        Action("submitcancel", "cancel", 440, 384, nil),
        Action("submiterrorok", "ok", 350, 384, nil),
        Action("submitsuccessok", "ok", 350, 384, nil),
    }
    -- The fields take the values as text: nothing in them is read as script or mark-up.
    SetLabel("nameedit", gNameEdit)
    SetLabel("accountedit", gAccountEdit)
    SetLabel("passedit", gPassEdit)
    SetButtonToggleState("remember", gRemember)
end
