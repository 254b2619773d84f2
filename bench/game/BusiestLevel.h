// The busiest story day of the shipped shops, found from their files: the most stations, buttons,
// client docks, queue places and mannequins, and among equals the shortest spawn intervals (the
// most customers). The files are read through the file layer, so the assets must be reachable.
#pragma once

#include <cstdint>

#include "framework/core/TString.h"
#include "framework/core/TXmlNode.h"
#include "game/shopfloor/CommaLists.h"
#include "game/shopfloor/ShopFile.h"

struct BusiestDay {
    int shopIndex = 0;
    int levelIndex = 0;
    int furniture = 0;
    int64_t spawnIntervalsMs = 0;
};

inline BusiestDay FindBusiestDay(int shops = 5) {
    BusiestDay best;
    bool found = false;
    for (int shop = 0; shop < shops; ++shop) {
        TXmlNode file;
        file.Load(ShopFileName(false, shop).CStr());
        const TXmlNode* root = file.FindChild("shop");
        if (root == nullptr) continue;
        TXmlNode& walk = const_cast<TXmlNode&>(*root);
        walk.ResetChildIterator();
        TString name;
        TXmlNode* level = nullptr;
        int levelIndex = 0;
        while (walk.GetNextChild(name, level)) {
            if (name != TString("level")) continue;
            BusiestDay day{shop, levelIndex++, 0, 0};
            level->ResetChildIterator();
            TString partName;
            TXmlNode* part = nullptr;
            while (level->GetNextChild(partName, part)) {
                if (partName == TString("machine")) day.furniture += 1 + int(part->GetChildCount());
                if (partName == TString("client_dock") || partName == TString("mannequin")) ++day.furniture;
                if (partName != TString("client")) continue;
                part->ResetChildIterator();
                TString clientName;
                TXmlNode* client = nullptr;
                while (part->GetNextChild(clientName, client)) {
                    if (clientName == TString("queue_layout")) ++day.furniture;
                    if (clientName != TString("timers")) continue;
                    for (int ms : ParseIntList(client->GetAttribute("spawn_interval"))) day.spawnIntervalsMs += ms;
                }
            }
            const bool busier = day.furniture > best.furniture ||
                                (day.furniture == best.furniture && day.spawnIntervalsMs < best.spawnIntervalsMs);
            if (!found || busier) best = day;
            found = true;
        }
    }
    return best;
}
