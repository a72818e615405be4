#include "library/DynamicLibrary.h"

#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>

using namespace Quenmar;

namespace
{

TEST(DynamicLibraryTest, LoadsTheLibraryAndBindsItsEntryPoints)
{
    DynamicLibrary library;
    ASSERT_TRUE(library.LoadLib(TEST_DYLIB_PATH, false)) << library.GetErrorText();
    EXPECT_TRUE(library.IsLoaded());
    EXPECT_EQ("", library.GetErrorText());
    EXPECT_FALSE(library.GetFlag());

    const auto answer = library.GetFunction<int (*)()>("TestDylibAnswer");
    ASSERT_NE(nullptr, answer);
    EXPECT_EQ(42, answer());
    const auto add = library.GetFunction<int (*)(int, int)>("TestDylibAdd");
    ASSERT_NE(nullptr, add);
    EXPECT_EQ(5, add(2, 3));
    EXPECT_EQ(nullptr, library.GetSymbol("NoSuchEntryPoint"));
}

TEST(DynamicLibraryTest, DestructionReleasesTheLibrary)
{
    {
        DynamicLibrary library;
        ASSERT_TRUE(library.LoadLib(TEST_DYLIB_PATH, true));
        EXPECT_TRUE(library.GetFlag());
        EXPECT_TRUE(Platform::IsLibraryLoaded(TEST_DYLIB_PATH));
    }
    EXPECT_FALSE(Platform::IsLibraryLoaded(TEST_DYLIB_PATH));
}

TEST(DynamicLibraryTest, FailedLoadKeepsTheSystemsReason)
{
    Testing::TempFolder folder;
    const std::string missing = folder.String() + "/x64/sqlite.so";
    const std::string notALibrary = folder.Write("notes.so", std::string(200, 'x'));
    const std::string empty = folder.Write("empty.so", "");
    const std::pair<std::string, std::string> cases[] = {
        {missing, missing + ": cannot open shared object file: No such file or directory"},
        {notALibrary, notALibrary + ": invalid ELF header"},
        {empty, empty + ": file too short"},
    };
    for (const auto& [path, reason] : cases)
    {
        DynamicLibrary library;
        EXPECT_FALSE(library.LoadLib(path, false)) << path;
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_EQ(reason, library.GetErrorText());
        EXPECT_EQ(nullptr, library.GetSymbol("TestDylibAnswer"));
    }
}

TEST(DynamicLibraryTest, LoadingAgainReplacesTheLibraryAndClearsTheReason)
{
    DynamicLibrary library;
    EXPECT_FALSE(library.LoadLib("/nonexistent/folder/lib.so", false));
    EXPECT_FALSE(library.GetErrorText().empty());
    ASSERT_TRUE(library.LoadLib(TEST_DYLIB_PATH, false));
    EXPECT_EQ("", library.GetErrorText());
    EXPECT_FALSE(library.LoadLib("/nonexistent/folder/lib.so", false));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_FALSE(Platform::IsLibraryLoaded(TEST_DYLIB_PATH));
}

} // namespace
