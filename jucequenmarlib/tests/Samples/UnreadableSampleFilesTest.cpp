#include "Samples/UnreadableSampleFiles.h"

#include <gtest/gtest.h>

namespace
{
using Quenmar::JuceQuenmarLib::UnreadableSampleFiles;

TEST(UnreadableSampleFiles, HoldsItsCapacityForgettingTheFirstRemembered)
{
    UnreadableSampleFiles files(2);
    const UnreadableSampleFiles::Stamp stamp{100, 7};
    const UnreadableSampleFiles::Stamp grown{101, 7};
    files.Remember("a.ogg", stamp, "a is malformed");
    files.Remember("b.ogg", stamp, "b is malformed");
    // A path remembered again takes the new version but keeps its place.
    files.Remember("a.ogg", grown, "a is still malformed");
    EXPECT_EQ(files.Find("a.ogg", grown), "a is still malformed");
    EXPECT_EQ(files.Find("a.ogg", stamp), std::nullopt);

    files.Remember("c.ogg", stamp, "c is malformed");
    EXPECT_EQ(files.Find("a.ogg", grown), std::nullopt);
    EXPECT_EQ(files.Find("b.ogg", stamp), "b is malformed");
    EXPECT_EQ(files.Find("c.ogg", stamp), "c is malformed");
    EXPECT_EQ(files.Find("c.ogg", UnreadableSampleFiles::Stamp{100, 8}), std::nullopt);
}

} // namespace
