// The committed fonts are what the converter makes of Debian's DejaVu fonts today.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/graphics/TFontTable.h"
#include "framework/graphics/TVectorFont.h"
#include "platform/os/TemporaryFolder.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

namespace {

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The tests need the DejaVu fonts installed at this path.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const std::string kCharset = PROJECT_SOURCE_DIR "/tools/mvec_from_ttf/charset.txt";

// Each case runs the converter on a font and the project's character set, discarding its standard
// output, and compares the bytes with the committed file. The built-in font is checked twice:
// against a fresh conversion and against the image compiled into TFontTable.
TEST(FontConverter, ConvertingAgainGivesTheCommittedFonts) {
    const struct {
        const char* ttf;
        const char* committed;
    } cases[] = {
        {"DejaVuSans.ttf", "assets/fonts/default.mvec"},
        {"DejaVuSans-Bold.ttf", "assets/fonts/ui_font.mvec"},
        {"DejaVuSans.ttf", "framework/graphics/BuiltInFont.mvec"},
    };
    os::TemporaryFolder scratch;
    for (const auto& c : cases) {
        // The same scratch path is reused, so each conversion overwrites the last one.
        const std::string out = scratch.File("out.mvec");
        const std::string command = std::string(MVEC_FROM_TTF) + " " + kDejaVu + c.ttf + " " + kCharset + " " + out +
                                    " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::vector<uint8_t> made = ReadFile(out);
        EXPECT_FALSE(made.empty());
        // The vectors are compared with == inside EXPECT_TRUE, so a mismatch prints the message
        // and not every byte.
        EXPECT_TRUE(made == ReadFile(std::string(PROJECT_SOURCE_DIR "/") + c.committed))
            << c.committed << " differs from a new conversion of " << c.ttf << ": run `make fonts`";
    }
    EXPECT_TRUE(TFontTable::BuiltInImage() == ReadFile(PROJECT_SOURCE_DIR "/framework/graphics/BuiltInFont.mvec"));
}

TEST(FontConverter, EveryConvertedGlyphLoadsWithTheCharactersTheGameNeeds) {
    for (const char* file : {"assets/fonts/default.mvec", "assets/fonts/ui_font.mvec"}) {
        LogCapture log;
        const TVectorFont font(ReadFile(std::string(PROJECT_SOURCE_DIR "/") + file), file);
        EXPECT_FALSE(log.Has("damaged")) << file;
        EXPECT_GT(font.GetGlyphCount(), 300) << file;
        // These cover space, ASCII letters and punctuation, Latin-1 accents, Latin Extended, the
        // euro sign and the trademark sign.
        for (uint32_t code : {0x20u, 0x41u, 0x7Eu, 0xE9u, 0xFFu, 0x152u, 0x20ACu, 0x2122u})
            EXPECT_GE(font.FindGlyph(code), 0) << file << " U+" << std::hex << code;
        // DejaVu's "W" is 0.729 em tall; an em is 128 units.
        EXPECT_NEAR(font.GetAscent(), 0.729f * 128.0f, 1.0f) << file;
    }
}

// A character set the font cannot fully supply, including one without "W", exits with 1. An
// unparseable set exits with 2. Standard error is discarded.
TEST(FontConverter, RefusesWhatTheGameCannotDraw) {
    os::TemporaryFolder scratch;
    const struct {
        const char* name;
        std::string charset;
        int exitCode;
    } cases[] = {
        {"no W", "0041-0056\n", 1},
        {"a character the font lacks", "0057\n4E2D\n", 1},
        {"a malformed character set", "0057\nzz\n", 2},
    };
    for (const auto& c : cases) {
        const std::string charset = scratch.File("charset.txt");
        // The temporary stream is flushed and closed at the end of this statement, before the
        // converter runs.
        std::ofstream(charset) << c.charset;
        const std::string command = std::string(MVEC_FROM_TTF) + " " + kDejaVu + "DejaVuSans.ttf " + charset + " " +
                                    scratch.File("out.mvec") + " 2> /dev/null";
        const int status = std::system(command.c_str());
        // WEXITSTATUS only means something when the process exited normally, which this line
        // checks first.
        EXPECT_TRUE(WIFEXITED(status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.name;
    }
}

}  // namespace
