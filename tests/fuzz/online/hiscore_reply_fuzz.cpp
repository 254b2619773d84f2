// The hiscore server's replies, read as the service reads them for each kind of pending request:
// the first byte chooses the kind (submission, score table, categories), the rest is the reply.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/online/HiscoreReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int kind = data[0] % 3;
    // The reply is handed over exactly as received: a read past its end is a finding.
    HiscoreReply reply;
    ReadHiscoreReply(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), reply);
    if (!reply.good) return 0;
    if (kind == 0) {
        (void)reply.hiscore->FindChild("medals");
        (void)reply.hiscore->FindChild("score");
    } else if (kind == 1) {
        HiscoreTable table;
        int own = -1;
        if (ReadReceivedScores(*reply.hiscore, table, own) && own >= static_cast<int>(table.entries.size()))
            __builtin_trap();
    } else {
        std::vector<HiscoreCategory> categories;
        ReadCategories(*reply.hiscore, categories);
    }
    return 0;
}
