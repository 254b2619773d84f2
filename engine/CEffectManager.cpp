/*
 * Owns the running effects in starting order and drives them through the step functions: AddEffect
 * copies a description into a new effect and takes its first step, Update ends or advances each
 * effect once, and Draw and TakePictureChange read the result. Removals during an update only
 * empty slots, which the outermost update compacts.
 */
#include "engine/CEffectManager.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "engine/CEffectSteps.h"
#include "framework/graphics/TTexture.h"

namespace Velox {

namespace {

// Degrees to radians as effects turn their drawables.
constexpr float kRadiansPerDegree = 0.0174533f;

}  // namespace

// The bits are kept, not the value: Word(1.5f) reads back as 1.5f in the steps, and Word(-1) as
// -1.
uint32_t CEffectDesc::Word(float value) { return std::bit_cast<uint32_t>(value); }

uint32_t CEffectDesc::Word(int32_t value) { return std::bit_cast<uint32_t>(value); }

CEffectManager::CEffectManager(RandomSource random) : random_(std::move(random)) {}

CEffectManager::~CEffectManager() = default;

CEffect* CEffectManager::AddEffect(const CEffectDesc& desc, CEffectHandle* handle) {
    auto effect = std::make_unique<CEffect>();
    // Ids start at 1 and are never reused, so a default handle names no effect and an ended
    // effect's handle stays dead.
    effect->id = nextId_++;
    effect->drawable = desc.drawable;
    effect->hidden = desc.hidden;
    effect->x = float(desc.x);
    effect->y = float(desc.y);
    effect->alpha = float(desc.alpha);
    effect->angle = desc.angle;
    effect->scale = desc.scale;
    effect->counter = desc.counter;
    effect->steps = EffectPresetSteps(desc.preset);
    effect->data = desc.data;
    if (desc.listener) effect->listener = desc.listener->GetLink();
    effect->listenerWord = desc.listenerWord;
    // The first step is applied before the effect joins the list, so its rates are set when the
    // first update moves it.
    StartNextEffectStep(*effect, random_);
    if (handle) *handle = effect->GetHandle();
    effects_.push_back(std::move(effect));
    return effects_.back().get();
}

void CEffectManager::RemoveEffect(CEffect* effect) {
    if (!effect) return;
    const auto found = std::find_if(effects_.begin(), effects_.end(),
                                    [effect](const std::unique_ptr<CEffect>& e) { return e.get() == effect; });
    if (found == effects_.end()) return;
    // During an update the slot stays, empty, so that the walk's indices still hold.
    if (updateDepth_ > 0) found->reset();
    else effects_.erase(found);
}

void CEffectManager::RemoveEffect(CEffectHandle handle) { RemoveEffect(Find(handle)); }

void CEffectManager::Clear() {
    if (updateDepth_ > 0) {
        for (auto& effect : effects_) effect.reset();
    } else {
        effects_.clear();
    }
}

CEffect* CEffectManager::Find(CEffectHandle handle) const {
    if (handle.id == 0) return nullptr;
    for (const auto& effect : effects_) {
        if (effect && effect->id == handle.id) return effect.get();
    }
    return nullptr;
}

bool CEffectManager::IsAlive(CEffectHandle handle) const { return Find(handle) != nullptr; }

void CEffectManager::Update() {
    ++updateDepth_;
    // Effects started during the update join behind this bound and begin with the next one.
    const size_t count = effects_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!effects_[i]) continue;
        // Checked before the advance: a counter of 20 is advanced twice (20 to 10, 10 to 0) and
        // ends at the third update; a counter of 15 passes 0 and runs on.
        if (effects_[i]->counter == 0) {
            // The slot is emptied before the listener runs, so its own RemoveEffect or Clear
            // cannot reach the ended effect, which is destroyed after the call.
            const std::unique_ptr<CEffect> ended = std::move(effects_[i]);
            if (ended->listener && *ended->listener) (*ended->listener)->OnEffectFinished(ended->listenerWord);
            continue;
        }
        AdvanceEffect(*effects_[i], random_);
    }
    if (--updateDepth_ == 0) Compact();
}

void CEffectManager::Compact() {
    effects_.erase(std::remove(effects_.begin(), effects_.end(), nullptr), effects_.end());
}

void CEffectManager::Draw() {
    for (const auto& effect : effects_) DrawEffect(effect.get());
}

bool CEffectManager::IsDrawn(const CEffect* effect) { return effect && !effect->hidden && effect->drawable; }

void CEffectManager::DrawEffect(const CEffect* effect) {
    if (!IsDrawn(effect)) return;
    // Alpha 0 to 255 becomes 0 to 1, and degrees become radians (90 gives about 1.571).
    effect->drawable->DrawAt(effect->x, effect->y, effect->alpha / 255.0f, effect->scale,
                             effect->angle * kRadiansPerDegree, 0);
}

bool CEffectManager::TakePictureChange() {
    std::vector<DrawnEffect> drawn;
    drawn.reserve(reported_.size());
    for (const auto& effect : effects_) {
        if (IsDrawn(effect.get()))
            drawn.push_back(
                {effect->id, effect->drawable, effect->x, effect->y, effect->alpha, effect->angle, effect->scale});
    }
    // Ids, drawable pointers and exact floats are compared in order, so a reordering or a move by
    // any amount counts; two calls with nothing drawn give false.
    if (drawn == reported_) return false;
    reported_ = std::move(drawn);
    return true;
}

}  // namespace Velox
