-- The main menu until its own screen comes: an empty menu window on the menu's backdrop.
MakeDialog{
    MenuState{ name = "menu", w = kMax, h = kMax,
               Bitmap{ name = "backdrop", image = "screens/menu_background" } },
}
