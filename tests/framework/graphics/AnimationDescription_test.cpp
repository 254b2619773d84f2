// Animation descriptions read from XML and binary files published in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/AnimationDescription.h"
#include "framework/graphics/TAnimatedTexture.h"
#include "tests/framework/graphics/AnimationFileWriter.h"
#include "tests/framework/graphics/DisplayTestSupport.h"
#include "tests/framework/graphics/ImageFixtures.h"

namespace {

// Copies the characters without a terminating zero.
std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// Loads a description published under the name; the texture is empty when the load failed.
struct Loaded {
    bool ok;
    // Returned even when the load fails, so d() can still show what was read before the failure.
    std::shared_ptr<TAnimatedTexture> texture;
    const AnimationDescription& d() const { return texture->GetDescription(); }
};

// The file is published only while this call runs, so Load must read everything it needs then.
// Empty image and mask names keep the names the description gives.
Loaded LoadDescription(const std::string& name, const std::vector<uint8_t>& bytes, const char* image = "",
                       const char* mask = "") {
    PublishedFile file(name, bytes);
    auto texture = std::make_shared<TAnimatedTexture>(name.c_str());
    const bool ok = texture->Load(image, mask);
    return {ok, texture};
}

Loaded LoadXml(const std::string& body) { return LoadDescription("anims/test.xml", Text(body)); }

// Copies the frame's six transform values into a vector so they can be compared.
std::vector<float> Transform(const AnimationFrame& frame) { return {frame.transform, frame.transform + 6}; }

// Stands in the first transform slot of a frame that has no transform.
const float kNone = AnimationFrame::kNoTransform;

// A frame with no registration or transform takes them from the frame before, and empty attributes
// count as absent. Alpha is not carried over: it falls back to 1. Four transform numbers set the
// first four values and leave the last two at 0. Elements other than frame in the list, and
// children other than anchor in a frame, are skipped. The largest width is 20 out of 10, 20, 8, 8,
// 8, and the largest height is 30 out of 12, 8, 30, 8, 8.
TEST(AnimationXmlTest, FramesInheritRegistrationAndTransformFromThePreviousFrame) {
    const Loaded loaded = LoadXml(R"(<sequence name="walk" source="walk.fla">
        <img regx="3" regy="4" w="64" h="32" name="walk.png" mask="walk_mask.png"/>
        <framelist>
          <frame x="0" y="0" w="10" h="12" name="a"/>
          <frame x="10" y="0" w="20" h="8" regx="5" regy="6" xform="1 0.5 -0.5 1 3 4" alpha="0.25"/>
          <frame x="30" y="0" w="8" h="30" regx="" alpha=""/>
          <note/>
          <frame x="38" y="0" w="8" h="8" xform="2 0 0 2"/>
          <frame x="46" y="0" w="8" h="8" regx="-2" regy="1" xform="" name="e">
            <anchor name="hand" x="3" y="-4"/><anchor name="foot" x="7" y="9"/><other/>
          </frame>
        </framelist>
        <script luascript="function DoAnim() end"/>
      </sequence>)");
    ASSERT_TRUE(loaded.ok);
    const AnimationDescription& d = loaded.d();
    EXPECT_EQ(d.sequenceName, TString("walk"));
    EXPECT_EQ(d.source, TString("walk.fla"));
    EXPECT_EQ(d.imageFile, TString("walk.png"));
    EXPECT_EQ(d.maskFile, TString("walk_mask.png"));
    EXPECT_EQ(d.imageRegistration, (TPoint{3, 4}));
    EXPECT_EQ(d.imageSize, (TPoint{64, 32}));
    EXPECT_EQ(d.script, TString("function DoAnim() end"));
    // The folder is the description's path up to and including its last slash.
    EXPECT_EQ(loaded.texture->GetFolder(), TString("anims/"));

    struct Expected {
        int regX, regY;
        std::vector<float> transform;
        float alpha;
    };
    const Expected expected[] = {
        {0, 0, {kNone, 0, 0, 0, 0, 0}, 1.0f},          // the first frame has no transform
        {5, 6, {1, 0.5f, -0.5f, 1, 3, 4}, 0.25f},
        {5, 6, {1, 0.5f, -0.5f, 1, 3, 4}, 1.0f},       // empty regx and alpha
        {5, 6, {2, 0, 0, 2, 0, 0}, 1.0f},              // four numbers set the first four
        {-2, 1, {2, 0, 0, 2, 0, 0}, 1.0f},
    };
    ASSERT_EQ(d.frames.size(), std::size(expected)) << "only frame elements are frames";
    for (size_t i = 0; i < d.frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.frames[i].registrationX, expected[i].regX);
        EXPECT_EQ(d.frames[i].registrationY, expected[i].regY);
        EXPECT_EQ(Transform(d.frames[i]), expected[i].transform);
        EXPECT_EQ(d.frames[i].alpha, expected[i].alpha);
    }
    EXPECT_EQ(d.frames[1].x, 10);
    EXPECT_EQ(d.frames[1].width, 20);
    EXPECT_EQ(d.frames[1].height, 8);
    EXPECT_EQ(d.largestFrameWidth, 20);
    EXPECT_EQ(d.largestFrameHeight, 30);
    ASSERT_EQ(d.frames[4].anchors.size(), 2u);
    EXPECT_EQ(d.frames[4].anchors[0].name, TString("hand"));
    EXPECT_EQ(d.frames[4].anchors[0].y, -4);
    EXPECT_EQ(d.frames[4].anchors[1].x, 7);
    EXPECT_EQ(loaded.texture->GetRegistration(1), (TPoint{5, 6}));
}

// A failed load still keeps what was read apart from the missing part: frames without an image, or
// the image without frames.
TEST(AnimationXmlTest, MissingPartsFailTheLoadButWhatIsThereIsRead) {
    struct Case {
        const char* name;
        const char* body;
        bool ok;
        size_t frames;
        const char* image;
    };
    const char* frames = R"(<framelist><frame w="4" h="4"/><frame w="4" h="4"/></framelist>)";
    const std::string withImage = std::string("<sequence><img name=\"a.png\"/>") + frames + "</sequence>";
    const std::string noImage = std::string("<sequence>") + frames + "</sequence>";
    const Case cases[] = {
        {"complete", withImage.c_str(), true, 2, "a.png"},
        {"no img", noImage.c_str(), false, 2, ""},
        {"no framelist", R"(<sequence><img name="a.png"/></sequence>)", false, 0, "a.png"},
        {"a framelist without frames", R"(<sequence><img name="a.png"/><framelist><f/></framelist></sequence>)", false,
         0, "a.png"},
        {"no sequence", R"(<animation><img name="a.png"/></animation>)", false, 0, ""},
        {"not XML at all", "\x01\x02 garbage", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded = LoadXml(c.body);
        EXPECT_EQ(loaded.ok, c.ok);
        EXPECT_EQ(loaded.d().frames.size(), c.frames);
        EXPECT_EQ(loaded.d().imageFile, TString(c.image));
    }
}

// The luascript attribute wins over the element's text. With neither, a script is made that waits
// 60 and plays every frame in order, or only waits when there are no frames.
TEST(AnimationXmlTest, TheScriptComesFromTheAttributeTheTextOrIsMadeUp) {
    const std::string head = R"(<sequence><img name="a.png"/><framelist>)";
    const std::string three = R"(<frame w="1" h="1"/><frame w="1" h="1"/><frame w="1" h="1"/>)";
    struct Case {
        const char* name;
        std::string body;
        const char* script;
    };
    const Case cases[] = {
        {"attribute", head + three + R"(</framelist><script luascript="function A() end">ignored</script></sequence>)",
         "function A() end"},
        {"text when the attribute is empty",
         head + three + R"(</framelist><script luascript="">function B() delay(5) end</script></sequence>)",
         "function B() delay(5) end"},
        {"made up for three frames", head + three + "</framelist></sequence>",
         "function DoAnim()\n    delay(60);\n    frames{1,2,3};\nend\n"},
        {"made up without frames", head + "</framelist></sequence>", "function DoAnim()\n    delay(60);\nend\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadXml(c.body).d().script, TString(c.script));
    }
}

// A name without an extension tries ".xml" first, then ".anm". A name with any other extension is
// refused even though the file exists.
TEST(AnimationDescriptionTest, ANameWithoutExtensionFindsTheXmlBeforeTheBinary) {
    PublishedFile xml("anims/dual.xml", Text(R"(<sequence name="from xml"><img name="a.png"/>
        <framelist><frame w="1" h="1"/></framelist></sequence>)"));
    AnmFile anm = TwoFrameAnm();
    anm.name = "from anm";
    PublishedFile binary("anims/dual.anm", anm.Write());
    PublishedFile onlyBinary("anims/solo.anm", anm.Write());

    TAnimatedTexture dual("anims/dual");
    ASSERT_TRUE(dual.Load("", ""));
    EXPECT_EQ(dual.GetDescription().sequenceName, TString("from xml"));
    TAnimatedTexture solo("anims/solo");
    ASSERT_TRUE(solo.Load("", ""));
    EXPECT_EQ(solo.GetDescription().sequenceName, TString("from anm"));
    TAnimatedTexture missing("anims/none");
    EXPECT_FALSE(missing.Load("", ""));
    // A file that exists under a name that says neither form is not read.
    PublishedFile plain("anims/plain.txt", anm.Write());
    TAnimatedTexture unknown("anims/plain.txt");
    EXPECT_FALSE(unknown.Load("", ""));
}

// An empty override keeps the name from the description; a non-empty one replaces only the image
// or only the mask it is given for.
TEST(AnimationDescriptionTest, OverridesReplaceTheImageAndMaskNamedByTheDescription) {
    AnmFile anm = TwoFrameAnm();
    anm.mask = "walk_mask.png";
    const struct {
        const char* image;
        const char* mask;
        const char* wantImage;
        const char* wantMask;
    } cases[] = {
        {"", "", "walk.png", "walk_mask.png"},
        {"run.png", "", "run.png", "walk_mask.png"},
        {"", "run_mask.png", "walk.png", "run_mask.png"},
    };
    for (const auto& c : cases) {
        const Loaded loaded = LoadDescription("anims/sub/walk.anm", anm.Write(), c.image, c.mask);
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.d().imageFile, TString(c.wantImage));
        EXPECT_EQ(loaded.d().maskFile, TString(c.wantMask));
        EXPECT_EQ(loaded.texture->GetFolder(), TString("anims/sub/"));
    }
}

// Both versions give the same names, sizes, frames and anchors. Version 1 holds no alpha or
// transform, so its frames get alpha 1 and no transform; in version 2 the second frame has one and
// the first does not.
TEST(AnimationBinaryTest, VersionsOneAndTwoReadTheirFrames) {
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        AnmFile anm = TwoFrameAnm();
        anm.version = version;
        anm.imageRegX = 7;
        anm.imageHeight = 33;
        const Loaded loaded = LoadDescription("anims/two.anm", anm.Write());
        ASSERT_TRUE(loaded.ok);
        const AnimationDescription& d = loaded.d();
        EXPECT_EQ(d.sequenceName, TString("walk"));
        EXPECT_EQ(d.source, TString("walk.fla"));
        EXPECT_EQ(d.imageRegistration, (TPoint{7, 0}));
        EXPECT_EQ(d.imageSize, (TPoint{64, 33}));
        EXPECT_EQ(d.imageFile, TString("walk.png"));
        EXPECT_EQ(d.maskFile, TString(""));
        EXPECT_EQ(d.script, TString("function DoAnim() frames{1} end"));
        ASSERT_EQ(d.frames.size(), 2u);
        const AnimationFrame& step = d.frames[1];
        EXPECT_EQ(step.name, TString("step"));
        EXPECT_EQ((std::vector<int>{step.registrationX, step.registrationY, step.x, step.y, step.width, step.height}),
                  (std::vector<int>{4, 6, 32, 0, 30, 28}));
        ASSERT_EQ(step.anchors.size(), 2u);
        EXPECT_EQ(step.anchors[1].name, TString("foot"));
        EXPECT_EQ(step.anchors[1].x, -1);
        EXPECT_EQ(d.largestFrameWidth, 32);
        EXPECT_EQ(d.largestFrameHeight, 32);
        if (version == 1) {
            EXPECT_EQ(step.alpha, 1.0f) << "version 1 has no alpha";
            EXPECT_FALSE(step.HasTransform());
        } else {
            EXPECT_EQ(step.alpha, 0.5f);
            EXPECT_EQ(Transform(step), (std::vector<float>{2, 0, 0, 2, 5, 7}));
            EXPECT_FALSE(d.frames[0].HasTransform());
        }
    }
}

// Without a script section, and equally when the bytes after the frames hold another tag, the
// script made for two frames is used and the load still succeeds.
TEST(AnimationBinaryTest, WithoutAScriptSectionTheScriptIsMadeUp) {
    AnmFile anm = TwoFrameAnm();
    anm.withScript = false;
    const std::vector<uint8_t> bytes = anm.Write();
    EXPECT_EQ(LoadDescription("anims/two.anm", bytes).d().script,
              TString("function DoAnim()\n    delay(60);\n    frames{1,2};\nend\n"));
    // Bytes that are not the tag count as no script as well.
    std::vector<uint8_t> other = bytes;
    other.insert(other.end(), {'S', 'C', 'R', 'X', 0, 0, 0, 0});
    const Loaded loaded = LoadDescription("anims/two.anm", other);
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.d().script, TString("function DoAnim()\n    delay(60);\n    frames{1,2};\nend\n"));
}

// A zero or negative length reads as an empty string, and a negative frame count as no frames,
// without failing the load.
TEST(AnimationBinaryTest, EmptyAndNegativeLengthsAreEmptyStrings) {
    ByteWriter w;
    w.Tag("ANIM").Int(0).Int(2).Int(0).Int(-5);
    w.Tag("IMGN").Int(0).Int(0).Int(0).Int(0).Int(-1).Int(0x80000000);
    w.Tag("FRMS").Int(-3);
    w.Tag("SCRP").Int(-1);
    const Loaded loaded = LoadDescription("anims/empty.anm", w.Bytes());
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.d().sequenceName.IsEmpty());
    EXPECT_TRUE(loaded.d().imageFile.IsEmpty());
    EXPECT_TRUE(loaded.d().frames.empty()) << "a negative count is no frames";
    EXPECT_TRUE(loaded.d().script.IsEmpty());
}

TEST(AnimationBinaryTest, WrongTagsFailTheLoad) {
    AnmFile writer = TwoFrameAnm();
    const std::vector<uint8_t> good = writer.Write();
    const struct {
        const char* tag;
        size_t at;
    } cases[] = {{"ANIM", 0}, {"IMGN", writer.imageAt}, {"FRMS", writer.framesAt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        std::vector<uint8_t> bytes = good;
        // Flipping this bit changes the tag's last letter, so the reader must refuse the file and
        // log which tag it missed.
        bytes[c.at + 3] ^= 0x20;
        LogCapture log;
        EXPECT_FALSE(LoadDescription("anims/bad.anm", bytes).ok);
        EXPECT_TRUE(log.Has(std::string("no ") + c.tag + " tag")) << log.Text();
    }
}

// A cut where the script section starts, or inside its tag, leaves no "SCRP": the default script.
TEST(AnimationBinaryTest, EveryCutFailsWithALogLineExceptWhereTheScriptWouldStart) {
    AnmFile anm = TwoFrameAnm();
    anm.mask = "mask.png";
    const std::vector<uint8_t> bytes = anm.Write();
    // Tries every prefix of the file. Cuts from scriptAt up to scriptAt + 3 leave no whole "SCRP"
    // tag, so they read as a file without a script. Every other cut leaves some part unfinished
    // and must fail with the damage message.
    for (size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        AnimationDescription d;
        LogCapture log;
        const bool ok = ParseAnimationBinary(bytes.data(), size, d, "cut.anm");
        if (size >= anm.scriptAt && size < anm.scriptAt + 4) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(d.script, MakeDefaultAnimationScript(2));
        } else {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(log.Has("Animation file cut.anm is damaged")) << log.Text();
        }
    }
}

TEST(AnimationBinaryTest, LengthsAndCountsBeyondTheFileAreRefusedBeforeAnythingIsMade) {
    // Each claims far more than the file holds; making room for it would exhaust memory.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The helpers build a valid file start, add the image section, and add one frame record that
    // ends with its anchor count, so each case lies in just one place.
    auto header = [] { return ByteWriter().Tag("ANIM").Int(0).Int(2); };
    auto image = [](ByteWriter w) { return w.String("n").String("s").Tag("IMGN").Int(0).Int(0).Int(1).Int(1).String("i").String(""); };
    auto frame = [](ByteWriter w, int anchors) {
        w.Int(0).Int(0).Int(0).Int(0).Int(1).Int(1).Float(1);
        for (int i = 0; i < 6; ++i) w.Float(0);
        return w.String("f").Int(anchors);
    };
    // "frame count one too many" claims two frames but holds one, and "script" claims 100 bytes
    // but ends right there.
    const Case cases[] = {
        {"sequence name", header().Int(0x7FFFFFF0).Bytes()},
        {"image name", header().String("n").String("s").Tag("IMGN").Int(0).Int(0).Int(1).Int(1).Int(0x40000000).Bytes()},
        {"frame count", image(header()).Tag("FRMS").Int(0x7FFFFFFF).Bytes()},
        {"frame count one too many", frame(image(header()).Tag("FRMS").Int(2), 0).Bytes()},
        {"anchor count", frame(image(header()).Tag("FRMS").Int(1), 0x7FFFFFFF).Bytes()},
        {"anchor name", frame(image(header()).Tag("FRMS").Int(1), 1).Int(0).Int(0).Int(0x7FFFFFFF).Bytes()},
        {"script", frame(image(header()).Tag("FRMS").Int(1), 0).Tag("SCRP").Int(100).Bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationDescription d;
        LogCapture log;
        EXPECT_FALSE(ParseAnimationBinary(c.bytes.data(), c.bytes.size(), d, "lying.anm"));
        EXPECT_TRUE(log.Has("Animation file lying.anm is damaged")) << log.Text();
    }
}

// A new texture shows no frame, so its width is 0. Frame numbers outside 0 to 1, other than -1,
// leave the current frame as it was, and -1 clears it. The width follows the current frame: 30 for
// frame 1, 32 for frame 0.
TEST(AnimatedTextureFramesTest, TheCurrentFrameStaysWithinTheFrames) {
    const Loaded loaded = LoadDescription("anims/two.anm", TwoFrameAnm().Write());
    TAnimatedTexture& texture = *loaded.texture;
    EXPECT_EQ(texture.GetCurrentFrame(), -1);
    EXPECT_EQ(texture.GetWidth(), 0) << "no frame, no size";
    const struct {
        int set;
        int current;
        int width;
    } steps[] = {{1, 1, 30}, {2, 1, 30}, {-2, 1, 30}, {0, 0, 32}, {-1, -1, 0}};
    for (const auto& s : steps) {
        texture.SetCurrentFrame(s.set);
        EXPECT_EQ(texture.GetCurrentFrame(), s.current) << s.set;
        EXPECT_EQ(texture.GetWidth(), s.width) << s.set;
    }
    EXPECT_EQ(texture.GetRegistration(1), (TPoint{4, 6}));
    // Asking for the registration of a frame that does not exist gives (0, 0) rather than failing.
    EXPECT_EQ(texture.GetRegistration(2), (TPoint{0, 0})) << "a frame that does not exist";
    EXPECT_EQ(texture.GetRegistration(-1), (TPoint{0, 0}));
    EXPECT_TRUE(texture.IsKindOf(TTexture::TypeKey()));
    EXPECT_TRUE(texture.IsKindOf(TAsset::TypeKey()));
    EXPECT_STREQ(texture.GetClassName(), "TAnimatedTexture");
}

}  // namespace
