/*
 * Mounts ".ngp" packs. Each pack's table is read once through a TFile, and its entries are written
 * into the name index as "@slot:offset,length". One TFileMapHandler per slot is kept in a static
 * table, from which GetPackMapping serves the data later. Remounting a path reuses its slot, so
 * index entries written earlier keep naming the right table position.
 */
#include "framework/core/PackFiles.h"

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/TFile.h"
#include "framework/core/TFileMapHandler.h"
#include "framework/core/TFolderWalker.h"

namespace {

std::vector<TFileMapHandler>& PackTable() {
    static std::vector<TFileMapHandler> table;
    return table;
}

bool ReadU32(TFile& file, std::uint32_t& value) {
    std::uint8_t bytes[4];
    if (file.Read(bytes, 4) != 4) return false;
    value = std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) | (std::uint32_t(bytes[2]) << 16) |
            (std::uint32_t(bytes[3]) << 24);
    return true;
}

// Entry names become asset names: no prefixes, no climbing, no bytes a text cannot hold.
bool IsSafeEntryName(const std::string& name) {
    // Rejects an empty name, an embedded NUL, any ":" and any ".." anywhere in the name, so "a..b"
    // is refused too.
    return !name.empty() && name.find('\0') == std::string::npos && name.find(':') == std::string::npos &&
           name.find("..") == std::string::npos;
}

void IndexEntries(TFile& file, const TString& path, int slot) {
    const std::uint64_t fileSize = file.GetLength();
    std::uint32_t rawCount = 0;
    if (!ReadU32(file, rawCount)) return;
    // The count is taken as signed, so a count with its top bit set is negative and no entries are
    // read.
    const std::int32_t count = static_cast<std::int32_t>(rawCount);
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint8_t nameLength = 0;
        // Both kinds of short read stop the table, but entries already indexed stay.
        if (file.Read(&nameLength, 1) != 1) break;
        std::string name(nameLength, '\0');
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        if (file.Read(name.data(), nameLength) != nameLength || !ReadU32(file, offset) || !ReadU32(file, length)) {
            DebugLog("Pack %s: entry table ends early", path.CStr());
            break;
        }
        if (!IsSafeEntryName(name)) {
            DebugLog("Pack %s: refused entry name %s", path.CStr(), name.c_str());
            continue;
        }
        // The sum is taken in 64 bits so it cannot wrap. Example: offset 0xFFFFFFF0 with length
        // 0x20 is past any file size.
        if (std::uint64_t(offset) + length > fileSize) {
            DebugLog("Pack %s: entry %s lies past the end of the file", path.CStr(), name.c_str());
            continue;
        }
        TString key = name.c_str();
        key.ToLower();
        SetNameIndexEntry(key, TString::Format("@%d:%ld,%ld", slot, long(offset), long(length)));
    }
}

}  // namespace

void MountPacks(const char* folder) {
    TFolderWalker walker(folder);
    TString name;
    while (walker.Next(name, nullptr)) {
        // Any name containing ".ngp" anywhere is mounted, not only one ending in it.
        if (std::string(name.CStr()).find(".ngp") == std::string::npos) continue;
        MountPack(TString("::") + folder + "/" + name);
    }
}

void MountPack(TString path) {
    std::vector<TFileMapHandler>& table = PackTable();
    // A new path takes the next free index, and a path already in the table takes its old slot.
    int slot = static_cast<int>(table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].GetPath() == path) slot = static_cast<int>(i);

    TFile file;
    if (!file.Open(path, kFileModeReadBinary)) return;
    char magic[4] = {};
    // An unopenable file or a wrong magic returns before the table is touched, so a remounted path
    // keeps its old mapping.
    if (file.Read(magic, 4) != 4 || std::string(magic, 4) != "NGPK") return;
    IndexEntries(file, path, slot);

    TFileMapHandler handler;
    // The handler is stored even when opening its mapping fails, so the slot numbers already
    // written into the index still match the table.
    if (!handler.Open(path)) DebugLog("Failed to open flat file %s", path.CStr());
    if (slot == static_cast<int>(table.size())) {
        table.push_back(handler);
    } else {
        table[slot] = handler;
    }
}

std::shared_ptr<TFileMapData> GetPackMapping(int slot) {
    const std::vector<TFileMapHandler>& table = PackTable();
    if (slot < 0 || slot >= static_cast<int>(table.size())) return nullptr;
    return table[slot].GetMapping();
}

void UnmountAllPacks() { PackTable().clear(); }
