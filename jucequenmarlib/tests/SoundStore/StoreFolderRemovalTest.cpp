// Removing the store's own folders: a link planted anywhere below them is
// removed as a link, a link on the way stops the removal, and nothing
// outside the folder the store names is ever touched.
#include "StoreTestSupport.h"

#include "NoFollowFiles.h"

#include <fstream>

using namespace SoundStoreTest;

namespace
{

void WriteFile(const fs::path& path, const std::string& bytes = "x")
{
    fs::create_directories(path.parent_path());
    std::ofstream(path.string(), std::ios::binary) << bytes;
}

/// Every path below `folder`, relative to it.
std::set<std::string> Listing(const fs::path& folder)
{
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        paths.insert(entry.path().lexically_relative(folder).generic_string());
    return paths;
}

class StoreFolderRemovalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The user's files the store must never reach.
        WriteFile(Outside() / "Presets" / "Mine");
        WriteFile(Outside() / "kick.wav");
        mOutsideBefore = Listing(Outside());

        WriteFile(Store() / "1001" / "Presets" / "Tarvex3" / "a" / "b" / "deep");
        WriteFile(Store() / "1001" / "Samples" / "pad.wav");
        fs::create_directories(Store() / "1001" / "Shared" / "empty");
        fs::create_directory_symlink(Outside(), Store() / "1001" / "Presets" / "to-user");
        fs::create_symlink(Outside() / "kick.wav", Store() / "1001" / "Samples" / "kick-link.wav");
        fs::create_directory_symlink(Outside(), Store() / "linked-pack");
    }
    fs::path Store() const { return fs::path(mFolder.String()) / "store"; }
    fs::path Outside() const { return fs::path(mFolder.String()) / "user"; }

    Quenmar::Testing::TempFolder mFolder;
    std::set<std::string> mOutsideBefore;
};

TEST_F(StoreFolderRemovalTest, AFolderGoesWholeWithItsLinksButNotTheirTargets)
{
    for (const char* folder : {"1001/Presets", "1001/Samples", "1001/Shared"})
    {
        SCOPED_TRACE(folder);
        std::string error;
        EXPECT_TRUE(Quenmar::Platform::RemoveBelowNoFollow(Store().string(), folder, error)) << error;
        boost::system::error_code ignored;
        EXPECT_EQ(fs::symlink_status(Store() / folder, ignored).type(), fs::file_not_found);
    }
    EXPECT_EQ(Listing(Store()), (std::set<std::string>{"1001", "linked-pack"}));
    EXPECT_EQ(Listing(Outside()), mOutsideBefore);

    // Nothing there any more is no failure.
    std::string error;
    EXPECT_TRUE(Quenmar::Platform::RemoveBelowNoFollow(Store().string(), "1001/Presets", error)) << error;
}

TEST_F(StoreFolderRemovalTest, ALinkOnTheWayOrABadNameRemovesNothing)
{
    // "linked-pack" points at the user's folder: its "Presets" is the user's.
    const char* refused[] = {"linked-pack/Presets",
                             "1001/Presets/to-user/Presets",
                             "..",
                             "../user",
                             "1001/../../user",
                             "",
                             "1001//Presets",
                             "/1001",
                             "1001/",
                             "."};
    for (const char* relative : refused)
    {
        SCOPED_TRACE(relative);
        std::string error;
        EXPECT_FALSE(Quenmar::Platform::RemoveBelowNoFollow(Store().string(), relative, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Listing(Outside()), mOutsideBefore);
    }
    EXPECT_TRUE(fs::exists(Store() / "1001" / "Presets" / "Tarvex3" / "a" / "b" / "deep"));

    // The root itself may not be a link either.
    std::string error;
    EXPECT_FALSE(
        Quenmar::Platform::RemoveBelowNoFollow((Store() / "linked-pack").string(), "Presets", error));
    EXPECT_EQ(Listing(Outside()), mOutsideBefore);

    // A link named directly is removed as a link.
    EXPECT_TRUE(Quenmar::Platform::RemoveBelowNoFollow(Store().string(), "linked-pack", error)) << error;
    EXPECT_FALSE(fs::is_symlink(Store() / "linked-pack"));
    EXPECT_EQ(Listing(Outside()), mOutsideBefore);
}

} // namespace
