// Compressed ("ZXML") blocks from the hiscore server and in "hiscore.dat" are outside data: a block
// whose sizes lie is refused with a log line, and nothing past the bytes received or read is
// touched (the blocks are handed over in heap buffers of exactly their size, so that the
// sanitizers see any such read).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "HiscoreTestSupport.h"
#include "framework/online/HiscoreReply.h"
#include "framework/online/SavedHiscores.h"
#include "tests/framework/core/ZxmlBuilder.h"

namespace {

// Both readers find what they look for in it.
const std::string kText = "<hiscore><tables/></hiscore><score name=\"story\"><row rank=\"1\" score=\"5\"/></score>";

bool ReplyReadsAHiscore(const std::string& block) {
    const std::vector<char> heap(block.begin(), block.end());
    HiscoreReply reply;
    ReadHiscoreReply(std::string_view(heap.data(), heap.size()), reply);
    return reply.hiscore != nullptr;
}

bool SavedFileReadsATable(const std::string& block) {
    TCipher cipher(kHiscoreKeyText);
    const std::string file = EncodeSavedHiscoresText(block, cipher);
    SavedHiscores saved;
    return DecodeSavedHiscores(file, cipher, saved) == SavedHiscoresRead::kLoaded && saved.tables.count("story") == 1;
}

TEST(ZxmlOutsideData, BothReadersRefuseBlocksWhoseSizesLie) {
    const struct {
        const char* reader;
        bool (*read)(const std::string&);
    } readers[] = {{"hiscore reply", &ReplyReadsAHiscore}, {"saved hiscores", &SavedFileReadsATable}};
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.reader);
        for (const LyingZxmlBlock& c : LyingZxmlBlocks(kText)) {
            SCOPED_TRACE(c.label);
            ScratchFileSystem files;
            EXPECT_FALSE(reader.read(c.block));
            EXPECT_NE(files.Log().find("ZXML data refused"), std::string::npos) << files.Log();
        }
        ScratchFileSystem files;
        EXPECT_TRUE(reader.read(ZxmlBlock(kText))) << "a good block reads like its text";
        EXPECT_TRUE(reader.read(kText));
        EXPECT_EQ(files.Log().find("ZXML"), std::string::npos) << files.Log();
    }
}

class ZxmlFromTheServer : public HiscoreServiceTest {};

// The 35-byte reply of a server and the 48-byte "hiscore.dat" holding the same block.
TEST_F(ZxmlFromTheServer, ALyingBlockIsABadReplyAndAnUnreadFile) {
    const std::string block = ZxmlStoredBlockRunningPastItsEnd("<hiscore>abcdefg", 70000, 70000);
    ASSERT_EQ(block.size(), 35u);
    Reply("tables", block);
    TCipher cipher(kHiscoreKeyText);
    const std::string file = EncodeSavedHiscoresText(block, cipher);
    ASSERT_EQ(file.size(), 48u);
    files_.Write("user/hiscore.dat", file);

    auto service = MakeService();
    service->RequestCategoryInformation();
    std::string message;
    EXPECT_EQ(Poll(*service, &message), 2);
    EXPECT_EQ(message, kConnectionFailed);
    EXPECT_EQ(service->GetNumScores(1), 0);
    EXPECT_NE(Log().find("ZXML data refused"), std::string::npos) << Log();
    EXPECT_NE(Log().find("HiScore XML parsing error!"), std::string::npos) << Log();
}

}  // namespace
