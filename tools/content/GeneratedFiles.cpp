/*
 * Writes each generated file below the output folder and prints its tab-separated manifest line on
 * standard output. A path may be written once per run. StableHash turns a text into a fixed 32-bit
 * number.
 */
#include "tools/content/GeneratedFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

GeneratedFiles::GeneratedFiles(std::string outputFolder, std::string generator, std::string libraries)
    : outputFolder_(std::move(outputFolder)), generator_(std::move(generator)), libraries_(std::move(libraries)) {}

bool GeneratedFiles::Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The path is recorded before the write is tried, so if the same path comes again after a
    // failed write, it is still reported as made twice.
    if (!written_.insert(path).second) {
        std::fprintf(stderr, "%s: %s is made twice\n", generator_.c_str(), path.c_str());
        return false;
    }
    const std::filesystem::path target = std::filesystem::path(outputFolder_) / path;
    std::error_code error;
    // A folder that cannot be made is not reported here; it shows up below as the stream failing.
    std::filesystem::create_directories(target.parent_path(), error);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // This is checked after close, so a failure while flushing the buffered bytes also counts.
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", generator_.c_str(), target.c_str());
        return false;
    }
    std::printf("%s\t%s\t%s\n", path.c_str(), generator_.c_str(), libraries_.c_str());
    return true;
}

std::uint32_t StableHash(const std::string& text) {
    // Each byte is XORed in before the multiply, the FNV-1a order, and the multiply wraps modulo
    // 2^32.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}
