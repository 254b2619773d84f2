-- The score submission dialog. The hiscore screen sets gNameEdit, gAccountEdit, gPassEdit,
-- gRemember and gEligibleScore before this runs, then calls SwitchModes(false) for the form;
-- sending switches to the waiting line, and the screen closes the dialog once the server took it.
-- A failure shows the server's message with an OK that closes the dialog.
dofile("assets/scripts/submitdialog.lua")
MakeSubmitDialog("submit_title", function()
    SubmitToServer(GetLabel("nameedit"), GetLabel("accountedit"), GetLabel("passedit"),
                   GetButtonToggleState("remember"))
end)
