#include "widgets/buttons/ModulableButton.h"

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/buttons/BoundButtonSupport.h"
#include "graphics/StateColours.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr int kOnOffSteps = 2;
constexpr int kFeedbackSteps = 4;

} // namespace

ModulableButton::ModulableButton(const std::string& name, bool isToggle,
                                 DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<int>& paramIds)
    : ButtonControlled(name, isToggle, generator, paramIds), mParamCount(paramIds.size())
{
    RegisterSignal<int>("HasModulation", &mHasModulation);
}

std::unique_ptr<ModulableButton> ModulableButton::Create(const Node& node, const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    std::vector<int> ids = binding.ListOrMainId();
    if (ids.size() < 2)
        QUENMAR_THROW("ModulableButton need a param for the on/off value and a param for the modulation.");
    const ToggleAttributes toggle = GetToggleAttribute(node, shared);
    auto button =
        std::make_unique<ModulableButton>(name, toggle.bistable, shared.GetParamControllerGenerator(), ids);
    button->InitFromXML(node, name, shared, toggle, binding);
    button->mHasFeedback = ids.size() > kFeedback;
    button->CheckParameters();
    const Node* style = shared.GetPredefinedStyleNode(&node);
    button->mModColour =
        ReadColourAttribute("mod-color", &node, style, shared, juce::Colour(kDefaultModColour));
    for (const char* image : {kImageAssignedOn, kImageAssignedOff})
    {
        const std::string path =
            XMLUtils::ResolveConstants(shared, XMLUtils::GetStringAttribute(image, &node, style, ""));
        if (!path.empty())
            button->SetImagePathAndLoad(image, path);
    }
    return button;
}

void ModulableButton::CheckParameters() const
{
    const auto steps = [this](Role role)
    {
        const DeclarativeUI::IParameterController& controller = GetParameterController(ParamOf(role));
        return controller.IsDiscrete() ? controller.GetNbValues() : 0;
    };
    if (steps(kModAmount) != kOnOffSteps)
        QUENMAR_THROW("ModulableButton: Mod Amount must be a On/Off parameter.");
    if (mHasFeedback && steps(kFeedback) != kFeedbackSteps)
        QUENMAR_THROW(
            "ModulableButton: Feedback param must have 4 discrete values: Off, Not Assigned Off, Note "
            "Assigned On, and On.");
}

bool ModulableButton::ModAmountOn() const
{
    return GetParameterController(ParamOf(kModAmount)).GetValue() > 0.0f;
}

void ModulableButton::ToggleModAmount()
{
    GetParameterController(ParamOf(kModAmount)).SetValue(ModAmountOn() ? 0.0f : 1.0f, true);
}

void ModulableButton::RefreshEnablement()
{
    setEnabled(mAssigned || mFeedbackState == kFeedbackOff || mFeedbackState == kFeedbackOn);
}

void ModulableButton::SetModulationAssigned(bool assigned)
{
    if (assigned == mAssigned)
        return;
    mAssigned = assigned;
    UpdateViewFromModel(ParamOf(kModAmount));
    RefreshEnablement();
    repaint();
    if (!mAssigned)
        mHasModulation(0);
}

void ModulableButton::UpdateAfterChildrenLoading()
{
    ButtonControlled::UpdateAfterChildrenLoading();
    // The assign control may hold the button already when the editor opens.
    if (mHasFeedback)
        UpdateViewFromModel(ParamOf(kFeedback));
}

void ModulableButton::mouseDown(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    if (!mAssigned)
    {
        ButtonControlled::mouseDown(event);
        mConsumed = mMouseDownTaken;
        return;
    }
    mConsumed = BoundButtonSupport::MainTakesMouseDown(*this, event);
    if (mConsumed)
        return;
    if (GetClickOnMouseDown())
        ToggleModAmount();
    LogGuiEvent("press", event);
}

void ModulableButton::mouseUp(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse() || mConsumed)
        return;
    if (!mAssigned)
    {
        ButtonControlled::mouseUp(event);
        return;
    }
    if (!GetClickOnMouseDown())
        ToggleModAmount();
    LogGuiEvent("release", event);
}

void ModulableButton::UpdateViewFromModel(int paramId)
{
    if (paramId == ParamOf(kModAmount))
    {
        if (!mAssigned)
            return;
        mHasModulation(ModAmountOn() ? 1 : 0);
        repaint();
        return;
    }
    if (mHasFeedback && paramId == ParamOf(kFeedback))
    {
        const int state = GetParameterController(paramId).GetDiscreteIndex();
        if (state != mFeedbackState)
        {
            mFeedbackState = state;
            RefreshEnablement();
        }
        repaint();
        return;
    }
    ButtonControlled::UpdateViewFromModel(paramId);
}

void ModulableButton::PaintBackground(juce::Graphics& g)
{
    juce::Image image = GetStateImage(GetToggleState());
    if (mFeedbackState == kAssignedOn && HasImage(kImageAssignedOn))
        image = GetImage(kImageAssignedOn);
    else if (mFeedbackState == kNotAssignedOff && HasImage(kImageAssignedOff))
        image = GetImage(kImageAssignedOff);
    PaintStateImage(g, image);
    if (mAssigned && ModAmountOn())
    {
        // The amount shows in the modulation colour over the button's own look.
        FillOutline(g, mModColour);
        DrawBorder(g);
    }
    if (!IsDisabledForMouse())
        BoundButtonSupport::PaintLearnOverlay(*this, *this, g, image, GetCurrentDrawable());
}

void ModulableButton::CollectParamEntries(std::vector<ParamEntry>& entries) const
{
    if (mFeedbackState == kNotAssignedOff || mFeedbackState == kAssignedOn)
    {
        entries.clear();
        std::string value = mFeedbackState == kAssignedOn ? "On" : "Off";
        if (!mAssigned)
            value += kControlledSuffix;
        entries.push_back(
            {ParamOf(kValue), GetTooltipName(-1), value, kNoColour, 0, std::string(), GetParamName(-1)});
    }
    else
        ButtonControlled::CollectParamEntries(entries);
    if (mAssigned)
        entries.push_back({ParamOf(kModAmount), GetParamTitle(ParamOf(kModAmount)),
                           ModAmountOn() ? "On" : "Off", kNoColour, 0, std::string(), std::string()});
}

} // namespace Quenmar::JuceQuenmarLib
