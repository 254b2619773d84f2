// The line of waiting customers at the shop's entrance: up to six places on the floor. Whenever a
// spawn interval runs out a new customer takes the first free place; the line closes up when one
// leaves it; the day's end stops the spawning. It draws nothing and takes no clicks.
#pragma once

#include <vector>

#include "engine/CStateObject.h"
#include "framework/core/TVec2.h"

class CCustomer;
struct ClientDef;

class CCustomerQueue : public Velox::CStateObject {
public:
    enum State { kStarting = 0, kSpawning = 1, kStopped = 2 };
    // Messages the queue takes.
    static constexpr int kCustomerGone = 302;
    static constexpr int kCustomerSeated = 303;
    static constexpr int kTimeUp = 304;
    // Posted (to no object) by a customer each time she stands in line, as she comes in and when
    // she is put back: what the floor's watcher sees.
    static constexpr int kCustomerInLine = 306;
    // The first customer comes this long after the queue starts.
    static constexpr int kFirstSpawnMs = 1000;

    CCustomerQueue();

    // One free place for each of def's queue points. def is the level's and outlives the queue.
    void Init(ClientDef* def);
    // Endless days open one more place, free, behind the others.
    void AddPlace(ClientDef* def);

    // The floor point of c's place; (0, 0) when c holds none.
    TVec2 GetPlacePoint(const CCustomer* c) const;
    // -1 when every place is taken.
    int FirstFreePlace() const;
    bool IsEmpty() const;
    // Whether the mouse is over a customer of the line other than c.
    bool IsOtherCustomerHovered(const CCustomer* c) const;
    // A place index outside the line is refused with a log line.
    void SpawnCustomer(int place);
    // Closes the line up behind c; nothing when c holds no place.
    void RemoveCustomer(const CCustomer* c);

    void Update() override;
    void OnMessage(int id, Velox::CObject* sender, uint32_t param1, uint32_t param2, uint32_t param3) override;

    int GetCustomerCount() const { return customerCount_; }
    const std::vector<CCustomer*>& GetPlaces() const { return places_; }

private:
    // The next customer type: the spawn sequence in turn, else a random type; false when the data
    // names neither (logged once).
    bool PickType(int& type);
    // The interval due now, moved to the back; false when the data gives none (logged once).
    bool TakeInterval(int& ms);
    void LogOnce(bool& logged, const char* message);

    int customerCount_ = 0;
    std::vector<CCustomer*> places_;
    ClientDef* clientDef_ = nullptr;
    // A spawning state whose data gave no interval waits for ever.
    bool intervalRunning_ = false;
    bool noPlacesLogged_ = false;
    bool noIntervalsLogged_ = false;
    bool noTypesLogged_ = false;
};
