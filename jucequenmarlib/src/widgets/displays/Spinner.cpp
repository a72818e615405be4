#include "widgets/displays/Spinner.h"

#include <cmath>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/TextDrawable.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
/// 40 pi: one turn in ticks of 20 ms, per millisecond of the period.
constexpr double kTurnPerMsTicks = 125.66370614359172;
constexpr double kFullTurn = 6.283185307179586;
constexpr float kMsPerSecond = 1000.0f;
} // namespace

Spinner::Spinner(const std::string& name, float periodSeconds)
    : SmartComponent(name), mPeriodSeconds(periodSeconds), mStep(StepForPeriod(periodSeconds))
{
    SetSpinning(mSpinning);
}

Spinner::~Spinner()
{
    stopTimer();
}

std::unique_ptr<SmartComponent> Spinner::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const rapidxml::xml_attribute<>* period = XMLUtils::FindAttribute("period", &node, style);
    if (period == nullptr)
        XMLUtils::Detail::ThrowRequiredNotDefined("period", name);
    const double seconds = XMLUtils::Detail::Evaluate(period, shared.GetDoubleConstants());
    auto spinner = std::make_unique<Spinner>(name, static_cast<float>(seconds));
    spinner->SetSpinning(
        XMLUtils::GetBoolAttribute("spinning", &node, style, true, shared.GetDoubleConstants()));
    return spinner;
}

float Spinner::StepForPeriod(float periodSeconds)
{
    const float milliseconds = periodSeconds * kMsPerSecond;
    return static_cast<float>(kTurnPerMsTicks / static_cast<double>(milliseconds));
}

bool Spinner::CreateSlot(const std::string& name)
{
    if (name == "SetSpinning")
    {
        RegisterSlot<int>(name, std::function<void(int)>([this](int value) { SetSpinning(value != 0); }));
        return true;
    }
    return CreateStandardSlot(name);
}

void Spinner::SetSpinning(bool on)
{
    mSpinning = on;
    if (!on)
    {
        stopTimer();
        GetTextPart().SetRotation(0.0f);
        GetTextPart().SetRotationStyle(TextDrawable::kAroundCentre);
        repaint();
        return;
    }
    if (isVisible() && !isTimerRunning())
        startTimer(kTickMs);
}

void Spinner::Advance()
{
    const double angle = GetTextPart().GetRotation();
    GetTextPart().SetRotation(static_cast<float>(std::fmod(angle + static_cast<double>(mStep), kFullTurn)));
    GetTextPart().SetRotationStyle(TextDrawable::kAroundCentre);
    repaint();
}

void Spinner::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    if (mSpinning && isShowing())
        startTimer(kTickMs);
    else
        stopTimer();
}

} // namespace Quenmar::JuceQuenmarLib
