// Files replaced whole: the copy through a temporary file beside its target,
// its fallback where the kernel refuses to copy, the write that leaves an
// unchanged file alone, and the copies kept of unreadable files.

#include "TestFolders.h"

#include "stlutils/FileReplacement.h"
#include "stlutils/UnreadableCopy.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Quenmar::CopyFileSafely;
using Quenmar::CopyMode;
using Quenmar::Testing::TempFolder;

std::string ReadFile(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// Kernel copies as file systems give them: the real one, and failures seen
/// in the field, each of which leaves the bytes it managed in the target.
bool RealCopy(const fs::path& from, const fs::path& to, std::error_code& error)
{
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
}

bool RefusedAcrossFileSystems(const fs::path&, const fs::path& to, std::error_code& error)
{
    // As the copy of a well-known library does: the target is made empty, then the kernel refuses.
    WriteFile(to, "");
    error = std::make_error_code(std::errc::cross_device_link);
    return false;
}

bool NotOfferedHere(const fs::path&, const fs::path&, std::error_code& error)
{
    error = std::make_error_code(std::errc::operation_not_supported);
    return false;
}

bool DiskFullHalfWay(const fs::path& from, const fs::path& to, std::error_code& error)
{
    const std::string text = ReadFile(from);
    WriteFile(to, text.substr(0, text.size() / 2));
    error = std::make_error_code(std::errc::no_space_on_device);
    return false;
}

bool ShortButSaysDone(const fs::path& from, const fs::path& to, std::error_code&)
{
    const std::string text = ReadFile(from);
    WriteFile(to, text.substr(0, text.size() - 1));
    return true;
}

} // namespace

// Whatever the kernel's copy does, the target is either the whole source or
// as it was, and no temporary file stays behind.
TEST(CopyFileSafely, TheTargetIsTheWholeSourceOrAsItWas)
{
    struct Case
    {
        const char* mWhat;
        Quenmar::WholeFileCopy mKernelCopy;
        bool mCopied;
        std::errc mError;
    };
    const std::vector<Case> cases = {
        {"the kernel copies", RealCopy, true, std::errc{}},
        {"refused across file systems", RefusedAcrossFileSystems, true, std::errc{}},
        {"not offered by the file system", NotOfferedHere, true, std::errc{}},
        {"a full disk", DiskFullHalfWay, false, std::errc::no_space_on_device},
        {"a short copy said to be done", ShortButSaysDone, false, std::errc::io_error},
    };
    // Larger than one buffer of the fallback, with every byte value.
    std::string source(200000, '\0');
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<char>(i * 7 % 256);
    for (const bool targetExists : {false, true})
        for (const Case& test : cases)
        {
            SCOPED_TRACE(std::string(test.mWhat) + (targetExists ? ", over a file" : ", new file"));
            TempFolder folder;
            const fs::path from = folder.Path() / "source";
            const fs::path to = folder.Path() / "target";
            WriteFile(from, source);
            fs::permissions(from, fs::perms::owner_read | fs::perms::group_read);
            if (targetExists)
                WriteFile(to, "the previous target");
            std::error_code error;
            EXPECT_EQ(CopyFileSafely(from.string(), to.string(), CopyMode::ReplaceExisting, error,
                                     test.mKernelCopy),
                      test.mCopied);
            EXPECT_TRUE(test.mCopied ? !error : error == test.mError) << error.message();
            if (test.mCopied)
            {
                EXPECT_EQ(ReadFile(to), source);
                EXPECT_EQ(fs::status(to).permissions(), fs::status(from).permissions());
            }
            else if (targetExists)
                EXPECT_EQ(ReadFile(to), "the previous target");
            else
                EXPECT_FALSE(fs::exists(to));
            const std::vector<std::string> expected = test.mCopied || targetExists
                                                          ? std::vector<std::string>{"source", "target"}
                                                          : std::vector<std::string>{"source"};
            EXPECT_EQ(Names(folder.Path()), expected);
        }
}

TEST(CopyFileSafely, KeepingAnExistingTargetAndFailuresBeforeTheCopy)
{
    TempFolder folder;
    const fs::path from = folder.Path() / "source";
    const fs::path to = folder.Path() / "target";
    WriteFile(from, "new");
    std::error_code error;
    ASSERT_TRUE(CopyFileSafely(from.string(), to.string(), CopyMode::KeepExisting, error));
    EXPECT_EQ(ReadFile(to), "new");

    WriteFile(from, "newer");
    EXPECT_FALSE(CopyFileSafely(from.string(), to.string(), CopyMode::KeepExisting, error));
    EXPECT_EQ(error, std::errc::file_exists);
    EXPECT_EQ(ReadFile(to), "new");

    EXPECT_FALSE(
        CopyFileSafely((folder.Path() / "missing").string(), to.string(), CopyMode::ReplaceExisting, error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(CopyFileSafely(from.string(), (folder.Path() / "no" / "folder").string(),
                                CopyMode::ReplaceExisting, error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(ReadFile(to), "new");
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"source", "target"}));
}

// A copy that replaces its target renames over it: a FIFO, a link to one or a
// folder at the target's path stays as it is, and the copy is refused.
TEST(CopyFileSafely, WhatIsNotARegularFileIsNeverReplaced)
{
    TempFolder folder;
    const fs::path from = folder.Path() / "source";
    WriteFile(from, "new");
    const fs::path fifo = folder.Path() / "fifo";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    const fs::path link = folder.Path() / "link";
    fs::create_symlink(fifo, link);
    const fs::path directory = folder.Path() / "folder";
    fs::create_directory(directory);
    for (const fs::path& target : {fifo, link, directory})
    {
        const fs::file_type type = fs::symlink_status(target).type();
        std::error_code error;
        EXPECT_FALSE(CopyFileSafely(from.string(), target.string(), CopyMode::ReplaceExisting, error))
            << target;
        EXPECT_EQ(error, std::errc::invalid_argument) << target;
        EXPECT_EQ(fs::symlink_status(target).type(), type) << target;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"fifo", "folder", "link", "source"}));
}

TEST(WriteFileAtomicallyIfChanged, AFileHoldingTheTextIsLeftAlone)
{
    TempFolder folder;
    const fs::path file = folder.Path() / "tag.json";
    std::error_code error;
    ASSERT_TRUE(Quenmar::xml_tools::WriteFileAtomicallyIfChanged(file.string(), "{}", error));
    const auto old = fs::last_write_time(file) - std::chrono::hours(1);
    fs::last_write_time(file, old);
    ASSERT_TRUE(Quenmar::xml_tools::WriteFileAtomicallyIfChanged(file.string(), "{}", error));
    EXPECT_EQ(fs::last_write_time(file), old);
    for (const std::string text : {"{ }", "{}\n", ""})
    {
        ASSERT_TRUE(Quenmar::xml_tools::WriteFileAtomicallyIfChanged(file.string(), text, error));
        EXPECT_EQ(ReadFile(file), text);
    }
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"tag.json"});
}

// A file that stays unreadable across tries is kept once; another damage
// gets a copy of its own.
TEST(KeepUnreadableCopy, ACopyIsKeptOncePerContent)
{
    TempFolder folder;
    const fs::path file = folder.Path() / "tag.json";
    WriteFile(file, "{cut");
    std::error_code error;
    EXPECT_EQ(Quenmar::KeepUnreadableCopy(file.string(), error), file.string() + ".unreadable");
    EXPECT_EQ(Quenmar::KeepUnreadableCopy(file.string(), error), file.string() + ".unreadable");
    WriteFile(file, "{other");
    EXPECT_EQ(Quenmar::KeepUnreadableCopy(file.string(), error), file.string() + ".unreadable-1");
    EXPECT_EQ(ReadFile(file.string() + ".unreadable"), "{cut");
    EXPECT_EQ(ReadFile(file.string() + ".unreadable-1"), "{other");
    EXPECT_EQ(Names(folder.Path()),
              (std::vector<std::string>{"tag.json", "tag.json.unreadable", "tag.json.unreadable-1"}));
}
