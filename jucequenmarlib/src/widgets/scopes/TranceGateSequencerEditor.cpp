#include "widgets/scopes/TranceGateSequencerEditor.h"

#include <cmath>
#include <cstring>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "widgets/ParameterWidgetBinding.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// Gap left at each end of a step's arc (1.08 degrees).
constexpr float kArcGap = 0.018849557f;
/// Inner radius of the ring as a fraction of the outer.
constexpr float kInnerRatio = 0.7f;
/// Margin around the ring, in GUI-scaled pixels (both sides together).
constexpr float kRingMargin = 4.0f;
constexpr int kLengthValues = 31;
constexpr int kLastShortLengthIndex = 30;
constexpr int kMaxDuplicableLength = 16;
constexpr float kTwoPi = juce::MathConstants<float>::twoPi;

constexpr std::size_t kRoleCount = TranceGateSequencerEditor::kRotateRight + 1;

/// The parameter list by position: role k is named "k", and the bound ids
/// take the roles in their order (an id past the last role names no role).
DeclarativeUI::IViewControlledWithParamList::ParamListArgs
PositionalParams(DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids)
{
    DeclarativeUI::IViewControlledWithParamList::ParamListArgs args;
    for (std::size_t role = 0; role < kRoleCount; ++role)
        args.roleNames.push_back(std::to_string(role));
    for (std::size_t position = 0; position < ids.size(); ++position)
        args.titles.push_back(std::to_string(position));
    args.ids = ids;
    args.generator = generator;
    return args;
}

juce::Colour ColourOr(const char* name, const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                      const DeclarativeUI::SShared& shared, juce::Colour fallback)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, style);
    return attribute != nullptr ? AColour::ColourFromXmlAttribute(attribute, shared) : fallback;
}
} // namespace

TranceGateSequencerEditor::TranceGateSequencerEditor(const std::string& name,
                                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                                     const std::vector<int>& ids, const Colours& colours)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList(PositionalParams(generator, ids), this), mColours(colours)
{
    for (std::size_t role = 0; role < kRequiredRoles; ++role)
        RequireParam(role);
}

std::unique_ptr<DeclarativeUI::SmartComponent>
TranceGateSequencerEditor::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                  DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const std::vector<int> ids = binding.ids.empty() ? std::vector<int>{binding.id} : binding.ids;
    const auto* style = shared.GetPredefinedStyleNode(&node);
    Colours colours;
    colours.mStepOff = ColourOr("step-off-color", node, style, shared, colours.mStepOff);
    colours.mStepOn = ColourOr("step-on-color", node, style, shared, colours.mStepOn);
    colours.mHover = ColourOr("step-hover-color", node, style, shared, colours.mHover);
    colours.mHoverOn = ColourOr("step-hover-on-color", node, style, shared, colours.mHover);
    colours.mCurrentOn = ColourOr("step-current-color-on", node, style, shared, colours.mCurrentOn);
    colours.mCurrentOff = ColourOr("step-current-color-off", node, style, shared, colours.mCurrentOff);
    auto editor =
        std::make_unique<TranceGateSequencerEditor>(name, shared.GetParamControllerGenerator(), ids, colours);
    ParameterWidgetBinding::Bind(node, name, shared, binding, *editor, *editor, *editor, nullptr, false);
    // The pattern shows the parameters from the start; the rotate triggers
    // act only on a change.
    for (std::size_t role = kSteps; role <= kCurrentStep; ++role)
        if (editor->RoleId(role) != kNoParam)
            editor->UpdateViewFromModel(editor->RoleId(role));
    return editor;
}

int TranceGateSequencerEditor::RoleId(std::size_t role) const
{
    return role < GetParamList().size() ? GetParamList()[role] : kNoParam;
}

int TranceGateSequencerEditor::ValueIndex(std::size_t role) const
{
    return GetParameterController(RoleId(role)).GetDiscreteIndex();
}

void TranceGateSequencerEditor::CopyBytes(std::size_t role,
                                          std::array<bool, TranceGatePattern::kMaxSteps>& into) const
{
    const auto [data, size] = GetParameterController(RoleId(role)).GetDataValue();
    if (data == nullptr)
        return;
    const std::size_t count = std::min<std::size_t>(size, TranceGatePattern::kMaxSteps);
    for (std::size_t i = 0; i < count; ++i)
        into[i] = data[i] != 0;
}

juce::Colour TranceGateSequencerEditor::ParseColourText(const std::string& text) const
{
    if (const auto* shared = GetSharedRegistry())
        return AColour::ParseColour(*shared, text);
    return AColour::ParseHexOrNamedColourOrThrow(text);
}

bool TranceGateSequencerEditor::CreateSlot(const std::string& name)
{
    if (name == "DuplicateSequence")
        RegisterSlot<>(name, std::function<void()>([this] { DuplicateSequence(); }));
    else if (name == "SetStepOnColor")
        RegisterSlot<const std::string&>(name, std::function<void(const std::string&)>(
                                                   [this](const std::string& text)
                                                   {
                                                       mColours.mStepOn = ParseColourText(text);
                                                       repaint();
                                                   }));
    else if (name == "SetCurrentStepOnColor")
        RegisterSlot<const std::string&>(name, std::function<void(const std::string&)>(
                                                   [this](const std::string& text)
                                                   {
                                                       mColours.mCurrentOn = ParseColourText(text);
                                                       repaint();
                                                   }));
    else if (name == "RotateLeft")
        RegisterSlot<>(name, std::function<void()>(
                                 [this]
                                 {
                                     RotateLeft();
                                     SendPattern();
                                 }));
    else if (name == "RotateRight")
        RegisterSlot<>(name, std::function<void()>(
                                 [this]
                                 {
                                     RotateRight();
                                     SendPattern();
                                 }));
    else
        return SmartComponent::CreateSlot(name);
    return true;
}

void TranceGateSequencerEditor::SendPattern()
{
    const auto bytes = [](const std::array<bool, TranceGatePattern::kMaxSteps>& flags)
    {
        std::vector<std::uint8_t> block(flags.size());
        for (std::size_t i = 0; i < flags.size(); ++i)
            block[i] = flags[i] ? 1 : 0;
        return block;
    };
    SetParamDataValue(RoleId(kSteps), bytes(mPattern.mSteps), true);
    SetParamDataValue(RoleId(kTies), bytes(mPattern.mTies), true);
    SendLength();
}

void TranceGateSequencerEditor::SendLength()
{
    // The length goes back in the form its parameter holds: a discrete
    // parameter refuses a block, and would log that refusal at every click.
    if (!GetParameterController(RoleId(kLength)).IsData())
    {
        SetParamDiscreteIndex(RoleId(kLength), mPattern.mLength - TranceGatePattern::kMinSteps, true);
        return;
    }
    const std::int32_t length = mPattern.mLength;
    std::vector<std::uint8_t> block(sizeof length);
    std::memcpy(block.data(), &length, sizeof length);
    SetParamDataValue(RoleId(kLength), block, true);
}

void TranceGateSequencerEditor::RotateLeft()
{
    const int n = mPattern.mLength;
    if (n <= 1)
        return;
    std::rotate(mPattern.mSteps.begin(), mPattern.mSteps.begin() + 1, mPattern.mSteps.begin() + n);
    std::rotate(mPattern.mTies.begin(), mPattern.mTies.begin() + 1, mPattern.mTies.begin() + n);
}

void TranceGateSequencerEditor::RotateRight()
{
    const int n = mPattern.mLength;
    if (n <= 1)
        return;
    std::rotate(mPattern.mSteps.begin(), mPattern.mSteps.begin() + n - 1, mPattern.mSteps.begin() + n);
    std::rotate(mPattern.mTies.begin(), mPattern.mTies.begin() + n - 1, mPattern.mTies.begin() + n);
}

void TranceGateSequencerEditor::DuplicateSequence()
{
    if (mStepCount > kMaxDuplicableLength)
        return;
    const int n = mPattern.mLength;
    for (int i = 0; i < n; ++i)
    {
        mPattern.mSteps[static_cast<std::size_t>(n + i)] = mPattern.mSteps[static_cast<std::size_t>(i)];
        mPattern.mTies[static_cast<std::size_t>(n + i)] = mPattern.mTies[static_cast<std::size_t>(i)];
    }
    mPattern.mTies[static_cast<std::size_t>(n - 1)] = false;
    mPattern.mLength = 2 * n;
    SetParamDiscreteIndex(RoleId(kLength), 2 * n - TranceGatePattern::kMinSteps, true);
    SendPattern();
}

void TranceGateSequencerEditor::UpdateViewFromModel(int paramId)
{
    if (paramId == kNoParam)
        return;
    if (paramId == RoleId(kSteps) || paramId == RoleId(kTies))
    {
        CopyBytes(paramId == RoleId(kSteps) ? kSteps : kTies,
                  paramId == RoleId(kSteps) ? mPattern.mSteps : mPattern.mTies);
        RebuildShapes(true);
    }
    else if (paramId == RoleId(kLength))
    {
        const int k = static_cast<int>(GetParameterController(paramId).GetValue() * kLengthValues);
        const int length = k < 1 ? TranceGatePattern::kMinSteps
                                 : (k < kLastShortLengthIndex ? k + TranceGatePattern::kMinSteps
                                                              : TranceGatePattern::kMaxSteps);
        if (length != mStepCount)
        {
            mStepCount = length;
            mPattern.mLength = length;
            RebuildShapes(false);
        }
    }
    else if (paramId == RoleId(kCurrentStep))
    {
        const int step = ValueIndex(kCurrentStep);
        if (step != mCurrentStep)
        {
            mCurrentStep = step;
            repaint();
        }
    }
    else if (paramId == RoleId(kRotateLeft) || paramId == RoleId(kRotateRight))
    {
        const bool left = paramId == RoleId(kRotateLeft);
        if (ValueIndex(left ? kRotateLeft : kRotateRight) >= 1)
        {
            if (left)
                RotateLeft();
            else
                RotateRight();
            SendPattern();
        }
    }
}

void TranceGateSequencerEditor::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    RebuildShapes(false);
}

void TranceGateSequencerEditor::RebuildShapes(bool keepHitShapes)
{
    const float d = static_cast<float>(std::min(getWidth(), getHeight())) - kRingMargin * GetScale();
    const float x0 = (static_cast<float>(getWidth()) - d) / 2.0f;
    const float y0 = (static_cast<float>(getHeight()) - d) / 2.0f;
    const float f = kTwoPi / static_cast<float>(mStepCount);
    if (!keepHitShapes)
        for (int i = 0; i < TranceGatePattern::kMaxSteps; ++i)
        {
            StepShape& shape = mStepShapes[static_cast<std::size_t>(i)];
            shape.mHitShape.clear();
            if (i < mStepCount && d > 0.0f)
                shape.mHitShape.addPieSegment(x0, y0, d, d, static_cast<float>(i) * f + kArcGap,
                                              static_cast<float>(i + 1) * f - kArcGap, kInnerRatio);
            shape.mEndAngle = static_cast<float>(i + 1) * f;
        }
    for (StepShape& shape : mStepShapes)
        shape.mDrawShape.clear();
    float start = 0.0f;
    for (int i = 0; i < mStepCount;)
    {
        int run = 1;
        const auto on = [this](int step) { return mPattern.mSteps[static_cast<std::size_t>(step)]; };
        const auto tied = [this](int step) { return mPattern.mTies[static_cast<std::size_t>(step)]; };
        if (on(i) && i < mPattern.mLength - 1 && tied(i))
            while (i + run < mStepCount && on(i + run) && tied(i + run - 1))
                ++run;
        const float end = start + static_cast<float>(run) * f;
        if (d > 0.0f)
            mStepShapes[static_cast<std::size_t>(i)].mDrawShape.addPieSegment(x0, y0, d, d, start + kArcGap,
                                                                              end - kArcGap, kInnerRatio);
        start = end;
        i += run;
    }
    repaint();
}

bool TranceGateSequencerEditor::DrawsArc(int step) const
{
    return step >= 0 && step < TranceGatePattern::kMaxSteps &&
           !mStepShapes[static_cast<std::size_t>(step)].mDrawShape.isEmpty();
}

juce::Rectangle<float> TranceGateSequencerEditor::DrawnArcBounds(int step) const
{
    return mStepShapes[static_cast<std::size_t>(step)].mDrawShape.getBounds();
}

void TranceGateSequencerEditor::PaintBackground(juce::Graphics& g)
{
    const juce::Graphics::ScopedSaveState state(g);
    const auto highlight = [&](int step, juce::Colour onColour, juce::Colour offColour)
    {
        const juce::Path& shape = mStepShapes[static_cast<std::size_t>(step)].mHitShape;
        g.setColour(mPattern.mSteps[static_cast<std::size_t>(step)] ? onColour : offColour);
        g.fillPath(shape);
        juce::Path outside;
        outside.addRectangle(getLocalBounds().toFloat());
        outside.addPath(shape);
        outside.setUsingNonZeroWinding(false);
        g.reduceClipRegion(outside);
    };
    if (mCurrentStep >= 0 && mCurrentStep < mStepCount)
        highlight(mCurrentStep, mColours.mCurrentOn, mColours.mCurrentOff);
    if (mHoverValid && mHoverStep != mCurrentStep)
        highlight(mHoverStep, mColours.mHoverOn, mColours.mHover);
    for (int i = 0; i < mStepCount; ++i)
    {
        const juce::Path& shape = mStepShapes[static_cast<std::size_t>(i)].mDrawShape;
        if (shape.isEmpty())
            continue;
        g.setColour(mPattern.mSteps[static_cast<std::size_t>(i)] ? mColours.mStepOn : mColours.mStepOff);
        g.fillPath(shape);
    }
}

int TranceGateSequencerEditor::StepAt(juce::Point<float> point) const
{
    for (int i = 0; i < mStepCount; ++i)
        if (mStepShapes[static_cast<std::size_t>(i)].mHitShape.contains(point))
            return i;
    return -1;
}

bool TranceGateSequencerEditor::hitTest(int x, int y)
{
    return StepAt(juce::Point<int>(x, y).toFloat()) >= 0;
}

int TranceGateSequencerEditor::Previous(int step) const
{
    return (step + mStepCount - 1) % mStepCount;
}

int TranceGateSequencerEditor::Next(int step) const
{
    return (step + 1) % mStepCount;
}

void TranceGateSequencerEditor::SwitchOff(int step)
{
    mPattern.mSteps[static_cast<std::size_t>(step)] = false;
    mPattern.mTies[static_cast<std::size_t>(step)] = false;
    mPattern.mTies[static_cast<std::size_t>(Previous(step))] = false;
}

void TranceGateSequencerEditor::mouseMove(const juce::MouseEvent& event)
{
    if (mDragMode == kNoDrag)
    {
        const int step = StepAt(event.position);
        const bool valid = step >= 0;
        if (valid != mHoverValid || (valid && step != mHoverStep))
        {
            mHoverValid = valid;
            mHoverStep = valid ? step : 0;
            repaint();
        }
    }
    SmartComponent::mouseMove(event);
}

void TranceGateSequencerEditor::mouseExit(const juce::MouseEvent& event)
{
    mHoverValid = false;
    repaint();
    SmartComponent::mouseExit(event);
}

void TranceGateSequencerEditor::mouseDown(const juce::MouseEvent& event)
{
    const int step = StepAt(event.position);
    mPressedValid = step >= 0;
    if (!mPressedValid)
        return;
    mPressedStep = step;
    mHoverStep = step;
    mHoverValid = true;
    mPressedWasOn = mPattern.mSteps[static_cast<std::size_t>(step)];
    // A press switches an off step on with the left button only (a middle
    // press switches nothing), and an on step off with the right one.
    const bool right = event.mods.isRightButtonDown();
    if (!mPressedWasOn && event.mods.isLeftButtonDown())
    {
        mPattern.mSteps[static_cast<std::size_t>(step)] = true;
        SendPattern();
    }
    else if (mPressedWasOn && right)
    {
        SwitchOff(step);
        SendPattern();
    }
}

void TranceGateSequencerEditor::mouseUp(const juce::MouseEvent& event)
{
    if (mDragMode == kNoDrag && mPressedValid && mPressedWasOn && !event.mods.isRightButtonDown() &&
        StepAt(event.position) == mPressedStep)
    {
        SwitchOff(mPressedStep);
        SendPattern();
    }
    mDragMode = kNoDrag;
    mPressedValid = false;
}

int TranceGateSequencerEditor::StepAtAngle(juce::Point<float> point) const
{
    float angle = std::atan2(point.x - static_cast<float>(getWidth()) / 2.0f,
                             static_cast<float>(getHeight()) / 2.0f - point.y);
    if (angle < 0.0f)
        angle += kTwoPi;
    for (int i = 0; i < mStepCount; ++i)
        if (mStepShapes[static_cast<std::size_t>(i)].mEndAngle >= angle)
            return i;
    return mStepCount - 1;
}

void TranceGateSequencerEditor::mouseDrag(const juce::MouseEvent& event)
{
    if (!mPressedValid || mStepCount < TranceGatePattern::kMinSteps)
        return;
    const int step = StepAtAngle(event.position);
    const int former = mHoverStep;
    const bool formerValid = mHoverValid;
    mHoverStep = step;
    mHoverValid = true;
    if (!formerValid || step == former)
        return;
    const bool backward = step == Previous(former);
    if (!backward && step != Next(former))
    {
        repaint();
        return;
    }
    if (mDragMode == kNoDrag)
    {
        mDragMode = event.mods.isRightButtonDown() ? kErase : (mPressedWasOn ? kTie : kPaintOn);
        mDragSnapshot = mPattern;
        mDragBackward = backward;
        mDragUndo = false;
    }
    else if (backward != mDragBackward)
    {
        mDragUndo = !mDragUndo;
        mDragBackward = backward;
    }
    ProcessDragStep(former, backward);
    SendPattern();
    RebuildShapes(true);
}

void TranceGateSequencerEditor::ProcessDragStep(int former, bool backward)
{
    if (mDragUndo)
    {
        UndoStep(former, backward);
        if (mHoverStep == mPressedStep)
            mDragUndo = false;
        return;
    }
    PaintStep(mHoverStep, backward);
}

void TranceGateSequencerEditor::UndoStep(int step, bool backward)
{
    const auto index = static_cast<std::size_t>(step);
    mPattern.mSteps[index] = mDragSnapshot.mSteps[index];
    if (!mPattern.mSteps[index])
    {
        mPattern.mTies[index] = false;
        mPattern.mTies[static_cast<std::size_t>(Previous(step))] = false;
    }
    if (!backward)
    {
        if (step < std::min(mPattern.mLength, mDragSnapshot.mLength) - 1)
            mPattern.mTies[index] = mDragSnapshot.mTies[index];
    }
    else
    {
        const auto previous = static_cast<std::size_t>(Previous(step));
        mPattern.mTies[previous] = mDragSnapshot.mTies[previous];
    }
}

void TranceGateSequencerEditor::PaintStep(int step, bool backward)
{
    const auto index = static_cast<std::size_t>(step);
    if (mDragMode == kErase)
    {
        SwitchOff(step);
        return;
    }
    mPattern.mSteps[index] = true;
    if (mDragMode != kTie)
        return;
    if (backward)
    {
        if (step < mPattern.mLength - 1)
            mPattern.mTies[index] = true;
    }
    else
        mPattern.mTies[static_cast<std::size_t>(Previous(step))] = true;
}

} // namespace Quenmar::JuceQuenmarLib
