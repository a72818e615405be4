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

} // namespace
