// A vector font from any bytes, then every glyph it accepted drawn into a 64 x 64 target: plainly,
// and bold, outlined, italic and turned, so strokes and transforms see the outlines too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TVectorFont.h"
#include "tests/framework/graphics/TextTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TVectorFont font(std::vector<uint8_t>(data, data + size), "fuzz.mvec");
    font.GetAscent();
    font.GetLinePadding(true);
    TNgMiniVecDraw drawer;
    drawer.SetColor(1, TColor(1, 1, 1, 1), 1.0f);
    auto target = std::make_shared<MemoryPixelTarget>(64, 64);
    for (int pass = 0; pass < 2; ++pass) {
        const bool styled = pass == 1;
        drawer.SetStrokes(styled ? 2.0f : 0.0f, styled ? 0.5f : 0.0f);
        drawer.SetItalic(styled);
        drawer.SetRotation(styled ? 0.6f : 1.0f, styled ? 0.8f : 0.0f);
        drawer.SetWriteThrough(styled);
        for (int g = 0; g < font.GetGlyphCount(); ++g) {
            const float scale = 16.0f / 128.0f * font.GetGlyphScale(g);
            drawer.SetScale(16.0f / 128.0f, scale);
            drawer.Begin(8.25f + float(g % 4), 48.5f, target);
            drawer.DrawOutline(font.GetOutline(g));
            font.GetAdvance(g);
            font.FindGlyph(font.GetCode(g));
        }
        drawer.DrawRect(-10.0f, 60.0f, 300.0f, 1.0f, styled);
        drawer.End();
    }
    return 0;
}
