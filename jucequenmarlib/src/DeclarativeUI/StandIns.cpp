#include "DeclarativeUI/StandIns.h"

#include <utility>

#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{
constexpr const char* kGuiCategory = "gui";

void LogNotAvailable(const char* kind, const std::string& tag, const std::string& className,
                     const std::string& name)
{
    QUENMAR_LOG(kGuiCategory, LogLevel::Warning, "[XML] ", kind, " tag ", tag, ": ", className,
                " not available in this build; \"", name, "\" stands in as a plain ", kind);
}

} // namespace

StandInAction::StandInAction(const std::string& title, std::string className)
    : ISmartComponentListener(title), mClassName(std::move(className))
{
}

StandInAction::~StandInAction()
{
    // No slot of this table may be reached once the action starts going.
    EndConnections();
}

std::unique_ptr<SmartComponent> MakeStandInComponent(const std::string& tag, const std::string& className,
                                                     const std::string& name)
{
    LogNotAvailable("component", tag, className, name);
    return std::make_unique<SmartComponent>(name);
}

std::unique_ptr<StandInAction> MakeStandInAction(const std::string& tag, const std::string& className,
                                                 const std::string& title)
{
    LogNotAvailable("action", tag, className, title);
    return std::make_unique<StandInAction>(title, className);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
