#pragma once

// Logging of the engine host. Code that may run on a processing thread (the
// host's audio thread or the mixer's worker) never formats a line there: while
// an AudioPathScope is open on the thread, a message is stored as a fixed-size
// record in a lock-free ring and written to the library's log later, on the
// message thread (HostLog::Flush, called by the 20 ms drain). On any other
// thread the message goes to the log at once.

#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace Quenmar::WrapperLib
{

/// Marks the calling thread as running the audio path while it lives (nests).
class AudioPathScope
{
public:
    AudioPathScope();
    ~AudioPathScope();
    AudioPathScope(const AudioPathScope&) = delete;
    AudioPathScope& operator=(const AudioPathScope&) = delete;

    /// True while the calling thread is inside a scope.
    static bool IsActive();
};

/// One message kept for later: up to kMaxParts parts (literal texts, numbers,
/// short copied texts, a source position). Trivially copyable.
struct DeferredLogRecord
{
    static constexpr size_t kMaxParts = 10;
    static constexpr size_t kTextBytes = 160;

    enum class Kind : uint8_t
    {
        Literal,
        Signed,
        Unsigned,
        Double,
        Copied,
        Place,
    };
    struct Part
    {
        Kind mKind;
        uint16_t mTextOffset;
        int32_t mLine;
        union
        {
            const char* mLiteral;
            int64_t mSigned;
            uint64_t mUnsigned;
            double mDouble;
            const char* mFile;
        };
        const char* mFunction;
    };

    const char* mCategory;
    int32_t mLevel;
    bool mToStandardOutput;
    uint8_t mPartCount;
    uint16_t mTextUsed;
    Part mParts[kMaxParts];
    char mText[kTextBytes];
};

namespace HostLogDetail
{
bool LogIsActive();
/// Queues a record; false (counted as lost) when the ring is full.
bool Push(const DeferredLogRecord& record);

inline void AddText(DeferredLogRecord& record, std::string_view text)
{
    if (record.mPartCount >= DeferredLogRecord::kMaxParts)
        return;
    auto& part = record.mParts[record.mPartCount++];
    part.mKind = DeferredLogRecord::Kind::Copied;
    part.mTextOffset = record.mTextUsed;
    const size_t room = DeferredLogRecord::kTextBytes - 1 - record.mTextUsed;
    const size_t length = text.size() < room ? text.size() : room;
    std::memcpy(record.mText + record.mTextUsed, text.data(), length);
    record.mText[record.mTextUsed + length] = '\0';
    record.mTextUsed = static_cast<uint16_t>(record.mTextUsed + length + 1);
    if (record.mTextUsed >= DeferredLogRecord::kTextBytes)
        record.mTextUsed = DeferredLogRecord::kTextBytes - 1;
}

template <class T> void AddPart(DeferredLogRecord& record, const T& value)
{
    if (record.mPartCount >= DeferredLogRecord::kMaxParts)
        return;
    using D = std::decay_t<T>;
    auto& part = record.mParts[record.mPartCount];
    if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>)
    {
        // A character array is taken for a literal: it lives as long as the program.
        part.mKind = DeferredLogRecord::Kind::Literal;
        part.mLiteral = value;
        ++record.mPartCount;
    }
    else if constexpr (std::is_same_v<D, LocatedPrefix>)
    {
        part.mKind = DeferredLogRecord::Kind::Place;
        part.mFile = value.mFile;
        part.mLine = value.mLine;
        part.mFunction = value.mFunction;
        ++record.mPartCount;
    }
    else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
    {
        AddText(record, value != nullptr ? std::string_view(value) : std::string_view());
    }
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
    {
        AddText(record, value);
    }
    else if constexpr (std::is_same_v<D, bool>)
    {
        part.mKind = DeferredLogRecord::Kind::Signed;
        part.mSigned = value ? 1 : 0;
        ++record.mPartCount;
    }
    else if constexpr (std::is_floating_point_v<D>)
    {
        part.mKind = DeferredLogRecord::Kind::Double;
        part.mDouble = static_cast<double>(value);
        ++record.mPartCount;
    }
    else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>)
    {
        part.mKind = DeferredLogRecord::Kind::Signed;
        part.mSigned = static_cast<int64_t>(value);
        ++record.mPartCount;
    }
    else if constexpr (std::is_integral_v<D>)
    {
        part.mKind = DeferredLogRecord::Kind::Unsigned;
        part.mUnsigned = static_cast<uint64_t>(value);
        ++record.mPartCount;
    }
    else
    {
        static_assert(std::is_integral_v<D>, "unsupported deferred log part");
    }
}

template <class... Parts>
void Defer(const char* category, int level, bool toStandardOutput, const Parts&... parts)
{
    DeferredLogRecord record;
    record.mCategory = category;
    record.mLevel = level;
    record.mToStandardOutput = toStandardOutput;
    record.mPartCount = 0;
    record.mTextUsed = 0;
    record.mText[0] = '\0';
    (AddPart(record, parts), ...);
    Push(record);
}

void WriteStandardOutputLine(const std::string& line);
} // namespace HostLogDetail

namespace HostLog
{
/// Writes a message of parts (texts, numbers, QUENMAR_HERE) to the library's
/// log in the category at the level; deferred while on the audio path.
template <class... Parts> void Log(const char* category, int level, const Parts&... parts)
{
    if (AudioPathScope::IsActive())
    {
        if (HostLogDetail::LogIsActive())
            HostLogDetail::Defer(category, level, false, parts...);
        return;
    }
    CLog::GetInstance().Log(category, level, parts...);
}

/// Writes one line (the parts and a line break) to standard output, not to the
/// log; deferred while on the audio path.
template <class... Parts> void PrintLine(const Parts&... parts)
{
    if (AudioPathScope::IsActive())
    {
        HostLogDetail::Defer("", 0, true, parts...);
        return;
    }
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    (void)(stream << ... << parts);
    HostLogDetail::WriteStandardOutputLine(stream.str());
}

/// Writes the messages kept by processing threads (message thread; also
/// called by tests). Returns how many records were written.
size_t Flush();

/// Records lost because the ring was full since the last call (then 0).
size_t TakeLostCount();
} // namespace HostLog

} // namespace Quenmar::WrapperLib
