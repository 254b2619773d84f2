#include "framework/online/HiscoreConfiguration.h"

#include <strings.h>

#include <memory>

#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/TXmlNode.h"

namespace {

constexpr int kAddressLineSize = 512;

bool IsWebAddress(const char* text) {
    return strncasecmp(text, "http://", 7) == 0 || strncasecmp(text, "https://", 8) == 0;
}

}  // namespace

HiscoreConfiguration ReadHiscoreConfiguration() {
    HiscoreConfiguration configuration;
    TXmlNode document;
    // The result of the load is not checked; without a "hiscore" element, the empty configuration
    // is returned.
    document.Load("::hiscore.xml");
    const TXmlNode* hiscore = document.FindChild("hiscore");
    if (!hiscore) return configuration;
    if (const TXmlNode* language = hiscore->FindChild("language")) configuration.language = language->GetText();
    if (const TXmlNode* error = hiscore->FindChild("defaulterror")) configuration.defaultError = error->GetText();
    return configuration;
}

TString ReadHiscoreServerAddress() {
    std::unique_ptr<TFile> file(FileOpen("hiscoreserver.txt", kFileModeReadText));
    if (!file) return "";
    // The buffer is zero-filled, so a read that stores nothing leaves an empty address, which then
    // fails the prefix test.
    char line[kAddressLineSize] = {};
    FileGetLine(file.get(), line, sizeof line);
    TString address = line;
    while (!address.IsEmpty()) {
        const char last = address.GetAt(address.Length() - 1);
        if (last != '\n' && last != '\r' && last != ' ' && last != '\t') break;
        address.Erase(address.Length() - 1);
    }
    if (!IsWebAddress(address.CStr())) {
        // The line is not quoted: it may be anything.
        DebugLog("HiScores: hiscoreserver.txt does not name an http or https address; it is ignored");
        return "";
    }
    return address;
}
