// Walking the children of a definition element, in file order.
#pragma once

#include "framework/core/TXmlNode.h"
#include "game/shopfloor/FloorDefinitions.h"

// Calls visit(name, child) for each child in file order.
template <class Visit>
void ForEachDefinitionChild(TXmlNode& parent, Visit visit) {
    parent.ResetChildIterator();
    TString name;
    TXmlNode* child = nullptr;
    while (parent.GetNextChild(name, child)) visit(name, *child);
}
