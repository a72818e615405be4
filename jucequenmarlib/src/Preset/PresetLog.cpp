#include "jucequenmarlib/src/Preset/PresetLog.h"

namespace Quenmar::JuceQuenmarLib::PresetLog
{

namespace
{
std::atomic<IObserver*> gObserver{nullptr};
} // namespace

void SetObserver(IObserver* observer)
{
    gObserver.store(observer);
}

IObserver* GetObserver()
{
    return gObserver.load();
}

void Deliver(std::string_view category, int level, const std::ostringstream& message)
{
    const std::string text = message.str();
    if (IObserver* observer = GetObserver())
    {
        observer->OnMessage(category, level, text);
    }
    CLog& log = CLog::GetInstance();
    if (log.IsEnabled(category, level))
    {
        log.Write(category, level, std::string_view(text));
    }
}

std::string QuotePath(const std::string& path)
{
    std::string quoted = "\"";
    for (const char c : path)
    {
        if (c == '"' || c == '&')
        {
            quoted += '&';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

} // namespace Quenmar::JuceQuenmarLib::PresetLog
