-- A new shop's opening comic: the moving van before the new shop front.
MakeDialog{ Bitmap{ name = "page", image = "comics/new_shop", x = 0, y = 0 } }
