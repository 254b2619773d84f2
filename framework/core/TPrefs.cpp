#include "framework/core/TPrefs.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "framework/core/DamagedFileCopy.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/FileNames.h"
#include "framework/core/SafeFileSave.h"
#include "framework/core/TSettingsMap.h"
#include "framework/core/TXmlNode.h"

namespace {

constexpr std::uint32_t kMaxChunkLength = 4194304;
constexpr unsigned kMaxUserIndex = 1024;
constexpr std::size_t kMaxKeyLength = 0xFFFF;
constexpr int kInstallFileMaxBytes = 4096;

std::uint32_t ReadU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

TString Lower(TString text) {
    text.ToLower();
    return text;
}

// The text of bytes up to their first NUL.
TString TextOf(const std::string& bytes) { return TString(bytes.c_str()); }

struct Chunk {
    std::string tag;
    std::string payload;
};

// The older XML form's checksum: each byte, as a signed 8-bit value, shifted by 8 x (index mod 4)
// and XORed together.
std::int32_t XmlChecksum(const std::string& text) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto widened = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(text[i])));
        sum ^= widened << (8 * (i % 4));
    }
    return static_cast<std::int32_t>(sum);
}

}  // namespace

TPrefs::TPrefs(bool savingEnabled)
    : cipher_(TSettingsMap::Get("encryptionkey", "")),
      keyText_(TSettingsMap::Get("encryptionkey", "")),
      savingEnabled_(savingEnabled) {
    installKey_ = TSettingsMap::Get("installkey", "");
    if (installKey_.Length() == 0) installKey_ = "unknown";
    if (keyText_.Length() == 0) DebugLog("ERROR: No encryption key set before TPrefs construction!");
    Load();
}

void TPrefs::UseInstallKey(TString key) {
    installKey_ = Lower(key);
    currentUsers_ = &installs_[installKey_];
}

bool TPrefs::ReadInstallFile() {
    TFile* file = FileOpen("install.txt", kFileModeReadText);
    if (!file) return false;
    std::string text;
    char buffer[256];
    while (text.size() < kInstallFileMaxBytes) {
        const unsigned got = FileRead(file, buffer, sizeof buffer);
        if (got == 0) break;
        text.append(buffer, got);
    }
    FileClose(file);
    if (text.empty()) return true;
    installKey_ = text.c_str();
    return false;
}

void TPrefs::Load() {
    const bool adoptInstallKey = ReadInstallFile();
    UseInstallKey(installKey_);

    TFile* file = FileOpen(fileName_.CStr(), kFileModeReadBinary);
    if (!file) return;
    char start[2] = {};
    const bool xmlForm = FileRead(file, start, 2) == 2 && start[0] == '<' && start[1] == '>';
    FileSeek(file, 0, kSeekFromStart);
    const bool whole = xmlForm ? LoadXml(adoptInstallKey) : LoadChunks(*file, adoptInstallKey);
    if (!whole) KeepDamagedCopy(*file);
    FileClose(file);
    if (xmlForm) Save();
}

void TPrefs::KeepDamagedCopy(TFile& file) {
    if (!savingEnabled_) return;
    std::string bytes(file.GetLength(), '\0');
    FileSeek(&file, 0, kSeekFromStart);
    bytes.resize(FileRead(&file, bytes.data(), static_cast<unsigned>(bytes.size())));
    ::KeepDamagedCopy(fileName_, bytes.data(), bytes.size());
}

bool TPrefs::LoadChunks(TFile& file, bool adoptInstallKey) {
    bool atEnd = false;
    auto readChunk = [&]() -> std::optional<Chunk> {
        std::uint8_t header[8];
        const unsigned got = file.Read(header, 8);
        atEnd = got == 0;
        if (got != 8) return std::nullopt;
        const std::uint32_t length = ReadU32(header + 4);
        if (length == 0 || length > kMaxChunkLength) return std::nullopt;
        Chunk chunk{std::string(reinterpret_cast<const char*>(header), 4), std::string(length, '\0')};
        if (file.Read(chunk.payload.data(), length) != length) return std::nullopt;
        if (chunk.tag == "USER") return chunk;
        const int plainSize = cipher_.Decrypt(chunk.payload.data(), static_cast<int>(length), nullptr, 0, false);
        if (plainSize <= 0) return std::nullopt;
        std::string plain(static_cast<std::size_t>(plainSize), '\0');
        if (cipher_.Decrypt(chunk.payload.data(), static_cast<int>(length), plain.data(), plainSize, false) != 0)
            return std::nullopt;
        chunk.payload = plain;
        return chunk;
    };

    std::optional<Chunk> chunk = readChunk();
    if (!chunk) return atEnd;
    if (chunk->tag != "IKEY") return false;
    TString readerKey = Lower(TextOf(chunk->payload));
    if (adoptInstallKey) UseInstallKey(readerKey);

    // The user that "KVPR" chunks belong to, per install key: the last "USER" read for it.
    std::map<TString, unsigned> lastUser;
    bool damaged = false;
    while (!damaged && (chunk = readChunk())) {
        if (chunk->tag == "IKEY") {
            readerKey = Lower(TextOf(chunk->payload));
        } else if (chunk->tag == "USER") {
            if (chunk->payload.size() < 2) {
                damaged = true;
                continue;
            }
            const unsigned index = std::uint8_t(chunk->payload[0]) | (unsigned(std::uint8_t(chunk->payload[1])) << 8);
            if (index > kMaxUserIndex) {
                damaged = true;
                continue;
            }
            Users& users = installs_[readerKey];
            if (users.size() < index + 1) users.resize(index + 1);
            lastUser[readerKey] = index;
        } else if (chunk->tag == "KVPR") {
            const std::string& payload = chunk->payload;
            const std::size_t keyLength =
                payload.size() < 2 ? 0 : std::uint8_t(payload[0]) | (std::size_t(std::uint8_t(payload[1])) << 8);
            if (payload.size() < 2 || keyLength + 2 > payload.size()) {
                damaged = true;
                continue;
            }
            const auto user = lastUser.find(readerKey);
            if (user == lastUser.end()) continue;
            const TString key(std::string(payload, 2, keyLength).c_str());
            installs_[readerKey][user->second][key] = payload.substr(2 + keyLength);
        } else {
            damaged = true;
        }
    }
    currentUsers_ = &installs_[installKey_];
    return !damaged && atEnd;
}

bool TPrefs::LoadXml(bool adoptInstallKey) {
    TXmlNode document;
    TXmlNode file;
    if (keyText_.Length() > 0) {
        file.Load(fileName_.CStr());
        const TXmlNode* data1 = file.FindChild("data1");
        const TXmlNode* data2 = file.FindChild("data2");
        if (!data1 || !data2) return false;
        const TString inner = cipher_.DecryptToString(data1->GetAttribute("data"));
        if (XmlChecksum(inner.CStr()) != data2->GetAttribute("data").ToInt()) return false;
        document.LoadFromString(inner.CStr(), inner.Length());
    } else {
        document.Load(fileName_.CStr());
    }

    std::vector<TXmlNode*> installs;
    TString name;
    TXmlNode* child = nullptr;
    document.ResetChildIterator();
    while (document.GetNextChild(name, child)) {
        if (name == TString("install")) installs.push_back(child);
        TString innerName;
        TXmlNode* grandChild = nullptr;
        child->ResetChildIterator();
        while (child->GetNextChild(innerName, grandChild))
            if (innerName == TString("install")) installs.push_back(grandChild);
    }
    if (adoptInstallKey && !installs.empty()) installKey_ = installs.front()->GetAttribute("nginstallkey");

    for (TXmlNode* install : installs) {
        Users& users = installs_[Lower(install->GetAttribute("nginstallkey"))];
        users.clear();
        TXmlNode* element = nullptr;
        install->ResetChildIterator();
        while (install->GetNextChild(name, element)) {
            ValueMap values;
            TString key, value;
            element->ResetAttributeIterator();
            while (element->GetNextAttribute(key, value)) values[key] = std::string(value.CStr(), value.Length() + 1);
            users.push_back(values);
        }
    }
    UseInstallKey(installKey_);
    return true;
}

const TPrefs::ValueMap* TPrefs::FindUser(int user) const {
    if (user < -1) return nullptr;
    const std::size_t index = static_cast<std::size_t>(user + 1);
    return index < currentUsers_->size() ? &(*currentUsers_)[index] : nullptr;
}

TPrefs::ValueMap* TPrefs::GrowToUser(int user) {
    if (user < -1 || user >= static_cast<int>(kMaxUserIndex)) return nullptr;
    const std::size_t index = static_cast<std::size_t>(user + 1);
    if (currentUsers_->size() < index + 1) currentUsers_->resize(index + 1);
    return &(*currentUsers_)[index];
}

void TPrefs::GetString(TString& out, TString key, TString fallback, int user) const {
    const ValueMap* values = FindUser(user);
    const auto found = values ? values->find(key) : ValueMap::const_iterator();
    out = values && found != values->end() ? TextOf(found->second) : fallback;
}

int TPrefs::GetInt(TString key, int fallback, int user) const {
    TString text;
    GetString(text, key, TString::Format("%d", fallback), user);
    return text.ToInt();
}

int TPrefs::GetData(TString key, void* buffer, int size, int user) const {
    const ValueMap* values = FindUser(user);
    if (!values) return 0;
    const auto found = values->find(key);
    if (found == values->end()) return -1;
    const int length = static_cast<int>(found->second.size());
    if (!buffer || size < length) return length;
    std::memcpy(buffer, found->second.data(), found->second.size());
    return 0;
}

bool TPrefs::SetString(TString key, TString value, int user, bool save) {
    return SetData(key, value.CStr(), static_cast<int>(value.Length() + 1), user, save);
}

bool TPrefs::SetInt(TString key, int value, int user, bool save) {
    return SetString(key, TString::Format("%d", value), user, save);
}

bool TPrefs::SetData(TString key, const void* data, int length, int user, bool save) {
    // A record the loader would refuse must never be written: it would hide every record after it.
    const std::size_t record = 2 + key.Length() + 1 + static_cast<std::size_t>(length < 0 ? 0 : length);
    if (key.Length() + 1 > kMaxKeyLength || (record & ~std::size_t(7)) + 8 > kMaxChunkLength) {
        DebugLog("Preference %s not stored: %d bytes is too large", key.CStr(), length);
        return false;
    }
    ValueMap* values = GrowToUser(user);
    if (!values || length < 0) {
        DebugLog("Preference %s not stored for user %d", key.CStr(), user);
        return false;
    }
    (*values)[key] = std::string(static_cast<const char*>(data), static_cast<std::size_t>(length));
    return save ? Save() : true;
}

int TPrefs::GetUserCount() const { return currentUsers_->empty() ? 0 : static_cast<int>(currentUsers_->size()) - 1; }

void TPrefs::DeleteUser(int user) {
    if (static_cast<unsigned>(user) < static_cast<unsigned>(GetUserCount()))
        currentUsers_->erase(currentUsers_->begin() + user + 1);
}

void TPrefs::AppendChunk(std::string& image, const char* tag, const void* payload, std::size_t size, bool encrypt) {
    std::string bytes(static_cast<const char*>(payload), size);
    if (encrypt) {
        const int needed = cipher_.Encrypt(payload, static_cast<int>(size), nullptr, 0, false);
        bytes.assign(static_cast<std::size_t>(needed), '\0');
        cipher_.Encrypt(payload, static_cast<int>(size), bytes.data(), needed, false);
    }
    image.append(tag, 4);
    const auto length = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) image += static_cast<char>((length >> (8 * i)) & 0xFF);
    image += bytes;
}

bool TPrefs::Save() {
    if (!savingEnabled_) return true;
    std::string image;
    AppendChunk(image, "IKEY", installKey_.CStr(), installKey_.Length() + 1, true);
    for (const auto& [installKey, users] : installs_) {
        AppendChunk(image, "IKEY", installKey.CStr(), installKey.Length() + 1, true);
        for (std::size_t u = 0; u < users.size(); ++u) {
            const char index[2] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF)};
            AppendChunk(image, "USER", index, 2, false);
            for (const auto& [key, value] : users[u]) {
                const std::size_t keyLength = key.Length() + 1;
                std::string record;
                record += static_cast<char>(keyLength & 0xFF);
                record += static_cast<char>((keyLength >> 8) & 0xFF);
                record.append(key.CStr(), keyLength);
                record += value;
                AppendChunk(image, "KVPR", record.data(), record.size(), true);
            }
        }
    }
    return SaveFileSafely(fileName_, image.data(), image.size());
}
