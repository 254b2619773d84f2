// The layout rules a settled screen must keep, checked on what the player sees of its top modal:
//   1. a text's laid-out extent (every line, also those its window would not draw) stays inside
//      its box, the plate of the button it captions (with a few pixels of plate to either side)
//      and the frame it lies in, and does not cross the lower edge of the frame's header band; a
//      caption is one line;
//   2. a caption's centre lies within 2 px of its plate's centre;
//   3. a blank button plate ("ui/button_*") shows a caption;
//   4. buttons do not overlap one another, and a button lies wholly inside or wholly outside
//      every picture it is not part of (a panel, a marker, an icon);
//   5. a text or a button below a frame's header band stays a few pixels inside the frame's inner
//      border (the dashed seam of a dialog, the light panel of the results' card), not only inside
//      its outer edge;
//   6. a dialog's buttons never lie over a shown button of the screen beneath it;
//   7. the letters of every text read against what lies under them: a contrast of 4.5:1, or 3:1
//      for letters of 24 px and more, whatever outline they have;
//   8. no picture is drawn over a button;
//   9. a frame with a header band shows a title in it;
//  10. no text lies on another (the floor's floating texts among them);
//  11. a text stands upright;
//  12. the screen beneath a dialog shows no text cut by the dialog, unless a veil dims it all;
//  13. a customer's row of patience hearts lies on the screen, clear of the catalogues and wishes
//      on the floor and of every other customer's row.
// A screen is first read into plain rectangles and colours (Scene), from the window tree, from the
// effects of a state and from the picture on the screen, then the rules look only at those.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <map>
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

enum class Rule {
    kTextOutside = 1,
    kCaptionOffCentre = 2,
    kBlankPlate = 3,
    kOverlap = 4,
    kOffTheInnerBorder = 5,
    kOverTheScreenBeneath = 6,
    kFaintLetters = 7,
    kPictureOverButton = 8,
    kUntitledBand = 9,
    kTextsPiled = 10,
    kTextOnItsSide = 11,
    kCutBeneath = 12,
    kHeartsCrowded = 13,
    // The last look's rules (see CheckLastLook).
    kNameBroken = 20,
    kHeartsApart = 21,
    kFaintOnAGround = 22,
};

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
// (none for a panel without a band); below the band they stay inside the inner border (none for a
// panel without one).
struct Frame {
    std::string name;
    TRect panel;
    std::optional<int> bandEdge;
    std::optional<TRect> inner = std::nullopt;
};

// Letters of one colour and size in pixels.
struct Letters {
    TColor colour;
    int size;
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
        // How many lines it is laid out on.
        int lines = 1;
        // What its letters look like, and the colour most of the screen shows where they lie.
        std::vector<Letters> letters = {};
        std::optional<uint32_t> ground = std::nullopt;
        // How far it is turned, in degrees.
        float angle = 0.0f;
        // What each laid-out line reads, markup aside.
        std::vector<std::string> lineTexts = {};
        // Every colour that lies under a good share of its letters' pixels.
        std::vector<uint32_t> grounds = {};
        // Floats across the floor for a moment: its light outline, not the ground, carries it over
        // the figures it passes.
        bool passing = false;
    };
    struct Picture {
        std::string name;
        TRect rect;
        // A blank button plate, which only its caption makes readable.
        bool plate = false;
        // Part of a button's looks.
        bool inButton = false;
        // Where it comes in the order of drawing: later ones lie over earlier ones.
        int drawn = 0;
        // Drawn on the shop floor, below every window: the rules weigh it against the floor's own.
        bool floor = false;
    };
    struct Button {
        std::string name;
        TRect rect;
        int drawn = 0;
        bool floor = false;
        // Of a button beneath a dialog: the rows of it that show through, when not all of it does.
        std::vector<TRect> shownRows = {};
    };

    std::string screen;
    TRect screenRect{0, 0, 800, 600};
    std::vector<Text> texts;
    std::vector<Picture> pictures;
    std::vector<Button> buttons;
    std::vector<Frame> frames;
    // Pictures no text may cover (the heroine beside the results).
    std::vector<Picture> keepClear;
    // The buttons of the screen beneath the dialog, each as far as it shows through the dialog
    // with the dialog's own buttons away.
    std::vector<Button> beneath;
    // The texts of the screen beneath: where their letters lie, and the part of that which shows
    // through the dialog (none when nothing does).
    struct Beneath {
        std::string name;
        TRect extent;
        std::optional<TRect> shown;
    };
    std::vector<Beneath> textsBeneath;
    // A picture of the dialog lies over the whole screen: the screen beneath shows dimmed, as
    // something set aside, not as a screen of its own.
    bool veiled = false;
    // The floor's customers: each one's row of patience hearts, and the pictures the rows must
    // stand clear of (a seated customer's catalogue and wish).
    std::vector<Picture> heartRows;
    std::vector<Picture> besideHearts;
    // Names no line break may split (the game's, a player's).
    std::vector<std::string> wholeNames = {};
    // The faces of the plaques texts hang on, as far as their letters may reach.
    std::vector<TRect> plaques = {};
    // Each heart of every row, with the colour that shows under it with the hearts away.
    struct Heart {
        std::string row;
        TRect rect;
        std::optional<uint32_t> ground;
    };
    std::vector<Heart> hearts = {};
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

// Rule 1: this much of a plate's own colour lies beside a caption on either side.
constexpr int kCaptionMargin = 5;

inline void CheckTextExtents(const Scene& scene, Findings& found) {
    for (const Scene::Text& text : scene.texts) {
        if (!text.extent) continue;
        const TRect& extent = *text.extent;
        if (!Inside(extent, text.box)) found.Add(text.name, Rule::kTextOutside, "leaves its box", extent, text.box);
        if (text.plate && !Inside(extent, TRect(text.plate->left + kCaptionMargin, text.plate->top,
                                                text.plate->right - kCaptionMargin, text.plate->bottom)))
            found.Add(text.name, Rule::kTextOutside, "fills or leaves its plate", extent, *text.plate);
        if (text.plate && text.lines > 1)
            found.Add(text.name, Rule::kTextOutside, "breaks onto " + std::to_string(text.lines) + " lines on its plate",
                      extent, *text.plate);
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
        // Named by the one on top.
        for (size_t j = 0; j < scene.buttons.size(); ++j) {
            const Scene::Button& under = scene.buttons[j];
            const bool below = under.drawn < button.drawn || (under.drawn == button.drawn && j < i);
            if (below && under.floor == button.floor && Overlap(button.rect, under.rect))
                found.Add(button.name, Rule::kOverlap, "overlaps the button " + under.name, button.rect, under.rect);
        }
        // The pictures a button stands on; one drawn over it breaks rule 8.
        for (const Scene::Picture& picture : scene.pictures) {
            if (picture.inButton || picture.plate || picture.floor != button.floor || picture.drawn > button.drawn)
                continue;
            if (Overlap(button.rect, picture.rect) && !Inside(button.rect, picture.rect))
                found.Add(button.name, Rule::kOverlap, "lies across the edge of " + picture.name, button.rect,
                          picture.rect);
        }
    }
}

// Rule 5: the inner border's seam is drawn up to its edge; this much plate shows between it and
// what stands inside.
constexpr int kInsideTheSeam = 4;

inline TRect InsideTheSeam(const TRect& inner) {
    return TRect(inner.left + kInsideTheSeam, inner.top + kInsideTheSeam, inner.right - kInsideTheSeam,
                 inner.bottom - kInsideTheSeam);
}

inline void CheckInnerBorders(const Scene& scene, Findings& found) {
    for (const Scene::Text& text : scene.texts) {
        const Frame* frame = text.frame ? &*text.frame : FrameOf(scene, text.name);
        if (!text.extent || !frame || !frame->inner) continue;
        // A title in the band is the band's; one across its edge, or off the panel, breaks rule 1.
        if (frame->bandEdge && text.extent->top < *frame->bandEdge) continue;
        if (!Inside(*text.extent, frame->panel)) continue;
        if (!Inside(*text.extent, InsideTheSeam(*frame->inner)))
            found.Add(text.name, Rule::kOffTheInnerBorder, "leaves the inner border of " + frame->name, *text.extent,
                      *frame->inner);
    }
    for (const Scene::Button& button : scene.buttons) {
        const Frame* frame = FrameOf(scene, button.name);
        if (!frame || !frame->inner || button.floor || !Overlap(button.rect, frame->panel)) continue;
        if (frame->bandEdge && button.rect.top < *frame->bandEdge) continue;
        if (!Inside(button.rect, InsideTheSeam(*frame->inner)))
            found.Add(button.name, Rule::kOffTheInnerBorder, "crosses the inner border of " + frame->name, button.rect,
                      *frame->inner);
    }
}

// Rule 6.
inline void CheckScreenBeneath(const Scene& scene, Findings& found) {
    for (const Scene::Button& button : scene.buttons)
        for (const Scene::Button& below : scene.beneath) {
            const bool over = below.shownRows.empty()
                                  ? Overlap(button.rect, below.rect)
                                  : std::any_of(below.shownRows.begin(), below.shownRows.end(),
                                                [&](const TRect& row) { return Overlap(button.rect, row); });
            if (over)
                found.Add(button.name, Rule::kOverTheScreenBeneath, "lies over the button beneath " + below.name,
                          button.rect, below.rect);
        }
}

// Letters of a colour drawn part see-through onto the ground they lie on.
inline uint32_t Blend(const TColor& colour, uint32_t ground) {
    const float a = std::clamp(colour.a, 0.0f, 1.0f);
    const auto mix = [&](float c, int shift) {
        return uint32_t(std::clamp(int((c * a + float((ground >> shift) & 0xFF) / 255.0f * (1.0f - a)) * 255.0f + 0.5f), 0, 255))
               << shift;
    };
    return mix(colour.r, 16) | mix(colour.g, 8) | mix(colour.b, 0);
}

// The relative luminance of a colour (0xRRGGBB), from 0 for black to 1 for white.
inline double Luminance(uint32_t colour) {
    const auto linear = [](uint32_t byte) {
        const double c = double(byte & 0xFF) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour >> 16) + 0.7152 * linear(colour >> 8) + 0.0722 * linear(colour);
}
inline double Contrast(uint32_t a, uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// Letters this large read at a lower contrast.
constexpr int kLargeLetters = 24;
inline double ContrastNeeded(int size) { return size >= kLargeLetters ? 3.0 : 4.5; }

// Rule 7: every text on what the screen shows under its letters.
inline void CheckLetters(const Scene& scene, Findings& found) {
    for (const Scene::Text& text : scene.texts) {
        if (!text.ground || !text.extent) continue;
        for (const Letters& letters : text.letters) {
            const uint32_t ink = Blend(letters.colour, *text.ground);
            const double contrast = Contrast(ink, *text.ground);
            if (contrast >= ContrastNeeded(letters.size)) continue;
            char what[96];
            std::snprintf(what, sizeof what, "reads at %.1f:1 (%06X letters of %d px on %06X) inside", contrast,
                          unsigned(ink), letters.size, unsigned(*text.ground));
            found.Add(text.name, Rule::kFaintLetters, what, *text.extent, *text.extent);
            break;
        }
    }
}

// Rule 8: a dialog over the floor lies over the floor's buttons as over a screen beneath it.
inline void CheckPicturesOverButtons(const Scene& scene, Findings& found) {
    for (const Scene::Picture& picture : scene.pictures) {
        if (picture.inButton || picture.plate) continue;
        for (const Scene::Button& button : scene.buttons)
            if (picture.floor == button.floor && picture.drawn > button.drawn && Overlap(picture.rect, button.rect))
                found.Add(picture.name, Rule::kPictureOverButton, "is drawn over the button " + button.name,
                          picture.rect, button.rect);
    }
}

// Rule 9: a band left empty reads as a dialog that lost its title.
inline void CheckBandsTitled(const Scene& scene, Findings& found) {
    for (const Frame& frame : scene.frames) {
        if (!frame.bandEdge) continue;
        const TRect band(frame.panel.left, frame.panel.top, frame.panel.right, *frame.bandEdge);
        const bool titled = std::any_of(scene.texts.begin(), scene.texts.end(), [&](const Scene::Text& text) {
            return text.extent && band.Contains(Centre(*text.extent));
        });
        if (!titled) found.Add(frame.name, Rule::kUntitledBand, "shows no title in its band", band, band);
    }
}

// Rule 10: letters over letters read as neither text. Named by the later one.
inline void CheckTextsApart(const Scene& scene, Findings& found) {
    for (size_t i = 0; i < scene.texts.size(); ++i) {
        const Scene::Text& text = scene.texts[i];
        if (!text.extent) continue;
        for (size_t j = 0; j < i; ++j) {
            const Scene::Text& other = scene.texts[j];
            if (other.extent && Overlap(*text.extent, *other.extent))
                found.Add(text.name, Rule::kTextsPiled, "lies on the text " + other.name, *text.extent, *other.extent);
        }
    }
}

// Rule 11: a turn of a degree or two still reads as level.
constexpr float kLevelEnough = 2.0f;

inline void CheckTextsUpright(const Scene& scene, Findings& found) {
    for (const Scene::Text& text : scene.texts) {
        const float turned = std::fabs(std::remainder(text.angle, 360.0f));
        if (!text.extent || turned <= kLevelEnough) continue;
        char what[48];
        std::snprintf(what, sizeof what, "is turned %.0f degrees", double(turned));
        found.Add(text.name, Rule::kTextOnItsSide, what, *text.extent, *text.extent);
    }
}

// Rule 12: a word of the screen beneath with its end under the dialog reads as a broken word
// ("ess" of "Endless"). A pixel or two lost at an edge is the text's own margin.
constexpr int kCutPixels = 3;

inline void CheckCutBeneath(const Scene& scene, Findings& found) {
    if (scene.veiled) return;
    for (const Scene::Beneath& text : scene.textsBeneath) {
        if (!text.shown) continue;
        const TRect& shown = *text.shown;
        const bool cut = shown.left - text.extent.left >= kCutPixels || text.extent.right - shown.right >= kCutPixels ||
                         shown.top - text.extent.top >= kCutPixels || text.extent.bottom - shown.bottom >= kCutPixels;
        if (cut) found.Add(text.name, Rule::kCutBeneath, "shows cut by the dialog beneath", shown, text.extent);
    }
}

// Rule 13: hearts are counted at a glance only where nothing else is drawn on or against them.
inline void CheckHeartsClear(const Scene& scene, Findings& found) {
    for (size_t i = 0; i < scene.heartRows.size(); ++i) {
        const Scene::Picture& row = scene.heartRows[i];
        if (!Inside(row.rect, scene.screenRect))
            found.Add(row.name, Rule::kHeartsCrowded, "lies off the screen", row.rect, scene.screenRect);
        for (const Scene::Picture& picture : scene.besideHearts)
            if (Overlap(row.rect, picture.rect))
                found.Add(row.name, Rule::kHeartsCrowded, "lies on " + picture.name, row.rect, picture.rect);
        for (size_t j = 0; j < i; ++j)
            if (Overlap(row.rect, scene.heartRows[j].rect))
                found.Add(row.name, Rule::kHeartsCrowded, "lies on " + scene.heartRows[j].name, row.rect,
                          scene.heartRows[j].rect);
    }
}

// The last look's rules, each of a fault a player met where the rules above did not look:
//  20. no line break splits a name ("Boutique / Rush");
//  21. the hearts of a row stand apart, each clear of the next, and a row lies on one ground (its
//      plate, the rug or the boards), never across an edge between two;
//  22. letters that stand still read on every ground that holds a good share of them, not only on
//      the most common (a counter half on the floor, half on a dock).
// A text that hangs on a plaque is held to its plaque as a caption to its plate (rules 1 and 2).
namespace last_look {

inline std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

inline void CheckNamesWhole(const Scene& scene, Findings& found) {
    for (const Scene::Text& text : scene.texts)
        for (size_t line = 0; line + 1 < text.lineTexts.size(); ++line) {
            const std::string end = Trimmed(text.lineTexts[line]), next = Trimmed(text.lineTexts[line + 1]);
            for (const std::string& name : scene.wholeNames)
                for (size_t blank = name.find(' '); blank != std::string::npos; blank = name.find(' ', blank + 1)) {
                    const std::string head = name.substr(0, blank), tail = name.substr(blank + 1);
                    const bool headEnds = end.size() >= head.size() &&
                                          end.compare(end.size() - head.size(), head.size(), head) == 0 &&
                                          (end.size() == head.size() || end[end.size() - head.size() - 1] == ' ');
                    if (headEnds && next.compare(0, tail.size(), tail) == 0)
                        found.Add(text.name, Rule::kNameBroken,
                                  "breaks \"" + name + "\" after line " + std::to_string(line + 1) + " in", *text.extent,
                                  text.box);
                }
        }
}

// Grounds this far apart in any of red, green and blue are two grounds (a rug and the boards,
// a dock and the rug); a floor's shading along a row is one.
constexpr int kOtherGround = 40;

inline bool OtherGround(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > kOtherGround) return true;
    return false;
}

// Named by the row, once for each kind of fault.
inline void CheckHeartsApart(const Scene& scene, Findings& found) {
    std::vector<std::string> piled, across;
    const auto once = [](std::vector<std::string>& rows, const std::string& row) {
        if (std::find(rows.begin(), rows.end(), row) != rows.end()) return false;
        rows.push_back(row);
        return true;
    };
    for (size_t i = 0; i < scene.hearts.size(); ++i) {
        const Scene::Heart& heart = scene.hearts[i];
        for (size_t j = 0; j < i; ++j) {
            const Scene::Heart& other = scene.hearts[j];
            if (other.row != heart.row) continue;
            if (Overlap(heart.rect, other.rect) && once(piled, heart.row))
                found.Add(heart.row, Rule::kHeartsApart, "has a heart lying on another", heart.rect, other.rect);
            if (heart.ground && other.ground && OtherGround(*heart.ground, *other.ground) && once(across, heart.row))
                found.Add(heart.row, Rule::kHeartsApart, "lies across the edge of what it stands on", heart.rect,
                          other.rect);
        }
    }
}

inline void CheckEveryGround(const Scene& scene, Findings& found) {
    for (const Scene::Text& text : scene.texts) {
        if (!text.extent || text.passing) continue;
        bool faint = false;
        for (uint32_t ground : text.grounds)
            for (const Letters& letters : text.letters) {
                // What most of the box shows is rule 7's.
                if (text.ground && ground == *text.ground) continue;
                const uint32_t ink = Blend(letters.colour, ground);
                const double contrast = Contrast(ink, ground);
                if (faint || contrast >= ContrastNeeded(letters.size)) continue;
                char what[96];
                std::snprintf(what, sizeof what, "reads at %.1f:1 (%06X letters of %d px on %06X) on part of",
                              contrast, unsigned(ink), letters.size, unsigned(ground));
                found.Add(text.name, Rule::kFaintOnAGround, what, *text.extent, *text.extent);
                faint = true;
            }
    }
}

}  // namespace last_look

inline void CheckLastLook(const Scene& scene, Findings& found) {
    last_look::CheckNamesWhole(scene, found);
    last_look::CheckHeartsApart(scene, found);
    last_look::CheckEveryGround(scene, found);
}

inline std::vector<Finding> Check(const Scene& scene) {
    std::vector<Finding> out;
    Findings found(scene, out);
    CheckTextExtents(scene, found);
    CheckCaptionCentres(scene, found);
    CheckPlatesCaptioned(scene, found);
    CheckButtonsApart(scene, found);
    CheckInnerBorders(scene, found);
    CheckScreenBeneath(scene, found);
    CheckLetters(scene, found);
    CheckPicturesOverButtons(scene, found);
    CheckBandsTitled(scene, found);
    CheckTextsApart(scene, found);
    CheckTextsUpright(scene, found);
    CheckCutBeneath(scene, found);
    CheckHeartsClear(scene, found);
    CheckLastLook(scene, found);
    return out;
}

// The colour (0xRRGGBB) that most pixels of the area show on a screen picture (0xAARRGGBB, row by
// row, `width` wide); none for an area off the picture.
inline std::optional<uint32_t> CommonColour(const std::vector<uint32_t>& pixels, int width, const TRect& area) {
    const int height = width > 0 ? int(pixels.size()) / width : 0;
    std::map<uint32_t, int> counts;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, height); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.right, width); ++x)
            ++counts[pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFFu];
    if (counts.empty()) return std::nullopt;
    return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
               return a.second < b.second;
           })->first;
}

// What lies under each text's letters, from a picture of the screen drawn with the texts away:
// the colour most of its extent shows there.
inline void ReadGrounds(Scene& scene, const std::vector<uint32_t>& textless, int width) {
    for (Scene::Text& text : scene.texts)
        if (text.extent) text.ground = CommonColour(textless, width, *text.extent);
}

// Hides the shown text windows under the window, noting them to be shown again.
inline void HideTexts(TWindow& window, std::vector<TWindow*>& hidden) {
    for (TWindow* child : window.GetChildren()) {
        const uint32_t flags = child->GetWindowFlags();
        if (!(flags & kWindowVisible)) continue;
        if (TText::Cast(child)) {
            child->SetWindowFlags(flags & ~kWindowVisible);
            hidden.push_back(child);
        }
        HideTexts(*child, hidden);
    }
}
inline void ShowAgain(const std::vector<TWindow*>& hidden) {
    for (TWindow* window : hidden) window->SetWindowFlags(window->GetWindowFlags() | kWindowVisible);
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

// A button plate's picture has this many pixels of clear edge and outline to either side of its
// colour, at full size.
constexpr int kPlateRim = 4;

inline bool IsPlate(const TTexture* texture) {
    for (const char* plate : {"ui/button_normal", "ui/button_hover", "ui/button_pressed", "ui/wide_button_normal",
                              "ui/wide_button_hover", "ui/wide_button_pressed"})
        if (IsPicture(texture, plate)) return true;
    return false;
}

// What the last look's rules read of a screen (see CheckLastLook).
namespace last_look {

// A share of a text's letters this large (an eighth) lies on ground they must read on; less is the
// blend of an edge.
constexpr int kGroundShareDivisor = 8;

// The wall plaques behind the upgrade screen's title and tips: a cream face from 3 px in, its
// outline reaching a pixel inside it, and a shadow 6 px wide to the right and below.
constexpr int kPlaqueRimLeft = 4;
constexpr int kPlaqueRimRight = 7;

inline bool IsPlaque(const TTexture* texture) {
    return IsPicture(texture, "upgrades/title_plaque") || IsPicture(texture, "upgrades/tips_plaque");
}
inline TRect PlaqueFace(const TRect& picture, float scale) {
    const auto in = [&](int pixels) { return int(float(pixels) * scale + 0.5f); };
    return TRect(picture.left + in(kPlaqueRimLeft), picture.top + in(kPlaqueRimLeft),
                 picture.right - in(kPlaqueRimRight), picture.bottom - in(kPlaqueRimRight));
}
// A text on a plaque is its caption.
inline void HangOnPlaques(Scene& scene) {
    for (Scene::Text& text : scene.texts) {
        if (text.plate || !text.extent) continue;
        for (const TRect& face : scene.plaques)
            if (face.Contains(Centre(*text.extent))) text.plate = face;
    }
}

// The characters of each line, tags and escapes aside.
inline std::vector<std::string> LineTextsOf(const TTextGraphic& graphic) {
    const std::string all = graphic.GetText().CStr();
    std::vector<std::string> lines;
    for (int i = 0; i < graphic.GetLineCount(); ++i) {
        std::string line;
        for (const TTextRun& run : graphic.GetLine(i).runs) {
            if (run.characters == 0 || run.first < 0 || run.last < run.first) continue;
            const size_t last = std::min(size_t(run.last), all.size() - 1);
            for (size_t at = size_t(run.first); at <= last && at < all.size(); ++at) {
                if (all[at] == '\\' && at + 1 <= last) ++at;
                if (all[at] != '\n') line += all[at];
            }
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace last_look

// Every ground that lies under a good share of a text's letters: the pixels where the screen as
// shown (`shown`) differs from the screen drawn with the texts away (`textless`) are the letters'.
inline void ReadLetterGrounds(Scene& scene, const std::vector<uint32_t>& shown, const std::vector<uint32_t>& textless,
                              int width) {
    if (shown.size() != textless.size() || width <= 0) return;
    const int height = int(textless.size()) / width;
    for (Scene::Text& text : scene.texts) {
        if (!text.extent) continue;
        std::map<uint32_t, int> counts;
        int letters = 0;
        for (int y = std::max(text.extent->top, 0); y < std::min(text.extent->bottom, height); ++y)
            for (int x = std::max(text.extent->left, 0); x < std::min(text.extent->right, width); ++x) {
                const size_t at = size_t(y) * size_t(width) + size_t(x);
                if (((shown[at] ^ textless[at]) & 0xFFFFFFu) == 0) continue;
                ++counts[textless[at] & 0xFFFFFFu];
                ++letters;
            }
        for (const auto& [colour, count] : counts)
            if (count * last_look::kGroundShareDivisor >= letters) text.grounds.push_back(colour);
    }
}

// The dialog frame's picture is 440 x 320: its panel spans (3, 3)-(427, 305), its header band ends
// at row 58 and its dashed seam's inner edge spans (16, 72)-(414, 292); all scale with the picture.
inline Frame DialogFrame(const std::string& name, const TRect& picture, float scale) {
    const auto at = [&](int from, int pixels) { return from + int(float(pixels) * scale + 0.5f); };
    return {name, TRect(at(picture.left, 3), at(picture.top, 3), at(picture.left, 427), at(picture.top, 305)),
            at(picture.top, 58), TRect(at(picture.left, 16), at(picture.top, 72), at(picture.left, 414), at(picture.top, 292))};
}

// The colours and sizes of the letters a laid-out text draws.
inline std::vector<Letters> LettersOf(const TTextGraphic& graphic, float scale) {
    std::vector<Letters> letters;
    for (int i = 0; i < graphic.GetLineCount(); ++i)
        for (const TTextRun& run : graphic.GetLine(i).runs) {
            if (run.characters == 0 || run.color.a <= 0.0f) continue;
            const Letters these{run.color, int(float(run.size) * scale + 0.5f)};
            const bool known = std::any_of(letters.begin(), letters.end(), [&](const Letters& l) {
                return l.colour == these.colour && l.size == these.size;
            });
            if (!known) letters.push_back(these);
        }
    return letters;
}

// A text window whose box lies at `box` on the screen, as the rules read it.
inline Scene::Text TextOf(const TText& window, const std::string& name, const TRect& box) {
    Scene::Text text{name, box, std::nullopt, std::nullopt, std::nullopt};
    const TTextGraphic* graphic = window.GetTextGraphic();
    if (graphic && graphic->GetLineCount() > 0) {
        const int top = graphic->GetVerticalOrigin() + int(graphic->GetVerticalOffset());
        const int spacing = window.GetLineSpacing() * (graphic->GetLineCount() - 1);
        text.extent = TRect(box.left + graphic->GetMinLeft(), box.top + top, box.left + graphic->GetMaxRight(),
                            box.top + top + graphic->GetTotalHeight() + spacing);
        text.letters = LettersOf(*graphic, window.GetScale());
        text.lines = graphic->GetLineCount();
        text.lineTexts = last_look::LineTextsOf(*graphic);
    }
    return text;
}

// Reads the shown windows under root into a scene.
class TreeReader {
public:
    explicit TreeReader(Scene& scene) : scene_(scene) {}

    void Read(TWindow* root) { Visit(root, "", nullptr); }

private:
    // In the order of drawing: a window's children are kept newest first and drawn oldest first.
    void Visit(TWindow* window, const std::string& path, TButton* button) {
        const std::list<TWindow*>& children = window->GetChildren();
        for (auto at = children.rbegin(); at != children.rend(); ++at) {
            TWindow* child = *at;
            // A modal window above is a screen of its own.
            if (!(child->GetWindowFlags() & kWindowVisible) || (child->GetWindowFlags() & kWindowModal)) continue;
            // A window without a name is told by its class.
            const std::string own = child->GetName().IsEmpty() ? std::string("(") + child->GetClassName() + ")"
                                                               : std::string(child->GetName().CStr());
            const std::string name = path.empty() ? own : path + "/" + own;
            TRect rect;
            child->GetScreenRect(&rect);
            TButton* owner = button;
            if (TButton* asButton = TButton::Cast(child)) {
                owner = asButton;
                scene_.buttons.push_back({name, rect, ++drawn_});
            } else if (TText* text = TText::Cast(child)) {
                AddText(*text, name, rect, button);
            } else if (TImage* image = TImage::Cast(child)) {
                AddPicture(*image, name, rect, button != nullptr);
            }
            Visit(child, name, owner);
        }
    }

    void AddText(const TText& window, const std::string& name, const TRect& box, TButton* button) {
        Scene::Text text = TextOf(window, name, box);
        if (button) text.plate = PlateOf(*button);
        scene_.texts.push_back(text);
    }

    void AddPicture(const TImage& image, const std::string& name, const TRect& rect, bool inButton) {
        const TTexture* texture = image.GetTexture().get();
        if (texture && Inside(scene_.screenRect, rect)) scene_.veiled = true;
        scene_.pictures.push_back({name, rect, IsPlate(texture), inButton, ++drawn_});
        if (IsPicture(texture, "ui/dialog_frame")) scene_.frames.push_back(DialogFrame(name, rect, image.GetScale()));
        if (last_look::IsPlaque(texture)) scene_.plaques.push_back(last_look::PlaqueFace(rect, image.GetScale()));
    }

    // What the button shows of its looks now: its shown pictures together, within their rim.
    static std::optional<TRect> PlateOf(TButton& button) {
        std::optional<TRect> plate;
        for (TWindow* child : button.GetChildren()) {
            const TImage* image = TImage::Cast(child);
            if (!image || !(child->GetWindowFlags() & kWindowVisible) || !image->GetTexture()) continue;
            TRect rect;
            child->GetScreenRect(&rect);
            if (IsPlate(image->GetTexture().get())) {
                const int rim = int(float(kPlateRim) * image->GetScale() + 0.5f);
                rect = TRect(rect.left + rim, rect.top, rect.right - rim, rect.bottom);
            }
            plate = plate ? plate->Union(rect) : rect;
        }
        return plate;
    }

    Scene& scene_;
    int drawn_ = 0;
};

inline Scene ReadTree(const std::string& screen, TWindow* root) {
    Scene scene;
    scene.screen = screen;
    if (root) TreeReader(scene).Read(root);
    last_look::HangOnPlaques(scene);
    return scene;
}

// Where an effect's picture lies now: centred on its position, at its scale, turned by its angle.
inline TRect EffectRect(const Velox::CEffect& effect) {
    const float w = float(effect.drawable->GetWidth()) * effect.scale,
                h = float(effect.drawable->GetHeight()) * effect.scale;
    const float turn = effect.angle * 0.0174533f;
    const float across = std::fabs(w * std::cos(turn)) + std::fabs(h * std::sin(turn)),
                down = std::fabs(w * std::sin(turn)) + std::fabs(h * std::cos(turn));
    return TRect(int(effect.x - across / 2.0f), int(effect.y - down / 2.0f), int(effect.x + across / 2.0f + 0.5f),
                 int(effect.y + down / 2.0f + 0.5f));
}

}  // namespace layout
