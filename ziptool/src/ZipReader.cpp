#include "ZipFile.h"

#include "log/LogHelpers.h"
#include "ZipFormat.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace Quenmar::zip
{

namespace
{

using namespace detail;

// Reads little-endian fields at absolute positions; no read may pass the end of the stream, so that
// sizes, offsets and counts taken from the archive can never reach outside it.
class BoundedReader
{
public:
    explicit BoundedReader(std::istream& in) : mIn(in)
    {
        mIn.clear();
        mIn.seekg(0, std::ios::end);
        const std::streamoff end = mIn.tellg();
        mLength = mIn && end > 0 ? static_cast<uint64_t>(end) : 0;
    }

    uint64_t Length() const { return mLength; }
    uint64_t Position() const { return mPosition; }
    void Seek(uint64_t position) { mPosition = position; }

    bool Fits(uint64_t size) const { return mPosition <= mLength && size <= mLength - mPosition; }

    /// Ensures that size bytes from the current position lie inside the stream.
    void Require(uint64_t size, const std::string& what) const
    {
        if (!Fits(size))
        {
            Fail("incorrect file format, " + what + " at position " + std::to_string(mPosition) +
                 " runs past the end of the zip file (" + std::to_string(mLength) + " bytes)");
        }
    }

    void Skip(uint64_t size, const std::string& what)
    {
        Require(size, what);
        mPosition += size;
    }

    std::string Bytes(uint64_t size, const std::string& what)
    {
        Require(size, what);
        std::string bytes(static_cast<size_t>(size), '\0');
        mIn.clear();
        mIn.seekg(static_cast<std::streamoff>(mPosition));
        if (size > 0 && !mIn.read(bytes.data(), static_cast<std::streamsize>(size)))
        {
            Fail("incorrect file format, the zip file cannot be read at position " +
                 std::to_string(mPosition));
        }
        mPosition += size;
        return bytes;
    }

    uint16_t U16(const std::string& what)
    {
        const std::string b = Bytes(2, what);
        return static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | static_cast<uint8_t>(b[1]) << 8);
    }

    uint32_t U32(const std::string& what)
    {
        const std::string b = Bytes(4, what);
        return static_cast<uint32_t>(static_cast<uint8_t>(b[0])) |
               static_cast<uint32_t>(static_cast<uint8_t>(b[1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(b[2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(b[3])) << 24;
    }

private:
    std::istream& mIn;
    uint64_t mLength = 0;
    uint64_t mPosition = 0;
};

const std::string kLocalHeader = "a local header";
const std::string kCentralRecord = "a central directory record";
const std::string kEndRecord = "the end of central directory record";
const std::string kSignature = "a record signature";

[[noreturn]] void FailDataDescriptor(const std::string& name)
{
    Fail("unsupported zip entry " + name + ": its sizes and CRC-32 follow its contents in a data descriptor");
}

// Walks over the local records to find where the central directory really starts.
uint32_t SkipLocalRecords(BoundedReader& reader)
{
    uint32_t signature = kLocalHeaderSignature;
    while (signature == kLocalHeaderSignature)
    {
        reader.Skip(2, kLocalHeader);
        const uint16_t flags = reader.U16(kLocalHeader);
        reader.Skip(10, kLocalHeader);
        const uint32_t compressedSize = reader.U32(kLocalHeader);
        reader.Skip(4, kLocalHeader);
        const uint16_t nameLength = reader.U16(kLocalHeader);
        const uint16_t extraLength = reader.U16(kLocalHeader);
        const std::string name = reader.Bytes(nameLength, "the name of a local header");
        if ((flags & kFlagDataDescriptor) != 0)
        {
            // Its recorded size is not the size of its contents: the walk cannot go on.
            FailDataDescriptor(name);
        }
        reader.Skip(extraLength, "the extra field of " + name);
        reader.Skip(compressedSize, "the contents of " + name);
        signature = reader.U32(kSignature);
    }
    return signature;
}

ZipDirectoryEntry ReadCentralRecord(BoundedReader& reader)
{
    const uint32_t signature = reader.U32(kCentralRecord);
    if (signature != kCentralRecordSignature)
    {
        Fail("incorrect file format, signature of dir central in zip file is " + std::to_string(signature));
    }
    reader.Require(kCentralRecordSize - 4, kCentralRecord);
    ZipDirectoryEntry entry;
    entry.mVersionMadeBy = reader.U16(kCentralRecord);
    entry.mVersionNeeded = reader.U16(kCentralRecord);
    entry.mFlags = reader.U16(kCentralRecord);
    entry.mCompressionMethod = reader.U16(kCentralRecord);
    entry.mLastModTime = reader.U16(kCentralRecord);
    entry.mLastModDate = reader.U16(kCentralRecord);
    entry.mCrc32 = reader.U32(kCentralRecord);
    entry.mCompressedSize = reader.U32(kCentralRecord);
    entry.mUncompressedSize = reader.U32(kCentralRecord);
    const uint16_t nameLength = reader.U16(kCentralRecord);
    const uint16_t extraLength = reader.U16(kCentralRecord);
    const uint16_t commentLength = reader.U16(kCentralRecord);
    entry.mDiskNumberStart = reader.U16(kCentralRecord);
    entry.mInternalAttributes = reader.U16(kCentralRecord);
    entry.mExternalAttributes = reader.U32(kCentralRecord);
    entry.mLocalHeaderOffset = reader.U32(kCentralRecord);
    entry.mFileName = reader.Bytes(nameLength, kCentralRecord);
    entry.mExtraField = reader.Bytes(extraLength, kCentralRecord);
    entry.mFileComment = reader.Bytes(commentLength, kCentralRecord);
    return entry;
}

[[noreturn]] void FailMismatch(uint32_t crc, uint32_t compressed, uint32_t uncompressed, uint16_t method,
                               const std::string& name, const ZipDirectoryEntry& entry)
{
    std::ostringstream message;
    message.imbue(std::locale::classic()); // no digit grouping, whatever the global locale
    message << "incorrect local header always <local value>[<directory value>]\n"
            << std::string(284, ' ') << "crc32, compressedsize, uncompressed, compressmethod, filename \n"
            << crc << '[' << entry.mCrc32 << "]\n"
            << compressed << '[' << entry.mCompressedSize << "]\n"
            << uncompressed << '[' << entry.mUncompressedSize << "]\n"
            << method << '[' << entry.mCompressionMethod << "]\n"
            << name << '[' << entry.mFileName << "]\n";
    Fail(message.str());
}

// Where one directory entry lies in the archive: its local header, then its contents.
struct EntrySpan
{
    uint64_t mHeaderStart = 0;
    uint64_t mContentsStart = 0;
    uint64_t mContentsSize = 0;
    const ZipDirectoryEntry* mEntry = nullptr;

    uint64_t End() const { return mContentsStart + mContentsSize; }
};

// Reads the local header of one directory entry, checking what the archive claims, and finds where
// its contents lie; the contents themselves are not read.
EntrySpan ReadLocalHeader(BoundedReader& reader, const ZipDirectoryEntry& entry)
{
    reader.Seek(entry.mLocalHeaderOffset);
    const std::string header = "the local header of " + entry.mFileName;
    const uint32_t signature = reader.U32(header);
    if (signature != kLocalHeaderSignature)
    {
        Fail("incorrect file format, signature of local header in zip file is " + std::to_string(signature));
    }
    reader.Require(kLocalHeaderSize - 4, header);
    reader.Skip(2, header);
    const uint16_t flags = reader.U16(header);
    const uint16_t method = reader.U16(header);
    reader.Skip(4, header);
    const uint32_t crc = reader.U32(header);
    const uint32_t compressed = reader.U32(header);
    const uint32_t uncompressed = reader.U32(header);
    const uint16_t nameLength = reader.U16(header);
    const uint16_t extraLength = reader.U16(header);
    const std::string name = reader.Bytes(nameLength, header);
    reader.Skip(extraLength, header);

    if (crc != entry.mCrc32 || compressed != entry.mCompressedSize ||
        uncompressed != entry.mUncompressedSize || method != entry.mCompressionMethod ||
        name != entry.mFileName)
    {
        FailMismatch(crc, compressed, uncompressed, method, name, entry);
    }
    if (IsUnsafeEntryName(name))
    {
        Fail("unsafe zip entry name " + name +
             ": absolute names and names with a '..' component are refused");
    }
    if (method != kMethodStored)
    {
        Fail("unsupported zip entry " + name + ": compression method " + std::to_string(method) +
             ", only stored entries (method 0) can be read");
    }
    if (((flags | entry.mFlags) & kFlagDataDescriptor) != 0)
    {
        FailDataDescriptor(name);
    }
    reader.Require(compressed, "the contents of " + name);
    return EntrySpan{entry.mLocalHeaderOffset, reader.Position(), compressed, &entry};
}

// Reads the contents a local header announced and checks them against its CRC-32.
std::string ReadContents(BoundedReader& reader, const EntrySpan& span)
{
    const ZipDirectoryEntry& entry = *span.mEntry;
    reader.Seek(span.mContentsStart);
    std::string contents = reader.Bytes(span.mContentsSize, "the contents of " + entry.mFileName);
    const uint32_t actual = ComputeZipCrc32(contents);
    if (actual != entry.mCrc32)
    {
        Fail("incorrect zip entry " + entry.mFileName + ": its contents have the CRC-32 " +
             std::to_string(actual) + " but the archive records " + std::to_string(entry.mCrc32));
    }
    return contents;
}

// Refuses a directory whose entries would together hold more than the limits allow, before any of
// them is read.
void CheckTotals(const std::vector<ZipDirectoryEntry>& entries, const ZipReadLimits& limits)
{
    uint64_t total = 0;
    for (const ZipDirectoryEntry& entry : entries)
    {
        // A stored entry is read as it is: its compressed size is what it holds, and its
        // uncompressed size what it claims to hold; the larger counts.
        total += std::max(entry.mCompressedSize, entry.mUncompressedSize);
    }
    if (total > limits.mMaxTotalSize)
    {
        Fail("the entries of the zip file hold " + std::to_string(total) + " bytes in all, more than the " +
             std::to_string(limits.mMaxTotalSize) + " it may hold");
    }
}

// Refuses entries whose local headers and contents share bytes: each entry of a well-formed
// archive has its own stretch, so the contents read together are never more than the archive.
void CheckNoOverlap(std::vector<EntrySpan> spans)
{
    std::sort(spans.begin(), spans.end(),
              [](const EntrySpan& a, const EntrySpan& b) { return a.mHeaderStart < b.mHeaderStart; });
    for (size_t i = 1; i < spans.size(); ++i)
    {
        if (spans[i].mHeaderStart < spans[i - 1].End())
        {
            Fail("incorrect file format, the zip entries " + spans[i - 1].mEntry->mFileName + " and " +
                 spans[i].mEntry->mFileName + " overlap at position " +
                 std::to_string(spans[i].mHeaderStart));
        }
    }
}

} // namespace

ZipFile::ZipFile(std::istream& in) : ZipFile(in, ZipReadLimits{}) {}

ZipFile::ZipFile(std::istream& in, const ZipReadLimits& limits)
{
    BoundedReader reader(in);
    if (!reader.Fits(4) || reader.U32(kSignature) != kLocalHeaderSignature)
    {
        QUENMAR_LOG("common", LogLevel::Warning, "there is no data in this zip, or it is corrupted");
        return;
    }

    uint32_t signature = SkipLocalRecords(reader);
    const uint64_t scannedStart = reader.Position() - 4;
    while (signature == kCentralRecordSignature)
    {
        reader.Skip(24, kCentralRecord);
        const uint16_t nameLength = reader.U16(kCentralRecord);
        const uint16_t extraLength = reader.U16(kCentralRecord);
        const uint16_t commentLength = reader.U16(kCentralRecord);
        reader.Skip(12, kCentralRecord);
        reader.Skip(uint64_t{nameLength} + extraLength + commentLength, kCentralRecord);
        signature = reader.U32(kSignature);
    }
    if (signature != kEndRecordSignature)
    {
        Fail("incorrect file format, signature of end dir central in zip file is " +
             std::to_string(signature));
    }

    reader.Require(kEndRecordSize - 4, kEndRecord);
    const uint16_t disk = reader.U16(kEndRecord);
    const uint16_t directoryDisk = reader.U16(kEndRecord);
    if (disk != 0 || directoryDisk != 0)
    {
        Fail("We dont support more than one disk, this disk id is " + std::to_string(disk) +
             "the central dir records start on disk " + std::to_string(directoryDisk));
    }
    const uint16_t entriesOnDisk = reader.U16(kEndRecord);
    const uint16_t totalEntries = reader.U16(kEndRecord);
    if (entriesOnDisk != totalEntries)
    {
        Fail("We dont support more than one disk, this disk id is ");
    }
    reader.U32(kEndRecord); // the directory's size: the walk above measured it
    const uint32_t recordedStart = reader.U32(kEndRecord);
    if (recordedStart != scannedStart)
    {
        QUENMAR_LOG(
            "common", LogLevel::Error,
            "the position of the central directory computed by parsing the file and the one using the end "
            "central dir are different");
    }

    if (entriesOnDisk > limits.mMaxEntries)
    {
        Fail("the zip file holds " + std::to_string(entriesOnDisk) + " entries, more than the " +
             std::to_string(limits.mMaxEntries) + " it may hold");
    }

    reader.Seek(scannedStart);
    std::vector<ZipDirectoryEntry> entries;
    entries.reserve(entriesOnDisk);
    for (uint32_t i = 0; i < entriesOnDisk; ++i)
    {
        entries.push_back(ReadCentralRecord(reader));
    }
    CheckTotals(entries, limits);
    std::vector<EntrySpan> spans;
    spans.reserve(entries.size());
    for (const ZipDirectoryEntry& entry : entries)
    {
        spans.push_back(ReadLocalHeader(reader, entry));
    }
    CheckNoOverlap(spans);
    // Of two equal names, the first stays.
    std::map<std::string, std::string> contents;
    for (const EntrySpan& span : spans)
    {
        contents.emplace(span.mEntry->mFileName, ReadContents(reader, span));
    }
    mDirectoryEntries = std::move(entries);
    mDataMap = std::move(contents);
}

} // namespace Quenmar::zip
