/*
 * Loads a definition file into the caller's node and returns the first element of that name and id
 * under root in file order, or null. The result points into document.
 */
#include "game/shopfloor/DefinitionFile.h"

#include "framework/core/FileNames.h"

TXmlNode* FindDefinition(TXmlNode& document, const char* file, const char* root, const char* element, int id) {
    // A missing file returns null before document is loaded.
    if (!FileExists(file)) return nullptr;
    document.Load(file);
    TXmlNode* collection = document.FindChild(root);
    if (collection == nullptr) return nullptr;
    TXmlNode* found = nullptr;
    ForEachDefinitionChild(*collection, [&](const TString& name, TXmlNode& child) {
        if (found == nullptr && name == TString(element) && child.GetAttribute("id").ToInt() == id) found = &child;
    });
    return found;
}
