-- A new shop's opening comic: the moving van before the new shop front.
MakeDialog{
    Bitmap{ name = "page", image = "comics/new_shop", x = 0, y = 0 },
    ComicCaption(1, "comic_newshop_1"), ComicCaption(2, "comic_newshop_2"), ComicCaption(3, "comic_newshop_3"),
}
