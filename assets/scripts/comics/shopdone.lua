-- A shop's closing comic after its last level: the shop lit up at night under fireworks.
MakeDialog{
    Bitmap{ name = "page", image = "comics/shop_done", x = 0, y = 0 },
    ComicCaption(1, "comic_shopdone_1"), ComicCaption(2, "comic_shopdone_2"), ComicCaption(3, "comic_shopdone_3"),
}
