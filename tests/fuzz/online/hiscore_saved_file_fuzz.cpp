// The saved local scores on any content. The first byte chooses what the rest is: a whole file as
// found on disk (0), or the plain text inside one, wrapped into a file with a valid checksum (1) so
// that the text reader is reached; or (2) a file found beside a whole previous copy of its own
// (two tables, two accounts), read as the hiscore service reads it: a damaged file's scores and
// accounts are then the copy's, or none at all, never a mix.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/core/FileNames.h"
#include "framework/core/TCipher.h"
#include "framework/online/SavedHiscores.h"
#include "tests/fuzz/core/FuzzScratch.h"

namespace {

const char kKeyText[] = "FuzzKey12345";

const SavedHiscores& PreviousCopy() {
    static const SavedHiscores copy = [] {
        SavedHiscores saved;
        saved.accounts["Ann"] = {"ann online", "secret"};
        saved.accounts["Bob"] = {"bob online", "secret too"};
        for (const char* type : {"story", "endless"}) {
            HiscoreTable& table = saved.tables[type];
            table.name = type;
            for (int rank = 1; rank <= 3; ++rank) {
                HiscoreEntry entry;
                entry.rank = rank;
                entry.score = 1000 - rank;
                entry.name = rank == 2 ? "Bob" : "Ann";
                entry.guid = TString::Format("%s%030d", type[0] == 's' ? "5a" : "e0", rank);
                table.entries.push_back(entry);
            }
        }
        return saved;
    }();
    return copy;
}

void BesideAPreviousCopy(const std::string& file, TCipher& cipher) {
    ResetFileNames();
    SetSpecialFolders(FuzzScratch().File("user").c_str(), FuzzScratch().File("user").c_str(), "");
    const std::string copy = EncodeSavedHiscores(PreviousCopy(), cipher);
    WriteScratchFile("user/hiscore.dat.previous", copy.data(), copy.size());
    WriteScratchFile("user/hiscore.dat", file.data(), file.size());
    SavedHiscoresFile saved("user:hiscore.dat");
    SavedHiscores loaded;
    saved.Load(cipher, loaded, false);
    SavedHiscores asFound;
    if (DecodeSavedHiscores(file, cipher, asFound) == SavedHiscoresRead::kLoaded) return;
    const std::string text = SavedHiscoresText(loaded);
    if (text != SavedHiscoresText(SavedHiscores{}) && text != SavedHiscoresText(PreviousCopy())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    TCipher cipher(kKeyText);
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] == 2) {
        BesideAPreviousCopy(rest, cipher);
        return 0;
    }
    const std::string file = data[0] % 2 == 0 ? rest : EncodeSavedHiscoresText(rest, cipher);
    SavedHiscores saved;
    if (DecodeSavedHiscores(file, cipher, saved) != SavedHiscoresRead::kLoaded) return 0;
    for (const auto& [type, table] : saved.tables) {
        if (table.entries.size() > 500) __builtin_trap();
    }
    // What was read saves again.
    SavedHiscores again;
    if (DecodeSavedHiscores(EncodeSavedHiscores(saved, cipher), cipher, again) != SavedHiscoresRead::kLoaded)
        __builtin_trap();
    return 0;
}
