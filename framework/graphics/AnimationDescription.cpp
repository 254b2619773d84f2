/*
 * Builds the fallback script: a 60 ms delay, then for frameCount 3 the line "frames{1,2,3};",
 * omitted when frameCount is zero or less.
 */
#include "framework/graphics/AnimationDescription.h"

TString MakeDefaultAnimationScript(int frameCount) {
    TString script = "function DoAnim()\n    delay(60);\n";
    if (frameCount > 0) {
        script += "    frames{";
        for (int i = 1; i <= frameCount; ++i) {
            if (i > 1) script += ",";
            script += TString::Format("%d", i);
        }
        script += "};\n";
    }
    return script + "end\n";
}
