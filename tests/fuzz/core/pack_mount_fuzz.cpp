// Mounting a pack file of any content, then opening and reading every entry it indexed.
#include <cstddef>
#include <cstdint>

#include "FuzzScratch.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/FileNames.h"
#include "framework/core/PackFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The scratch folder becomes the working directory for this run, and the caller's is restored
    // when scratch is destroyed at return.
    EnterScratch scratch;
    WriteScratchFile("assets/fuzz.ngp", data, size);
    // Name lists and mounted packs left by the previous input are dropped first, so only this
    // input's pack is listed.
    ResetFileNames();
    UnmountAllPacks();
    MountPack("::assets/fuzz.ngp");
    TString name;
    while (FindNextFileName("", name, true)) {
        for (int mode : {kFileModeReadBinary, kFileModeReadText}) {
            TFile* file = FileOpen(name.CStr(), mode);
            char buffer[64];
            while (FileGetLine(file, buffer, sizeof buffer)) {
            }
            FileSeek(file, 0, kSeekFromStart);
            FileRead(file, buffer, sizeof buffer);
            FileClose(file);
        }
    }
    return 0;
}
