/*
 * Finds or loads named Ogg sounds and starts, stops and pauses their plays. Get cuts the name's
 * options and looks its key up in the asset manager. Failing that, it registers a new sound and
 * opens its file in memory or as a stream. Each play gets its own spooler and stream over the
 * sound's shared data. The data's instance table keeps a play alive until it is stopped or pruned
 * as finished, and the table is changed under the sound manager's lock.
 */
#include "framework/audio/TSound.h"

#include "framework/audio/TMemSpooler.h"
#include "framework/audio/TSoundManager.h"
#include "framework/audio/TSoundStream.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"

#include <vector>

namespace {

// Seconds of PCM in each play's buffer, compared with the sound's length to choose between one
// pass and a ring.
constexpr float kPlayBufferSeconds = 2.0f;

// Cuts "?options" off the name; a "group=N" option replaces the group.
void applyOptions(TString& name, int& group) {
    const int question = name.FindChar('?');
    if (question < 0) {
        return;
    }
    const TString options = name.Substring(static_cast<unsigned>(question) + 1);
    name.Erase(static_cast<unsigned>(question));
    const int at = options.Find("group=");
    if (at >= 0) {
        // The number after "group=" becomes the group: "hit?group=3" gives the name "hit" and
        // group 3.
        group = options.Substring(static_cast<unsigned>(at) + 6).ToInt();
    }
}

bool endsWithOgg(const TString& name) {
    const unsigned length = name.Length();
    if (length < 4) {
        return false;
    }
    // Compared without case, so "JUMP.OGG" counts as already having the extension.
    TString tail = name.Substring(length - 4);
    tail.ToLower();
    return tail == TString(".ogg");
}

}  // namespace

TString TSound::MakeKey(const TString& name, bool inMemory, int group) {
    // "hit" in memory in group 3 gives "hit;1;3"; the same name streamed is a separate asset.
    return TString::Format("%s;%d;%d", name.CStr(), inMemory ? 1 : 0, group);
}

TSound::TSound() : data_(std::make_shared<TSoundData>()) { data_->SetOwner(this); }

TSound::~TSound() {
    Stop();
    data_->SetOwner(nullptr);
}

std::shared_ptr<TSound> TSound::Get(TString name, bool inMemory, int group) {
    if (name.IsEmpty()) {
        return nullptr;
    }
    applyOptions(name, group);
    const TString key = MakeKey(name, inMemory, group);
    TAssetManager* assets = TAssetManager::GetInstance();
    if (assets) {
        if (auto found = AssetCast<TSound>(assets->FindAsset(key).get())) {
            return found;
        }
    }
    auto sound = std::make_shared<TSound>();
    if (assets) {
        assets->AddAsset(key, sound);
    }
    sound->data_->SetName(name);
    sound->data_->SetGroup(group);

    // ".ogg" is added only when missing, so "music" and "music.ogg" open the same file under
    // different keys.
    const TString fileName = endsWithOgg(name) ? name : name + ".ogg";
    TFile* file = FileOpen(fileName.CStr(), kFileModeReadBinary);
    if (!file) {
        DebugLog("OGG file not found: %s", fileName.CStr());
        return nullptr;
    }
    sound->data_->SetFileName(fileName);
    // Open owns the file from here and closes it on failure too.
    if (!sound->data_->Open(file, !inMemory)) {
        return nullptr;
    }
    return sound;
}

void TSound::PruneFinishedInstances() {
    auto& instances = data_->Instances();
    // Erasing an entry drops the table's reference to the instance, and with it to the instance's
    // stream.
    std::erase_if(instances, [](const auto& entry) { return entry.second->GetStream()->IsFinished(); });
}

std::shared_ptr<TSoundInstance> TSound::Play(bool loop) {
    if (!data_->IsDecodedInAdvance() && !data_->HasDecoder()) {
        DebugLog("Play of uninitialized sound");
        return nullptr;
    }
    TSoundManager* manager = TSoundManager::Instance();
    if (!manager) {
        DebugLog("No Sound Manager");
        return nullptr;
    }
    // The table is also changed by TSoundData::StreamNotify under this lock, so pruning and adding
    // are done while holding it.
    TSoundLock lock(manager);
    PruneFinishedInstances();
    auto stream = TSoundStream::Create(std::make_unique<TMemSpooler>(data_), loop, data_->GetGroup(), data_);
    auto instance = std::make_shared<TSoundInstance>(stream, data_);
    // The table holds the instance, so dropping the returned handle does not end the play.
    stream->SetInstance(instance);
    data_->Instances().emplace(instance.get(), instance);
    stream->CreateBuffer(data_->GetSamplesPerSecond(), data_->GetChannels(), 16, kPlayBufferSeconds);
    // A sound shorter than the buffer plays it once; anything else runs the buffer as a ring.
    const bool oneShot = !loop && stream->GetBufferSeconds() > data_->GetLength();
    // A 1.5 s effect with the 2 s buffer plays once; a 3 s one, or any looping play, runs the
    // buffer as a ring.
    stream->Play(oneShot);
    return instance;
}

bool TSound::StopInstance(const std::shared_ptr<TSoundInstance>& instance) {
    if (!instance) {
        return false;
    }
    TSoundLock lock(TSoundManager::Instance());
    data_->Instances().erase(instance.get());
    const auto& stream = instance->GetStream();
    // Only a stream still running is stopped; the table entry is removed either way.
    if (!stream->IsFinished()) {
        stream->Stop(false);
    }
    return true;
}

bool TSound::Stop() {
    TSoundLock lock(TSoundManager::Instance());
    // Copied first, because StopInstance erases from the table being walked.
    std::vector<std::shared_ptr<TSoundInstance>> playing;
    for (const auto& entry : data_->Instances()) {
        playing.push_back(entry.second);
    }
    for (const auto& instance : playing) {
        StopInstance(instance);
    }
    return !playing.empty();
}

bool TSound::Pause(bool pause) {
    TSoundLock lock(TSoundManager::Instance());
    bool any = false;
    // Every entry still in the table is paused or resumed, including finished ones that the next
    // Play has not yet pruned.
    for (const auto& entry : data_->Instances()) {
        entry.second->GetStream()->SetPaused(pause);
        any = true;
    }
    return any;
}
