// The credits file, of any content: the first byte chooses the header colour's red channel, the
// rest is the file. It is made into its three blocks of mark-up, and each is laid out in the
// built-in font as the credits window lays it out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/core/DebugLog.h"
#include "framework/graphics/TTextGraphic.h"
#include "game/shell/CreditsText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const bool prepared = [] {
        InitDebugLog(nullptr);
        return true;
    }();
    (void)prepared;
    const TString colour = CreditsText::HeaderColor(TColor(float(data[0]) / 255.0f, 0.5f, 0.25f, 1.0f));
    CreditsText credits =
        CreditsText::Parse(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), colour);
    credits.PadFront(4);
    for (const TString* text : {&credits.left, &credits.right, &credits.full}) {
        TTextGraphic* graphic = TTextGraphic::Create(*text, 270, 390, TTextGraphic::kHAlignCenter, "", 22,
                                                     TColor(1.0f, 1.0f, 1.0f, 1.0f));
        graphic->SetFirstLine(float(graphic->GetTotalHeight()) / 22.0f);
        TTextGraphic::Delete(graphic);
    }
    return 0;
}
