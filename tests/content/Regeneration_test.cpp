// Each generator, run into a scratch folder, must make exactly the files GENERATED.txt gives it,
// byte for byte the same as those in assets/. A difference usually means a generator changed
// without `make content`, or a library version differs from the one that made assets/: the
// failure names the files and both sets of versions.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// The committed assets are read from the source tree named by PROJECT_SOURCE_DIR, not from the
// build's output, so the comparison is against what is checked in.
const fs::path kAssets = fs::path(PROJECT_SOURCE_DIR) / "assets";

// The second and third tab-separated columns of one manifest line; the file name, the first
// column, is kept as the map key.
struct Entry {
    std::string generator;
    std::string libraries;
};

// "file<TAB>generator<TAB>libraries" lines, "#" lines being comments.
std::map<std::string, Entry> ParseManifest(const std::string& text, const std::string& generator) {
    // Only lines naming the given generator are kept; a later line for the same file replaces the
    // earlier one.
    std::map<std::string, Entry> entries;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t first = line.find('\t');
        const std::size_t second = line.find('\t', first + 1);
        // Lines with fewer than two tabs are skipped; everything after the second tab, further
        // tabs included, is the libraries text, so "a.png\tartgen\tlibs" gives key "a.png",
        // generator "artgen", libraries "libs".
        if (first == std::string::npos || second == std::string::npos) continue;
        Entry entry{line.substr(first + 1, second - first - 1), line.substr(second + 1)};
        if (entry.generator == generator) entries[line.substr(0, first)] = entry;
    }
    return entries;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string RunGenerator(const std::string& program, const fs::path& output) {
    // Both paths go to the shell in single quotes, so spaces in either do not split the command.
    const std::string command = "'" + program + "' '" + output.string() + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    std::size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, read);
    // The generator's standard output is its manifest; a nonzero exit fails the test, but what was
    // read is still returned and compared.
    EXPECT_EQ(pclose(pipe), 0) << program << " failed";
    return text;
}

void ExpectSameAsAssets(const std::string& generator, const std::string& program) {
    ScratchFolder scratch;
    const auto made = ParseManifest(RunGenerator(program, scratch.Path()), generator);
    const auto recorded = ParseManifest(ReadFile(kAssets / "GENERATED.txt"), generator);
    // Stopping here keeps an empty run from being reported as every recorded file "no longer
    // made".
    ASSERT_FALSE(made.empty()) << generator << " made nothing";

    std::string differences;
    std::string versions;
    for (const auto& [file, entry] : made) {
        const auto it = recorded.find(file);
        if (it == recorded.end()) {
            differences += "  " + file + ": made, but not in assets/GENERATED.txt\n";
        } else if (ReadFile(scratch.Path() / file) != ReadFile(kAssets / file)) {
            differences += "  " + file + ": bytes differ from assets/" + file + "\n";
            // Versions are only reported for files whose bytes differ, and each such file
            // overwrites the pair, so the last one found is shown.
            if (it->second.libraries != entry.libraries) {
                versions = "  recorded: " + it->second.libraries + "\n  here:     " + entry.libraries + "\n";
            }
        }
    }
    // The second pass finds recorded files the run no longer produces, which the first pass over
    // made files cannot see.
    for (const auto& [file, entry] : recorded) {
        if (made.count(file) == 0) differences += "  " + file + ": in GENERATED.txt, but no longer made\n";
    }
    EXPECT_TRUE(differences.empty()) << generator << " no longer makes assets/ as committed (run `make content`):\n"
                                     << differences << (versions.empty() ? "" : "library versions differ:\n" + versions);
}

// The first argument must match the generator column of the manifest lines; the second is the
// program that is run.
TEST(Regeneration, ArtgenRemakesItsPicturesByteForByte) { ExpectSameAsAssets("artgen", ARTGEN_PATH); }

TEST(Regeneration, SoundgenRemakesItsSoundsByteForByte) { ExpectSameAsAssets("soundgen", SOUNDGEN_PATH); }

TEST(Regeneration, ShopgenRemakesItsShopFilesByteForByte) { ExpectSameAsAssets("shopgen", SHOPGEN_PATH); }

}  // namespace
