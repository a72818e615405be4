#include "wrapperlib/src/HostLog/HostLog.h"

#include "KeptAtExit.h"

#include <boost/lockfree/queue.hpp>

#include <atomic>
#include <iostream>
#include <mutex>

namespace Quenmar::WrapperLib
{

namespace
{
// The default TLS model on purpose: initial-exec would take static TLS a host may have used
// up for other plug-ins, and then this library could not be opened at all.
thread_local int tAudioPathDepth = 0;

constexpr size_t kRingCapacity = 1024;
using Ring = boost::lockfree::queue<DeferredLogRecord, boost::lockfree::capacity<kRingCapacity>>;

// The audio thread writes to it and the message thread drains it: both may
// still run while a host's process exits under an instance never released.
Ring& GetRing()
{
    static Platform::KeptAtExit<Ring> sRing;
    return sRing.Get();
}

std::atomic<size_t>& LostCount()
{
    static std::atomic<size_t> sLost{0};
    return sLost;
}

std::mutex& FlushMutex()
{
    static std::mutex sMutex;
    return sMutex;
}

void WritePart(std::ostringstream& stream, const DeferredLogRecord& record,
               const DeferredLogRecord::Part& part)
{
    switch (part.mKind)
    {
    case DeferredLogRecord::Kind::Literal:
        stream << part.mLiteral;
        break;
    case DeferredLogRecord::Kind::Signed:
        stream << part.mSigned;
        break;
    case DeferredLogRecord::Kind::Unsigned:
        stream << part.mUnsigned;
        break;
    case DeferredLogRecord::Kind::Double:
        stream << part.mDouble;
        break;
    case DeferredLogRecord::Kind::Copied:
        stream << (record.mText + part.mTextOffset);
        break;
    case DeferredLogRecord::Kind::Place:
        stream << LocatedPrefix{part.mFile, part.mLine, part.mFunction};
        break;
    }
}
} // namespace

AudioPathScope::AudioPathScope()
{
    ++tAudioPathDepth;
}

AudioPathScope::~AudioPathScope()
{
    --tAudioPathDepth;
}

bool AudioPathScope::IsActive()
{
    return tAudioPathDepth > 0;
}

namespace HostLogDetail
{
bool LogIsActive()
{
    // Two relaxed loads: the log's own filter would take its lock.
    if (!CLog::Exists())
        return false;
    const CLog& log = CLog::GetInstance();
    return log.IsConsoleOutputOn() || log.IsRedirected();
}

bool Push(const DeferredLogRecord& record)
{
    if (GetRing().bounded_push(record))
        return true;
    LostCount().fetch_add(1, std::memory_order_relaxed);
    return false;
}

void WriteStandardOutputLine(const std::string& line)
{
    std::cout << line << "\n";
    std::cout.flush();
}
} // namespace HostLogDetail

namespace HostLog
{
size_t Flush()
{
    std::lock_guard<std::mutex> lock(FlushMutex());
    size_t written = 0;
    DeferredLogRecord record;
    while (GetRing().pop(record))
    {
        std::ostringstream stream;
        stream.imbue(std::locale::classic());
        for (uint8_t i = 0; i < record.mPartCount; ++i)
            WritePart(stream, record, record.mParts[i]);
        if (record.mToStandardOutput)
        {
            HostLogDetail::WriteStandardOutputLine(stream.str());
        }
        else
        {
            CLog& log = CLog::GetInstance();
            if (log.IsEnabled(record.mCategory, record.mLevel))
                log.Write(record.mCategory, record.mLevel, stream.str());
        }
        ++written;
    }
    return written;
}

size_t TakeLostCount()
{
    return LostCount().exchange(0, std::memory_order_relaxed);
}
} // namespace HostLog

} // namespace Quenmar::WrapperLib
