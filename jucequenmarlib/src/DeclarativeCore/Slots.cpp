#include "DeclarativeCore/Slots.h"

#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{
constexpr const char* kInternalCategory = "internal";
}

Slots::Slots() : mLifetime(std::make_shared<char>(0)) {}

Slots::~Slots()
{
    EndConnections();
}

void Slots::Register(std::string_view name, SignatureType type, boost::any value)
{
    if (mSlots.find(name) != mSlots.end())
    {
        QUENMAR_LOG(kInternalCategory, LogLevel::Warning,
                    "[RegisterSlot] slot is registered for the second time : ", name);
        return;
    }
    std::string key(name);
    mSlots.emplace(key, SignalSlotEntry{key, type, std::move(value)});
}

bool Slots::GetSlot(const std::string& name, SignalSlotEntry& out)
{
    if (auto found = mSlots.find(name); found != mSlots.end())
    {
        out = found->second;
        return true;
    }
    if (!CreateSlot(name))
    {
        QUENMAR_LOG_LOCATED(kInternalCategory, LogLevel::Warning, "this slot has not been created: ", name);
        return false;
    }
    if (auto found = mSlots.find(name); found != mSlots.end())
    {
        out = found->second;
        return true;
    }
    QUENMAR_LOG_LOCATED(kInternalCategory, LogLevel::Error,
                        "SHOULD NEVER HAPPEN - this slot is not registered: ", name);
    return false;
}

bool Slots::CreateSlot(const std::string& /*name*/)
{
    return false;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
