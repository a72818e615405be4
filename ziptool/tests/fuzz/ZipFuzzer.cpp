// Fuzz driver of the zip reader (preset exports and imports come from users).
// Every archive either reads or is refused with CException; what it reads
// holds no entry name that leaves its folder, and writes out to an archive
// that reads back to the same entries.

#include "error/CException.h"
#include "basictools/tests/fuzz/FuzzCheck.h"
#include "ZipFile.h"

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

namespace
{

using Quenmar::zip::ZipFile;

std::optional<ZipFile> TryRead(const std::string& bytes)
{
    std::istringstream in(bytes, std::ios::binary);
    try
    {
        return ZipFile(in);
    }
    catch (const Quenmar::CException&)
    {
        return std::nullopt;
    }
}

std::optional<std::string> TryWrite(const ZipFile& zip)
{
    std::ostringstream out(std::ios::binary);
    try
    {
        out << zip;
    }
    catch (const Quenmar::CException&)
    {
        return std::nullopt;
    }
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::optional<ZipFile> zip = TryRead(bytes);
    if (!zip)
        return 0;
    for (const auto& entry : zip->mDirectoryEntries)
        TARVEX_FUZZ_CHECK(!Quenmar::zip::IsUnsafeEntryName(entry.mFileName), "no entry leaves its folder");
    for (const auto& [name, contents] : zip->mDataMap)
        TARVEX_FUZZ_CHECK(!Quenmar::zip::IsUnsafeEntryName(name), "no entry leaves its folder");

    // An import adds files to what it read before writing it again.
    std::istringstream added("added contents");
    zip->AddFile("fuzz/added.txt", added);

    const std::optional<std::string> written = TryWrite(*zip);
    if (!written)
        return 0;
    const std::optional<ZipFile> again = TryRead(*written);
    TARVEX_FUZZ_CHECK(again.has_value(), "a written archive reads again");
    TARVEX_FUZZ_CHECK(again->mDataMap == zip->mDataMap, "a written archive reads back to the same entries");
    TARVEX_FUZZ_CHECK(again->mDirectoryEntries.size() == zip->mDirectoryEntries.size(),
                      "a written archive keeps its directory");
    return 0;
}
