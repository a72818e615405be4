#include "widgets/envelopes/StepSequencer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "widgets/ParameterWidgetBinding.h"
#include "widgets/sliders/ISlider.h"
#include "widgets/sliders/Slider.h"
#include "widgets/GridEmphasis.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr std::uint64_t kMinSteps = 2;
constexpr float kStepGroupAlpha = 0.6f;
constexpr std::size_t kStepsPerGroup = 4;
constexpr int kLineThickness = 2;
constexpr float kAxisThickness = 2.0f;
constexpr float kAxisGlow = 16.0f;
constexpr int kTrailSteps = 5;
constexpr float kMinBorder = 0.1f;

std::vector<std::uint64_t> DefaultColumnChoices()
{
    std::vector<std::uint64_t> choices;
    for (std::uint64_t c = 1; c <= 12; ++c)
        choices.push_back(c);
    choices.insert(choices.end(), {16, 24, 32});
    return choices;
}

std::vector<std::uint64_t> DefaultRowChoices()
{
    std::vector<std::uint64_t> choices;
    for (std::uint64_t r = 1; r <= 24; ++r)
        choices.push_back(r);
    return choices;
}

/// Leaves drags to the sequencer (own false) or lets the slider drag itself.
void SetTakesDrags(DeclarativeUI::SmartComponent& child, bool own)
{
    if (auto* islider = dynamic_cast<ISlider*>(&child))
    {
        islider->mOwnDragSuspended = !own;
        islider->mUnboundedDrag = own;
    }
    else if (auto* slider = dynamic_cast<Slider*>(&child))
    {
        slider->mOwnDragSuspended = !own;
        slider->mSettings.mUnboundedDrag = own;
    }
}

} // namespace

StepSequencer::StepSequencer(const std::string& name, const StepSequencerAttributes& attributes,
                             DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<int>& ids)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), ISmartComponentListener(name + "_Listener"),
      mAttributes(attributes), mParamIds(ids), mColumns(attributes.mColumns), mRows(attributes.mRows),
      mColumnChoices(DefaultColumnChoices()), mRowChoices(DefaultRowChoices())
{
    if (attributes.mSteps < kMinSteps)
        QUENMAR_THROW("Invalid number of steps, must be at least 2");
    mPositions = ComputePositions(attributes, ids.size());
    const auto steps = static_cast<int>(attributes.mSteps);
    // A short list is first told as the links or accents it lacks, the usual authoring slip.
    if (attributes.mLink && static_cast<int>(ids.size()) < mPositions.mFirstLink + steps)
        QUENMAR_THROW("[StepSequencer] Not enough link parameters given");
    if (attributes.mAccent && static_cast<int>(ids.size()) < mPositions.mFirstAccent + steps)
        QUENMAR_THROW("[StepSequencer] Not enough accent parameters given");
    if (ids.size() < 2)
        QUENMAR_THROW("[StepSequencer] The length and playing step parameters are required");
    mLinks.assign(attributes.mSteps, 0.0f);
    mAccents.assign(attributes.mSteps, 0.0f);
    mRecordedWidths.assign(attributes.mSteps, 0);
    ReadSequenceParams();
    ReadSelector(mPositions.mColumns, mColumnChoices, mColumns, kMaxColumns);
    ReadSelector(mPositions.mRows, mRowChoices, mRows, kMaxRows);
    RegisterSlot<int>("SelectCurrentTool", std::function<void(int)>([this](int t) { SelectCurrentTool(t); }));
    RegisterSlot<>("EraseAll", std::function<void()>([this] { RunSlot([this] { EraseAll(); }); }));
    RegisterSlot<>("Randomize", std::function<void()>([this] { RunSlot([this] { Randomize(); }); }));
    RegisterSlot<>("ShiftLeft", std::function<void()>([this] { RunSlot([this] { ShiftLeft(); }); }));
    RegisterSlot<>("ShiftRight", std::function<void()>([this] { RunSlot([this] { ShiftRight(); }); }));
    SelectCurrentTool(kDraw);
}

StepSequencer::~StepSequencer()
{
    // An editor closed in the middle of a drawing gesture gets no release: the steps drawn
    // across would keep their edits open in the host and hold its automation. The pressed
    // step is a slider, which closes its own drag gesture as it goes.
    mOpenEdits.erase(std::remove_if(mOpenEdits.begin(), mOpenEdits.end(),
                                    [this](DeclarativeUI::SmartComponent* child)
                                    { return getIndexOfChildComponent(child) < 0; }),
                     mOpenEdits.end());
    EndOpenEdits(nullptr);
    for (int i = 0; i < getNumChildComponents(); ++i)
        if (auto* child = dynamic_cast<DeclarativeUI::SmartComponent*>(getChildComponent(i)))
            child->RemoveListener(this);
}

StepSequencer::Positions StepSequencer::ComputePositions(const StepSequencerAttributes& attributes,
                                                         std::size_t count)
{
    Positions positions;
    const auto steps = static_cast<int>(attributes.mSteps);
    int next = 2;
    if (attributes.mLink)
    {
        positions.mFirstLink = next;
        next += steps;
    }
    if (attributes.mAccent)
    {
        positions.mFirstAccent = next;
        next += steps;
    }
    if (static_cast<int>(count) > next)
        positions.mColumns = next;
    if (static_cast<int>(count) > next + 1)
        positions.mRows = next + 1;
    return positions;
}

std::unique_ptr<DeclarativeUI::SmartComponent> StepSequencer::Create(const rapidxml::xml_node<>& node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    std::vector<int> ids = binding.ListOrMainId();
    auto sequencer = std::make_unique<StepSequencer>(name, GetStepSequencerAttribute(node, shared),
                                                     shared.GetParamControllerGenerator(), ids);
    ParameterWidgetBinding::Bind(node, name, shared, binding, *sequencer, *sequencer, *sequencer, nullptr,
                                 false);
    return sequencer;
}

StepSequencerAttributes StepSequencer::GetStepSequencerAttribute(const rapidxml::xml_node<>& node,
                                                                 DeclarativeUI::SShared& shared)
{
    const auto& numbers = shared.GetDoubleConstants();
    const rapidxml::xml_node<>* style =
        shared.GetStyleNodeFromAttribute(XMLUtils::FindAttribute("predefined-style", &node, nullptr));
    constexpr auto kMaxCount = std::numeric_limits<std::uint64_t>::max();
    constexpr auto kMaxFloat = std::numeric_limits<float>::max();
    auto colour = [&](const char* attribute, juce::Colour fallback)
    {
        const auto* found = XMLUtils::FindAttribute(attribute, &node, style);
        return found != nullptr ? AColour::ColourFromXmlAttribute(found, shared) : fallback;
    };
    auto required = [&](const char* attribute)
    {
        const std::optional<std::uint64_t> value =
            XMLUtils::GetOptionalAttributeWithMax<std::uint64_t>(attribute, &node, style, numbers, kMaxCount);
        if (!value)
            QUENMAR_THROW(std::string("[StepSequencer] Attribute (") + attribute + ") required not defined");
        return *value;
    };
    StepSequencerAttributes a;
    a.mSteps = required("max-step");
    a.mMinLength = std::min(required("min-step"), a.mSteps);
    a.mAccentColour = colour("accent-color", a.mAccentColour);
    a.mCurrentColour = colour("current-color", a.mCurrentColour);
    a.mAxisColour = colour("axis-color", a.mCurrentColour);
    a.mLink = XMLUtils::GetBoolAttribute("link", &node, style, true, numbers);
    a.mAccent = XMLUtils::GetBoolAttribute("accent", &node, style, true, numbers);
    a.mAutoLayout = XMLUtils::GetBoolAttribute("auto-layout", &node, style, false, numbers);
    a.mGlowOnAxis = XMLUtils::GetBoolAttribute("glow-on-axis", &node, style, false, numbers);
    a.mDrawGradient = XMLUtils::GetBoolAttribute("draw-gradient", &node, style, true, numbers);
    a.mUniformStepsColour = XMLUtils::GetBoolAttribute("uniform-steps-color", &node, style, false, numbers);
    a.mResetValue = XMLUtils::GetFloatAttributeWithMax("reset-value", &node, style, 0.5f, numbers, kMaxFloat);
    a.mStepMargin = XMLUtils::GetFloatAttributeWithMax("step-margin", &node, style, 4.0f, numbers, kMaxFloat);
    a.mGridColour =
        AColour::GetRequiredColourAttribute("grid-color", &node, style, shared, "[StepSequencer]");
    a.mColumns = XMLUtils::GetAttributeWithMax<std::uint64_t>("horizontal-grid", &node, style, numbers, 1,
                                                              kMaxColumns);
    a.mRows =
        XMLUtils::GetAttributeWithMax<std::uint64_t>("vertical-grid", &node, style, numbers, 1, kMaxRows);
    if (a.mColumns < 1)
        QUENMAR_THROW("[StepSequencer] horizontal-grid must be at least 1");
    if (a.mRows < 1)
        QUENMAR_THROW("[StepSequencer] vertical-grid must be at least 1");
    if (a.mDrawGradient)
        a.mGradientAlpha =
            XMLUtils::GetFloatAttributeWithMax("gradient-alpha", &node, style, 0.3f, numbers, kMaxFloat);
    return a;
}

// ---- Parameters --------------------------------------------------------------------------------

int StepSequencer::IdAt(int position) const
{
    return position >= 0 && position < static_cast<int>(mParamIds.size())
               ? mParamIds[static_cast<std::size_t>(position)]
               : -1;
}

float StepSequencer::ValueAt(int position) const
{
    const int id = IdAt(position);
    return id == -1 ? 0.0f : GetParameterController(id).GetValue();
}

void StepSequencer::ReadSequenceParams()
{
    const std::uint64_t steps = mAttributes.mSteps;
    for (std::size_t i = 0; i < steps; ++i)
    {
        if (mAttributes.mLink)
            mLinks[i] = ValueAt(mPositions.mFirstLink + static_cast<int>(i));
        if (mAttributes.mAccent)
            mAccents[i] = ValueAt(mPositions.mFirstAccent + static_cast<int>(i));
    }
    const auto n = static_cast<float>(steps);
    mPlayingStep = static_cast<std::size_t>(
        std::clamp(static_cast<long>(n * ValueAt(mPositions.mPlaying)), 0L, static_cast<long>(steps) - 1));
    const auto span = static_cast<float>(steps - mAttributes.mMinLength);
    const std::size_t length = static_cast<std::size_t>(
        std::lround(ValueAt(mPositions.mLength) * span + static_cast<float>(mAttributes.mMinLength)));
    if (length != mActiveLength)
    {
        mActiveLength = length;
        repaint();
    }
}

void StepSequencer::ReadSelector(int position, std::vector<std::uint64_t>& choices, std::uint64_t& count,
                                 std::uint64_t maximum)
{
    const int id = IdAt(position);
    if (id == -1)
        return;
    const DeclarativeUI::IParameterController& selector = GetParameterController(id);
    std::vector<std::uint64_t> read;
    for (const std::string& text : selector.GetTextArray())
    {
        const long long value = std::atoll(text.c_str());
        if (value < 1 || static_cast<std::uint64_t>(value) > maximum)
            QUENMAR_THROW("[StepSequencer] Invalid grid choice \"" + text + "\" of " + selector.GetName());
        read.push_back(static_cast<std::uint64_t>(value));
    }
    if (!read.empty())
        choices = std::move(read);
    const auto size = static_cast<long>(choices.size());
    const long index =
        std::clamp(static_cast<long>(static_cast<float>(size) * selector.GetValue()), 0L, size - 1);
    count = choices[static_cast<std::size_t>(index)];
}

void StepSequencer::UpdateViewFromModel(int paramId)
{
    if (paramId == IdAt(mPositions.mColumns))
    {
        ReadSelector(mPositions.mColumns, mColumnChoices, mColumns, kMaxColumns);
        repaint();
        return;
    }
    if (paramId == IdAt(mPositions.mRows))
    {
        ReadSelector(mPositions.mRows, mRowChoices, mRows, kMaxRows);
        repaint();
        return;
    }
    ReadSequenceParams();
    RefreshSteps();
    repaint();
}

// ---- Steps -------------------------------------------------------------------------------------

DeclarativeUI::SmartComponent* StepSequencer::Step(std::size_t step) const
{
    return step < static_cast<std::size_t>(getNumChildComponents())
               ? dynamic_cast<DeclarativeUI::SmartComponent*>(getChildComponent(static_cast<int>(step)))
               : nullptr;
}

juce::Rectangle<int> StepSequencer::StepBounds(std::size_t step) const
{
    const DeclarativeUI::SmartComponent* child = Step(step);
    return child != nullptr ? child->getBounds() : juce::Rectangle<int>();
}

void StepSequencer::UpdateAfterChildrenLoading()
{
    if (static_cast<std::uint64_t>(getNumChildComponents()) != mAttributes.mSteps)
        QUENMAR_THROW("Incompatible number of steps and sliders in sequencer");
    DeclarativeUI::SmartComponent* first = Step(0);
    if (first == nullptr)
        QUENMAR_THROW("Incompatible number of steps and sliders in sequencer");
    mStepBackgroundColour = first->GetMainDrawable().GetBackground().GetColour();
    mStepFillColour = first->GetMainDrawable().GetOverlay().GetColour();
    mStepDisableColour = first->mDisableColour;
    for (std::size_t i = 0; i < mAttributes.mSteps; ++i)
    {
        Step(i)->AddListener(this);
        SetTakesDrags(*Step(i), false);
    }
    if (mAttributes.mLink)
        RecordWidths();
    RefreshSteps();
}

void StepSequencer::RecordWidths()
{
    for (std::size_t i = 0; i < mAttributes.mSteps; ++i)
        if (const DeclarativeUI::SmartComponent* child = Step(i))
            mRecordedWidths[i] = child->getWidth();
}

void StepSequencer::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (static_cast<std::uint64_t>(getNumChildComponents()) != mAttributes.mSteps)
        return;
    if (mAttributes.mAutoLayout)
        LayoutEvenly();
    if (mAttributes.mLink)
    {
        RecordWidths();
        RefreshSteps();
    }
}

void StepSequencer::LayoutEvenly()
{
    const StrokeDrawable& border = GetMainDrawable().GetBorderPart();
    float a = border.GetScaledThickness();
    a = a > 0.0f ? std::max(a, kMinBorder) : 0.0f;
    const float b = static_cast<float>(getWidth()) - 2.0f * a;
    const auto n = static_cast<int>(mAttributes.mSteps);
    const int gap = static_cast<int>(GetMainDrawable().GetScale() * mAttributes.mStepMargin);
    if (!(b - 2.0f * a > static_cast<float>(gap * (n - 1) + n)))
        return;
    int x = static_cast<int>(a);
    for (int step = 0; step < n; ++step)
    {
        DeclarativeUI::SmartComponent* child = Step(static_cast<std::size_t>(step));
        const int width = static_cast<int>(
            std::lround((b - static_cast<float>(x) - static_cast<float>((n - 1 - step) * gap)) /
                        static_cast<float>(n - step)));
        child->setBounds(x, child->getY(), width, child->getHeight());
        x += width + gap;
    }
}

void StepSequencer::RefreshSteps()
{
    if (static_cast<std::uint64_t>(getNumChildComponents()) != mAttributes.mSteps)
        return;
    for (std::size_t i = 0; i < mAttributes.mSteps; ++i)
    {
        DeclarativeUI::SmartComponent* child = Step(i);
        juce::Colour fill = mStepFillColour;
        if (i == mPlayingStep)
            fill = mAttributes.mCurrentColour;
        else if (mAttributes.mAccent && mAccents[i] > 0.0f)
            fill = mAttributes.mAccentColour;
        FilledDrawable& overlay = child->GetMainDrawable().GetOverlay();
        if (overlay.GetColour() != fill)
        {
            overlay.SetColour(fill);
            child->repaint();
        }
        if (mAttributes.mLink && i + 1 < mAttributes.mSteps)
        {
            const int width = mLinks[i] > 0.0f ? Step(i + 1)->getX() - child->getX() : mRecordedWidths[i];
            if (width != child->getWidth())
                child->setSize(width, child->getHeight());
        }
    }
}

float StepSequencer::GetStepValue(std::size_t step) const
{
    if (const auto* islider = dynamic_cast<const ISlider*>(Step(step)))
    {
        const float value = islider->GetParameterController(islider->GetMainParamId()).GetValue();
        return islider->mReverse ? 1.0f - value : value;
    }
    if (const auto* slider = dynamic_cast<const Slider*>(Step(step)))
    {
        const float value = slider->GetParameterController(-1).GetValue();
        return slider->mSettings.mReverse ? 1.0f - value : value;
    }
    return 0.0f;
}

void StepSequencer::SetStepValue(std::size_t step, float value)
{
    if (step >= mAttributes.mSteps)
        return;
    DeclarativeUI::SmartComponent* child = Step(step);
    if (child == nullptr)
        return;
    // The pressed step's own gesture covers its value; a second edit would stay open in the host.
    const bool opened =
        child == mPressedStep || std::find(mOpenEdits.begin(), mOpenEdits.end(), child) != mOpenEdits.end();
    const float v = std::clamp(value, 0.0f, 1.0f);
    if (auto* islider = dynamic_cast<ISlider*>(child))
    {
        if (!opened)
        {
            mOpenEdits.push_back(child);
            islider->GetParameterController(islider->GetMainParamId()).BeginEdit();
        }
        islider->SetValueNormalized(v);
    }
    else if (auto* slider = dynamic_cast<Slider*>(child))
    {
        if (!opened)
        {
            mOpenEdits.push_back(child);
            slider->GetParameterController(-1).BeginEdit();
        }
        slider->SetNormalizedValue(v);
    }
}

void StepSequencer::EndOpenEdits(DeclarativeUI::SmartComponent* except)
{
    for (DeclarativeUI::SmartComponent* child : mOpenEdits)
    {
        if (child == except)
            continue;
        if (auto* islider = dynamic_cast<ISlider*>(child))
            islider->GetParameterController(islider->GetMainParamId()).EndEdit();
        else if (auto* slider = dynamic_cast<Slider*>(child))
            slider->GetParameterController(-1).EndEdit();
    }
    mOpenEdits.clear();
}

std::size_t StepSequencer::StepAt(int x) const
{
    const std::size_t last = mAttributes.mSteps - 1;
    for (std::size_t i = 0; i < last; ++i)
        if (x < StepBounds(i + 1).getX())
            return i;
    return last;
}

// ---- Tools -------------------------------------------------------------------------------------

void StepSequencer::SelectCurrentTool(int tool)
{
    if (tool != kDraw && tool != kLine && tool != kErase)
        return;
    mCurrentTool = tool;
    mSavedTool = tool;
}

void StepSequencer::DrawAt(int x, int y)
{
    if (x < 0)
        return;
    const auto height = static_cast<float>(getHeight());
    const float v = height > 0.0f ? std::clamp((height - static_cast<float>(y)) / height, 0.0f, 1.0f) : 0.0f;
    mCurrentValue = v;
    switch (mCurrentTool)
    {
    case kDraw:
        SetStepValue(mCurrentStep, v);
        break;
    case kLine:
    {
        const bool forward = mLineStartStep <= mCurrentStep;
        const std::size_t a = forward ? mLineStartStep : mCurrentStep;
        const std::size_t b = forward ? mCurrentStep : mLineStartStep;
        const float va = forward ? mLineStartValue : v;
        const float vb = forward ? v : mLineStartValue;
        if (a == b)
        {
            SetStepValue(a, va);
            break;
        }
        for (std::size_t i = a; i <= b; ++i)
            SetStepValue(i, va + static_cast<float>(i - a) * (vb - va) / static_cast<float>(b - a));
        break;
    }
    case kErase:
        SetStepValue(mCurrentStep, mAttributes.mResetValue);
        break;
    default:
        break;
    }
}

void StepSequencer::EraseAll()
{
    for (std::size_t i = 0; i < mAttributes.mSteps; ++i)
        SetStepValue(i, mAttributes.mResetValue);
}

void StepSequencer::Randomize()
{
    juce::Random& random = juce::Random::getSystemRandom();
    for (std::size_t i = 0; i < mAttributes.mSteps; ++i)
        SetStepValue(i, random.nextFloat());
}

void StepSequencer::ShiftLeft()
{
    std::vector<float> values;
    for (std::size_t i = 0; i < mAttributes.mSteps; ++i)
        values.push_back(GetStepValue(i));
    std::rotate(values.begin(), values.begin() + 1, values.end());
    for (std::size_t i = 0; i < values.size(); ++i)
        SetStepValue(i, values[i]);
}

void StepSequencer::ShiftRight()
{
    std::vector<float> values;
    for (std::size_t i = 0; i < mAttributes.mSteps; ++i)
        values.push_back(GetStepValue(i));
    std::rotate(values.rbegin(), values.rbegin() + 1, values.rend());
    for (std::size_t i = 0; i < values.size(); ++i)
        SetStepValue(i, values[i]);
}

void StepSequencer::RunSlot(const std::function<void()>& change)
{
    change();
    // Outside a drawing gesture nothing else would close the edits the slot opened.
    if (mPressedStep == nullptr)
        EndOpenEdits(nullptr);
}

// ---- Mouse -------------------------------------------------------------------------------------

void StepSequencer::SetSlidersTakeDrags(bool own)
{
    for (std::size_t i = 0; i < mAttributes.mSteps; ++i)
        if (DeclarativeUI::SmartComponent* child = Step(i))
            SetTakesDrags(*child, own);
}

juce::Point<int> StepSequencer::PressPoint(DeclarativeUI::SmartComponent& step,
                                           const juce::MouseEvent& event) const
{
    return {static_cast<int>(std::lround(event.mouseDownPosition.x)) + step.getX(),
            step.getY() + static_cast<int>(std::lround(event.position.y))};
}

void StepSequencer::AfterDrawing()
{
    ReadSequenceParams();
    RefreshSteps();
    repaint();
}

void StepSequencer::onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component,
                                              const juce::MouseEvent& event)
{
    if (component == nullptr)
        return;
    const juce::Point<int> at = PressPoint(*component, event);
    if (at.x < 0 || at.y < 0)
        return;
    mPressedStep = component;
    if (event.mods.isRightButtonDown() && mCurrentTool == kDraw)
    {
        mCurrentTool = kRightButton;
        SetSlidersTakeDrags(true);
    }
    mLineStartStep = std::min<std::size_t>(StepAt(at.x), mAttributes.mSteps - 1);
    mCurrentStep = mLineStartStep;
    const auto height = static_cast<float>(getHeight());
    mLineStartValue = height > 0.0f ? (height - static_cast<float>(at.y)) / height : 0.0f;
    DrawAt(at.x, at.y);
    AfterDrawing();
}

void StepSequencer::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                              const juce::MouseEvent& event)
{
    if (component == nullptr || mCurrentTool == kRightButton)
        return;
    const int x = static_cast<int>(std::lround(event.getOffsetFromDragStart().x)) +
                  static_cast<int>(std::lround(event.mouseDownPosition.x)) + component->getX();
    const int y = component->getY() + static_cast<int>(std::lround(event.position.y));
    mCurrentStep = StepAt(x);
    if (mCurrentStep != mLineStartStep)
    {
        component->mouseExit(event);
        if (auto* view = dynamic_cast<DeclarativeUI::IViewControlled*>(component))
            view->SetTooltipEnabled(false);
    }
    DrawAt(x, y);
    AfterDrawing();
}

void StepSequencer::onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component,
                                            const juce::MouseEvent& event)
{
    if (mCurrentTool == kRightButton)
    {
        mCurrentTool = mSavedTool;
        SetSlidersTakeDrags(false);
    }
    else if (event.mods.isRightButtonDown())
        mCurrentTool = mSavedTool;
    if (auto* view = dynamic_cast<DeclarativeUI::IViewControlled*>(component))
        view->SetTooltipEnabled(true);
    EndOpenEdits(component);
    mPressedStep = nullptr;
}

// ---- Painting ----------------------------------------------------------------------------------

float StepSequencer::ColumnBeatFactor(std::uint64_t columns, std::uint64_t i)
{
    return GridEmphasis::ColumnFactor(i, columns);
}

void StepSequencer::PaintBackground(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const juce::Colour grid = mAttributes.mGridColour;
    juce::Colour last = grid;
    for (std::uint64_t i = 0; i <= mColumns; ++i)
    {
        last = GridEmphasis::ScaleAlpha(grid, ColumnBeatFactor(mColumns, i));
        g.setColour(last);
        const int x = static_cast<int>(i * static_cast<std::uint64_t>(w - 2) / mColumns) + 1;
        g.drawRect(x, 1, kLineThickness, h - 2, 1);
    }
    g.setColour(last);
    g.drawRect(1, 1, w - 2, kLineThickness, 1);
    g.drawRect(1, h - 1, w - 2, kLineThickness, 1);
    g.setColour(GridEmphasis::ScaleAlpha(grid, GridEmphasis::kFaint));
    for (std::uint64_t j = 1; j < mRows; ++j)
        g.drawRect(1, static_cast<int>(j * static_cast<std::uint64_t>(h - 2) / mRows) + 1, w - 2,
                   kLineThickness, 1);
    const juce::Colour shaded = GridEmphasis::ScaleAlpha(mStepBackgroundColour, kStepGroupAlpha);
    for (std::size_t i = 0; i < mAttributes.mSteps; ++i)
    {
        const bool oddGroup = (i / kStepsPerGroup) % 2 == 1;
        g.setColour(oddGroup && !mAttributes.mUniformStepsColour ? shaded : mStepBackgroundColour);
        g.fillRect(StepBounds(i));
    }
}

void StepSequencer::PaintOverlays(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const juce::Rectangle<int> first = StepBounds(0);
    const juce::Rectangle<int> lastStep = StepBounds(mAttributes.mSteps - 1);
    {
        juce::Graphics::ScopedSaveState saved(g);
        g.reduceClipRegion(first.getX(), 0, lastStep.getRight() - first.getX(), h);
        juce::Path axis;
        axis.startNewSubPath(0.0f, static_cast<float>(h) / 2.0f);
        axis.lineTo(static_cast<float>(w), static_cast<float>(h) / 2.0f);
        auto* look = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel());
        if (mAttributes.mGlowOnAxis && look != nullptr)
            look->DrawPathWithGlow(g, axis, kAxisThickness, kAxisGlow, mAttributes.mAxisColour);
        else
        {
            g.setColour(mAttributes.mAxisColour);
            g.strokePath(axis, juce::PathStrokeType(kAxisThickness));
        }
        if (mAttributes.mDrawGradient)
        {
            const juce::Rectangle<int> playing = StepBounds(mPlayingStep);
            const auto r = static_cast<float>(playing.getRight());
            const float start = r - static_cast<float>(kTrailSteps * playing.getWidth());
            const float alpha = std::clamp(mAttributes.mGradientAlpha, 0.0f, 1.0f);
            juce::ColourGradient trail(juce::Colour(0x00ffffffu), start, 0.0f,
                                       mAttributes.mAxisColour.withAlpha(alpha), r, 0.0f, false);
            g.setGradientFill(trail);
            const float x0 = mPlayingStep >= static_cast<std::size_t>(kTrailSteps) ? start : 0.0f;
            g.fillRect(juce::Rectangle<float>(x0, 0.0f, r - x0, static_cast<float>(h)));
        }
        if (mActiveLength < mAttributes.mSteps)
        {
            const juce::Rectangle<int> inactive = StepBounds(mActiveLength);
            g.setColour(mStepDisableColour);
            g.fillRect(juce::Rectangle<int>::leftTopRightBottom(inactive.getX(), inactive.getY(),
                                                                lastStep.getRight(), lastStep.getBottom()));
        }
    }
    SmartComponent::PaintOverlays(g);
    if (!isEnabled())
    {
        g.setColour(mDisableColour);
        g.fillRect(getLocalBounds());
    }
}

} // namespace Quenmar::JuceQuenmarLib
