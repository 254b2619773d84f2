// Reading a shop file: "data/shop_N.xml" in story mode, "data/shop_N_endless.xml" in the endless
// modes, N the shop index + 1. Its "shop" element holds the shop's furniture and, as "level"
// children, what changes from level to level. Every element is looked up by name; a missing one
// leaves its fields as they were.
#pragma once

#include <functional>

#include "framework/core/TString.h"
#include "game/shopfloor/LevelDefinition.h"

class TXmlNode;

// Whether the current player owns the upgrade of that key.
using UpgradeTest = std::function<bool(const TString& key)>;

TString ShopFileName(bool endless, int shopIndex);

// The children of "shop" in the order the floor needs them, all but the levels. "stars" is read
// in the endless modes only.
void ReadShop(const TXmlNode& shop, bool endless, const UpgradeTest& owns, LevelDefinition& def);
// "background" with its floor and plants upgrades; also read again after the endless upgrade screen.
void ReadBackground(TXmlNode* background, const UpgradeTest& owns, LevelDefinition& def);

// The first "level" child whose "number" is levelIndex + 1, or null.
TXmlNode* FindLevel(TXmlNode& shop, int levelIndex);
// A story level, or the first day of an endless one.
void ReadLevel(TXmlNode& level, LevelDefinition& def);

// A "machine" with its "button" children.
MachineDef ReadMachine(TXmlNode& machine);
// A "button"; "target" is read only for endless buttons.
MachineButtonDef ReadMachineButton(const TXmlNode& button, bool withTarget);
ClientDockDef ReadClientDock(const TXmlNode& dock);
ClientType ReadClientType(const TXmlNode& type);
void ReadMannequin(const TXmlNode& mannequin, LevelDefinition& def);
// One more place of the customer queue, at most ClientDef::kMaxQueuePoints; false (logged) when
// the queue has all its places.
bool AddQueuePoint(const TXmlNode& layout, ClientDef& client);
