#include "DeclarativeCore/Signals.h"

#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{
constexpr const char* kInternalCategory = "internal";
}

void Signals::Register(std::string_view name, SignatureType type, boost::any value)
{
    if (mSignals.find(name) != mSignals.end())
    {
        QUENMAR_LOG(kInternalCategory, LogLevel::Warning,
                    "[RegisterSignal] signal is registered for the second time : ", name);
        return;
    }
    std::string key(name);
    mSignals.emplace(key, SignalSlotEntry{key, type, std::move(value)});
}

bool Signals::GetSignal(const std::string& name, SignalSlotEntry& out)
{
    if (auto found = mSignals.find(name); found != mSignals.end())
    {
        out = found->second;
        return true;
    }
    if (!CreateSignal(name))
    {
        QUENMAR_LOG_LOCATED(kInternalCategory, LogLevel::Warning, "this signal has not been created: ", name);
        return false;
    }
    if (auto found = mSignals.find(name); found != mSignals.end())
    {
        out = found->second;
        return true;
    }
    QUENMAR_LOG_LOCATED(kInternalCategory, LogLevel::Error,
                        "SHOULD NEVER HAPPEN - this signal is not registered: ", name);
    return false;
}

bool Signals::CreateSignal(const std::string& /*name*/)
{
    return false;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
