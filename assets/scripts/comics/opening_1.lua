-- The first shop's opening comic, page 1 of 2: the shop on its opening day.
MakeDialog{
    Bitmap{ name = "page", image = "comics/opening_1", x = 0, y = 0 },
    ComicCaption(1, "comic_opening_1_1"), ComicCaption(2, "comic_opening_1_2"), ComicCaption(3, "comic_opening_1_3"),
}
gComicNext = "scripts/comics/opening_2.lua"
