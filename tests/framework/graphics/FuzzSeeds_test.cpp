// The seed corpora of the animation and mesh fuzz harnesses are made by the writers the tests use:
// this test compares the committed seeds with what the writers make now, and writes them again
// when WRITE_FUZZ_SEEDS is set in the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/framework/graphics/AnimationFileWriter.h"

namespace {

// One corpus file: its path relative to the corpus directory and the exact bytes expected there.
struct Seed {
    std::string path;  // below tests/fuzz/graphics/corpus
    std::vector<uint8_t> bytes;
};

// Copies the characters only, with no terminating null, so the seed file holds exactly the text.
std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// Builds every seed from scratch on each call. Each .anm variant starts from the same TwoFrameAnm
// and changes one thing, so a seed differs from two_frames_v2 only in that field.
std::vector<Seed> Seeds() {
    AnmFile v2 = TwoFrameAnm();
    AnmFile v1 = TwoFrameAnm();
    v1.version = 1;
    AnmFile noScript = TwoFrameAnm();
    noScript.withScript = false;
    AnmFile masked = TwoFrameAnm();
    masked.name.clear();
    masked.source.clear();
    masked.mask = "walk_mask.png";
    return {
        {"anm/two_frames_v2", v2.Write()},
        {"anm/two_frames_v1", v1.Write()},
        {"anm/no_script", noScript.Write()},
        {"anm/masked_without_names", masked.Write()},
        {"animation_xml/strip", Text(R"(<sequence name="strip" source="strip.fla">
  <img regx="1" regy="2" w="64" h="8" name="strip.png" mask="strip_mask.png"/>
  <framelist>
    <frame x="0" y="0" w="40" h="8" regx="10" regy="0" name="a" alpha="0.5"/>
    <frame x="40" y="0" w="24" h="8" xform="2 0 0 2 1 1"><anchor name="hand" x="3" y="4"/></frame>
    <frame x="0" y="0" w="16" h="8" xform="1 0"/>
  </framelist>
  <script luascript="function DoAnim() delay(30) loop(2, {1,2,3}) die() end"/>
</sequence>
)")},
        {"animation_xml/script_as_text", Text(R"(<sequence><img name="a.png"/>
  <framelist><frame w="4" h="4"/></framelist>
  <script>function DoAnim() fadeout(2) frames{1,1} end</script>
</sequence>
)")},
        {"animation_xml/no_image", Text("<sequence><framelist><frame w=\"1\" h=\"1\"/></framelist></sequence>\n")},
        {"mesh/triangle", MeshBytes({{1000, -1500, 0, 0, 0, 1000, 250, 750},
                                      {-32768, 32767, 1, 0, -1000, 0, 0, 1},
                                      {0, 0, 0, 0, 0, 0, 0, 0}},
                                     {{0, 1, 2}})},
        {"mesh/empty", MeshBytes({}, {})},
        {"mesh/short", [] {
             // Two identical vertices and one triangle, written whole and then cut below.
             std::vector<uint8_t> bytes = MeshBytes({{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}}, {{0, 1, 0}});
             // Dropping the last 9 bytes leaves a file shorter than the writer makes, so the
             // harness gets an input that ends early.
             bytes.resize(bytes.size() - 9);
             return bytes;
         }()},
    };
}

TEST(FuzzSeedsTest, TheCommittedSeedsAreWhatTheWritersMake) {
    // PROJECT_SOURCE_DIR must be defined at compile time. The trailing slash lets each seed's
    // relative path be appended directly.
    const std::string corpus = std::string(PROJECT_SOURCE_DIR) + "/tests/fuzz/graphics/corpus/";
    // Only presence counts: any value, even an empty one, turns writing on.
    const bool write = std::getenv("WRITE_FUZZ_SEEDS") != nullptr;
    for (const Seed& seed : Seeds()) {
        const std::string path = corpus + seed.path;
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before the file is opened for reading. In write mode the loop therefore checks the bytes
        // it has just written. A failed write is not checked here; the read below reports it.
        if (write) std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(seed.bytes.data()),
                                                               std::streamsize(seed.bytes.size()));
        std::ifstream in(path, std::ios::binary);
        // ASSERT ends the whole test at the first missing file, so later seeds are not checked in
        // that run.
        ASSERT_TRUE(in) << path << " is missing: run this test with WRITE_FUZZ_SEEDS=1";
        // The extra parentheses stop the declaration being parsed as a function. This reads the
        // whole file in binary mode.
        const std::vector<uint8_t> committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // EXPECT lets the loop continue, so every seed that differs is reported in one run.
        EXPECT_EQ(committed, seed.bytes) << path;
    }
}

}  // namespace
