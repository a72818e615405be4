#include "ZipFile.h"

#include "ZipFormat.h"

namespace Quenmar::zip
{

namespace
{

class LittleEndianWriter
{
public:
    explicit LittleEndianWriter(std::ostream& out) : mOut(out) {}

    void U16(uint16_t value)
    {
        const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
        Bytes(bytes, 2);
    }

    void U32(uint32_t value)
    {
        const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                               static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
        Bytes(bytes, 4);
    }

    void Text(const std::string& text) { Bytes(text.data(), text.size()); }

    uint64_t Position() const { return mPosition; }

private:
    void Bytes(const char* data, size_t size)
    {
        mOut.write(data, static_cast<std::streamsize>(size));
        mPosition += size;
    }

    std::ostream& mOut;
    uint64_t mPosition = 0;
};

uint16_t Length16(const std::string& text, const char* what, const std::string& name)
{
    if (text.size() > 0xFFFF)
    {
        detail::Fail(std::string("ZipFile cannot be written, the ") + what + " of " + name +
                     " is longer than 65535 bytes");
    }
    return static_cast<uint16_t>(text.size());
}

uint32_t Offset32(uint64_t value)
{
    if (value > ZipFile::kMaxSize)
    {
        detail::Fail("ZipFile cannot be written, it would pass 4 GiB");
    }
    return static_cast<uint32_t>(value);
}

} // namespace

std::ostream& operator<<(std::ostream& out, const ZipFile& zip)
{
    using namespace detail;

    if (zip.mDirectoryEntries.size() > ZipFile::kMaxEntries)
    {
        Fail("ZipFile cannot be written, it has more than 65535 entries");
    }

    out.seekp(0);
    LittleEndianWriter writer(out);

    // Local headers at the positions they really take: an archive read with extra fields in its
    // local headers is written without them, so its recorded offsets no longer hold.
    std::vector<uint32_t> offsets;
    offsets.reserve(zip.mDirectoryEntries.size());
    for (const ZipDirectoryEntry& entry : zip.mDirectoryEntries)
    {
        const auto found = zip.mDataMap.find(entry.mFileName);
        if (found == zip.mDataMap.end())
        {
            Fail("ZipFile is corrupted, a directory entry does not exist in datas");
        }
        if (found->second.size() != entry.mCompressedSize)
        {
            Fail("ZipFile is corrupted, the contents of " + entry.mFileName +
                 " do not have the size of its directory entry");
        }
        offsets.push_back(Offset32(writer.Position()));
        writer.U32(kLocalHeaderSignature);
        writer.U16(entry.mVersionNeeded);
        writer.U16(entry.mFlags);
        writer.U16(entry.mCompressionMethod);
        writer.U16(entry.mLastModTime);
        writer.U16(entry.mLastModDate);
        writer.U32(entry.mCrc32);
        writer.U32(entry.mCompressedSize);
        writer.U32(entry.mUncompressedSize);
        writer.U16(Length16(entry.mFileName, "name", entry.mFileName));
        writer.U16(0);
        writer.Text(entry.mFileName);
        writer.Text(found->second);
    }

    const uint32_t directoryStart = Offset32(writer.Position());
    for (size_t i = 0; i < zip.mDirectoryEntries.size(); ++i)
    {
        const ZipDirectoryEntry& entry = zip.mDirectoryEntries[i];
        writer.U32(kCentralRecordSignature);
        writer.U16(entry.mVersionMadeBy);
        writer.U16(entry.mVersionNeeded);
        writer.U16(entry.mFlags);
        writer.U16(entry.mCompressionMethod);
        writer.U16(entry.mLastModTime);
        writer.U16(entry.mLastModDate);
        writer.U32(entry.mCrc32);
        writer.U32(entry.mCompressedSize);
        writer.U32(entry.mUncompressedSize);
        writer.U16(Length16(entry.mFileName, "name", entry.mFileName));
        writer.U16(Length16(entry.mExtraField, "extra field", entry.mFileName));
        writer.U16(Length16(entry.mFileComment, "comment", entry.mFileName));
        writer.U16(entry.mDiskNumberStart);
        writer.U16(entry.mInternalAttributes);
        writer.U32(entry.mExternalAttributes);
        writer.U32(offsets[i]);
        writer.Text(entry.mFileName);
        writer.Text(entry.mExtraField);
        writer.Text(entry.mFileComment);
    }
    const uint32_t directorySize = Offset32(writer.Position() - directoryStart);

    const auto count = static_cast<uint16_t>(zip.mDirectoryEntries.size());
    writer.U32(kEndRecordSignature);
    writer.U16(0);
    writer.U16(0);
    writer.U16(count);
    writer.U16(count);
    writer.U32(directorySize);
    writer.U32(directoryStart);
    writer.U16(0);
    return out;
}

} // namespace Quenmar::zip
