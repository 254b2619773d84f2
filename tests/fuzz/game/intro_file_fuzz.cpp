// The intros file, of any content: the first byte chooses the mode (its low bit: story), the
// hand-over value (the next two bits), the shop (the next two) and the level (the top three); the
// rest is "data/intros.xml". The intro is chosen from it as the intro screen chooses it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/core/DebugLog.h"
#include "framework/core/TXmlNode.h"
#include "game/shell/IntroChoice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const bool prepared = [] {
        InitDebugLog(nullptr);
        return true;
    }();
    (void)prepared;
    const bool story = (data[0] & 1) != 0;
    const uint32_t handOver = (data[0] >> 1) & 3;
    const int shop = (data[0] >> 3) & 3;
    const int level = data[0] >> 5;
    TXmlNode document;
    document.LoadFromString(reinterpret_cast<const char*>(data + 1), size - 1);
    const IntroChoice choice = IntroChoice::Choose(document.FindChild("intros"), story, handOver, shop, level);
    // Every label read is a whole string.
    std::string all = choice.heroineSpeech.CStr();
    all += choice.firstGuestSpeech.CStr();
    all += choice.secondGuestSpeech.CStr();
    all += choice.heroineInset.CStr();
    all += choice.guestInset.CStr();
    return all.size() > size ? 1 : 0;
}
