// The named settings and the side effects some of them have when set.
#include <atomic>

#include "framework/core/DebugLog.h"
#include "framework/core/TCipher.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TSettingsMap.h"

namespace {

// Set by any "legacylinewrap" value, even "0", and never cleared again.
std::atomic<bool> legacyLineWrap{false};

// The cheat code only works on the machine it was made for: it decrypts to that machine's identity.
void EvaluateCheatMode() {
    const TString key = TSettingsMap::Get("encryptionkey", "");
    const TString code = TSettingsMap::Get("cheatcode", "");
    // Unless both are set, "cheatmode" keeps whatever value it had.
    if (key.IsEmpty() || code.IsEmpty()) return;
    TCipher cipher(key);
    const bool match = cipher.DecryptToString(code) == TSettingsMap::Get("computerid", "");
    // Recomputed each time either input is set through SetConfig.
    TSettingsMap::Set("cheatmode", match ? "1" : "0");
}

}  // namespace

TString TPlatform::GetConfig(const TString& key, const TString& fallback) { return TSettingsMap::Get(key, fallback); }

void TPlatform::SetConfig(const TString& key, const TString& value) {
    TSettingsMap::Set(key, value);
    if (key == "encryptionkey" || key == "cheatcode") EvaluateCheatMode();
    if (key == "legacylinewrap") legacyLineWrap.store(true);
    // Applied at once only when a display layer exists; "0" turns vsync off, any other nonzero
    // integer on.
    if (key == "vsync") {
        TPlatform* platform = GetInstance();
        DisplayLayer* display = platform ? platform->GetDisplayLayer() : nullptr;
        if (display) display->SetVSync(value.ToInt() != 0);
    }
}

bool TPlatform::IsDerivedSetting(const TString& key) {
    // These are computed by the program, so outside sources may not set them.
    return key == "cheatmode" || key == "computerid" || key == "installkey";
}

namespace {

// Always false, so callers can return it directly.
bool Refuse(const TString& key, const char* source) {
    DebugLog("Setting \"%s\" from %s refused: the program derives it", key.CStr(), source);
    return false;
}

}  // namespace

bool TPlatform::SetOutsideConfig(const TString& key, const TString& value, const char* source) {
    // The refusal is logged and reported as false; nothing is stored.
    if (IsDerivedSetting(key)) return Refuse(key, source);
    SetConfig(key, value);
    return true;
}

bool TPlatform::SetCommandLineConfig(const TString& key, const TString& value) {
    constexpr const char* kSource = "options=";
    // The command line is also barred from the key, on top of the derived settings.
    if (key == "encryptionkey") return Refuse(key, kSource);
    return SetOutsideConfig(key, value, kSource);
}

// Any nonzero integer value counts as enabled.
bool TPlatform::IsEnabled(const TString& name) { return GetConfig(name, "").ToInt() != 0; }

bool TPlatform::IsLegacyLineWrap() { return legacyLineWrap.load(); }
