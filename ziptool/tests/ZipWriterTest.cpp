#include "ZipTestSupport.h"

#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"
#include "error/CException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <streambuf>

using namespace Quenmar;
using namespace Quenmar::Testing;

namespace
{

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
    {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// a.txt ("abc") at 0 and b.txt ("hello") at 38, both 2024-01-05 14:03:58; the central directory of
// 102 bytes at 78; the end record says 2 entries.
const std::string kSmallArchiveHex = "504b03040000000000007d702558c2412435030000000300000005000000612e"
                                     "747874616263504b03040000000000007d70255886a610360500000005000000"
                                     "05000000622e74787468656c6c6f504b010200000000000000007d702558c241"
                                     "24350300000003000000050000000000000000000000000000000000612e7478"
                                     "74504b010200000000000000007d70255886a610360500000005000000050000"
                                     "000000000000000000000026000000622e747874504b05060000000002000200"
                                     "660000004e0000000000";

TEST(ZipWriterTest, SmallArchiveIsByteExact)
{
    const zip::ZipFile archive = MakeSmallArchive();
    ASSERT_EQ(2u, archive.mDirectoryEntries.size());
    EXPECT_EQ(0u, archive.mDirectoryEntries[0].mLocalHeaderOffset);
    EXPECT_EQ(38u, archive.mDirectoryEntries[1].mLocalHeaderOffset);
    EXPECT_EQ(0x352441C2u, archive.mDirectoryEntries[0].mCrc32);
    const std::string bytes = WriteArchive(archive);
    EXPECT_EQ(202u, bytes.size());
    EXPECT_EQ(FromHex(kSmallArchiveHex), bytes);
}

TEST(ZipWriterTest, OtherToolsAcceptTheArchive)
{
    const bool hasUnzip = HasCommand("unzip");
    const bool hasPython = HasCommand("python3");
    if (!hasUnzip && !hasPython)
    {
        GTEST_SKIP() << "neither unzip nor python3 is installed";
    }
    TempFolder folder;
    // The byte-exact archive above, and the same with an empty entry in a folder.
    const std::string exact = folder.Write("exact.zip", FromHex(kSmallArchiveHex));
    zip::ZipFile archive = MakeSmallArchive();
    std::istringstream empty("");
    ASSERT_TRUE(archive.AddFile("bank/empty.txt", empty));
    const std::string withEmpty = folder.Write("small.zip", WriteArchive(archive));
    for (const std::string& path : {exact, withEmpty})
    {
        SCOPED_TRACE(path);
        if (hasUnzip)
        {
            EXPECT_EQ(0, std::system(("unzip -tq " + path + " > /dev/null").c_str()));
        }
        if (hasPython)
        {
            const std::string check =
                "python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                "assert z.testzip() is None; assert z.read('a.txt') == b'abc'; assert "
                "z.read('b.txt') == b'hello'; "
                "assert all(i.compress_type == zipfile.ZIP_STORED for i in z.infolist()); "
                "assert z.getinfo('a.txt').date_time == (2024, 1, 5, 14, 3, 58); "
                "assert len(z.infolist()) == 2 or z.read('bank/empty.txt') == b''\" " +
                path;
            EXPECT_EQ(0, std::system(check.c_str()));
        }
    }
}

TEST(ZipWriterTest, EmptyStreamGivesAnEmptyEntry)
{
    zip::ZipFile archive;
    std::istringstream empty("");
    ASSERT_TRUE(archive.AddFile("empty", empty));
    const zip::ZipDirectoryEntry& entry = archive.mDirectoryEntries.at(0);
    EXPECT_EQ(0u, entry.mCrc32);
    EXPECT_EQ(0u, entry.mCompressedSize);
    EXPECT_EQ(0u, entry.mUncompressedSize);
    EXPECT_EQ("", archive.mDataMap.at("empty"));
}

TEST(ZipWriterTest, StreamIsReadFromItsBeginningWhateverItsPosition)
{
    zip::ZipFile archive;
    std::istringstream in("0123456789");
    in.seekg(7);
    ASSERT_TRUE(archive.AddFile("digits", in));
    EXPECT_EQ("0123456789", archive.mDataMap.at("digits"));
}

TEST(ZipWriterTest, AddingANameTwiceIsRefusedAndChangesNothing)
{
    SingletonLogCapture log;
    zip::ZipFile archive = MakeSmallArchive();
    const std::string before = WriteArchive(archive);
    std::istringstream other("other");
    EXPECT_FALSE(archive.AddFile("a.txt", other));
    EXPECT_EQ(before, WriteArchive(archive));
    EXPECT_EQ(1, log.Count("common", "warning", "This file a.txt is already in the ZipFile"));
}

TEST(ZipWriterTest, WrittenArchiveReadsBackUnchanged)
{
    const zip::ZipFile archive = MakeSmallArchive();
    std::istringstream in(WriteArchive(archive));
    const zip::ZipFile read(in);
    EXPECT_EQ(archive.mDataMap, read.mDataMap);
    ASSERT_EQ(archive.mDirectoryEntries.size(), read.mDirectoryEntries.size());
    for (size_t i = 0; i < read.mDirectoryEntries.size(); ++i)
    {
        const zip::ZipDirectoryEntry& a = archive.mDirectoryEntries[i];
        const zip::ZipDirectoryEntry& b = read.mDirectoryEntries[i];
        EXPECT_EQ(a.mFileName, b.mFileName);
        EXPECT_EQ(a.mLastModTime, b.mLastModTime);
        EXPECT_EQ(a.mLastModDate, b.mLastModDate);
        EXPECT_EQ(a.mCrc32, b.mCrc32);
        EXPECT_EQ(a.mLocalHeaderOffset, b.mLocalHeaderOffset);
    }
    EXPECT_EQ(WriteArchive(archive), WriteArchive(read));
}

// A stream that claims a size without holding any bytes, to reach the format's limits cheaply.
class HugeStreamBuffer : public std::streambuf
{
public:
    explicit HugeStreamBuffer(std::streamoff size) : mSize(size) {}

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override
    {
        const off_type base = dir == std::ios_base::end ? mSize : (dir == std::ios_base::cur ? mPosition : 0);
        mPosition = base + offset;
        return pos_type(mPosition);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode) override
    {
        mPosition = position;
        return position;
    }

private:
    std::streamoff mSize;
    std::streamoff mPosition = 0;
};

TEST(ZipWriterTest, WhatDoesNotFitTheFormatIsRefusedAndLeavesNoName)
{
    struct LimitCase
    {
        const char* mWhat;
        std::streamoff mSize;
        size_t mPresetEntries;
        std::string mName;
        std::string mReason;
    };
    const LimitCase cases[] = {
        {"contents of 4 GiB", std::streamoff{1} << 32, 0, "big.bin", "its contents are 4 GiB or more"},
        {"archive passing 4 GiB", 0xFFFFFFF0, 1, "big.bin", "the archive would pass 4 GiB"},
        {"65536th entry", 0, 0xFFFF, "last.txt", "the archive already holds 65535 entries"},
        {"name of 65536 bytes", 0, 0, std::string(0x10000, 'n'), "its name is longer than 65535 bytes"},
    };
    for (const LimitCase& c : cases)
    {
        SingletonLogCapture log;
        zip::ZipFile archive;
        for (size_t i = 0; i < c.mPresetEntries; ++i)
        {
            zip::ZipDirectoryEntry entry;
            entry.mFileName = "e" + std::to_string(i);
            archive.mDataMap[entry.mFileName] = "x";
            entry.mCompressedSize = entry.mUncompressedSize = 1;
            archive.mDirectoryEntries.push_back(entry);
        }
        HugeStreamBuffer buffer(c.mSize);
        std::istream in(&buffer);
        EXPECT_FALSE(archive.AddFile(c.mName, in)) << c.mWhat;
        EXPECT_EQ(0u, archive.mDataMap.count(c.mName)) << c.mWhat;
        EXPECT_EQ(c.mPresetEntries, archive.mDirectoryEntries.size()) << c.mWhat;
        EXPECT_EQ(1, log.Count("common", "error",
                               "This file " + c.mName + " cannot be added to the ZipFile: " + c.mReason))
            << c.mWhat;
    }
}

TEST(ZipWriterTest, InconsistentArchiveRefusesAddFileAndLeavesNoName)
{
    SingletonLogCapture log;
    zip::ZipFile archive = MakeSmallArchive();
    archive.mDataMap.erase("b.txt");
    std::istringstream in("new");
    EXPECT_FALSE(archive.AddFile("c.txt", in));
    EXPECT_EQ(0u, archive.mDataMap.count("c.txt"));
    EXPECT_EQ(2u, archive.mDirectoryEntries.size());
    EXPECT_EQ(1, log.Count("common", "warning",
                           "This file b.txt is in the directories entry but not in the data map"));
}

TEST(ZipWriterTest, WritingADirectoryEntryWithoutContentsThrows)
{
    SingletonLogCapture log;
    zip::ZipFile archive = MakeSmallArchive();
    archive.mDataMap.erase("a.txt");
    std::ostringstream out;
    try
    {
        out << archive;
        ADD_FAILURE() << "wrote a corrupted archive";
    }
    catch (const CException& e)
    {
        EXPECT_EQ("ZipFile is corrupted, a directory entry does not exist in datas", MessageOf(e));
    }
    EXPECT_EQ(
        1, log.Count("common", "error", "ZipFile is corrupted, a directory entry does not exist in datas"));
}

TEST(ZipWriterTest, TooManyDirectoryEntriesAreNotWritten)
{
    zip::ZipFile archive;
    archive.mDirectoryEntries.resize(0x10000);
    std::ostringstream out;
    try
    {
        out << archive;
        ADD_FAILURE() << "wrapped the entry count";
    }
    catch (const CException& e)
    {
        EXPECT_EQ("ZipFile cannot be written, it has more than 65535 entries", MessageOf(e));
    }
}

TEST(ZipWriterTest, LocalTimeIsRecordedInMsDosForm)
{
    auto msDos = [](std::time_t time)
    {
        std::tm local{};
        localtime_r(&time, &local);
        return std::make_pair((local.tm_year + 1900 - 1980) * 512 + (local.tm_mon + 1) * 32 + local.tm_mday,
                              local.tm_hour * 2048 + local.tm_min * 32 + local.tm_sec / 2);
    };
    zip::ZipFile archive;
    std::istringstream in("x");
    const auto before = msDos(std::time(nullptr));
    ASSERT_TRUE(archive.AddFile("x", in));
    const auto after = msDos(std::time(nullptr));
    const zip::ZipDirectoryEntry& entry = archive.mDirectoryEntries.at(0);
    const std::pair<int, int> recorded(entry.mLastModDate, entry.mLastModTime);
    EXPECT_TRUE(recorded >= before && recorded <= after);
}

} // namespace
