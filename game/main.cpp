// Process entry of the game.
#include "framework/core/DebugLog.h"
#include "platform/os/Folders.h"

#include <string>

int main() {
    std::string logFolder = os::DataHome() + "/" + PRODUCT_NAME;
    os::CreateFolders(os::DataHome());
    InitDebugLog(logFolder.c_str());
    DebugLog("%s: starting", PRODUCT_NAME);
    return 0;
}
