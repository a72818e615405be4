// Packing and unpacking playlist archives: what a foreign archive may and may
// not unpack, each refused archive leaving nothing behind.
#include "UserPresets/PlaylistArchive.h"

#include "ZipFile.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

using namespace Quenmar::JuceQuenmarLib;
namespace fs = boost::filesystem;

namespace
{

class TempFolder
{
public:
    TempFolder() : mPath(fs::temp_directory_path() / fs::unique_path("playlist-archive-%%%%-%%%%"))
    {
        fs::create_directories(mPath);
    }
    ~TempFolder()
    {
        boost::system::error_code error;
        fs::remove_all(mPath, error);
    }
    const fs::path& Path() const { return mPath; }

private:
    fs::path mPath;
};

/// Writes an archive of (entry name, contents) pairs as they stand, hostile names included.
void WriteArchive(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    Quenmar::zip::ZipFile archive;
    for (const auto& [name, contents] : entries)
    {
        std::istringstream in(contents);
        ASSERT_TRUE(archive.AddFile(name, in)) << name;
    }
    std::ofstream out(path.string(), std::ios::binary);
    out << archive;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Every path below a folder, relative to it.
std::set<std::string> Tree(const fs::path& folder)
{
    std::set<std::string> paths;
    if (!fs::exists(folder))
        return paths;
    for (fs::recursive_directory_iterator it(folder), end; it != end; ++it)
        paths.insert(fs::relative(it->path(), folder).generic_string());
    return paths;
}

} // namespace

TEST(PlaylistArchiveTest, APackedFolderUnpacksToTheSameFilesUnderItsRootName)
{
    TempFolder temp;
    const fs::path folder = temp.Path() / "source";
    fs::create_directories(folder / "Song 1" / "0a1b-2c3d-4e5f-6789");
    std::ofstream((folder / "Jazz.json").string()) << R"({"name":"Jazz"})";
    std::ofstream((folder / "Song 1" / "0a1b-2c3d-4e5f-6789" / "Init").string(), std::ios::binary)
        << std::string("pre\0set", 7);
    // A link in the folder is neither followed nor packed.
    fs::create_symlink(temp.Path(), folder / "outside");

    std::string error;
    const fs::path archive = temp.Path() / "Jazz.qplst";
    ASSERT_TRUE(PlaylistArchive::PackFolder(folder, "Jazz", archive, error)) << error;

    std::vector<std::string> entries;
    const fs::path target = temp.Path() / "unpacked";
    ASSERT_TRUE(PlaylistArchive::Unpack(archive, target, ArchiveLimits(), entries, error)) << error;
    EXPECT_EQ(std::vector<std::string>({"Jazz/Jazz.json", "Jazz/Song 1/0a1b-2c3d-4e5f-6789/Init"}), entries);
    EXPECT_EQ(std::string("pre\0set", 7),
              ReadText(target / "Jazz" / "Song 1" / "0a1b-2c3d-4e5f-6789" / "Init"));
    EXPECT_EQ(R"({"name":"Jazz"})", ReadText(target / "Jazz" / "Jazz.json"));
}

TEST(PlaylistArchiveTest, EntryNamesThatLeaveTheFolderAreRefusedAndNothingIsWritten)
{
    const std::vector<std::string> hostile = {
        "../evil", "Jazz/../../evil", "/tmp/evil",  "\\evil",      "..\\evil", "Jazz\\..\\..\\evil",
        "C:evil",  "C:/evil",         "Jazz//evil", "Jazz/./evil", ".",        "Jazz/a:b",
    };
    for (const std::string& name : hostile)
    {
        TempFolder temp;
        const fs::path archive = temp.Path() / "hostile.qplst";
        // A harmless entry first: the whole archive is checked before the first write.
        WriteArchive(archive, {{"Jazz/Jazz.json", "{}"}, {name, "payload"}});
        std::vector<std::string> entries;
        std::string error;
        const fs::path target = temp.Path() / "target";
        EXPECT_FALSE(PlaylistArchive::Unpack(archive, target, ArchiveLimits(), entries, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_TRUE(Tree(target).empty()) << name;
        for (const std::string& path : Tree(temp.Path()))
            EXPECT_TRUE(path == "hostile.qplst" || path == "target") << name << ": " << path;
        EXPECT_FALSE(fs::exists(temp.Path().parent_path() / "evil")) << name;
        EXPECT_FALSE(fs::exists("/tmp/evil")) << name;
    }
}

TEST(PlaylistArchiveTest, SafeNamesAreTold)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Jazz/Jazz.json", true},
        {"Jazz/", true},
        {"a.b..c", true},
        {"Jazz/..hidden", true},
        {"", false},
        {"../x", false},
        {"/x", false},
        {"x/../y", false},
        {"x\\..\\y", false},
        {"D:x", false},
        {"x//y", false},
        {std::string("x\0y", 3), false},
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(safe, PlaylistArchive::IsSafeEntryName(name)) << name;
}

TEST(PlaylistArchiveTest, ArchivesPastTheLimitsAreRefusedBeforeAnythingIsWritten)
{
    TempFolder temp;
    const fs::path archive = temp.Path() / "big.qplst";
    WriteArchive(archive, {{"P/a", std::string(600, 'a')}, {"P/b", std::string(600, 'b')}, {"P/c", "c"}});
    struct Case
    {
        const char* mWhat;
        ArchiveLimits mLimits;
    };
    ArchiveLimits small;
    small.mMaxArchiveBytes = 100;
    ArchiveLimits few;
    few.mMaxEntries = 2;
    ArchiveLimits little;
    little.mMaxTotalBytes = 1000;
    ArchiveLimits narrow;
    narrow.mMaxEntryBytes = 500;
    for (const Case& test : {Case{"archive size", small}, Case{"entry count", few},
                             Case{"total size", little}, Case{"entry size", narrow}})
    {
        std::vector<std::string> entries;
        std::string error;
        const fs::path target = temp.Path() / "target";
        EXPECT_FALSE(PlaylistArchive::Unpack(archive, target, test.mLimits, entries, error)) << test.mWhat;
        EXPECT_TRUE(Tree(target).empty()) << test.mWhat;
    }
    std::vector<std::string> entries;
    std::string error;
    EXPECT_TRUE(PlaylistArchive::Unpack(archive, temp.Path() / "target", ArchiveLimits(), entries, error))
        << error;
}

TEST(PlaylistArchiveTest, AFileThatIsNoArchiveIsRefused)
{
    TempFolder temp;
    const fs::path archive = temp.Path() / "text.qplst";
    std::ofstream(archive.string()) << "this is not a zip archive";
    std::vector<std::string> entries;
    std::string error;
    EXPECT_FALSE(PlaylistArchive::Unpack(archive, temp.Path() / "target", ArchiveLimits(), entries, error));
    EXPECT_FALSE(PlaylistArchive::Unpack(temp.Path() / "missing.qplst", temp.Path() / "target",
                                         ArchiveLimits(), entries, error));
    EXPECT_TRUE(Tree(temp.Path() / "target").empty());
}

TEST(PlaylistArchiveTest, APlaceBehindALinkIsNotInsideTheFolder)
{
    TempFolder temp;
    const fs::path folder = temp.Path() / "target";
    fs::create_directories(folder / "real");
    fs::create_directories(temp.Path() / "elsewhere");
    fs::create_symlink(temp.Path() / "elsewhere", folder / "link");

    EXPECT_TRUE(PlaylistArchive::IsInside(folder, folder / "real" / "file"));
    EXPECT_TRUE(PlaylistArchive::IsInside(folder, folder / "not-yet" / "file"));
    EXPECT_FALSE(PlaylistArchive::IsInside(folder, folder / "link" / "file"));
    EXPECT_FALSE(PlaylistArchive::IsInside(folder, folder / ".." / "target2"));
    EXPECT_FALSE(PlaylistArchive::IsInside(folder, folder));

    // An archive whose entry would be written through a link already in the target is refused.
    const fs::path archive = temp.Path() / "through-link.qplst";
    WriteArchive(archive, {{"link/evil", "payload"}});
    std::vector<std::string> entries;
    std::string error;
    EXPECT_FALSE(PlaylistArchive::Unpack(archive, folder, ArchiveLimits(), entries, error));
    EXPECT_TRUE(Tree(temp.Path() / "elsewhere").empty());
}

TEST(PlaylistArchiveTest, EachUniqueFolderIsNew)
{
    TempFolder temp;
    std::set<fs::path> made;
    for (int i = 0; i < 20; ++i)
    {
        const fs::path folder = PlaylistArchive::MakeUniqueFolder(temp.Path() / "tmp", "import-");
        ASSERT_FALSE(folder.empty());
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_EQ(temp.Path() / "tmp", folder.parent_path());
        EXPECT_TRUE(made.insert(folder).second);
    }
}
