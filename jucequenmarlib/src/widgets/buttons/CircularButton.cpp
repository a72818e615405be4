#include "widgets/buttons/CircularButton.h"

#include <algorithm>
#include <climits>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/CLog.h"
#include "stlutils/utils.h"
#include "widgets/ParameterWidgetBinding.h"
#include "widgets/buttons/BoundButtonSupport.h"
#include "xml/XmlConstantReaders.h"

namespace Quenmar::JuceQuenmarLib
{

CircularButton::CircularButton(const std::string& name,
                               DeclarativeUI::IParameterControllerGenerator* generator, int paramId, int step,
                               bool wrap, SkippedValues skipped)
    : Button(name, false), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramId == -1 ? std::vector<int>{} : std::vector<int>{paramId}, this),
      mStep(step), mWrap(wrap), mSkippedValues(std::move(skipped))
{
    // Without a parameter there is nothing to check: each click only logs.
    const DeclarativeUI::IParameterController* controller = BoundButtonSupport::MainController(*this);
    const int count = controller != nullptr ? controller->GetNbValues() : 0;
    if (controller != nullptr &&
        static_cast<long long>(count) - 1 < static_cast<long long>(mSkippedValues.size()))
        QUENMAR_THROW(
            "[CircularButton] You should not skip as many values as the number of discrete values of the "
            "parameter controlled");
}

std::unique_ptr<CircularButton> CircularButton::Create(const Node& node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const ToggleAttributes toggle = GetToggleAttribute(node, shared);
    const Node* style = shared.GetPredefinedStyleNode(&node);
    const int step =
        XMLUtils::GetIntAttributeWithMax("step", &node, style, 1, shared.GetDoubleConstants(), INT_MAX);
    bool wrap = true;
    if (const auto* attribute = XMLUtils::FindAttribute("wrap", &node, style))
        wrap = xml_tools::GetAttributeValue<bool>(attribute, std::string(node.name(), node.name_size()),
                                                  shared.GetDoubleConstants(), shared.GetStringConstants(),
                                                  shared.IsBracedSyntax());
    SkippedValues skipped;
    if (const auto* attribute = XMLUtils::FindAttribute("values-skipped", &node, style))
    {
        const std::string text =
            shared.ResolveConstants(std::string(attribute->value(), attribute->value_size()));
        std::vector<std::string> tokens;
        stlutils::Split(text, tokens, ",");
        for (const std::string& token : tokens)
            if (!token.empty())
                skipped.insert(static_cast<std::uint32_t>(std::stoi(token, nullptr, 10)));
    }
    auto button = std::make_unique<CircularButton>(name, shared.GetParamControllerGenerator(), binding.id,
                                                   step, wrap, std::move(skipped));
    button->SetToggleAttributes(toggle);
    ParameterWidgetBinding::Bind(node, name, shared, binding, *button, *button, *button, nullptr, false);
    return button;
}

int CircularButton::NextIndex(int index, int count) const
{
    const int last = count - 1;
    const long long stepped = static_cast<long long>(index) + mStep;
    auto move = [&](long long candidate)
    {
        if (mWrap)
            return static_cast<int>(((candidate % count) + count) % count);
        return static_cast<int>(std::clamp<long long>(candidate, 0, last));
    };
    int next = move(stepped);
    const int direction = mStep < 1 ? -1 : 1;
    // At most one round: a set that skips every value must not loop forever.
    for (int moves = 0; moves < count && mSkippedValues.count(static_cast<std::uint32_t>(next)) != 0; ++moves)
    {
        const int previous = next;
        next = move(static_cast<long long>(next) + direction);
        if (next == previous)
            break;
    }
    return next;
}

void CircularButton::Step()
{
    DeclarativeUI::IParameterController* controller = BoundButtonSupport::MainController(*this);
    const int count = controller != nullptr ? controller->GetNbValues() : 0;
    if (count <= 0)
    {
        CLog::GetInstance().Log("param", LogLevel::Error, "Parameter is not discrete for circular button");
        return;
    }
    const int last = count - 1;
    const float value = BoundButtonSupport::MainValue(*this);
    const int index = std::max(0, std::min(static_cast<int>(static_cast<float>(count) * value), last));
    const int next = NextIndex(index, count);
    const float result = last == 0 ? 0.0f : static_cast<float>(next) / static_cast<float>(last);
    BoundButtonSupport::WriteMainValue(*this, result);
    EmitParameterValueChangedWithParamId(controller->GetParamId(), result);
}

bool CircularButton::CreateSlot(const std::string& name)
{
    if (name != "SetValueSkipped")
        return Button::CreateSlot(name);
    RegisterSlot<int, int>(name, std::function<void(int, int)>(
                                     [this](int value, int skipped)
                                     {
                                         if (skipped == 1)
                                             mSkippedValues.insert(static_cast<std::uint32_t>(value));
                                         else
                                             mSkippedValues.erase(static_cast<std::uint32_t>(value));
                                     }));
    return true;
}

void CircularButton::mouseDown(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    mMouseDownTaken = BoundButtonSupport::MainTakesMouseDown(*this, event);
    if (mMouseDownTaken)
        return;
    const juce::Component::SafePointer<juce::Component> self(this);
    SetToggleStateBase(true);
    if (self == nullptr)
        return;
    if (GetClickOnMouseDown())
        Step();
    if (self != nullptr)
        SmartComponent::mouseDown(event);
}

void CircularButton::mouseUp(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse() || mMouseDownTaken)
        return;
    const juce::Component::SafePointer<juce::Component> self(this);
    SetToggleStateBase(false);
    if (self == nullptr)
        return;
    if (!GetClickOnMouseDown() && !IsDebugSelectingClick(event))
        Step();
    if (self != nullptr)
        SmartComponent::mouseUp(event);
}

void CircularButton::PaintBackground(juce::Graphics& g)
{
    const juce::Image image = GetStateImage(GetToggleState());
    PaintStateImage(g, image);
    BoundButtonSupport::PaintLearnOverlay(*this, *this, g, image, GetCurrentDrawable());
}

} // namespace Quenmar::JuceQuenmarLib
