// Any text laid out and drawn: the first bytes choose the box, the alignment and the size, the
// rest is the marked-up text. Fonts come from the font built into the program.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/graphics/TFontTable.h"
#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TTextGraphic.h"
#include "tests/framework/graphics/TextTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool fontsFromMemory = [] {
        TFontTable::GetInstance().SetFileReader([](const TString& name, std::vector<uint8_t>* bytes) {
            if (name == TString("fonts/default.mvec")) *bytes = TFontTable::BuiltInImage();
            return name == TString("fonts/default.mvec");
        });
        return true;
    }();
    (void)fontsFromMemory;
    if (size < 4) return 0;
    const int width = data[0];
    const uint32_t flags = data[1] & 15;
    const int fontSize = data[2] % 64;
    const float rotation = float(data[3]) * 3.0f;
    const TString text(reinterpret_cast<const char*>(data + 4), unsigned(size - 4));

    TTextGraphic* graphic = TTextGraphic::Create(text, width, 64, flags, "", fontSize, TColor(1, 1, 1, 1));
    if (data[3] & 1) graphic->SetRotation(rotation, width / 2, 32);
    graphic->SetFirstLine(float(data[3] % 4) * 0.5f);
    auto target = std::make_shared<MemoryPixelTarget>(128, 64);
    graphic->Draw(TRect(0, 0, 128, 64), 1.0f, 2, target);
    const TPoint point{width / 2, 10};
    graphic->UpdateHoverLink(&point, 2);
    graphic->Draw(TRect(4, 4, 128, 64), 0.5f, 0, target);
    TRect rect;
    graphic->GetTextRect(&rect);
    graphic->GetLinesThatFit(1.0f, 2);
    TTextGraphic::Delete(graphic);
    return 0;
}
