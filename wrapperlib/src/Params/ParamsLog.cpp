#include "wrapperlib/src/Params/ParamsLog.h"

#include "basictools/log/CLog.h"
#include "basictools/stlutils/PathUtils.h"

#include <mutex>

namespace Quenmar::WrapperLib::ParamsLog
{

namespace
{
std::mutex& SinkMutex()
{
    static std::mutex sMutex;
    return sMutex;
}
Sink& TestSink()
{
    static Sink sSink;
    return sSink;
}
} // namespace

void Log(const char* category, int level, const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        if (TestSink())
            TestSink()(category, level, text);
    }
    CLog& log = CLog::GetInstance();
    if (log.IsEnabled(category, level))
        log.Write(category, level, text);
}

void LogAt(const char* file, int line, const char* function, const char* category, int level,
           const std::string& text)
{
    Log(category, level,
        std::string(StripDirectoryFromPath(file)) + ":" + std::to_string(line) + " [" + function + "] " + text);
}

bool IsEnabled(const char* category, int level)
{
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        if (TestSink())
            return true;
    }
    return CLog::GetInstance().IsEnabled(category, level);
}

std::string Detail(const std::string& name, const std::string& value)
{
    return "\n[LOG] ## " + name + " = " + value;
}

void SetTestSink(Sink sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    TestSink() = std::move(sink);
}

} // namespace Quenmar::WrapperLib::ParamsLog
