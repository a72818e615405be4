#include "AAXShim_Log.h"

#include "resources/Resources.h"

#include <charconv>

namespace Quenmar::AAXShim
{

std::string FindLogConf()
{
    std::string folder;
    const std::string name = "log.conf";
    if (!Resources::GetInstance().FindFile(name, folder, false))
    {
        return {};
    }
    return folder + name;
}

void InitShimLog(const std::string& confPath)
{
    CLog& log = Log();
    auto lock = log.Lock();
    log.LoadConfiguration(confPath, "", false, CLog::ConfFlavour::AaxShim);
}

bool ParseIndex(const std::string& identifier, int32_t& index)
{
    if (identifier.empty() || identifier.front() < '0' || identifier.front() > '9')
    {
        return false;
    }
    const char* end = identifier.data() + identifier.size();
    const auto parsed = std::from_chars(identifier.data(), end, index);
    return parsed.ec == std::errc() && parsed.ptr == end;
}

} // namespace Quenmar::AAXShim
