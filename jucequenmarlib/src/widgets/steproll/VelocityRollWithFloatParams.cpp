#include "widgets/steproll/VelocityRollWithFloatParams.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "error/CException.h"
#include "widgets/sliders/ISlider.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr float kHalfStep = 0.5f;
constexpr float kHighlightThickness = 2.0f;
constexpr float kNoThickness = 0.0f;
/// The point where a slider shows its value (no handle extent).
constexpr float kValuePointSize = 0.0f;

/// A slider without a handle has no handle attributes: they are left unset rather than thrown over.
void SetIfPresent(ISlider& slider, std::string_view name, const AttributeValue& value)
{
    if (slider.GetAttributeTable().Find(name) != nullptr)
        slider.SetAttribute(name, value);
}
} // namespace

VelocityRollWithFloatParams::VelocityRollWithFloatParams(
    const std::string& name, unsigned steps, int voices, bool edit,
    const IViewControlledWithParamList::ParamListArgs& binding)
    : FloatParamsRoll(
          name, kRows, steps, voices, edit, binding,
          "Velocity Roll : unable to find mandatory parameter : IsRunning, PositionPointerCurrentStep, "
          "PositionPointerInStep, Pitch_Sx, Length_Sx, and Velocity_Sx"),
      ISmartComponentListener(name)
{
    RegisterSlot<int, int>("SetEditedNote", std::function<void(int, int)>([this](int step, int voice)
                                                                          { SetEditedNote(step, voice); }));
    RegisterSignal("CurentNoteChanged", mNoteChanged.get());
}

VelocityRollWithFloatParams::~VelocityRollWithFloatParams()
{
    DetachSliders();
}

void VelocityRollWithFloatParams::DetachSliders()
{
    for (ISlider* slider : mSliders)
        if (slider != nullptr)
            slider->RemoveListener(this);
}

std::unique_ptr<SmartComponent> VelocityRollWithFloatParams::Create(const rapidxml::xml_node<>& node,
                                                                    const std::string& name,
                                                                    DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const Declared declared = ReadDeclared(node, style, name, shared);
    auto roll = std::make_unique<VelocityRollWithFloatParams>(name, declared.steps, declared.voices,
                                                              declared.edit, declared.binding);
    roll->ReadAttributes(node, style, shared);
    return roll;
}

std::string VelocityRollWithFloatParams::SliderName(int step, int voice) const
{
    return GetListenerName() + "_Slider_S" + std::to_string(step) + "_I" + std::to_string(voice);
}

ISlider* VelocityRollWithFloatParams::GetSlider(int step, int voice) const
{
    const int index = step * mVoices + voice;
    if (step < 0 || voice < 0 || voice >= mVoices || index < 0 ||
        static_cast<std::size_t>(index) >= mSliders.size())
        return nullptr;
    return mSliders[static_cast<std::size_t>(index)];
}

void VelocityRollWithFloatParams::UpdateAfterChildrenLoading()
{
    PianoRoll::UpdateAfterChildrenLoading();
    DetachSliders();
    mSliders.assign(static_cast<std::size_t>(mSteps) * static_cast<std::size_t>(mVoices), nullptr);
    bool missing = false;
    for (int i = 0; i < static_cast<int>(mSteps); ++i)
        for (int j = 0; j < mVoices; ++j)
        {
            auto* slider = dynamic_cast<ISlider*>(FindChild(SliderName(i, j), true));
            mSliders[static_cast<std::size_t>(i * mVoices + j)] = slider;
            missing = missing || slider == nullptr;
        }
    if (missing)
    {
        mSliders.clear();
        QUENMAR_THROW("Missing sliders");
    }
    for (ISlider* slider : mSliders)
        slider->AddListener(this);
    // The layout may have run before the sliders were known: no slider shows a note it does not have.
    for (std::size_t n = 0; n < mSliders.size(); ++n)
        UpdateSlider(static_cast<int>(n));
}

void VelocityRollWithFloatParams::UpdateSlider(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mSliders.size() ||
        mSliders[static_cast<std::size_t>(index)] == nullptr)
        return;
    ISlider& slider = *mSliders[static_cast<std::size_t>(index)];
    const int step = index / mVoices;
    const int voice = index % mVoices;
    if (EntryIndex(PitchEntry(step, voice)) < static_cast<int>(kRows) &&
        EntryValue(StepStateEntry(step)) != 0.0f)
    {
        slider.setVisible(true);
        SetIfPresent(slider, "fader-color", GetNoteColour(EntryValue(VelocityEntry(step, voice))));
        const float halfSteps = static_cast<float>(EntryIndex(LengthEntry(step, voice)) + 1);
        const auto width =
            static_cast<int>(std::floor(halfSteps * kHalfStep * static_cast<float>(getWidth()) /
                                        static_cast<float>(std::max(1u, mSteps))));
        slider.setSize(std::max(0, width), slider.getHeight());
    }
    else
        slider.setVisible(false);
}

void VelocityRollWithFloatParams::LayoutChildren()
{
    PianoRoll::LayoutChildren();
    for (std::size_t n = 0; n < mSliders.size(); ++n)
        UpdateSlider(static_cast<int>(n));
}

void VelocityRollWithFloatParams::UpdateStepFromParams(int step, int voice)
{
    if (voice != kNone)
    {
        UpdateSlider(step * mVoices + voice);
        return;
    }
    // The step's state shows or hides all its voices: none may keep showing a note of a step
    // that was switched off, nor stay hidden for one switched on.
    for (int v = 0; v < mVoices; ++v)
        UpdateSlider(step * mVoices + v);
}

void VelocityRollWithFloatParams::WriteModelToParams()
{
    WriteTrackLength(TrackLengthWrite::kAlways);
}

bool VelocityRollWithFloatParams::IsHighlighted(const Note& note) const
{
    return std::find(mHighlighted.begin(), mHighlighted.end(), note) != mHighlighted.end();
}

void VelocityRollWithFloatParams::HighlightSlider(int step, int voice)
{
    ISlider* slider = GetSlider(step, voice);
    if (slider == nullptr)
        return;
    SetIfPresent(*slider, "fader-border-color", mEditedNote);
    SetIfPresent(*slider, "fader-border-thickness", kHighlightThickness);
    slider->toFront(false);
    mHighlighted.emplace_back(step, voice);
}

void VelocityRollWithFloatParams::ClearHighlightedSliders()
{
    for (const auto& [step, voice] : mHighlighted)
        if (ISlider* slider = GetSlider(step, voice))
        {
            SetIfPresent(*slider, "fader-border-thickness", kNoThickness);
            slider->repaint();
        }
    mHighlighted.clear();
}

void VelocityRollWithFloatParams::SetEditedNote(int step, int voice)
{
    if (step == -1 && voice == -1)
        ClearHighlightedSliders();
    else
        HighlightSlider(step, voice);
}

int VelocityRollWithFloatParams::IndexOf(const SmartComponent* component) const
{
    const auto found = std::find(mSliders.begin(), mSliders.end(), component);
    return found == mSliders.end() ? -1 : static_cast<int>(found - mSliders.begin());
}

void VelocityRollWithFloatParams::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    const int index = IndexOf(component);
    if (index < 0)
        return;
    const Note note{index / mVoices, index % mVoices};
    if (IsHighlighted(note))
        return;
    Emit(mNoteChanged, "CurentNoteChanged", -1, -1);
    Emit(mNoteChanged, "CurentNoteChanged", note.first, note.second);
    ClearHighlightedSliders();
    HighlightSlider(note.first, note.second);
}

void VelocityRollWithFloatParams::ForwardToOthers(const SmartComponent* component,
                                                  const juce::MouseEvent& event, Forward kind)
{
    if (mForwarding || IndexOf(component) < 0)
        return;
    mForwarding = true;
    const juce::Point<int> offset(juce::roundToInt(event.position.x - event.mouseDownPosition.x),
                                  juce::roundToInt(event.position.y - event.mouseDownPosition.y));
    if (kind == Forward::kDown)
        mPressPoints.clear();
    std::size_t kept = 0;
    for (const auto& [step, voice] : std::vector<Note>(mHighlighted))
    {
        ISlider* other = GetSlider(step, voice);
        if (other == nullptr || other == component)
            continue;
        if (kind == Forward::kDown)
        {
            const float value = other->GetDisplayedValue(other->GetMainParamId());
            mPressPoints.push_back(
                other->GetValueBounds(other->mReverse ? 1.0f - value : value, kValuePointSize).getCentre());
        }
        if (kept >= mPressPoints.size())
            break;
        const juce::Point<float> press = mPressPoints[kept++];
        const juce::Point<float> at = kind == Forward::kDown ? press : press + offset.toFloat();
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = at.x;
        spec.mY = at.y;
        spec.mMouseDownX = press.x;
        spec.mMouseDownY = press.y;
        spec.mEventComponent = other;
        spec.mModifiers = event.mods.getRawFlags();
        const juce::MouseEvent forwarded = DeclarativeUI::MakeMouseEvent(spec);
        if (kind == Forward::kDown)
            other->mouseDown(forwarded);
        else if (kind == Forward::kDrag)
            other->mouseDrag(forwarded);
        else
            other->mouseUp(forwarded);
    }
    mForwarding = false;
}

void VelocityRollWithFloatParams::onSmartComponentMouseDown(SmartComponent* component,
                                                            const juce::MouseEvent& event)
{
    ForwardToOthers(component, event, Forward::kDown);
}

void VelocityRollWithFloatParams::onSmartComponentMouseDrag(SmartComponent* component,
                                                            const juce::MouseEvent& event)
{
    ForwardToOthers(component, event, Forward::kDrag);
}

void VelocityRollWithFloatParams::onSmartComponentMouseUp(SmartComponent* component,
                                                          const juce::MouseEvent& event)
{
    ForwardToOthers(component, event, Forward::kUp);
}

} // namespace Quenmar::JuceQuenmarLib
