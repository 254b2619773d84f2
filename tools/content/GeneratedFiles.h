#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// Writes a generator's files below one output folder and prints one manifest line per file on
// standard output: "path<TAB>generator<TAB>libraries". `make content` gathers these lines into
// assets/GENERATED.txt, and the regeneration test compares them with it.
class GeneratedFiles {
public:
    GeneratedFiles(std::string outputFolder, std::string generator, std::string libraries);

    // Writes bytes to outputFolder/path (folders made as needed) and prints its manifest line.
    // Returns false (with a message on standard error) when the file cannot be written, or when
    // this run already wrote it: two tables naming one file would leave whichever ran last.
    bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes);

private:
    std::string outputFolder_;
    std::string generator_;
    std::string libraries_;
    std::set<std::string> written_;
};

// The FNV-1a hash of a text: a stable number derived from a file's name (stream serials, seeds).
std::uint32_t StableHash(const std::string& text);
