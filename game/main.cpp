// Process entry of the game: hands the game's main function to the application runner.
#include "framework/core/ApplicationRunner.h"
#include "game/app/CGameMain.h"

int main(int argc, char** argv) {
    const VersionBlock version{PRODUCT_NAME,
                               PRODUCT_INTERNAL_NAME,
                               {VERSION_MAJOR, VERSION_MINOR, VERSION_PATCH, VERSION_TWEAK},
                               INSTALLED_CONTENT_FOLDER};
    return RunApplication(argc, argv, GameMain, false, version);
}
