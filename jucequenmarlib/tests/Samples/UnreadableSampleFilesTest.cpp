#include "Samples/UnreadableSampleFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Quenmar::JuceQuenmarLib::UnreadableSampleFiles;

TEST(UnreadableSampleFiles, KeepsEveryFileUntilItChangesOrGoes)
{
    UnreadableSampleFiles files;
    const UnreadableSampleFiles::Stamp stamp{100, 7};
    const UnreadableSampleFiles::Stamp grown{101, 7};
    files.Remember("a.ogg", stamp, "a is malformed");
    // Far more files than a bounded set of the first remembered would hold.
    constexpr int kOthers = 10000;
    for (int i = 0; i < kOthers; ++i)
        files.Remember("other" + std::to_string(i) + ".ogg", stamp, "malformed");
    EXPECT_EQ(files.Find("a.ogg", stamp), "a is malformed");
    EXPECT_EQ(files.Find("other0.ogg", stamp), "malformed");

    // A path remembered again takes the new version.
    files.Remember("a.ogg", grown, "a is still malformed");
    EXPECT_EQ(files.Find("a.ogg", grown), "a is still malformed");
    EXPECT_EQ(files.Find("a.ogg", stamp), std::nullopt);
    EXPECT_EQ(files.Find("a.ogg", UnreadableSampleFiles::Stamp{101, 8}), std::nullopt);

    files.Forget("a.ogg");
    EXPECT_EQ(files.Find("a.ogg", grown), std::nullopt);
    EXPECT_EQ(files.Find("b.ogg", stamp), std::nullopt);
}

} // namespace
