#pragma once

#include <cstdint>
#include <string>

namespace Quenmar::zip
{

/// The fields of one central-directory record, in the order of the zip format. The lengths of the
/// name, extra field and comment are the lengths of the three texts.
struct ZipDirectoryEntry
{
    uint16_t mVersionMadeBy = 0;
    uint16_t mVersionNeeded = 0;
    uint16_t mFlags = 0;
    uint16_t mCompressionMethod = 0;
    uint16_t mLastModTime = 0; ///< MS-DOS time: hour * 2048 + minute * 32 + second / 2
    uint16_t mLastModDate = 0; ///< MS-DOS date: (year - 1980) * 512 + month * 32 + day
    uint32_t mCrc32 = 0;
    uint32_t mCompressedSize = 0;
    uint32_t mUncompressedSize = 0;
    uint16_t mDiskNumberStart = 0;
    uint16_t mInternalAttributes = 0;
    uint32_t mExternalAttributes = 0;
    uint32_t mLocalHeaderOffset = 0;
    std::string mFileName;
    std::string mExtraField;
    std::string mFileComment;
};

} // namespace Quenmar::zip
