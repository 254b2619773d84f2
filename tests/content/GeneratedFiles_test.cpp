#include "tools/content/GeneratedFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ScratchFolder.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two generator tables naming one file would leave whichever ran last; the second write fails
// and the first file's bytes stay.
TEST(GeneratedFiles, RefusesAFileMadeTwiceInOneRun) {
    ScratchFolder folder;
    GeneratedFiles files(folder.Path().string(), "testgen", "none");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(files.Write("audio/sfx/a.ogg", {'o', 'n', 'e'}));
    EXPECT_TRUE(files.Write("audio/sfx/b.ogg", {'b'}));
    EXPECT_FALSE(files.Write("audio/sfx/a.ogg", {'t', 'w', 'o'}));
    const std::string manifest = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadAll(folder.Path() / "audio/sfx/a.ogg"), "one");
    EXPECT_EQ(manifest, "audio/sfx/a.ogg\ttestgen\tnone\naudio/sfx/b.ogg\ttestgen\tnone\n");
}

}  // namespace
