// The files that adjust the hiscore service on an installation: "hiscore.xml" in the working
// folder (language and default error message) and "hiscoreserver.txt" among the assets (the
// server's address).
#pragma once

#include "framework/core/TString.h"

struct HiscoreConfiguration {
    // Empty when the file does not set it.
    TString language;
    TString defaultError;
};

// The "language" and "defaulterror" elements inside "hiscore" of "::hiscore.xml".
HiscoreConfiguration ReadHiscoreConfiguration();

// The first line of "hiscoreserver.txt" when it is an http or https address; empty when the file is
// missing or names anything else (which is logged).
TString ReadHiscoreServerAddress();
