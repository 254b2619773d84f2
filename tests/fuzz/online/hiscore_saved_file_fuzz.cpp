// The saved local scores on any content. The first byte chooses what the rest is: a whole file as
// found on disk (0), or the plain text inside one, wrapped into a file with a valid checksum (1) so
// that the text reader is reached.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/core/TCipher.h"
#include "framework/online/SavedHiscores.h"

namespace {

const char kKeyText[] = "FuzzKey12345";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    TCipher cipher(kKeyText);
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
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
