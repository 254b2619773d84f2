#pragma once

#include <memory>

#include "framework/core/TFileMapData.h"
#include "framework/core/TString.h"

// Pack files (".ngp"): "NGPK", a signed 32-bit entry count, then per entry a name length byte, the
// name, and the data's 32-bit offset and length (little-endian). Each entry enters the name index
// as "@slot:offset,length", read later through a TFlatFileMap over the pack's mapping.
//
// The table is checked when a pack is mounted: entries whose data would lie past the end of the
// file, or whose names contain ":" or "..", are refused with a log line.

// Mounts every file of a folder whose name contains ".ngp", as "::" + folder + "/" + file name.
void MountPacks(const char* folder);
// Mounts one pack by logical name. Mounting a path again gives its slot a new mapping; streams
// already reading the old one keep it until they close.
void MountPack(TString path);

// The mapping of a pack slot; null for a slot outside the table.
std::shared_ptr<TFileMapData> GetPackMapping(int slot);

// Forgets every pack (shut-down, tests). Open entry streams keep their mappings.
void UnmountAllPacks();
