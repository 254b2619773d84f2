// The game's data files hold one collection element of definitions chosen by an integer "id";
// the first match wins.
#pragma once

#include "framework/core/TXmlNode.h"

// Loads file into document and returns the first child named element of root whose "id" is id;
// null when the file is missing or holds no such definition.
TXmlNode* FindDefinition(TXmlNode& document, const char* file, const char* root, const char* element, int id);

// Calls visit(name, child) for each child in file order.
template <class Visit>
void ForEachDefinitionChild(TXmlNode& parent, Visit visit) {
    parent.ResetChildIterator();
    TString name;
    TXmlNode* child = nullptr;
    while (parent.GetNextChild(name, child)) visit(name, *child);
}
