#include "library/DynamicLibrary.h"
#include "library/LibraryLocator.h"
#include "resources/Resources.h"

#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

using namespace Quenmar;
using Quenmar::Testing::TempFolder;

namespace
{

// A plug-in installed as <tmp>/plugins/tarvex.vst3/Contents/x86_64-linux/tarvex_vst3.so, the
// application data root <tmp>/appdata, and (when set) the resources folder <tmp>/app/resources/.
struct LocatorTree
{
    LocatorTree()
    {
        mRoot.Write("plugins/tarvex.vst3/Contents/x86_64-linux/tarvex_vst3.so", "plug-in");
        mRoot.MakeFolder("app/resources");
    }

    TempFolder mRoot;
    std::string Module() const
    {
        return mRoot.String() + "/plugins/tarvex.vst3/Contents/x86_64-linux/tarvex_vst3.so";
    }
    std::string AppData() const { return mRoot.String() + "/appdata"; }
    std::string Resources() const { return mRoot.String() + "/app/resources/"; }
};

struct LocatorCase
{
    const char* mWhat;
    bool mResourcesSet;
    std::vector<std::string> mFiles; // relative to the root
    std::string mFolder;             // relative to the root
};

const LocatorCase kCases[] = {
    {"shared folder beside the resources folder",
     true,
     {"app/Shared/x64/sqlite.so"},
     "app/resources/../Shared/x64"},
    {"working-copy shared folder",
     false,
     {"plugins/tarvex.vst3/data/Shared/x64/sqlite.so"},
     "plugins/tarvex.vst3/data/Shared/x64"},
    {"the plug-in's own folder",
     false,
     {"plugins/tarvex.vst3/Contents/x86_64-linux/sqlite.so"},
     "plugins/tarvex.vst3/Contents/x86_64-linux"},
    {"shared folder three levels up",
     false,
     {"plugins/tarvex.vst3/Shared/x64/sqlite.so"},
     "plugins/tarvex.vst3/Shared/x64"},
    {"shared folder two levels above that",
     false,
     {"Shared/x64/sqlite.so"},
     "plugins/tarvex.vst3/../../Shared/x64"},
    {"shared folder two levels above the resources",
     true,
     {"Shared/x64/sqlite.so"},
     "plugins/tarvex.vst3/../../Shared/x64"},
    {"maker's shared folder in the application data",
     false,
     {"appdata/Quenmar/Shared/x64/sqlite.so"},
     "appdata/Quenmar/Shared/x64"},
    {"resources beats the application data",
     true,
     {"appdata/Quenmar/Shared/x64/sqlite.so", "app/Shared/x64/sqlite.so"},
     "app/resources/../Shared/x64"},
    {"own folder beats the application data",
     false,
     {"appdata/Quenmar/Shared/x64/sqlite.so", "plugins/tarvex.vst3/Contents/x86_64-linux/sqlite.so"},
     "plugins/tarvex.vst3/Contents/x86_64-linux"},
    {"only the x64 subfolder of a shared folder",
     false,
     {"appdata/Quenmar/Shared/sqlite.so", "appdata/Quenmar/Shared/x64/sqlite.so"},
     "appdata/Quenmar/Shared/x64"},
};

TEST(LibraryLocatorTest, CandidateFoldersInTheirOrder)
{
    for (const LocatorCase& c : kCases)
    {
        SCOPED_TRACE(c.mWhat);
        LocatorTree tree;
        for (const std::string& file : c.mFiles)
        {
            tree.mRoot.Write(file, "library");
        }
        Resources resources(tree.AppData(), tree.Module());
        if (c.mResourcesSet)
        {
            resources.SetResourcesFolder(tree.Resources());
        }
        const std::string expected = tree.mRoot.String() + "/" + c.mFolder;
        EXPECT_EQ(expected, resources.GetLibraryFolder("sqlite")) << c.mWhat;
        EXPECT_EQ(expected + "/sqlite.so", resources.GetLibraryPath("sqlite")) << c.mWhat;
    }
}

TEST(LibraryLocatorTest, TheWorkingFolderIsNeverSearched)
{
    LocatorTree tree;
    const std::string cwd = tree.mRoot.MakeFolder("host-working-folder");
    tree.mRoot.Write("host-working-folder/sqlite.so", "library");
    tree.mRoot.Write("host-working-folder/x64/sqlite.so", "library");
    tree.mRoot.Write("host-working-folder/Shared/x64/sqlite.so", "library");
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(cwd);
    Resources resources(tree.AppData(), tree.Module());
    try
    {
        resources.GetLibraryFolder("sqlite");
        ADD_FAILURE() << "found a library in the working folder";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ("ERROR : unable to find sqlite folder", e.what());
    }
    std::filesystem::current_path(saved);
}

TEST(LibraryLocatorTest, MissingLibraryThrowsAndReportsTheUnsetResourcesFolderTwice)
{
    Testing::SingletonLogCapture log;
    LocatorTree tree;
    Resources resources(tree.AppData(), tree.Module());
    EXPECT_THROW(resources.GetLibraryPath("unaport"), std::runtime_error);
    EXPECT_EQ(2, log.Count("description", "error", "Resources Folder not yet defined"));
}

TEST(LibraryLocatorTest, LocatedLibraryLoadsAndBinds)
{
    LocatorTree tree;
    const std::string folder = tree.mRoot.MakeFolder("appdata/Quenmar/Shared/x64");
    std::filesystem::copy_file(TEST_DYLIB_PATH, folder + "/tarvex_test_dylib.so");
    Resources resources(tree.AppData(), tree.Module());
    DynamicLibrary library;
    ASSERT_TRUE(library.LoadLib(resources.GetLibraryPath("tarvex_test_dylib"), false))
        << library.GetErrorText();
    const auto answer = library.GetFunction<int (*)()>("TestDylibAnswer");
    ASSERT_NE(nullptr, answer);
    EXPECT_EQ(42, answer());
}

TEST(LibraryLocatorTest, LibraryFileNamesEndInSo)
{
    EXPECT_EQ("libsndfile-2.so", GetLibraryFileName("libsndfile-2"));
}

} // namespace
