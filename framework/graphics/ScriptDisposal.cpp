#include "framework/graphics/ScriptDisposal.h"

#include <algorithm>
#include <vector>

#include "framework/core/TPlatform.h"
#include "framework/core/TTask.h"
#include "framework/script/TLuaStackGuard.h"
#include "framework/script/TScript.h"

namespace {

std::vector<TScript*>& Waiting() {
    static std::vector<TScript*> scripts;
    return scripts;
}

class DisposalTask;
DisposalTask* gTask = nullptr;

// Inside a call on its state, its own or a nested one.
bool IsBusy(const TScript* script) {
    lua_State* state = script->GetState();
    const std::shared_ptr<TScriptState> host = TScriptState::Find(state);
    if (host && host->IsRunning()) return true;
    return CurrentLuaFrame(state) != 0 && !lua_isyielded(state);
}

bool IsListed(const TScript* script) {
    TPlatform* platform = TPlatform::GetInstance();
    return platform && platform->GetTaskList()->Contains(script);
}

// Deletes the waiting scripts that mayDelete lets go; they leave the list first, since deleting one
// may close a state whose finalisers dispose of more.
void DeleteWaiting(bool (*mayDelete)(const TScript*)) {
    std::vector<TScript*>& waiting = Waiting();
    std::vector<TScript*> doomed;
    for (TScript* script : waiting)
        if (mayDelete(script)) doomed.push_back(script);
    if (doomed.empty()) return;
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                 [&doomed](TScript* s) { return std::find(doomed.begin(), doomed.end(), s) != doomed.end(); }),
                  waiting.end());
    for (TScript* script : doomed) delete script;
}

bool IsFree(const TScript* script) { return !IsBusy(script) && !IsListed(script); }

bool IsIdle(const TScript* script) { return !IsBusy(script); }

// Lives on the platform's task list while scripts wait.
class DisposalTask : public TTask {
public:
    ~DisposalTask() override {
        if (gTask != this) return;
        gTask = nullptr;
        // The list that ran this task is going away, and with it every removal it held.
        DeleteWaiting(&IsIdle);
    }
    bool DoTask() override {
        DeleteWaiting(&IsFree);
        if (!Waiting().empty()) return true;
        gTask = nullptr;
        return false;
    }
};

}  // namespace

void DisposeScript(TScript* script) {
    if (!script) return;
    Waiting().push_back(script);
    DeleteWaiting(&IsFree);
    TPlatform* platform = TPlatform::GetInstance();
    if (Waiting().empty() || gTask || !platform) return;
    gTask = new DisposalTask;
    platform->AddTask(gTask);
}
