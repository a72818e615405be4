#include "widgets/scales/Scales.h"

#include <algorithm>
#include <functional>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "error/CException.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/sliders/views/SoftBar.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kScalesToUse = "scales-to-use";
constexpr const char* kListSeparators = ",";
constexpr const char* kMessagePrefix = "[Scales] : ";
/// A weight step as a normalized slider value (six values, 0 to 1).
constexpr float kWeightStep = 1.0f / static_cast<float>(Scales::kMaxWeight);
constexpr float kMaskScale = 1.0f / static_cast<float>(Scales::kScaleDataValues - 1);

bool HasBit(std::uint32_t mask, std::size_t bit)
{
    return ((mask >> bit) & 1u) != 0;
}

} // namespace

std::unique_ptr<Scales> Scales::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                       DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    auto scales =
        std::make_unique<Scales>(name, shared.GetParamControllerGenerator(), binding.ListWithMainId());
    if (scales->HasSelector())
        scales->ChooseScales(shared.GetAttributeAsList(&node, shared.GetPredefinedStyleNode(&node),
                                                       kScalesToUse, kListSeparators));
    return scales;
}

Scales::Scales(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
               const std::vector<int>& ids)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), ISmartComponentListener(name)
{
    const DeclarativeUI::IParameterController* scaleData =
        GetEntryCount() > 0 ? GetEntry(0).controller.get() : nullptr;
    if (scaleData == nullptr || scaleData->GetNbValues() != kScaleDataValues)
        QUENMAR_THROW(std::string(kMessagePrefix) + "ScaleData parameter has not a valid size.");
    mButtons.fill(nullptr);
    mCustomNotes.fill(1);
}

void Scales::ChooseScales(const std::vector<std::string>& names)
{
    std::vector<std::string> chosen = names;
    if (chosen.empty())
        for (const std::string& value : GetParameterController(SelectorId()).GetTextArray())
            if (value != kCustomName)
                chosen.push_back(value);
    mScales.clear();
    mScaleNames.clear();
    for (const std::string& scaleName : chosen)
    {
        const auto& table = DeclarativeUI::GetScaleTable();
        const auto entry = table.find(scaleName);
        if (entry == table.end())
            QUENMAR_THROW(std::string(kMessagePrefix) + "Scale " + scaleName + " does not exist");
        mScales.push_back(&entry->second);
        mScaleNames.push_back(scaleName);
    }
}

int Scales::ScaleDataId() const
{
    return GetEntry(0).paramId;
}

int Scales::SelectorId() const
{
    return GetEntryCount() > 1 ? GetEntry(1).paramId : kNoParam;
}

bool Scales::HasSelector() const
{
    return SelectorId() != kNoParam && GetEntry(1).controller != nullptr;
}

void Scales::UpdateAfterChildrenLoading()
{
    FindNoteButtons();
    FindWeightSliders();
    UpdateViewFromModel(ScaleDataId());
    // Built, the editor shows its parameters as they stand: a named scale
    // already selected shows its notes, and the sliders keep their weights.
    const DeclarativeUI::ScaleDefinition* scale = SelectedScale();
    mShowsCustom = scale == nullptr;
    if (scale != nullptr)
        ShowNotes(scale->mask);
}

const DeclarativeUI::ScaleDefinition* Scales::SelectedScale() const
{
    if (!HasSelector())
        return nullptr;
    const auto index = static_cast<std::size_t>(GetParameterController(SelectorId()).GetDiscreteIndex());
    return index < mScales.size() ? mScales[index] : nullptr;
}

void Scales::ShowNotes(std::uint32_t mask)
{
    for (std::size_t note = 0; note < kNoteCount; ++note)
        if (mButtons[note] != nullptr)
            mButtons[note]->SetToggleState(HasBit(mask, note));
}

void Scales::FindNoteButtons()
{
    for (std::size_t note = 0; note < kNoteCount; ++note)
    {
        const std::string childName =
            getName().toStdString() + "_" + std::string(DeclarativeUI::kNoteNames[note]);
        auto* button = dynamic_cast<ButtonBase*>(FindChild(childName, true));
        if (button == nullptr)
            QUENMAR_THROW(std::string(kMessagePrefix) + "component " + childName + " is not a button.");
        mButtons[note] = button;
        button->AddListener(this);
    }
}

void Scales::FindWeightSliders()
{
    mSliders.clear();
    std::function<void(const SmartComponent&)> collect = [&](const SmartComponent& parent)
    {
        for (std::size_t i = 0; i < parent.GetSmartChildCount(); ++i)
        {
            SmartComponent* child = parent.GetSmartChildAt(i);
            if (auto* slider = dynamic_cast<SoftBar*>(child))
                mSliders.push_back(slider);
            if (child != nullptr)
                collect(*child);
        }
    };
    collect(*this);
    if (mSliders.empty())
        return;
    if (mSliders.size() != kNoteCount)
        QUENMAR_THROW(std::string(kMessagePrefix) + "if using weights, 12 weight sliders must be defined");
    for (SoftBar* slider : mSliders)
    {
        const DeclarativeUI::IParameterController& weight = slider->GetParameterController(kNoParam);
        if (!weight.IsDiscrete() || weight.GetNbValues() != kWeightValues)
            QUENMAR_THROW(std::string(kMessagePrefix) +
                          "weights sliders must use a discrete parameter with " +
                          std::to_string(kWeightValues) + " values");
        slider->AddListener(this);
    }
}

void Scales::UpdateViewFromModel(int paramId)
{
    if (paramId == ScaleDataId())
        ShowMask();
    else if (HasSelector() && paramId == SelectorId())
        ShowSelectedScale();
    else
        return;
    repaint();
}

void Scales::ShowMask()
{
    const auto mask = static_cast<std::uint32_t>(GetParameterController(ScaleDataId()).GetDiscreteIndex());
    // The root always belongs to the scale, whatever the stored bit says.
    mCustomNotes[0] = 1;
    if (mButtons[0] != nullptr)
        mButtons[0]->SetToggleState(true);
    for (std::size_t note = 1; note < kNoteCount; ++note)
        mCustomNotes[note] = HasBit(mask, note) ? 1 : 0;
    if (SelectedScale() != nullptr)
        return;
    for (std::size_t note = 1; note < kNoteCount; ++note)
        if (mButtons[note] != nullptr)
            mButtons[note]->SetToggleState(mCustomNotes[note] != 0);
}

void Scales::ShowSelectedScale()
{
    const DeclarativeUI::IParameterController& selector = GetParameterController(SelectorId());
    if (const DeclarativeUI::ScaleDefinition* scale = SelectedScale())
    {
        // Leaving the custom scale: its weights are the sliders' as they stand
        // (a preset or the host's state may have brought them), or the named
        // scale's would overwrite them for good.
        if (mShowsCustom && !selector.IsLoadInProgress())
            for (std::size_t i = 0; i < mSliders.size(); ++i)
                StoreWeight(i);
        mShowsCustom = false;
        ShowNotes(scale->mask);
        for (std::size_t i = 0; i < mSliders.size(); ++i)
            mSliders[i]->SetValueNormalized(static_cast<float>(scale->weights[i] - 1) * kWeightStep);
        return;
    }
    mShowsCustom = true;
    for (std::size_t note = 0; note < kNoteCount; ++note)
        if (mButtons[note] != nullptr)
            mButtons[note]->SetToggleState(mCustomNotes[note] != 0);
    // While a preset or the host's state is applied, the sliders' own
    // parameters carry the custom weights: writing ours would overwrite them.
    if (selector.IsLoadInProgress())
        return;
    for (std::size_t i = 0; i < mSliders.size(); ++i)
        mSliders[i]->SetValueNormalized(static_cast<float>(mCustomWeights[i]) * kWeightStep);
}

int Scales::NoteOf(const DeclarativeUI::SmartComponent* component) const
{
    for (std::size_t note = 0; note < kNoteCount; ++note)
        if (component != nullptr && mButtons[note] == component)
            return static_cast<int>(note);
    return -1;
}

int Scales::SliderIndexOf(const DeclarativeUI::SmartComponent* component) const
{
    for (std::size_t i = 0; i < mSliders.size(); ++i)
        if (component != nullptr && mSliders[i] == component)
            return static_cast<int>(i);
    return -1;
}

void Scales::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                     const juce::MouseEvent& /*event*/)
{
    const int note = NoteOf(component);
    if (!HasSelector())
    {
        if (note < 0)
            return;
        mCustomNotes[static_cast<std::size_t>(note)] =
            mButtons[static_cast<std::size_t>(note)]->GetToggleState();
        WriteMask();
        return;
    }
    if (note < 0 && SliderIndexOf(component) < 0)
        return;
    SetParamValue(SelectorId(), kCustomSelectorValue, false);
    mShowsCustom = true;
    for (std::size_t i = 0; i < kNoteCount; ++i)
        if (mButtons[i] != nullptr)
            mCustomNotes[i] = mButtons[i]->GetToggleState() ? 1 : 0;
    for (std::size_t i = 0; i < mSliders.size(); ++i)
        StoreWeight(i);
    WriteMask();
}

void Scales::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                       const juce::MouseEvent& event)
{
    if (const int slider = SliderIndexOf(component); slider >= 0)
    {
        StoreWeight(static_cast<std::size_t>(slider));
        return;
    }
    const int dragged = NoteOf(component);
    if (dragged < 0 || HasSelector())
        return;
    const juce::Point<int> at = getLocalPoint(component, event.getPosition());
    int target = -1;
    for (juce::Component* under = getComponentAt(at); under != nullptr && under != this && target < 0;
         under = under->getParentComponent())
        target = NoteOf(dynamic_cast<DeclarativeUI::SmartComponent*>(under));
    if (target < 0 || target == dragged)
        return;
    const bool state = mButtons[static_cast<std::size_t>(dragged)]->GetToggleState();
    if (mButtons[static_cast<std::size_t>(target)]->GetToggleState() == state)
        return;
    mCustomNotes[static_cast<std::size_t>(target)] = state ? 1 : 0;
    WriteMask();
}

void Scales::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    mButtons.fill(nullptr);
    // A weight slider going away takes all of them out of use: the weights
    // come as a set of twelve or not at all.
    if (SliderIndexOf(component) >= 0)
        mSliders.clear();
}

void Scales::StoreWeight(std::size_t slider)
{
    const float x = mSliders[slider]->GetDisplayedValue(kNoParam);
    const int weight = static_cast<int>(x * static_cast<float>(kWeightValues));
    mCustomWeights[slider] = static_cast<std::uint8_t>(std::clamp(weight, 0, static_cast<int>(kMaxWeight)));
}

void Scales::WriteMask()
{
    std::uint32_t mask = 0;
    for (std::size_t note = 0; note < kNoteCount; ++note)
        if (mCustomNotes[note] != 0)
            mask |= 1u << note;
    SetParamValue(ScaleDataId(), static_cast<float>(mask) * kMaskScale, true);
}

} // namespace Quenmar::JuceQuenmarLib
