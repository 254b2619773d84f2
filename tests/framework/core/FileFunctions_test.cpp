/*
 * Tests the stream functions over three sources holding the same bytes: a disk file, a registered
 * memory block and a pack entry. Streams writes the bytes to the scratch disk and into a pack,
 * builds the name index and registers the memory block, so one loop can run the same checks on
 * each kind through FileOpen. Other tests cover null and closed handles, a failed read told apart
 * from the end of a file, dropping carriage returns in text mode, FileGetLine's buffer limits, and
 * unget behaviour that differs between disk and memory.
 */
#include "framework/core/FileFunctions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "FileTestSupport.h"
#include "PackBuilder.h"
#include "framework/core/TMemoryFile.h"

namespace {

// Opens the same bytes as a disk file, a registered memory block or a pack entry.
enum class StreamKind { kDisk, kMemory, kPack };

// The memory block is registered with a pointer into bytes_, so that string must stay alive while
// the name is registered; the destructor takes the name back before bytes_ is destroyed.
class Streams {
public:
    // files_ is declared before bytes_, so the scratch file system, which resets file names and
    // unmounts packs, is in place before anything is written or registered.
    explicit Streams(const std::string& bytes) : bytes_(bytes) {
        files_.Write("run/assets/disk.txt", bytes);
        files_.Write("run/assets/data.ngp", BuildPack({{"packed.txt", bytes}}));
        // The index is built after both files are written, so it covers disk.txt and the pack's
        // packed.txt.
        BuildNameIndex();
        // The pointer comes from the member copy, not from the constructor argument, so it stays
        // valid for the object's whole life.
        RegisterMemoryFile("memory.txt", bytes_.data(), static_cast<unsigned>(bytes_.size()));
    }
    // Registering a null block of size 0 withdraws the name; once withdrawn, opening that name
    // returns null.
    ~Streams() { RegisterMemoryFile("memory.txt", nullptr, 0); }

    TFile* Open(StreamKind kind, int mode) {
        switch (kind) {
            case StreamKind::kDisk: return FileOpen("disk.txt", mode);
            case StreamKind::kMemory: return FileOpen("memory.txt", mode);
            case StreamKind::kPack: return FileOpen("packed.txt", mode);
        }
        // Not reached for the three listed kinds; it keeps every path returning a value.
        return nullptr;
    }

    ScratchFileSystem files_;

private:
    std::string bytes_;
};

const StreamKind kAllKinds[] = {StreamKind::kDisk, StreamKind::kMemory, StreamKind::kPack};

// The 3-byte buffer makes reads cross chunk boundaries: 10 bytes come back as 3, 3, 3 and 1. A
// source that drops or repeats bytes between reads then fails the comparison. The loop ends on the
// first read that returns 0.
std::string ReadAll(TFile* file) {
    std::string out;
    char buffer[3];
    while (unsigned got = FileRead(file, buffer, sizeof buffer)) out.append(buffer, got);
    return out;
}

// A null handle and a default-constructed TFile must answer like a stream at its end with an
// error: Tell gives -1, Eof and Error give 1, and reads and writes move no bytes. FileGetLine
// still writes an empty string before returning null. Seek, unget and close on null are only
// required not to fail.
TEST(FileFunctions, ClosedHandleAnswersForEveryOperation) {
    char line[8] = "xxxxxxx";
    char byte = 0;
    EXPECT_EQ(FileTell(nullptr), -1);
    EXPECT_EQ(FileEof(nullptr), 1);
    EXPECT_EQ(FileError(nullptr), 1);
    EXPECT_EQ(FileGetChar(nullptr), -1);
    EXPECT_EQ(FileRead(nullptr, &byte, 1), 0u);
    EXPECT_EQ(FileWrite(nullptr, &byte, 1), 0u);
    EXPECT_EQ(FileGetLine(nullptr, line, sizeof line), nullptr);
    EXPECT_STREQ(line, "");
    FileSeek(nullptr, 1, kSeekFromStart);
    FileUngetChar(nullptr);
    FileClose(nullptr);

    TFile closed;
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_TRUE(closed.Eof());
    EXPECT_EQ(closed.Tell(), -1);
    EXPECT_EQ(closed.GetLength(), 0u);
    EXPECT_EQ(FileError(&closed), 1);
}

// Trace for "0123456789": GetChar reads '0' and moves to 1, a seek of +3 from there gives 4, and 2
// back from the end gives 8, so ReadAll returns "89". A seek to 1 from the start clears Eof again.
TEST(FileFunctions, EveryStreamKindReadsSeeksAndRefusesWritesAlike) {
    Streams streams("0123456789");
    for (StreamKind kind : kAllKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        TFile* file = streams.Open(kind, kFileModeReadBinary);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(FileError(file), 0);
        EXPECT_EQ(file->GetLength(), 10u);
        EXPECT_EQ(FileGetChar(file), '0');
        FileSeek(file, 3, kSeekFromCurrent);
        EXPECT_EQ(FileTell(file), 4);
        EXPECT_EQ(FileGetChar(file), '4');
        FileSeek(file, -2, kSeekFromEnd);
        EXPECT_EQ(ReadAll(file), "89");
        EXPECT_EQ(FileEof(file), 1);
        EXPECT_EQ(FileError(file), 0) << "the end of a file is not a failure";
        EXPECT_EQ(FileGetChar(file), -1);
        FileSeek(file, 1, kSeekFromStart);
        EXPECT_EQ(FileEof(file), 0);
        EXPECT_EQ(FileGetChar(file), '1');
        // Unget steps back over the byte just read, so the same '1' is read a second time.
        FileUngetChar(file);
        EXPECT_EQ(FileGetChar(file), '1');
        // Only memory and pack streams are required here to refuse a write, by returning a count
        // of 0.
        if (kind != StreamKind::kDisk) {
            EXPECT_EQ(FileWrite(file, "x", 1), 0u);
        }
        FileClose(file);
    }
}

// FileError stays 0 after the open and becomes 1 only after the read fails, in both modes. In the
// end-of-file case above it stays 0, so the two outcomes can be told apart.
TEST(FileFunctions, FailedDiskReadIsReportedApartFromTheEnd) {
    ScratchFileSystem files;
    // The `::` prefix names a path in the working directory, which the scratch file system sets to
    // run/, so `::folder` is run/folder.
    std::filesystem::create_directories(files.Path("run/folder"));
    for (int mode : {kFileModeReadBinary, kFileModeReadText}) {
        SCOPED_TRACE(mode);
        // A folder opens as a stream on this system, but every read of it fails.
        TFile* file = FileOpen("::folder", mode);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(FileError(file), 0);
        char buffer[4];
        EXPECT_EQ(FileRead(file, buffer, sizeof buffer), 0u);
        EXPECT_EQ(FileError(file), 1);
        FileClose(file);
    }
}

// In text mode each CR before an LF is removed, so the 9 bytes become "a\nb\n\nc"; in binary mode
// every byte comes back unchanged.
TEST(FileFunctions, TextModeDropsCarriageReturnsOfLineEnds) {
    Streams streams("a\r\nb\r\n\r\nc");
    for (StreamKind kind : kAllKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        TFile* text = streams.Open(kind, kFileModeReadText);
        EXPECT_EQ(ReadAll(text), "a\nb\n\nc");
        FileClose(text);
        TFile* binary = streams.Open(kind, kFileModeReadBinary);
        EXPECT_EQ(ReadAll(binary), "a\r\nb\r\n\r\nc");
        FileClose(binary);
    }
}

TEST(FileFunctions, GetLineReturnsEveryLineIncludingAnUnterminatedLastOne) {
    const struct {
        const char* bytes;
        int mode;
        std::vector<std::string> lines;
    } cases[] = {
        {"one\ntwo", kFileModeReadBinary, {"one\n", "two"}},
        {"one\ntwo\n", kFileModeReadBinary, {"one\n", "two\n"}},
        {"one\r\ntwo", kFileModeReadBinary, {"one\r", "\n", "two"}},
        {"one\r\ntwo\r\n", kFileModeReadText, {"one\n", "two\n"}},
        {"", kFileModeReadBinary, {}},
    };
    // The third case shows that in binary mode a CR also ends a line, so CR LF gives two lines,
    // the second being "\n" alone. In text mode the CR is dropped first and only one line results.
    // The empty file gives no lines.
    for (const auto& c : cases) {
        Streams streams(c.bytes);
        for (StreamKind kind : kAllKinds) {
            SCOPED_TRACE(std::string(c.bytes) + " kind " + std::to_string(static_cast<int>(kind)));
            TFile* file = streams.Open(kind, c.mode);
            ASSERT_NE(file, nullptr);
            std::vector<std::string> lines;
            char buffer[64];
            // The result points at the NUL that was written, not at the buffer start, which the
            // strlen check confirms. A null result ends the loop.
            while (char* end = FileGetLine(file, buffer, sizeof buffer)) {
                EXPECT_EQ(end, buffer + std::strlen(buffer));
                lines.push_back(buffer);
            }
            // The final null call still leaves an empty string in the buffer, even for the empty
            // file, where no line was read at all.
            EXPECT_STREQ(buffer, "");
            EXPECT_EQ(lines, c.lines);
            FileClose(file);
        }
    }
}

// With size 4 only 3 bytes fit before the NUL, so "abc" comes back and the rest of the line is
// left unread. Size 1 leaves room for the NUL alone: the result is non-null, equals the buffer
// start and holds an empty string.
TEST(FileFunctions, GetLineStopsAtTheBufferSize) {
    Streams streams("abcdef\n");
    TFile* file = streams.Open(StreamKind::kDisk, kFileModeReadBinary);
    char buffer[4];
    ASSERT_NE(FileGetLine(file, buffer, 4), nullptr);
    EXPECT_STREQ(buffer, "abc");
    char* end = FileGetLine(file, buffer, 1);
    EXPECT_EQ(end, buffer);
    EXPECT_STREQ(buffer, "");
    FileClose(file);
}

// Sizes 0 and -5 return null without writing to the buffer, not even a NUL, and consume nothing:
// the next call with room still reads the whole first line.
TEST(FileFunctions, GetLineWithNoRoomWritesNothing) {
    Streams streams("abc\n");
    TFile* file = streams.Open(StreamKind::kDisk, kFileModeReadBinary);
    char guard[2] = {'x', 'y'};
    EXPECT_EQ(FileGetLine(file, guard, 0), nullptr);
    EXPECT_EQ(FileGetLine(file, guard, -5), nullptr);
    EXPECT_EQ(guard[0], 'x');
    EXPECT_EQ(guard[1], 'y');
    char buffer[8];
    ASSERT_NE(FileGetLine(file, buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "abc\n");
    FileClose(file);
}

// After x and y are read, two ungets move back only one byte, so the next reads give y and then z.
TEST(FileFunctions, DiskUngetPushesBackOnlyOneByte) {
    Streams streams("xyz");
    TFile* file = streams.Open(StreamKind::kDisk, kFileModeReadBinary);
    char buffer[2];
    ASSERT_EQ(FileRead(file, buffer, 2), 2u);
    FileUngetChar(file);
    FileUngetChar(file);
    EXPECT_EQ(FileGetChar(file), 'y');
    EXPECT_EQ(FileGetChar(file), 'z');
    FileClose(file);
}

// At position 0 a memory-stream unget moves the position to 3, the length, so the next read finds
// the end.
TEST(FileFunctions, MemoryUngetAtTheStartWrapsToTheEnd) {
    Streams streams("abc");
    TFile* file = streams.Open(StreamKind::kMemory, kFileModeReadBinary);
    FileUngetChar(file);
    EXPECT_EQ(FileTell(file), 3);
    EXPECT_EQ(FileGetChar(file), -1);
    FileClose(file);
}

// Lookup ignores case: the block registered as Cursor.PNG resolves from cursor.png to a name that
// starts with '&', and that name must not contain the block's address written in decimal.
TEST(FileFunctions, MemoryFilesOpenOnlyRegisteredBlocksForReading) {
    ScratchFileSystem files;
    static const char kBlock[] = "block";
    RegisterMemoryFile("Cursor.PNG", kBlock, 5);
    const TString target = ResolvePath("cursor.png", true);
    ASSERT_EQ(target.GetAt(0), '&');
    EXPECT_EQ(std::string(target.CStr()).find(std::to_string(reinterpret_cast<std::uintptr_t>(kBlock))),
              std::string::npos);

    TFile* file = FileOpen("cursor.png", kFileModeReadBinary);
    EXPECT_EQ(ReadAll(file), "block");
    FileClose(file);
    // Registered blocks open only for reading; a write open returns null.
    EXPECT_EQ(FileOpen("cursor.png", kFileModeWriteBinary), nullptr);

    TMemoryFile raw;
    // A name built by hand from '&', the address and ",5" is refused, as is the resolved name with
    // a digit added after it.
    EXPECT_FALSE(raw.Open(TString::Format("&%lu,5", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(kBlock))), 0));
    EXPECT_FALSE(raw.Open(TString(target.CStr()) + "0", 0)) << "longer than the published block";

    // After the name is withdrawn, both the plain name and the earlier resolved target stop
    // opening.
    RegisterMemoryFile("cursor.png", nullptr, 0);
    EXPECT_EQ(FileOpen("cursor.png", kFileModeReadBinary), nullptr);
    EXPECT_FALSE(raw.Open(target, 0));
}

}  // namespace
