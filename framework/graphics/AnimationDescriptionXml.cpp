// The XML form of an animation description:
//   <sequence name source>
//     <img regx regy w h name mask/>
//     <framelist><frame x y w h name alpha regx regy xform><anchor name x y/>...</frame>...</framelist>
//     <script luascript="...">or the source as text</script>
//   </sequence>
#include <cfloat>
#include <cstdlib>

#include "framework/core/TXmlNode.h"
#include "framework/graphics/AnimationDescription.h"

namespace {

int IntAttribute(const TXmlNode& node, const char* name) { return node.GetAttribute(name).ToInt(); }

// Decimal text as a float; values beyond the float range become the largest float of that sign.
float ToFloat(const char* text) {
    const double value = std::strtod(text, nullptr);
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

// Up to six numbers separated by single blanks, into a, b, c, d, e, f in order.
void ReadTransform(const TString& text, float transform[6]) {
    const char* at = text.CStr();
    for (int i = 0; i < 6 && *at; ++i) {
        transform[i] = ToFloat(at);
        while (*at && *at != ' ') ++at;
        if (*at == ' ') ++at;
    }
}

// Reads one frame; registration and transform come from the previous frame when not given.
AnimationFrame ReadFrame(TXmlNode& node, const AnimationFrame* previous) {
    AnimationFrame frame;
    frame.x = IntAttribute(node, "x");
    frame.y = IntAttribute(node, "y");
    frame.width = IntAttribute(node, "w");
    frame.height = IntAttribute(node, "h");
    frame.name = node.GetAttribute("name");
    const TString alpha = node.GetAttribute("alpha");
    frame.alpha = alpha.IsEmpty() ? 1.0f : ToFloat(alpha.CStr());
    if (!node.GetAttribute("regx").IsEmpty()) {
        frame.registrationX = IntAttribute(node, "regx");
        frame.registrationY = IntAttribute(node, "regy");
    } else if (previous) {
        frame.registrationX = previous->registrationX;
        frame.registrationY = previous->registrationY;
    }
    const TString xform = node.GetAttribute("xform");
    if (!xform.IsEmpty()) {
        ReadTransform(xform, frame.transform);
    } else if (previous) {
        for (int i = 0; i < 6; ++i) frame.transform[i] = previous->transform[i];
    }
    TString childName;
    TXmlNode* child = nullptr;
    node.ResetChildIterator();
    while (node.GetNextChild(childName, child)) {
        if (childName != TString("anchor")) continue;
        frame.anchors.push_back({child->GetAttribute("name"), IntAttribute(*child, "x"), IntAttribute(*child, "y")});
    }
    return frame;
}

}  // namespace

bool ReadAnimationXml(const TString& fileName, AnimationDescription& out) {
    TXmlNode root;
    root.Load(fileName.CStr());
    TXmlNode* sequence = root.FindChild("sequence");
    if (!sequence) return false;
    bool complete = true;
    out.sequenceName = sequence->GetAttribute("name");
    out.source = sequence->GetAttribute("source");

    if (TXmlNode* image = sequence->FindChild("img")) {
        if (!image->GetAttribute("regx").IsEmpty())
            out.imageRegistration = {IntAttribute(*image, "regx"), IntAttribute(*image, "regy")};
        out.imageSize = {IntAttribute(*image, "w"), IntAttribute(*image, "h")};
        out.imageFile = image->GetAttribute("name");
        out.maskFile = image->GetAttribute("mask");
    } else {
        complete = false;
    }

    if (TXmlNode* list = sequence->FindChild("framelist")) {
        TString childName;
        TXmlNode* child = nullptr;
        list->ResetChildIterator();
        while (list->GetNextChild(childName, child)) {
            if (childName != TString("frame")) continue;
            const AnimationFrame* previous = out.frames.empty() ? nullptr : &out.frames.back();
            AnimationFrame frame = ReadFrame(*child, previous);
            if (frame.width > out.largestFrameWidth) out.largestFrameWidth = frame.width;
            if (frame.height > out.largestFrameHeight) out.largestFrameHeight = frame.height;
            out.frames.push_back(std::move(frame));
        }
    }
    if (out.frames.empty()) complete = false;

    if (TXmlNode* script = sequence->FindChild("script")) {
        out.script = script->GetAttribute("luascript");
        if (out.script.IsEmpty()) out.script = script->GetText();
    } else {
        out.script = MakeDefaultAnimationScript(static_cast<int>(out.frames.size()));
    }
    return complete;
}
