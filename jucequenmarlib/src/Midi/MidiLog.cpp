#include "jucequenmarlib/src/Midi/MidiLog.h"

#include <atomic>

namespace Quenmar::JuceQuenmarLib::MidiLog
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
        observer->OnMessage(category, level, text);
    CLog& log = CLog::GetInstance();
    if (log.IsEnabled(category, level))
        log.Write(category, level, std::string_view(text));
}

} // namespace Quenmar::JuceQuenmarLib::MidiLog
