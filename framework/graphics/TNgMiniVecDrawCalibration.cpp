// Lines are rasterised differently by every device: the drawer draws 128 patterns of two
// one-pixel spans, each with other offsets for the line ends, and keeps the offsets of the
// pattern that lit exactly its two pixels most brightly.
#include <vector>

#include "framework/core/DebugLog.h"
#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTexture.h"
#include "framework/graphics/TTextureData.h"

namespace {

constexpr std::array<float, 3> kFallbackOffsets{-0.75f, -0.75f, 0.25f};
constexpr int kBlankLimit = 75;
constexpr int kSmallBatch = 64;

// The pattern's two test spans: pixel 4u + 1 of row 1 and pixel 4u + 2 of row 2.
VecSpan TestSpan(int pattern, int row) {
    const int16_t x = int16_t(4 * pattern + row);
    return {x, int16_t(x + 1), int16_t(row), 15, 0};
}

int Brightness(uint32_t argb) { return int(argb >> 16 & 0xFF) + int(argb >> 8 & 0xFF) + int(argb & 0xFF); }

}  // namespace

std::array<float, 3> TNgMiniVecDraw::PatternOffsets(int pattern) {
    return {float((pattern / 8) % 4) * 0.25f - 1.0f, float(pattern % 8) * 0.25f - 1.0f, float(pattern / 32) * 0.25f};
}

CalibrationChoice TNgMiniVecDraw::ChooseCalibration(const uint32_t* pixels, int width) {
    CalibrationChoice choice;
    std::array<int, kCalibrationPatterns> sums{};  // 0: not a candidate
    const auto at = [&](int x, int y) { return Brightness(pixels[size_t(y) * size_t(width) + size_t(x)]); };
    for (int u = 0; u < kCalibrationPatterns; ++u) {
        const int c = 4 * u;
        const int lit[2] = {at(c + 1, 1), at(c + 2, 2)};
        // Around them: the rest of both rows' cells and the pixels above and below.
        const int dark[6] = {at(c, 1), at(c + 2, 1), at(c + 1, 0), at(c + 1, 2), at(c + 3, 2), at(c + 2, 3)};
        bool darkAround = true;
        for (int d : dark) darkAround = darkAround && d == 0;
        if (!darkAround) continue;
        if (lit[0] == 0 && lit[1] == 0) ++choice.blankPatterns;
        if (lit[0] > 0 && lit[1] > 0) sums[size_t(u)] = lit[0] + lit[1];
    }
    // Patterns step each offset by a quarter pixel: u = 32 y + 8 start + end. Among equally bright
    // candidates the one with the most candidate neighbours lies furthest from where the device's
    // rounding flips, so it holds for render targets of every size.
    const auto neighbours = [&sums](int u) {
        const int y = u / 32, start = (u / 8) % 4, end = u % 8;
        int n = 0;
        if (end > 0) n += sums[size_t(u - 1)] > 0;
        if (end < 7) n += sums[size_t(u + 1)] > 0;
        if (start > 0) n += sums[size_t(u - 8)] > 0;
        if (start < 3) n += sums[size_t(u + 8)] > 0;
        if (y > 0) n += sums[size_t(u - 32)] > 0;
        if (y < 3) n += sums[size_t(u + 32)] > 0;
        return n;
    };
    int bestSum = 0, bestNeighbours = -1;
    for (int u = 0; u < kCalibrationPatterns; ++u) {
        const int sum = sums[size_t(u)];
        if (sum == 0 || sum < bestSum) continue;
        const int n = neighbours(u);
        if (sum > bestSum || n > bestNeighbours) {
            bestSum = sum;
            bestNeighbours = n;
            choice.pattern = u;
        }
    }
    return choice;
}

void TNgMiniVecDraw::Calibrate() {
    TRenderer* renderer = TRenderer::GetExisting();
    if (!renderer) return;
    calibrationPattern_ = -1;
    const std::shared_ptr<TTexture> surface = TTexture::Create(kCalibrationWidth, kCalibrationHeight, true);
    if (!surface) {
        DebugLog("Vector drawer calibration: no render target; using default offsets");
        offsets_ = kFallbackOffsets;
        return;
    }
    for (int run = 0; run < 2; ++run) {
        CalibrationChoice choice;
        CalibrateOnce(*renderer, surface, &choice);
        calibrationPattern_ = choice.pattern;
        if (choice.pattern >= 0) {
            offsets_ = PatternOffsets(choice.pattern);
            break;
        }
        offsets_ = kFallbackOffsets;
        // A device that drew nearly nothing may not take long batches of lines.
        if (choice.blankPatterns <= kBlankLimit || batchSize_ == kSmallBatch) break;
        batchSize_ = kSmallBatch;
    }
    DebugLog("Vector drawer offsets %.2f %.2f %.2f, batch %d", offsets_[0], offsets_[1], offsets_[2], batchSize_);
}

void TNgMiniVecDraw::CalibrateOnce(TRenderer& renderer, const std::shared_ptr<TTexture>& surface,
                                   CalibrationChoice* choice) {
    std::vector<uint32_t> rows(size_t(kCalibrationWidth) * kCalibrationHeight, 0);
    if (renderer.BeginRenderTarget(surface, 0)) {
        const bool began = renderer.Begin2d();
        renderer.FillRect(TRect(0, 0, kCalibrationWidth, 4), TColor(0.0f, 0.0f, 0.0f, 1.0f));
        Begin(0.0f, 0.0f);
        SetColor(0, TColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
        for (int u = 0; u < kCalibrationPatterns; ++u) {
            offsets_ = PatternOffsets(u);
            EmitLine(TestSpan(u, 1));
            EmitLine(TestSpan(u, 2));
        }
        End();
        if (began) renderer.End2d();
        renderer.EndRenderTarget();
        // The test lines lie in the top four rows, which lead the image.
        if (!surface->GetData() || !surface->GetData()->ReadPixels(rows.data())) rows.assign(rows.size(), 0);
    }
    *choice = ChooseCalibration(rows.data(), kCalibrationWidth);
}
