#include "log/LogInstance.h"

#include "log/CLog.h"
#include "resources/Resources.h"

#include <mutex>

namespace Quenmar
{

namespace
{

std::mutex& InstanceMutex()
{
    static std::mutex mutex;
    return mutex;
}

int gInstanceCount = 0;

} // namespace

void InitLogForInstance()
{
    std::lock_guard<std::mutex> lock(InstanceMutex());
    if (gInstanceCount == 0)
    {
        Resources& resources = Resources::GetInstance();
        resources.EnsureInitialized();
        std::string folder;
        if (resources.FindFile("log.conf", folder, false, resources.GetResourcesFolderIfSet(),
                               resources.GetSearchPaths()))
        {
            CLog& log = CLog::GetInstance();
            auto logLock = log.Lock();
            log.LoadConfiguration(folder + "log.conf", "", true);
        }
    }
    ++gInstanceCount;
}

void ReleaseLogForInstance()
{
    std::lock_guard<std::mutex> lock(InstanceMutex());
    if (gInstanceCount <= 0)
    {
        return;
    }
    if (gInstanceCount-- == 1)
    {
        CLog::Destroy();
    }
}

int GetLogInstanceCount()
{
    std::lock_guard<std::mutex> lock(InstanceMutex());
    return gInstanceCount;
}

} // namespace Quenmar
