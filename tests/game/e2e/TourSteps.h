// What the tour of the shipped game needs besides the game driver: the cheat code of this machine,
// the pictures of the screens saved for review by eye, the floor's objects found and clicked where
// a click reaches them, and the log lines that tell of missing content.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/CClientDock.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/CCustomerQueue.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CMachineObject.h"
#include "game/shopfloor/CPlayState.h"
#include "game/shopfloor/CPlayer.h"
#include "game/shopfloor/CTutorialSystem.h"

namespace tour {

// An 800 x 600 picture of the back buffer (0xAARRGGBB words) as an opaque PNG file.
inline bool SavePicture(const std::filesystem::path& file, const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (uint32_t p : pixels) {
        rgb.push_back(uint8_t(p >> 16));
        rgb.push_back(uint8_t(p >> 8));
        rgb.push_back(uint8_t(p));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = GameDriver::kScreenWidth;
    image.height = GameDriver::kScreenHeight;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// Log lines the game writes when content it asks for is not there or does not work.
struct LogFault {
    const char* what;
    const char* text;
};
inline constexpr LogFault kContentFaults[] = {
    {"a missing label", "Missing string for label"},
    {"a window a script looked up in vain", "_is_not_found"},
    {"a missing font", "Font not found"},
    {"a missing picture", "Texture not found"},
    {"a picture that does not decode", "LoadPng: "},
    {"a picture that does not decode", "LoadJpeg: "},
    {"a picture of an unknown kind", "is neither a PNG nor a JPEG"},
    {"a missing sound", "Sound asset not found"},
    {"a missing sound", "OGG file not found"},
    {"a sound that does not open", "OGG file could not be opened"},
    {"a script error", "Lua error"},
    {"an animation script error", "lua_resume error"},
    {"a screen script that did not run", "did not run"},
    {"a data file cut short", "it is cut short"},
};

inline void ExpectNoContentFaults(const std::string& log) {
    for (const LogFault& fault : kContentFaults) {
        const size_t at = log.find(fault.text);
        if (at == std::string::npos) continue;
        const size_t start = log.rfind('\n', at) == std::string::npos ? 0 : log.rfind('\n', at) + 1;
        const size_t end = log.find('\n', at);
        ADD_FAILURE() << "the log tells of " << fault.what << ": " << log.substr(start, end - start);
    }
}

// The floor of the day being played.
inline CPlayState* Play() { return CPlayState::GetInstance(); }

inline CTutorialSystem* Tutorial() {
    CPlayState* play = Play();
    return play ? dynamic_cast<CTutorialSystem*>(play->GetTutorial()) : nullptr;
}

// The engine message that ends the tutorial's current step; -1 without a tutorial.
inline int LessonEnd() {
    const CTutorialSystem* tutorial = Tutorial();
    return tutorial ? tutorial->GetCurrentStep().endEvent : -1;
}

// The assistant stands idle with that many items in her hands.
inline bool AssistantFreeWithItems(size_t count) {
    CPlayer* assistant = Play() ? Play()->GetPlayer() : nullptr;
    return assistant && assistant->IsIdle() && assistant->GetHands().size() == count;
}

template <class Kind>
std::vector<Kind*> FloorObjectsOf() {
    std::vector<Kind*> found;
    CPlayState* play = Play();
    if (!play || !play->objects) return found;
    for (Velox::CObject* object : play->objects->GetObjects()) {
        if (auto* kind = dynamic_cast<Kind*>(object)) found.push_back(kind);
    }
    return found;
}

inline CCustomer* CustomerIn(int state) {
    for (CCustomer* customer : FloorObjectsOf<CCustomer>())
        if (customer->currentState == state) return customer;
    return nullptr;
}

inline CMachineObject* Machine(const char* name) {
    for (CMachineObject* machine : FloorObjectsOf<CMachineObject>())
        if (machine->name == TString(name)) return machine;
    return nullptr;
}

// The machine button that makes what the customer asked for: of its colour, and of its garment
// where a button names one.
inline CButtonObject* ButtonFor(const CCustomer& customer) {
    // The wish shown is drawn from what the day's machines make.
    const CItemDesc wish = customer.GetRequestItem() ? customer.GetRequestItem()->GetDesc() : customer.GetRequestDesc();
    CButtonObject* ofTheColour = nullptr;
    for (CButtonObject* button : FloorObjectsOf<CButtonObject>()) {
        if (button->GetTintId() != wish.tintId) continue;
        if (button->GetValue() == wish.baseId) return button;
        if (!ofTheColour) ofTheColour = button;
    }
    if (!ofTheColour) {
        ADD_FAILURE() << "the wish is garment " << wish.baseId << " in colour " << wish.tintId;
    }
    return ofTheColour;
}

// Whether a click at the point lands on the play screen itself, not on a window over it.
inline bool ReachesTheFloor(TPoint at) {
    TWindowManager* windows = TWindowManager::GetInstance();
    TWindow* top = windows ? windows->GetTopModal() : nullptr;
    if (!top || !Play()) return false;
    TPoint local = top->ScreenToLocal(at);
    return top->FindDeepestChildAt(local) == Play();
}

// The point of those that pass the test nearest to their middle: clicks there are not at an edge.
template <class Test>
std::optional<TPoint> MiddlePointWhere(TVec2 around, Test&& test) {
    constexpr int kReach = 160;
    constexpr int kStep = 4;
    std::vector<TPoint> hits;
    for (int y = int(around.y) - kReach; y <= int(around.y) + kReach; y += kStep) {
        for (int x = int(around.x) - kReach; x <= int(around.x) + kReach; x += kStep) {
            const TPoint at{x, y};
            if (x < 0 || y < 0 || x >= GameDriver::kScreenWidth || y >= GameDriver::kScreenHeight) continue;
            if (test(at)) hits.push_back(at);
        }
    }
    if (hits.empty()) return std::nullopt;
    double sumX = 0.0, sumY = 0.0;
    for (const TPoint& hit : hits) {
        sumX += hit.x;
        sumY += hit.y;
    }
    const double midX = sumX / double(hits.size()), midY = sumY / double(hits.size());
    auto distance = [&](const TPoint& p) { return std::hypot(p.x - midX, p.y - midY); };
    return *std::min_element(hits.begin(), hits.end(),
                             [&](const TPoint& a, const TPoint& b) { return distance(a) < distance(b); });
}

// Whether a click at the point reaches the object: on the floor, on the object, and on no shown
// object in front of it.
inline bool ClickReaches(Velox::CObject* target, TPoint p) {
    CPlayState* play = Play();
    // An object not shown takes no click, wherever its picture would be.
    if (!play || !target || !(target->flags & Velox::CObject::kVisible) || !target->HitTest(p) || !ReachesTheFloor(p))
        return false;
    const std::vector<Velox::CObject*>& objects = play->objects->GetObjects();
    const auto at = std::find(objects.begin(), objects.end(), target);
    if (at == objects.end()) return false;
    for (auto other = at + 1; other != objects.end(); ++other)
        if (*other && ((*other)->flags & Velox::CObject::kVisible) && (*other)->HitTest(p)) return false;
    return true;
}

// A point where a click reaches the object, the nearest to the middle of all such points: clicks
// there are not at an edge.
inline std::optional<TPoint> ClickPointOf(Velox::CObject* target) {
    if (!Play() || !target) return std::nullopt;
    return MiddlePointWhere(target->position, [&](TPoint p) { return ClickReaches(target, p); });
}

// A point where a click reaches the object, the points nearest its place tried first (quick for
// a player who clicks often); the middle of all such points when none of them does.
inline std::optional<TPoint> NearClickPointOf(Velox::CObject* target) {
    if (!target) return std::nullopt;
    constexpr int kNear = 32;
    constexpr int kStep = 4;
    const TPoint centre{int(target->position.x), int(target->position.y)};
    for (int ring = 0; ring <= kNear; ring += kStep) {
        for (int dy = -ring; dy <= ring; dy += kStep) {
            for (int dx = -ring; dx <= ring; dx += kStep) {
                if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
                const TPoint p{centre.x + dx, centre.y + dy};
                if (ClickReaches(target, p)) return p;
            }
        }
    }
    return ClickPointOf(target);
}

// A point where a customer let go is seated at the dock.
inline std::optional<TPoint> DropPointOf(CClientDock* dock) {
    if (!dock) return std::nullopt;
    return MiddlePointWhere(dock->position, [&](TPoint p) { return dock->AcceptsDrop(p) && ReachesTheFloor(p); });
}

}  // namespace tour
