// The ids the shipped shop files give an element anywhere in them (machine, button, customer type,
// dock ...), story and endless files of every shop: what the shipped definitions must cover.
#pragma once

#include <set>
#include <string>

#include "framework/core/TXmlNode.h"
#include "game/shopfloor/DefinitionFile.h"

inline void CollectShopIds(TXmlNode& node, const char* element, std::set<int>& ids) {
    ForEachDefinitionChild(node, [&](const TString& name, TXmlNode& child) {
        if (name == TString(element)) ids.insert(child.GetAttribute("id").ToInt());
        CollectShopIds(child, element, ids);
    });
}

inline std::set<int> IdsNamedInShops(const char* element) {
    std::set<int> ids;
    for (int shop = 1; shop <= 5; ++shop) {
        for (const char* suffix : {".xml", "_endless.xml"}) {
            TXmlNode document;
            document.Load(("data/shop_" + std::to_string(shop) + suffix).c_str());
            CollectShopIds(document, element, ids);
        }
    }
    return ids;
}
