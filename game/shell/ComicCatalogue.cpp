/*
 * Finds the window script of the comic tied to a level's start or end by walking the children of a
 * "comics" element in file order. LoadComic reads the file afresh on each call and hands the
 * document to FindComic.
 */
#include "game/shell/ComicCatalogue.h"

#include <cstdlib>

#include "framework/core/DebugLog.h"
#include "framework/core/TXmlNode.h"

namespace {

// atoi reads text with no leading digits as 0. That value matches no level, since indexes are
// compared plus one.
int NumberAttribute(const TXmlNode& node, const char* name) { return std::atoi(node.GetAttribute(name).CStr()); }

}  // namespace

TString FindComic(TXmlNode& document, ComicMoment moment, int shopIndex, int levelIndex) {
    TXmlNode* comics = document.FindChild("comics");
    if (!comics) return TString();
    const char* wanted = moment == ComicMoment::kBeforeLevel ? "comics_start_level" : "comics_end_level";
    comics->ResetChildIterator();
    TString name;
    TXmlNode* entry = nullptr;
    while (comics->GetNextChild(name, entry)) {
        if (name != wanted) continue;
        if (NumberAttribute(*entry, "shop") != shopIndex + 1 || NumberAttribute(*entry, "level") != levelIndex + 1)
            continue;
        const TXmlNode* comic = entry->FindChild("comic");
        // The first matching entry ends the search: one with no "comic" child gives empty, even if
        // a later entry has one.
        return comic ? comic->GetAttribute("asset") : TString();
    }
    return TString();
}

TString LoadComic(ComicMoment moment, int shopIndex, int levelIndex) {
    TXmlNode document;
    document.Load("data/comics.xml");
    if (!document.FindChild("comics")) {
        DebugLog("Comics: data/comics.xml holds no comics");
        return TString();
    }
    return FindComic(document, moment, shopIndex, levelIndex);
}
