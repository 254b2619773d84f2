// Objects for engine tests: each writes what happens to it into a shared log and can be given a
// hand-written behaviour for each operation.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/CObject.h"
#include "framework/graphics/TRect.h"

using EventLog = std::vector<std::string>;

class ProbeObject : public Velox::CObject {
public:
    static constexpr uint32_t kDefaultFlags = kUpdated | kVisible | kReceivesMessages;

    ProbeObject(const std::string& id, EventLog& log, uint32_t initialFlags = kDefaultFlags) : log_(log) {
        name = id.c_str();
        flags = initialFlags;
    }
    ~ProbeObject() override {
        write("deleted" + (queue.empty() ? std::string() : " (" + std::to_string(queue.size()) + " queued)"));
        if (onDelete) onDelete();
    }

    void Update() override {
        write("update");
        if (onUpdate) onUpdate();
    }
    void Draw() override {
        write("draw");
        if (onDraw) onDraw();
    }
    bool OnMouseDown(const TPoint& p) override { return click("down", p, onDown); }
    bool OnMouseUp(const TPoint& p) override { return click("up", p, onUp); }
    bool OnMouseMove(const TPoint& p) override { return click("move", p, onMove); }
    void OnMouseEnter(const TPoint&) override { write("enter"); }
    void OnMouseLeave() override { write("leave"); }
    void OnMessage(int id, Velox::CObject* sender, uint32_t param1, uint32_t, uint32_t) override {
        // Senders are only read here while the test knows them to be alive or null.
        write("message " + std::to_string(id) + " from " + (sender ? sender->name.CStr() : "null") +
              (param1 ? " param " + std::to_string(param1) : std::string()));
        if (onMessage) onMessage(id);
    }
    bool HitTest(const TPoint& p) override { return box.Contains(p); }

    // Where HitTest says yes.
    TRect box;
    // Whether a click or move handler takes the event when no behaviour is given.
    bool takes = false;
    std::function<void()> onUpdate;
    std::function<void()> onDelete;
    std::function<void()> onDraw;
    std::function<void(int)> onMessage;
    std::function<bool()> onDown, onUp, onMove;

private:
    void write(const std::string& what) { log_.push_back(std::string(name.CStr()) + " " + what); }
    bool click(const char* what, const TPoint&, const std::function<bool()>& behaviour) {
        write(what);
        return behaviour ? behaviour() : takes;
    }

    EventLog& log_;
};
