#include "ZipTestSupport.h"

#include <cstdlib>
#include <sstream>

namespace Quenmar::Testing
{

zip::ZipFile MakeSmallArchive()
{
    zip::ZipFile archive;
    std::istringstream a("abc");
    std::istringstream b("hello");
    archive.AddFile("a.txt", a);
    archive.AddFile("b.txt", b);
    for (zip::ZipDirectoryEntry& entry : archive.mDirectoryEntries)
    {
        entry.mLastModTime = 14 * 2048 + 3 * 32 + 58 / 2;      // 14:03:58
        entry.mLastModDate = (2024 - 1980) * 512 + 1 * 32 + 5; // 2024-01-05
    }
    return archive;
}

std::string WriteArchive(const zip::ZipFile& archive)
{
    std::ostringstream out;
    out << archive;
    return out.str();
}

void Put16(std::string& bytes, size_t at, uint16_t value)
{
    bytes.at(at) = static_cast<char>(value & 0xFF);
    bytes.at(at + 1) = static_cast<char>(value >> 8);
}

void Put32(std::string& bytes, size_t at, uint32_t value)
{
    Put16(bytes, at, static_cast<uint16_t>(value & 0xFFFF));
    Put16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

std::string FixturePath(const std::string& name)
{
    return std::string(TARVEX_SOURCE_DIR) + "/ziptool/tests/fixtures/" + name;
}

bool HasCommand(const std::string& name)
{
    return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

} // namespace Quenmar::Testing
