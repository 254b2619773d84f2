/*
 * Looks up one definition in a furniture file by element name and "id", logging each way the
 * lookup fails.
 */
#include "game/shopfloor/FloorDefinitions.h"

#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"

TXmlNode* FindDefinition(TXmlNode& document, const char* file, const char* root, const char* element, int id) {
    if (!FileExists(file)) {
        DebugLog("Floor: %s is missing; %s %d has no definition", file, element, id);
        return nullptr;
    }
    // The loaded tree belongs to document, so the returned child is valid only while the caller
    // keeps document.
    document.Load(file);
    TXmlNode* top = document.FindChild(root);
    if (top != nullptr) {
        top->ResetChildIterator();
        TString name;
        TXmlNode* child = nullptr;
        while (top->GetNextChild(name, child)) {
            // The first match wins; a later definition with the same element and id is never
            // reached.
            if (name == TString(element) && child->GetAttribute("id").ToInt() == id) return child;
        }
    }
    DebugLog("Floor: %s holds no %s %d", file, element, id);
    return nullptr;
}
