-- The first shop's opening comic, page 2 of 2: the first customers at the door.
MakeDialog{
    Bitmap{ name = "page", image = "comics/opening_2", x = 0, y = 0 },
    ComicCaption(1, "comic_opening_2_1"), ComicCaption(2, "comic_opening_2_2"), ComicCaption(3, "comic_opening_2_3"),
}
