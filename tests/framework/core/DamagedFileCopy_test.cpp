#include "framework/core/DamagedFileCopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FileTestSupport.h"

namespace {

// The same damaged file found at every start was copied again each time (".damaged",
// ".damaged.2", ... up to ten copies): a copy is made only of bytes no copy holds yet.
TEST(DamagedFileCopy, TheSameBytesAreKeptOnce) {
    ScratchFileSystem files;
    const std::string first = "damaged once", second = "damaged in another way";
    for (const std::string* bytes : {&first, &first, &second, &first, &second}) {
        KeepDamagedCopy("user:hiscore.dat", bytes->data(), bytes->size());
    }
    EXPECT_EQ(files.Read("user/hiscore.dat.damaged"), first);
    EXPECT_EQ(files.Read("user/hiscore.dat.damaged.2"), second);
    EXPECT_FALSE(std::filesystem::exists(files.Path("user/hiscore.dat.damaged.3")));
    EXPECT_NE(files.Log().find("hiscore.dat could not be read whole; it is kept as user:hiscore.dat.damaged.2 already"),
              std::string::npos)
        << files.Log();

    // A copy of other bytes of the same length is not the same copy.
    const std::string sameLength(first.size(), 'x');
    KeepDamagedCopy("user:hiscore.dat", sameLength.data(), sameLength.size());
    EXPECT_EQ(files.Read("user/hiscore.dat.damaged.3"), sameLength);
}

}  // namespace
