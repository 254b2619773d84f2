#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One generated picture: its asset path and the function that draws and encodes it.
struct Picture {
    std::string path;
    std::vector<std::uint8_t> (*make)();
};

// The desktop icon at its sizes, and as SVG.
std::vector<Picture> IconPictures();
std::vector<Picture> CursorPictures();
std::vector<Picture> UiKitPictures();
std::vector<Picture> ScreenPictures();
std::vector<Picture> PlayerPictures();
std::vector<Picture> CustomerPictures();
std::vector<Picture> ShopPictures();
std::vector<Picture> ParticlePictures();
std::vector<Picture> FrontScreenPictures();
std::vector<Picture> ItemPictures();
std::vector<Picture> StationPictures();
std::vector<Picture> GarmentStationPictures();
std::vector<Picture> MapComicPictures();
std::vector<Picture> ShellScreenPictures();
