#include "ZipTestSupport.h"

#include "error/CException.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

using namespace Quenmar;
using namespace Quenmar::Testing;

namespace
{

zip::ZipFile ReadBytes(const std::string& bytes)
{
    std::istringstream in(bytes);
    return zip::ZipFile(in);
}

zip::ZipFile ReadFixture(const std::string& name)
{
    std::ifstream in(FixturePath(name), std::ios::binary);
    EXPECT_TRUE(in.is_open()) << name;
    return zip::ZipFile(in);
}

TEST(ZipReaderTest, ReadsAnArchiveMadeByZipWithExtraFields)
{
    const zip::ZipFile archive = ReadFixture("made-by-zip.zip");
    ASSERT_EQ(3u, archive.mDirectoryEntries.size());
    EXPECT_EQ("first preset\n", archive.mDataMap.at("a.txt"));
    EXPECT_EQ(std::string("bank image bytes \001\002\003"), archive.mDataMap.at("bank/b.img"));
    EXPECT_EQ("", archive.mDataMap.at("empty.txt"));
    EXPECT_FALSE(archive.mDirectoryEntries[0].mExtraField.empty());
    EXPECT_EQ((2024 - 1980) * 512 + 32 + 5, archive.mDirectoryEntries[0].mLastModDate);
}

TEST(ZipReaderTest, ReadsWhatZipMakesNow)
{
    if (!HasCommand("zip"))
    {
        GTEST_SKIP() << "zip is not installed";
    }
    TempFolder folder;
    folder.Write("in/preset.xml", "<preset name=\"Bass\"/>");
    folder.Write("in/images/bank.png", std::string("\x89PNG\r\n\x1a\n", 8));
    const std::string command = "cd " + folder.String() + "/in && zip -q -0 -r ../made.zip preset.xml images";
    ASSERT_EQ(0, std::system(command.c_str()));
    std::ifstream in(folder.String() + "/made.zip", std::ios::binary);
    const zip::ZipFile archive(in);
    EXPECT_EQ("<preset name=\"Bass\"/>", archive.mDataMap.at("preset.xml"));
    EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), archive.mDataMap.at("images/bank.png"));
    EXPECT_EQ("", archive.mDataMap.at("images/")); // the folder's own entry
}

TEST(ZipReaderTest, ArchiveReadWithExtraFieldsIsWrittenWithTrueOffsets)
{
    const zip::ZipFile archive = ReadFixture("made-by-zip.zip");
    const std::string written = WriteArchive(archive);
    const zip::ZipFile again = ReadBytes(written);
    EXPECT_EQ(archive.mDataMap, again.mDataMap);
    if (HasCommand("unzip"))
    {
        TempFolder folder;
        const std::string path = folder.Write("rewritten.zip", written);
        EXPECT_EQ(0, std::system(("unzip -tq " + path + " > /dev/null").c_str()));
    }
}

TEST(ZipReaderTest, StreamsThatAreNotArchivesGiveAnEmptyArchive)
{
    for (const std::string& bytes : {std::string(), std::string("PK"), std::string("just some text\n")})
    {
        SingletonLogCapture log;
        const zip::ZipFile archive = ReadBytes(bytes);
        EXPECT_TRUE(archive.mDataMap.empty());
        EXPECT_TRUE(archive.mDirectoryEntries.empty());
        EXPECT_EQ(1, log.Count("common", "warning", "there is no data in this zip, or it is corrupted"));
    }
}

TEST(ZipReaderTest, MisplacedDirectoryOffsetIsLoggedAndTheArchiveRead)
{
    SingletonLogCapture log;
    std::string bytes = WriteArchive(MakeSmallArchive());
    Put32(bytes, 196, 77);
    const zip::ZipFile archive = ReadBytes(bytes);
    EXPECT_EQ("hello", archive.mDataMap.at("b.txt"));
    EXPECT_EQ(
        1, log.Count("common", "error",
                     "the position of the central directory computed by parsing the file and the one using "
                     "the end central dir are different"));
}

TEST(ZipReaderTest, SafeNamesWithDotsAreKept)
{
    zip::ZipFile archive;
    for (const char* name : {"a..b.txt", "dir/..x/y", "...", "bank/./c"})
    {
        std::istringstream in(name);
        ASSERT_TRUE(archive.AddFile(name, in));
    }
    const zip::ZipFile read = ReadBytes(WriteArchive(archive));
    EXPECT_EQ(4u, read.mDataMap.size());
}

// Layout of the small archive: local headers of a.txt at 0 and b.txt at 38 (contents at 35 and 73),
// central records at 78 and 129, end record at 180; 202 bytes.
struct MalformedCase
{
    const char* mWhat;
    std::function<void(std::string&)> mDamage;
    std::string mMessage;
};

std::string Crc(const std::string& bytes)
{
    return std::to_string(zip::ComputeZipCrc32(bytes));
}

const MalformedCase kMalformed[] = {
    {"contents size past the end", [](std::string& b) { Put32(b, 18, 1000); },
     "incorrect file format, the contents of a.txt at position 35 runs past the end of the zip file (202 "
     "bytes)"},
    {"file cut inside contents", [](std::string& b) { b.resize(76); },
     "incorrect file format, the contents of b.txt at position 73 runs past the end of the zip file (76 "
     "bytes)"},
    {"file cut inside the end record", [](std::string& b) { b.resize(192); },
     "incorrect file format, the end of central directory record at position 184 runs past the end of the "
     "zip "
     "file (192 bytes)"},
    {"file cut after the local records", [](std::string& b) { b.resize(78); },
     "incorrect file format, a record signature at position 78 runs past the end of the zip file (78 bytes)"},
    {"name length past the end", [](std::string& b) { Put16(b, 26, 0xFFFF); },
     "incorrect file format, the name of a local header at position 30 runs past the end of the zip file "
     "(202 "
     "bytes)"},
    {"central name length past the end", [](std::string& b) { Put16(b, 106, 0xFFFF); },
     "incorrect file format, a central directory record at position 124 runs past the end of the zip file "
     "(202 "
     "bytes)"},
    {"local header offset past the end", [](std::string& b) { Put32(b, 171, 5000); },
     "incorrect file format, the local header of b.txt at position 5000 runs past the end of the zip file "
     "(202 "
     "bytes)"},
    {"local header offset near the end", [](std::string& b) { Put32(b, 171, 200); },
     "incorrect file format, the local header of b.txt at position 200 runs past the end of the zip file "
     "(202 "
     "bytes)"},
    {"local header offset onto other data", [](std::string& b) { Put32(b, 171, 35); },
     "incorrect file format, signature of local header in zip file is " + std::to_string(0x50636261u)},
    {"more entries than records",
     [](std::string& b)
     {
         Put16(b, 188, 3);
         Put16(b, 190, 3);
     },
     "incorrect file format, signature of dir central in zip file is 101010256"},
    {"compressed entry",
     [](std::string& b)
     {
         Put16(b, 8, 8);
         Put16(b, 88, 8);
     },
     "unsupported zip entry a.txt: compression method 8, only stored entries (method 0) can be read"},
    {"data descriptor", [](std::string& b) { Put16(b, 6, 0x0008); },
     "unsupported zip entry a.txt: its sizes and CRC-32 follow its contents in a data descriptor"},
    {"data descriptor flagged in the directory only", [](std::string& b) { Put16(b, 137, 0x0008); },
     "unsupported zip entry b.txt: its sizes and CRC-32 follow its contents in a data descriptor"},
    {"contents changed", [](std::string& b) { b[35] = 'x'; },
     "incorrect zip entry a.txt: its contents have the CRC-32 " + Crc("xbc") + " but the archive records " +
         Crc("abc")},
    {"end record signature", [](std::string& b) { Put32(b, 180, 0x06064b50); },
     "incorrect file format, signature of end dir central in zip file is 101075792"},
    {"second disk", [](std::string& b) { Put16(b, 184, 1); },
     "We dont support more than one disk, this disk id is 1the central dir records start on disk 0"},
    {"directory on another disk", [](std::string& b) { Put16(b, 186, 2); },
     "We dont support more than one disk, this disk id is 0the central dir records start on disk 2"},
    {"entry counts differ", [](std::string& b) { Put16(b, 188, 1); },
     "We dont support more than one disk, this disk id is "},
    {"local header disagrees with its directory entry", [](std::string& b) { Put32(b, 94, 7); },
     "incorrect local header always <local value>[<directory value>]\n" + std::string(284, ' ') +
         "crc32, compressedsize, uncompressed, compressmethod, filename \n" + Crc("abc") +
         "[7]\n3[3]\n3[3]\n0[0]\n"
         "a.txt[a.txt]\n"},
};

TEST(ZipReaderTest, EachMalformedArchiveGivesItsError)
{
    const std::string good = WriteArchive(MakeSmallArchive());
    for (const MalformedCase& c : kMalformed)
    {
        SingletonLogCapture log;
        std::string bytes = good;
        c.mDamage(bytes);
        try
        {
            ReadBytes(bytes);
            ADD_FAILURE() << "accepted: " << c.mWhat;
        }
        catch (const CException& e)
        {
            EXPECT_EQ(c.mMessage, MessageOf(e)) << c.mWhat;
            EXPECT_EQ(1, log.Count("common", "error", c.mMessage)) << c.mWhat;
        }
    }
}

TEST(ZipReaderTest, UnsafeNamesAreRefused)
{
    for (const std::string name : {"/etc/passwd", "\\windows\\x.dll", "C:\\x.txt", "../evil.txt",
                                   "bank/../../x", "..\\evil.txt", "bank/.."})
    {
        zip::ZipFile archive;
        std::istringstream in("payload");
        ASSERT_TRUE(archive.AddFile(name, in));
        try
        {
            ReadBytes(WriteArchive(archive));
            ADD_FAILURE() << "accepted " << name;
        }
        catch (const CException& e)
        {
            EXPECT_EQ("unsafe zip entry name " + name +
                          ": absolute names and names with a '..' component are refused",
                      MessageOf(e));
        }
    }
}

TEST(ZipReaderTest, ArchivesOtherToolsWriteInFormsItCannotReadAreRefused)
{
    const std::pair<const char*, std::string> fixtures[] = {
        {"deflated.zip",
         "unsupported zip entry packed.txt: compression method 8, only stored entries (method 0) can "
         "be read"},
        {"descriptor.zip",
         "unsupported zip entry streamed.txt: its sizes and CRC-32 follow its contents in a data "
         "descriptor"},
    };
    for (const auto& [name, message] : fixtures)
    {
        try
        {
            ReadFixture(name);
            ADD_FAILURE() << "accepted " << name;
        }
        catch (const CException& e)
        {
            EXPECT_EQ(message, MessageOf(e)) << name;
        }
    }
}

// An archive whose entries lie inside each other: the local header of each entry is the start of the
// contents of the one before, so count entries of about payload bytes each hold count times the
// archive's own size once read.
std::string NestedArchive(int count, const std::string& payload)
{
    struct Nested
    {
        std::string mName;
        std::string mContents;
    };
    std::vector<Nested> entries(static_cast<size_t>(count));
    std::string local = payload;
    for (int i = count - 1; i >= 0; --i)
    {
        Nested& entry = entries[static_cast<size_t>(i)];
        entry.mName = "n" + std::to_string(i) + ".txt";
        entry.mContents = local;
        zip::ZipFile single;
        std::istringstream in(local);
        single.AddFile(entry.mName, in);
        const std::string written = WriteArchive(single);
        // The written archive's local header, without its contents and its directory.
        local = written.substr(0, 30 + entry.mName.size()) + local;
    }
    std::string directory;
    uint32_t offset = 0;
    for (const Nested& entry : entries)
    {
        zip::ZipFile single;
        std::istringstream in(entry.mContents);
        single.AddFile(entry.mName, in);
        const std::string written = WriteArchive(single);
        const size_t recordStart = 30 + entry.mName.size() + entry.mContents.size();
        std::string record = written.substr(recordStart, 46 + entry.mName.size());
        Put32(record, 42, offset);
        directory += record;
        offset += static_cast<uint32_t>(30 + entry.mName.size());
    }
    zip::ZipFile none;
    std::string end = WriteArchive(none);
    Put16(end, 8, static_cast<uint16_t>(count));
    Put16(end, 10, static_cast<uint16_t>(count));
    Put32(end, 12, static_cast<uint32_t>(directory.size()));
    Put32(end, 16, static_cast<uint32_t>(local.size()));
    return local + directory + end;
}

// The small archive with the directory record of b.txt replaced by a second one of a.txt.
std::string TwoRecordsOfOneHeader()
{
    std::string bytes = WriteArchive(MakeSmallArchive());
    bytes.replace(129, 51, bytes.substr(78, 51));
    return bytes;
}

TEST(ZipReaderTest, EntriesThatShareBytesAreRefusedBeforeTheirContentsAreRead)
{
    const std::string nested = NestedArchive(200, std::string(4096, 'p'));
    ASSERT_LT(nested.size(), 32u * 1024); // and its entries about 200 * 4 KiB
    const std::pair<std::string, std::string> cases[] = {
        {nested, "incorrect file format, the zip entries n0.txt and n1.txt overlap at position 36"},
        {TwoRecordsOfOneHeader(),
         "incorrect file format, the zip entries a.txt and a.txt overlap at position 0"},
    };
    for (const auto& [bytes, message] : cases)
    {
        SingletonLogCapture log;
        EXPECT_EQ(message, ThrownMessage([&] { ReadBytes(bytes); }));
        EXPECT_EQ(1, log.Count("common", "error", message));
    }
}

TEST(ZipReaderTest, TotalsPastTheLimitsAreRefusedFromTheDirectory)
{
    // The contents of a.txt no longer match their CRC-32: an archive refused for its totals is
    // refused before any contents are read.
    std::string damaged = WriteArchive(MakeSmallArchive());
    damaged[35] = 'x';
    std::string declaredHuge = damaged;
    Put32(declaredHuge, 102, 0xFFFFFFFF); // the uncompressed size the directory gives a.txt
    struct Case
    {
        const char* mWhat;
        std::string mBytes;
        zip::ZipReadLimits mLimits;
        std::string mMessage;
    };
    const Case cases[] = {
        {"more entries than the limit",
         damaged,
         {1, zip::ZipFile::kMaxSize},
         "the zip file holds 2 entries, more than the 1 it may hold"},
        {"more bytes than the limit",
         damaged,
         {2, 7},
         "the entries of the zip file hold 8 bytes in all, more than the 7 it may hold"},
        {"sizes past what the format records",
         declaredHuge,
         {},
         "the entries of the zip file hold 4294967300 bytes in all, more than the 4294967295 it may hold"},
    };
    for (const Case& c : cases)
    {
        std::istringstream in(c.mBytes);
        EXPECT_EQ(c.mMessage, ThrownMessage([&] { zip::ZipFile archive(in, c.mLimits); })) << c.mWhat;
    }

    // At the limits, the archive reads.
    std::istringstream in(WriteArchive(MakeSmallArchive()));
    const zip::ZipFile archive(in, zip::ZipReadLimits{2, 8});
    EXPECT_EQ("hello", archive.mDataMap.at("b.txt"));
}

} // namespace
