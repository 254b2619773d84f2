// The pop-up's preview pictures.
#include <array>

#include "framework/core/DebugLog.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TAnimatedTexture.h"
#include "framework/graphics/TDrawSpec.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TSprite.h"
#include "framework/graphics/TTexture.h"
#include "game/shell/CUpgradePopupState.h"
#include "game/shell/UpgradeCatalogue.h"

namespace {

// Indexed by the 0-based shop number, so only shops 0 to 4 have decor and floor previews.
constexpr std::array<const char*, 5> kCities = {"newyork", "hollywood", "london", "paris", "milan"};
constexpr float kDecorScale = 0.32f;
constexpr float kDecorDrop = 50.0f;
// The floor preview texture is a square of this many pixels per side.
constexpr int kFloorSide = 150;

// The search starts at from. With 1, a ".xml" at the very start of the name does not count.
bool Contains(const TString& text, const char* part, int from = 0) { return text.Find(part, 0, unsigned(from)) >= 0; }

// The mark ('2' or '3') at the end of the name, or 0 for any other ending.
int MarkOf(const TString& name) {
    const char last = name.IsEmpty() ? '\0' : name.GetAt(name.Length() - 1);
    // For example, "floor_mk3" gives 3, while "floor_mk4" or an empty name gives 0.
    return last == '2' || last == '3' ? last - '0' : 0;
}

std::shared_ptr<TSprite> PlainPicture(const TString& name) { return TSprite::Create(0, TTexture::Get(name, 0)); }

void ScaleSprite(TSprite& sprite, float scale) {
    TMat3& m = sprite.GetDrawSpec().matrix;
    // Only the diagonal is set, so any translation already in the matrix stays.
    m.m[0][0] = scale;
    m.m[1][1] = scale;
}

// The floor picture drawn unscaled from the corner of a blank square, in a pass of its own: the
// square shows the floor's top-left corner.
std::shared_ptr<TTexture> FloorCorner(const TString& floorName) {
    std::shared_ptr<TTexture> corner = TTexture::Create(kFloorSide, kFloorSide, true);
    TRenderer* renderer = TRenderer::GetExisting();
    // Without a texture or a renderer, the null or blank texture is returned as is, and the caller
    // still wraps it in a sprite.
    if (!corner || !renderer) return corner;
    std::shared_ptr<TSprite> floor = PlainPicture(floorName);
    if (!floor->GetTexture()) return corner;
    if (!renderer->BeginRenderTarget(corner, 0)) {
        DebugLog("UpgradePopup: the floor preview could not be drawn (a drawing pass is open)");
        return corner;
    }
    // Cleared to fully transparent first, so any part the floor does not cover stays see-through.
    renderer->FillRect(TRect(0, 0, kFloorSide, kFloorSide), TColor(0.0f, 0.0f, 0.0f, 0.0f));
    {
        TRenderer2dScope scope;
        const TDrawSpec origin(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0);
        const TRect bounds = floor->GetBoundingRect(origin, -1);
        TMat3& m = floor->GetDrawSpec().matrix;
        // Shifting by the negated bounding rect's top-left puts that corner at the target's
        // origin. A floor whose bounds start at (-20, -10) is moved by (20, 10).
        m.m[2][0] = float(-bounds.left);
        m.m[2][1] = float(-bounds.top);
        floor->Draw(origin, -1);
    }
    // Ends the render pass opened above, which only happens once BeginRenderTarget has succeeded.
    renderer->EndRenderTarget();
    return corner;
}

}  // namespace

UpgradePreview MakeUpgradePreview(const TString& texture, int shop) {
    UpgradePreview preview;
    // An animation is tried before any other kind. If it fails to load, the unloaded sprite is
    // still returned after logging.
    if (Contains(texture, ".xml", 1)) {
        std::shared_ptr<TAnimatedSprite> animation = TAnimatedSprite::Create(0);
        if (animation->Load(texture, "", "")) {
            animation->SetTexture(animation->GetAnimatedTexture());
            animation->Play("DoAnim");
        } else {
            DebugLog("UpgradePopup: no animation \"%s\"", texture.CStr());
        }
        preview.sprite = animation;
        return preview;
    }
    const bool decor = Contains(texture, "decor_mk");
    // A name holding both markers is treated as decor.
    const bool floor = !decor && Contains(texture, "floor_mk");
    if (decor || floor) {
        const int mark = MarkOf(texture);
        // A missing mark or a shop outside kCities falls back to the picture named by the texture
        // itself.
        if (mark == 0 || shop < 0 || shop >= int(kCities.size())) {
            DebugLog("UpgradePopup: \"%s\" names no mark 2 or 3 of shop %d; the picture of that name is shown",
                     texture.CStr(), shop);
            preview.sprite = PlainPicture(texture);
            return preview;
        }
        const char* city = kCities[size_t(shop)];
        if (decor) {
            preview.sprite = PlainPicture(TString::Format("backgrounds/%s", city));
            // For example, "decor_mk2" in shop 2 shows "backgrounds/london" with
            // "backgrounds/london_plants_mk2" on top.
            preview.sprite->AddChild(PlainPicture(TString::Format("backgrounds/%s_plants_mk%d", city, mark)));
            // The scale set on the parent applies to the plants child as well. The preview is then
            // lowered by kDecorDrop.
            ScaleSprite(*preview.sprite, kDecorScale);
            preview.yOffset = kDecorDrop;
        } else {
            // Shows the top-left corner of the city's floor picture, with the frame picture drawn
            // over it as a child.
            preview.sprite = TSprite::Create(0, FloorCorner(TString::Format("backgrounds/%s_floor_mk%d", city, mark)));
            preview.sprite->AddChild(PlainPicture("upgrades/floor_frame.png"));
        }
        return preview;
    }
    if (Contains(texture, "treats_mk3")) {
        // The name's own picture is ignored here, and the treats picture is chosen by shop number
        // instead.
        preview.sprite = PlainPicture(UpgradeTreatsPicture(shop));
        return preview;
    }
    preview.sprite = PlainPicture(texture);
    return preview;
}
