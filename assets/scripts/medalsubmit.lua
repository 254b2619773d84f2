-- The medal submission dialog: as the score dialog, but it sends the player's medals under the
-- account given, and stays open with an OK once the server took them.
dofile("assets/scripts/submitdialog.lua")
MakeSubmitDialog("submit_medals_title", function()
    SubmitMedalsToServer(GetLabel("nameedit"), GetLabel("accountedit"), GetLabel("passedit"),
                         GetButtonToggleState("remember"))
end)
