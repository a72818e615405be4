#include "engine/EngineLog.h"

#include "log/CLog.h"

#include <mutex>

namespace Quenmar::Processor::EngineLog
{

namespace
{
constexpr std::string_view kCategory = "dsp";

std::mutex& UsersMutex()
{
    static std::mutex mutex;
    return mutex;
}
int sUsers = 0;
} // namespace

void AddUser()
{
    std::lock_guard<std::mutex> lock(UsersMutex());
    ++sUsers;
    CLog::GetInstance();
}

void ReleaseUser()
{
    std::lock_guard<std::mutex> lock(UsersMutex());
    if (sUsers > 0)
        --sUsers;
    if (sUsers == 0)
        CLog::Destroy();
}

int UserCount()
{
    std::lock_guard<std::mutex> lock(UsersMutex());
    return sUsers;
}

void Warning(std::string_view message)
{
    CLog::GetInstance().Log(kCategory, LogLevel::Warning, message);
}

void Error(std::string_view message)
{
    CLog::GetInstance().Log(kCategory, LogLevel::Error, message);
}

void ErrorWithNumber(std::string_view text, int64_t number)
{
    CLog::GetInstance().Log(kCategory, LogLevel::Error, text, number);
}

void ParameterSizeError(int32_t id, uint32_t size)
{
    CLog::GetInstance().Log(kCategory, LogLevel::Error, "Set Parameter size failed for paramId ", id,
                            "\n[LOG] ## ", "inByteSize", " = ", size);
}

} // namespace Quenmar::Processor::EngineLog
