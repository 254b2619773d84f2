// The work stations that turn the player's requests into garments: the fabricator makes a new
// garment, the patternizer styles a garment the player brings, the doodazzler decorates a styled
// one. A machine's buttons (CButtonObject) say what it makes; when the player arrives with what
// the chosen button needs, the machine works for a fixed time with an animation, a looping sound
// and, with some upgrades, star particles, then the button makes the product, which waits at the
// machine until the player collects it. The three machines differ only in the table of Traits.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/CObjectObserver.h"
#include "framework/core/TString.h"
#include "framework/core/TVec2.h"
#include "game/shopfloor/CStation.h"

class CButtonObject;
class TAnimatedSprite;
class TXmlNode;

class CMachineObject : public CStation, private Velox::CObjectObserver {
public:
    enum State { kIdle = 0, kWorking = 1, kDone = 2 };
    static constexpr StationFile kMachineFile{"data/machines.xml", "machines", "machine"};
    static constexpr int kSparklePreset = 13;
    // Notices the tutorial watches for (posted to nobody).
    static constexpr int kFabricatorFinished = 600;
    static constexpr int kPatternizerFinished = 601;
    static constexpr int kFabricatorStarted = 602;
    static constexpr int kPatternizerStarted = 603;
    static constexpr int kButtonPlaces = 3;

    struct SparkleSpot {
        // From the top-left corner of the machine's picture.
        TVec2 point;
        int count;
    };
    struct Traits {
        int walkMessageId;
        // 0: none.
        int startedNotice;
        int finishedNotice;
        // A button click chooses the job (the doodazzler's is fixed by SetButton).
        bool buttonChoosesJob;
        // The job's TakeInput must accept what the player holds before a run starts.
        bool needsInput;
        // The job is forgotten once its product is made.
        bool clearsJobWhenDone;
        // Collecting the product with empty hands starts the next run at once.
        bool startsAfterCollecting;
        // Points more than this far above the position are not the machine's; negative: no limit.
        float maxHitAbove;
        std::vector<SparkleSpot> sparkles;
    };

    ~CMachineObject() override;

    // Placed at pos with the machine of that type id; always true (a machine without definition
    // has no picture and works no time at all).
    bool Init(TVec2 pos, int typeId);
    // Reads the definition again: numbers and pictures of upgrades now owned; what the definition
    // does not mention keeps its value. False when it is missing.
    bool LoadDefinition(int typeId);
    // Only while working: the animation and the working sound stop or go on.
    void SetPaused(bool paused);

    void Update() override;
    void OnMessage(int id, Velox::CObject* sender, uint32_t param1, uint32_t param2, uint32_t param3) override;
    bool HitTest(const TPoint& point) override;

    // Where the level puts button i (0 to 2); false for other places.
    bool GetButtonPoint(int index, TVec2& point) const;
    int GetTypeId() const { return typeId_; }
    int GetWorkTime() const { return workTime_; }
    int GetQualityPercent() const { return qualityPercent_; }
    bool HasSparkles() const { return sparkles_; }
    TVec2 GetSpawnPoint() const { return spawnPoint_; }
    CItemObject* GetProduct() const { return product_; }
    CButtonObject* GetJob() const { return job_; }
    const std::vector<int>& GetEmitters() const { return emitters_; }
    const std::shared_ptr<TAnimatedSprite>& GetAnimSprite() const { return animSprite_; }
    const TString& GetWorkingSound() const { return workingSound_; }
    const TString& GetCompleteSound() const { return completeSound_; }
    const Traits& GetTraits() const { return traits_; }

protected:
    explicit CMachineObject(Traits traits);
    void Arrive(std::vector<CItemObject*>& hands) override;
    void SetJob(CButtonObject* job) { job_ = job; }

private:
    void OnDeletingObject(Velox::CObject* obj) override;
    bool ParseDefinition(TXmlNode& machine);
    // The animation as the machine's picture, showing "Idle"; false (logged, picture kept) when
    // it does not load.
    bool ShowAnimation(const TString& asset);
    void Play(const char* sequence);
    // With a job and, when needed, its input taken: the next run starts.
    bool TryStart(std::vector<CItemObject*>& hands);
    void EnterWorking();
    void FinishWork();
    void EnterDone();
    void Notice(int id);

    Traits traits_;
    int typeId_ = 0;
    std::shared_ptr<TAnimatedSprite> animSprite_;
    int workTime_ = -1;
    int qualityPercent_ = 0;
    TVec2 spawnPoint_;
    std::array<TVec2, kButtonPlaces> buttonPoints_{};
    CItemObject* product_ = nullptr;
    CButtonObject* job_ = nullptr;
    TString workingSound_;
    TString completeSound_;
    bool sparkles_ = false;
    std::vector<int> emitters_;
    Velox::CObjectManager* watched_ = nullptr;
};

class CFabricatorObject : public CMachineObject {
public:
    CFabricatorObject();
};

class CPatternizerObject : public CMachineObject {
public:
    CPatternizerObject();
};

class CDoodazzlerObject : public CMachineObject {
public:
    CDoodazzlerObject();
    // The button whose decoration the doodazzler applies; the level gives each of its buttons in
    // turn and the last one stays.
    void SetButton(CButtonObject* button) { SetJob(button); }
};

// The machine class of the type id (1000-1099, 1100-1199, 1200-1299), not set up; null for others.
CMachineObject* NewMachineObject(int typeId);
