// The layout rules a settled screen must keep, checked on what the player sees of its top modal:
//   1. a text's laid-out extent (every line, also those its window would not draw) stays inside
//      its box, the plate of the button it captions and the frame it lies in, and does not cross
//      the lower edge of the frame's header band;
//   2. a caption's centre lies within 2 px of its plate's centre;
//   3. a blank button plate ("ui/button_*") shows a caption;
//   4. buttons do not overlap one another, and a button lies wholly inside or wholly outside
//      every picture it is not part of (a panel, a marker, an icon).
// A screen is first read into plain rectangles (Scene), from the window tree or from the effects
// of a state, then the rules look only at those.
#pragma once

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/CBaseState.h"
#include "engine/CEffectManager.h"
#include "framework/core/TAssetManager.h"
#include "framework/graphics/TTextGraphic.h"
#include "framework/graphics/TTexture.h"
#include "framework/ui/TButton.h"
#include "framework/ui/TImage.h"
#include "framework/ui/TText.h"
#include "framework/ui/TWindow.h"

namespace layout {

enum class Rule { kTextOutside = 1, kCaptionOffCentre = 2, kBlankPlate = 3, kOverlap = 4 };

inline std::string Show(const TRect& r) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d, %d)-(%d, %d)", r.left, r.top, r.right, r.bottom);
    return text;
}

struct Finding {
    std::string screen;
    std::string window;
    Rule rule;
    std::string what;
    TRect subject;
    TRect against;

    // What names a finding on a list of known ones: screen, window and rule, not the pixels.
    std::string Key() const { return screen + " | " + window + " | rule " + std::to_string(int(rule)); }
    std::string Describe() const {
        return Key() + ": " + window + " " + Show(subject) + " " + what + " " + Show(against);
    }
};

// A dialog frame's panel: texts stay inside it; the header band's lower edge lies at bandEdge
// (none for a panel without a band).
struct Frame {
    std::string name;
    TRect panel;
    std::optional<int> bandEdge;
};

struct Scene {
    struct Text {
        std::string name;
        TRect box;
        // Where the laid-out lines reach; none for a text without lines.
        std::optional<TRect> extent;
        // The plate of the button the text captions, when it is a caption.
        std::optional<TRect> plate;
        // The frame the text stays in, when it is not the dialog's (the results' card).
        std::optional<Frame> frame;
    };
    struct Picture {
        std::string name;
        TRect rect;
        // A blank button plate, which only its caption makes readable.
        bool plate = false;
        // Part of a button's looks.
        bool inButton = false;
    };
    struct Button {
        std::string name;
        TRect rect;
    };

    std::string screen;
    TRect screenRect{0, 0, 800, 600};
    std::vector<Text> texts;
    std::vector<Picture> pictures;
    std::vector<Button> buttons;
    std::vector<Frame> frames;
    // Pictures no text may cover (the heroine beside the results).
    std::vector<Picture> keepClear;
};

inline bool Inside(const TRect& inner, const TRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
inline bool Overlap(const TRect& a, const TRect& b) {
    const TRect both = a.Intersect(b);
    return both.left < both.right && both.top < both.bottom;
}
inline TPoint Centre(const TRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The frame a text belongs to: the frame of the dialog window it lies in, the innermost when
// dialogs hold dialogs (wherever the text is drawn: one outside its frame has left it); none for a
// text of the screen itself (a caption on the floor beside a dialog).
inline const Frame* FrameOf(const Scene& scene, const std::string& text) {
    const Frame* found = nullptr;
    size_t foundDepth = 0;
    for (const Frame& frame : scene.frames) {
        const size_t slash = frame.name.rfind('/');
        const std::string holder = slash == std::string::npos ? "" : frame.name.substr(0, slash + 1);
        if (text.compare(0, holder.size(), holder) != 0 || (found && holder.size() < foundDepth)) continue;
        found = &frame;
        foundDepth = holder.size();
    }
    return found;
}

// Adds the findings of one scene.
class Findings {
public:
    Findings(const Scene& scene, std::vector<Finding>& out) : scene_(scene), out_(out) {}
    void Add(const std::string& window, Rule rule, const std::string& what, const TRect& subject,
             const TRect& against) {
        out_.push_back({scene_.screen, window, rule, what, subject, against});
    }

private:
    const Scene& scene_;
    std::vector<Finding>& out_;
};

// Rule 1.
inline void CheckTextExtents(const Scene& scene, Findings& found) {
    for (const Scene::Text& text : scene.texts) {
        if (!text.extent) continue;
        const TRect& extent = *text.extent;
        if (!Inside(extent, text.box)) found.Add(text.name, Rule::kTextOutside, "leaves its box", extent, text.box);
        if (text.plate && !Inside(extent, *text.plate))
            found.Add(text.name, Rule::kTextOutside, "leaves its plate", extent, *text.plate);
        if (const Frame* frame = text.frame ? &*text.frame : FrameOf(scene, text.name)) {
            if (!Inside(extent, frame->panel))
                found.Add(text.name, Rule::kTextOutside, "leaves the frame " + frame->name, extent, frame->panel);
            if (frame->bandEdge && extent.top < *frame->bandEdge && extent.bottom > *frame->bandEdge)
                found.Add(text.name, Rule::kTextOutside, "crosses the header band's edge of " + frame->name, extent,
                          TRect(frame->panel.left, *frame->bandEdge, frame->panel.right, *frame->bandEdge + 1));
        } else if (!Inside(extent, scene.screenRect)) {
            found.Add(text.name, Rule::kTextOutside, "leaves the screen", extent, scene.screenRect);
        }
        for (const Scene::Picture& clear : scene.keepClear)
            if (Overlap(extent, clear.rect))
                found.Add(text.name, Rule::kTextOutside, "covers " + clear.name, extent, clear.rect);
    }
}

// Rule 2.
inline void CheckCaptionCentres(const Scene& scene, Findings& found) {
    for (const Scene::Text& text : scene.texts) {
        if (!text.plate) continue;
        const TPoint a = Centre(text.box), b = Centre(*text.plate);
        if (std::abs(a.x - b.x) > 2 || std::abs(a.y - b.y) > 2)
            found.Add(text.name, Rule::kCaptionOffCentre, "is centred off its plate", text.box, *text.plate);
    }
}

// Rule 3.
inline void CheckPlatesCaptioned(const Scene& scene, Findings& found) {
    for (const Scene::Picture& plate : scene.pictures) {
        if (!plate.plate) continue;
        const bool captioned = std::any_of(scene.texts.begin(), scene.texts.end(), [&](const Scene::Text& text) {
            return text.extent && plate.rect.Contains(Centre(*text.extent));
        });
        if (!captioned)
            found.Add(plate.name, Rule::kBlankPlate, "is a blank plate without a caption", plate.rect, plate.rect);
    }
}

// Rule 4.
inline void CheckButtonsApart(const Scene& scene, Findings& found) {
    for (size_t i = 0; i < scene.buttons.size(); ++i) {
        const Scene::Button& button = scene.buttons[i];
        for (size_t j = i + 1; j < scene.buttons.size(); ++j)
            if (Overlap(button.rect, scene.buttons[j].rect))
                found.Add(button.name, Rule::kOverlap, "overlaps the button " + scene.buttons[j].name, button.rect,
                          scene.buttons[j].rect);
        for (const Scene::Picture& picture : scene.pictures) {
            if (picture.inButton || picture.plate) continue;
            if (Overlap(button.rect, picture.rect) && !Inside(button.rect, picture.rect))
                found.Add(button.name, Rule::kOverlap, "lies across the edge of " + picture.name, button.rect,
                          picture.rect);
        }
    }
}

inline std::vector<Finding> Check(const Scene& scene) {
    std::vector<Finding> out;
    Findings found(scene, out);
    CheckTextExtents(scene, found);
    CheckCaptionCentres(scene, found);
    CheckPlatesCaptioned(scene, found);
    CheckButtonsApart(scene, found);
    return out;
}

// Whether the texture is the picture of that name (loaded with any of the flags a window uses).
inline bool IsPicture(const TTexture* texture, const char* name) {
    TAssetManager* assets = TAssetManager::GetInstance();
    if (!texture || !assets) return false;
    for (uint32_t flags : {0u, uint32_t(TTexture::kForceAlpha), uint32_t(TTexture::kForceNoAlpha),
                           uint32_t(TTexture::kMipmap), uint32_t(TTexture::kMipmap | TTexture::kForceAlpha)}) {
        if (assets->FindAsset(TTexture::MakeKey(name, flags, false)).get() == texture) return true;
    }
    return false;
}

inline bool IsPlate(const TTexture* texture) {
    for (const char* plate : {"ui/button_normal", "ui/button_hover", "ui/button_pressed"})
        if (IsPicture(texture, plate)) return true;
    return false;
}

// The dialog frame's picture is 440 x 320: its panel spans (3, 3)-(427, 305) and its header
// band ends at row 58; both scale with the picture.
inline Frame DialogFrame(const std::string& name, const TRect& picture, float scale) {
    const auto at = [&](int from, int pixels) { return from + int(float(pixels) * scale + 0.5f); };
    return {name, TRect(at(picture.left, 3), at(picture.top, 3), at(picture.left, 427), at(picture.top, 305)),
            at(picture.top, 58)};
}

// Reads the shown windows under root into a scene.
class TreeReader {
public:
    explicit TreeReader(Scene& scene) : scene_(scene) {}

    void Read(TWindow* root) { Visit(root, "", nullptr); }

private:
    void Visit(TWindow* window, const std::string& path, TButton* button) {
        for (TWindow* child : window->GetChildren()) {
            if (!(child->GetWindowFlags() & kWindowVisible)) continue;
            // A window without a name is told by its class.
            const std::string own = child->GetName().IsEmpty() ? std::string("(") + child->GetClassName() + ")"
                                                               : std::string(child->GetName().CStr());
            const std::string name = path.empty() ? own : path + "/" + own;
            TRect rect;
            child->GetScreenRect(&rect);
            TButton* owner = button;
            if (TButton* asButton = TButton::Cast(child)) {
                owner = asButton;
                scene_.buttons.push_back({name, rect});
            } else if (TText* text = TText::Cast(child)) {
                AddText(*text, name, rect, button);
            } else if (TImage* image = TImage::Cast(child)) {
                AddPicture(*image, name, rect, button != nullptr);
            }
            Visit(child, name, owner);
        }
    }

    void AddText(const TText& window, const std::string& name, const TRect& box, TButton* button) {
        Scene::Text text{name, box, std::nullopt, std::nullopt, std::nullopt};
        const TTextGraphic* graphic = window.GetTextGraphic();
        if (graphic && graphic->GetLineCount() > 0) {
            const int top = graphic->GetVerticalOrigin() + int(graphic->GetVerticalOffset());
            const int spacing = window.GetLineSpacing() * (graphic->GetLineCount() - 1);
            text.extent = TRect(box.left + graphic->GetMinLeft(), box.top + top, box.left + graphic->GetMaxRight(),
                                box.top + top + graphic->GetTotalHeight() + spacing);
        }
        if (button) text.plate = PlateOf(*button);
        scene_.texts.push_back(text);
    }

    void AddPicture(const TImage& image, const std::string& name, const TRect& rect, bool inButton) {
        const TTexture* texture = image.GetTexture().get();
        scene_.pictures.push_back({name, rect, IsPlate(texture), inButton});
        if (IsPicture(texture, "ui/dialog_frame")) scene_.frames.push_back(DialogFrame(name, rect, image.GetScale()));
    }

    // What the button shows of its looks now: its shown pictures together.
    static std::optional<TRect> PlateOf(TButton& button) {
        std::optional<TRect> plate;
        for (TWindow* child : button.GetChildren()) {
            const TImage* image = TImage::Cast(child);
            if (!image || !(child->GetWindowFlags() & kWindowVisible) || !image->GetTexture()) continue;
            TRect rect;
            child->GetScreenRect(&rect);
            plate = plate ? plate->Union(rect) : rect;
        }
        return plate;
    }

    Scene& scene_;
};

inline Scene ReadTree(const std::string& screen, TWindow* root) {
    Scene scene;
    scene.screen = screen;
    if (root) TreeReader(scene).Read(root);
    return scene;
}

// Where an effect's picture lies once it has settled: centred on its position, at its scale.
inline TRect EffectRect(const Velox::CEffect& effect) {
    const float w = float(effect.drawable->GetWidth()) * effect.scale,
                h = float(effect.drawable->GetHeight()) * effect.scale;
    return TRect(int(effect.x - w / 2.0f), int(effect.y - h / 2.0f), int(effect.x + w / 2.0f + 0.5f),
                 int(effect.y + h / 2.0f + 0.5f));
}

}  // namespace layout
