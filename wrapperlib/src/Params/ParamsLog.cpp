#include "wrapperlib/src/Params/ParamsLog.h"

#include "basictools/log/CLog.h"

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

std::string FileNameOf(const char* path)
{
    std::string name = path != nullptr ? path : "";
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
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
    Log(category, level, FileNameOf(file) + ":" + std::to_string(line) + " [" + function + "] " + text);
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
