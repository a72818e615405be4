#include "widgets/sliders/Slider.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <iostream>
#include <regex>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "log/LogHelpers.h"
#include "math/ArithmeticExpression.h"
#include "math/mapping/PotardMappingUtils.h"
#include "stlutils/NumberText.h"
#include "widgets/ParameterWidgetBinding.h"
#include "widgets/sliders/SliderValueText.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kStyleNames[] = {
    nullptr,          "kVerticalFader",         "kVerticalBar",   "kVerticalFaderAndBar", "kHorizontalFader",
    "kHorizontalBar", "kHorizontalFaderAndBar", "kDraggableText", "kDraggableIcon"};
constexpr float kReleaseMarginFactor = 0.05f;
/// The text editor of a draggable text.
constexpr juce::uint32 kEditorTextColour = 0xFFFF0000u;
constexpr juce::uint32 kEditorHighlightColour = 0x66FF9900u;

bool IsSignedInteger(const std::string& text)
{
    static const std::regex integer("[+-]?[0-9]+");
    return std::regex_match(text, integer);
}

int StepIndex(float value, int count)
{
    return count <= 0 ? 0 : std::clamp(static_cast<int>(static_cast<float>(count) * value), 0, count - 1);
}

std::string TextOf(const rapidxml::xml_attribute<>& attribute)
{
    return std::string(attribute.value(), attribute.value_size());
}

} // namespace

// ---- Settings -------------------------------------------------------------------------------------------

int SliderSettings::ParseStyle(const std::string& name)
{
    for (int style = kVerticalFader; style <= kDraggableIcon; ++style)
        if (name == kStyleNames[style])
            return style;
    QUENMAR_LOG("description", 3, "unknown style :", name, ", set it to default value kRotaryKnob");
    return kRotaryKnob;
}

std::optional<MappingTools::RangedPotardMapping> SliderSettings::ReadOwnMapping(const Node& element,
                                                                                const Node* style)
{
    auto find = [&](const char* name) { return XMLUtils::FindAttribute(name, &element, style); };
    const auto* mapping = find("mapping");
    const auto* minimum = find("mapping-min");
    const auto* maximum = find("mapping-max");
    if (mapping == nullptr && minimum == nullptr && maximum == nullptr)
        return std::nullopt;
    if (minimum == nullptr)
        QUENMAR_THROW("Attribute (mapping-min) required not defined");
    if (maximum == nullptr)
        QUENMAR_THROW("Attribute (mapping-max) required not defined");
    MappingTools::RangedPotardMapping built;
    built.SetMapping(MappingTools::MakePotardMappingByName(mapping != nullptr ? TextOf(*mapping) : "linear"));
    built.SetRange(static_cast<float>(ParseLeadingDouble(TextOf(*minimum))),
                   static_cast<float>(ParseLeadingDouble(TextOf(*maximum))));
    built.SetPrecisions(-1, -1);
    return built;
}

void SliderSettings::ReadFromXml(const Node& element, const DeclarativeUI::SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&element);
    const auto& constants = shared.GetDoubleConstants();
    auto find = [&](const char* name) { return XMLUtils::FindAttribute(name, &element, style); };
    auto number = [&](const char* name, double absent)
    {
        const auto* attribute = find(name);
        return attribute == nullptr ? absent : ArithmeticExpression::Evaluate(TextOf(*attribute), constants);
    };
    auto integer = [&](const char* name, int absent)
    {
        const auto* attribute = find(name);
        return attribute == nullptr ? absent : ParseLeadingInt(TextOf(*attribute));
    };
    if (const auto* attribute = find("style"))
        mStyle = ParseStyle(TextOf(*attribute));
    if (const auto* attribute = find("image"))
    {
        mImage = XMLUtils::ResolveConstants(shared, TextOf(*attribute));
        if (const auto* count = find("image-nb"))
        {
            const std::string text = TextOf(*count);
            mImageNb =
                IsSignedInteger(text) ? std::stoi(text) : std::stoi(XMLUtils::ResolveConstants(shared, text));
        }
        else
        {
            const std::string stem = juce::File::createFileWithoutCheckingPath("/" + mImage)
                                         .getFileNameWithoutExtension()
                                         .toStdString();
            const std::size_t underscore = stem.rfind('_');
            const std::string suffix = underscore == std::string::npos ? stem : stem.substr(underscore + 1);
            if (IsSignedInteger(suffix))
                mImageNb = std::stoi(suffix);
            else if (mStyle == kRotaryKnob)
                QUENMAR_THROW("Attribute (image-nb) required not defined");
        }
    }
    if (const auto* attribute = find("inner-width"))
    {
        mInnerWidth = static_cast<float>(ParseLeadingDouble(TextOf(*attribute)));
        if (mInnerWidth > 1.0f || mInnerWidth < 0.0f)
            mInnerWidth = 1.0f;
    }
    mShiftPx = static_cast<int>(ParseLeadingDouble(find("shift-px") ? TextOf(*find("shift-px")) : "0"));
    mReverse = XMLUtils::GetPlainBoolAttribute("style-reverse", &element, style, false);
    mCircular = XMLUtils::GetPlainBoolAttribute("circular", &element, style, false);
    mFineTune = XMLUtils::GetPlainBoolAttribute("fine-tune", &element, style, true);
    mFollowMouse = XMLUtils::GetPlainBoolAttribute("follow-mouse", &element, style, false);
    mUnboundedDrag = XMLUtils::GetBoolAttribute("unbounded-drag", &element, style, true, constants);
    mShowGhost = XMLUtils::GetBoolAttribute("show-ghost", &element, style, false, constants);
    if (const auto mapping = ReadOwnMapping(element, style))
    {
        mMapping = *mapping;
        mHasOwnMapping = true;
    }
    mMappingPrecision = integer("mapping-precision", -1);
    mMappingPrecisionFineTune = integer("mapping-precision-finetune", -1);
    mAutomaticResetMs = static_cast<int>(number("automatic-reset-ms", -1.0));
    mFaderCursorSize = static_cast<int>(number("fader-cursor-size", 0.0));
    mDiscreteValueOffset = static_cast<int>(number("discrete-value-offset", 0.0));
    mOrigin = static_cast<float>(number("origin", 0.0));
    mCroppingMin = integer("cropping-min", 0);
    mCroppingMax = integer("cropping-max", 0);
}

// ---- Construction ---------------------------------------------------------------------------------------

Slider::Slider(const std::string& name, const SliderSettings& settings,
               DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramId, this), mSettings(settings)
{
    ApplySettings();
}

Slider::~Slider()
{
    mResetTimer.stopTimer();
    if (mValueScaledChanged != nullptr)
        UnregisterSignal("ValueScaledChanged", mValueScaledChanged.get());
    if (mTextEditor != nullptr)
        mTextEditor->removeListener(this);
}

void Slider::ApplySettings()
{
    mSettings.mInnerWidth = std::clamp(mSettings.mInnerWidth, 0.0f, 1.0f);
    SetClickOnMouseDown(true);
    if (mSettings.mStyle == kDraggableText)
    {
        setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
        mTextEditor = std::make_unique<juce::TextEditor>();
        mTextEditor->setInputRestrictions(6, "-0.123456789");
        mTextEditor->setSelectAllWhenFocused(true);
        mTextEditor->setColour(juce::TextEditor::textColourId, juce::Colour(kEditorTextColour));
        mTextEditor->setColour(juce::TextEditor::highlightColourId, juce::Colour(kEditorHighlightColour));
        mTextEditor->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
        addAndMakeVisible(mTextEditor.get());
        mTextEditor->setVisible(false);
    }
    else
        SetTooltipEnabled(true);
    const DeclarativeUI::IParameterController& controller = GetParameterController(-1);
    if (controller.IsDiscrete())
        mNbSteps = controller.GetNbValues();
    else if (mSettings.mDiscreteValueOffset != 0)
        QUENMAR_THROW("The slider attribute discrete-value-offset can be used only for discrete parameters.");
    AddSlot("Reverse", [this](int n) { mSettings.mReverse = n > 0; });
    AddSlot("SetNbDiscretizationSteps", [this](int n) { mSteppingCount = n; });
    RegisterSlot<const std::string&>(
        "SetImage", std::function<void(const std::string&)>([this](const std::string& path)
                                                            { SetImagePathAndLoad("image", path); }));
    const SliderSettings xml = mSettings;
    if (const auto* mapping = controller.GetRangedMapping())
        mSettings.mMapping = *mapping;
    mGuiOldValueNormalized = GetDisplayedValue();
    mFineOffset = ComputeFineOffset(mGuiOldValueNormalized);
    UpdateViewFromModel(-1);
    if (xml.mHasOwnMapping)
        mSettings.mMapping = xml.mMapping;
    if (mSettings.mMappingPrecision != -1)
        mSettings.mMapping.SetPrecisions(mSettings.mMappingPrecision,
                                         mSettings.mMappingPrecisionFineTune != -1
                                             ? mSettings.mMappingPrecisionFineTune
                                             : mSettings.mMappingPrecision);
    if (mSettings.mAutomaticResetMs != -1)
        mResetTimer.mDurationMs = mSettings.mAutomaticResetMs;
}

void Slider::AddSlot(const std::string& name, std::function<void(int)> slot)
{
    RegisterSlot<int>(name, std::move(slot));
}

std::unique_ptr<Slider> Slider::Create(const Node& element, const std::string& name,
                                       DeclarativeUI::SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&element);
    DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, name, shared, "param");
    SliderSettings settings;
    settings.ReadFromXml(element, shared);
    auto slider = std::make_unique<Slider>(name, settings, shared.GetParamControllerGenerator(), binding.id);
    if (settings.mImageNb > 1 && !settings.mImage.empty())
    {
        if (!slider->SetImagePathAndLoad("image", settings.mImage))
            QUENMAR_THROW("Can't find image strip " + settings.mImage + " for slider " + name);
    }
    else if (!settings.mImage.empty() && !slider->SetImagePath("image", settings.mImage, 1))
        QUENMAR_THROW("Can't find image " + settings.mImage + " for slider " + name);
    const auto* focusedBg = XMLUtils::FindAttribute("focused-bg-color", &element, style);
    const auto* focusedBorder = XMLUtils::FindAttribute("focused-border-color", &element, style);
    if (focusedBg != nullptr && focusedBorder != nullptr)
    {
        slider->mFocusedBgColour = AColour::ColourFromXmlAttribute(focusedBg, shared);
        slider->mFocusedBorderColour = AColour::ColourFromXmlAttribute(focusedBorder, shared);
    }
    slider->mTypeValue = XMLUtils::FindAttribute("type-value", &element, style) != nullptr;
    slider->SizeToImage("image");
    ParameterWidgetBinding::Bind(element, name, shared, binding, *slider, *slider, *slider, nullptr, false);
    return slider;
}

// ---- Value model ----------------------------------------------------------------------------------------

bool Slider::IsHorizontalStyle() const
{
    return mSettings.mStyle == kHorizontalFader || mSettings.mStyle == kHorizontalBar ||
           mSettings.mStyle == kHorizontalFaderAndBar;
}

bool Slider::Reacts() const
{
    return isEnabled() || GetReactToMouseWhenDisabled();
}

bool Slider::IsLearning()
{
    if (GetEntryCount() == 0 || !HasControllers())
        return false;
    return GetMidiAssignable(GetParameterController(-1).GetParamId()).IsInAssignmentState();
}

float Slider::QuantizeToSteps(float value) const
{
    if (mNbSteps > 0)
    {
        const int index = StepIndex(value, GetParameterController(-1).GetNbValues());
        value = mNbSteps == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(mNbSteps - 1);
    }
    return mSettings.mReverse ? 1.0f - value : value;
}

float Slider::ComputeFineOffset(float displayed) const
{
    return SliderValueText::GetFineRemainder(mSettings.mMapping,
                                             mSettings.mMapping.NormalizedToValue(displayed));
}

void Slider::SetNormalizedValue(const float& displayed)
{
    float v = mSettings.mReverse ? 1.0f - displayed : displayed;
    const MappingTools::RangedPotardMapping& mapping = mSettings.mMapping;
    if (mNbSteps > 0)
    {
        const int index = StepIndex(v, mNbSteps);
        v = mNbSteps == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(mNbSteps - 1);
        EmitDiscreteParameterValueChanged(index);
    }
    else if (mapping.GetPrecision() != -1)
    {
        float r = SliderValueText::SnapToDecimals(mapping.NormalizedToValue(v),
                                                  mFineActive ? mapping.GetFineTunePrecision()
                                                              : mapping.GetPrecision());
        if (!mFineActive && mFineOffset != 0.0f)
            r += mFineOffset;
        v = mapping.ValueToNormalized(r);
    }
    for (std::size_t index = 0; index < GetEntryCount(); ++index)
        if (GetEntry(index).controller != nullptr && WritesEntry(index))
            GetParamControllerAtIdx(index).SetValue(v, true);
    const int id = GetParameterController(-1).GetParamId();
    if (mValueScaledChanged != nullptr)
        (*mValueScaledChanged)(static_cast<double>(id), static_cast<double>(mapping.NormalizedToValue(v)));
    EmitParameterValueChanged(v);
    EmitParameterValueChangedWithParamId(id, v);
}

float Slider::GetDragRange(const juce::MouseEvent& event)
{
    const int style = mSettings.mStyle;
    if (mSettings.mFollowMouse && style != kDraggableText && style != kDraggableIcon)
    {
        mFineActive = false;
        return static_cast<float>(IsHorizontalStyle() ? getWidth() : getHeight());
    }
    if (mSettings.mFineTune &&
        (event.mods.isCtrlDown() || event.mods.isCommandDown() || event.mods.isRightButtonDown()))
    {
        mFineActive = true;
        return static_cast<float>(kFineRange);
    }
    mFineActive = false;
    if (mNbSteps > 0 && style == kVerticalFader)
        return 2.0f * static_cast<float>(getHeight());
    return static_cast<float>(kCoarseRange);
}

void Slider::UpdateViewFromModel(int /*paramId*/)
{
    const float v = GetDisplayedValue();
    if (mSettings.mStyle != kDraggableText)
    {
        if (mSettings.mImageNb != 0)
        {
            const int frame = StepIndex(v, mSettings.mImageNb) + 1;
            if (frame == mCurrentFrame)
                return;
            mCurrentFrame = frame;
        }
        else
            mCurrentFrame = 1;
    }
    else if (mNbSteps > 0)
    {
        const DeclarativeUI::IParameterController& controller = GetParameterController(-1);
        const auto& names = controller.GetTextArray();
        const auto index = static_cast<std::size_t>(StepIndex(v, controller.GetNbValues()));
        if (index < names.size() && GetText() != names[index])
            SetText(names[index]);
    }
    repaint();
}

void Slider::OnParamValueNotice(int /*paramId*/, float value)
{
    if (!mSettings.mShowGhost)
        return;
    mGhostValue = value;
    if (value < 0.0f || mSettings.mStyle == kDraggableText)
        return;
    const int frame = mSettings.mImageNb == 0 ? 1 : StepIndex(value, mSettings.mImageNb) + 1;
    if (frame != mGhostFrame || mSettings.mImageNb == 0)
    {
        mGhostFrame = frame;
        repaint();
    }
}

std::string Slider::GetParamValueText(int /*paramId*/) const
{
    const DeclarativeUI::IParameterController& controller = GetParameterController(-1);
    if (mNbSteps > 0)
        return std::to_string(StepIndex(GetDisplayedValue(), controller.GetNbValues()) +
                              mSettings.mDiscreteValueOffset);
    const MappingTools::RangedPotardMapping& mapping = mSettings.mMapping;
    const float value = mapping.NormalizedToValue(controller.GetValue());
    const bool fine = std::fabs(SliderValueText::SnapToDecimals(value, mapping.GetFineTunePrecision()) -
                                SliderValueText::SnapToDecimals(value, mapping.GetPrecision())) > 0.0f;
    return SliderValueText::FormatValueAutoPrecision(value, fine ? mapping.GetFineTunePrecision()
                                                                 : mapping.GetPrecision());
}

bool Slider::CreateSignal(const std::string& name)
{
    if (name == "ValueScaledChanged")
    {
        if (mValueScaledChanged == nullptr)
            mValueScaledChanged = std::make_unique<boost::signals2::signal<void(double, double)>>();
        RegisterSignal(name, mValueScaledChanged.get());
        return true;
    }
    return SmartComponent::CreateSignal(name);
}

// ---- Interaction
// -------------------------------------------------------------------------------------------

void Slider::mouseDown(const juce::MouseEvent& event)
{
    if (!Reacts())
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(-1);
    if (!mGestureOpen)
    {
        controller.BeginEdit();
        mGestureOpen = true;
    }
    mFineOffset = ComputeFineOffset(GetDisplayedValue());
    controller.NotifyClick(event.mods.isRightButtonDown(), false);
    if (IsLearning())
        return;
    const juce::Point<float> screen = event.getScreenPosition().toFloat();
    mLastMouseX = screen.x;
    mLastMouseY = screen.y;
    const int style = mSettings.mStyle;
    if (style != kRotaryKnob && style != kDraggableText && mReferenceHeight > 0)
    {
        const bool horizontal = IsHorizontalStyle();
        const float length = static_cast<float>(horizontal ? getWidth() : getHeight());
        const float target =
            horizontal ? event.position.x / static_cast<float>(getWidth())
                       : std::clamp(1.0f - event.position.y / static_cast<float>(getHeight()), 0.0f, 1.0f);
        const float cursor = static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) *
                             static_cast<float>(mSettings.mFaderCursorSize);
        if (cursor > 0.0f && std::fabs(target - GetDisplayedValue()) > 0.5f * cursor / length)
            SetNormalizedValue(target);
    }
    mGuiOldValueNormalized = GetDisplayedValue();
    if (mSettings.mUnboundedDrag && event.source.isMouse())
        event.source.enableUnboundedMouseMovement(true, false);
    SmartComponent::mouseDown(event);
}

void Slider::mouseDrag(const juce::MouseEvent& event)
{
    if (!Reacts())
        return;
    if (IsLearning() || mOwnDragSuspended || (mDebugToolSelected && event.mods.isShiftDown()))
    {
        SmartComponent::mouseDrag(event);
        return;
    }
    const float range = GetDragRange(event);
    const juce::Point<float> screen = event.getScreenPosition().toFloat();
    const float offset = IsHorizontalStyle() ? screen.x - mLastMouseX : mLastMouseY - screen.y;
    if (offset != 0.0f)
        mDragged = true;
    const float d = offset / range;
    float candidate = mGuiOldValueNormalized + d;
    bool apply = true;
    if (mSteppingCount != -1)
    {
        if (std::fabs(d) < kSteppingThreshold)
            apply = false;
        else
        {
            int index = StepIndex(mGuiOldValueNormalized, mSteppingCount);
            index += d > 0.0f ? 1 : -1;
            candidate = mSteppingCount == 1
                            ? 0.0f
                            : std::clamp(static_cast<float>(index) / static_cast<float>(mSteppingCount - 1),
                                         0.0f, 1.0f);
        }
    }
    if (apply)
    {
        if (mSettings.mCircular)
        {
            if (candidate > 1.0f)
                candidate = std::fmod(candidate, 1.0f);
            else if (candidate < 0.0f)
                candidate = 1.0f - std::fmod(-candidate, 1.0f);
        }
        if (mSettings.mUnboundedDrag)
            candidate = std::clamp(candidate, 0.0f, 1.0f);
        mGuiOldValueNormalized = candidate;
        mLastMouseX = screen.x;
        mLastMouseY = screen.y;
        SetNormalizedValue(std::clamp(candidate, 0.0f, 1.0f));
    }
    QUENMAR_LOG("gui_event", 2, "Slider::MouseDrag mGuiOldValueNormalized=", mGuiOldValueNormalized,
                " - mParamFloatValue=", GetDisplayedValue(), "\n[LOG] ## sensitivity = ", range,
                "\n[LOG] ## mouseDiff = ", d, "\n[LOG] ## offset = ", offset);
    SmartComponent::mouseDrag(event);
}

juce::Point<int> Slider::ReleasePoint(float v) const
{
    const int w = getWidth();
    const int h = getHeight();
    auto vertical = [&](int margin)
    { return juce::Point<int>(w / 2, h - static_cast<int>((h - 2 * margin) * v) - margin); };
    auto horizontal = [&](int margin)
    { return juce::Point<int>(static_cast<int>((w - 2 * margin) * v) + margin, h / 2); };
    int iw = 0;
    int ih = 0;
    const bool cursorImage = mSettings.mImageNb == 0 && GetImageSize("image", iw, ih);
    switch (mSettings.mStyle)
    {
    case kVerticalBar:
    case kDraggableIcon:
        return vertical(static_cast<int>(kReleaseMarginFactor * static_cast<float>(h)));
    case kHorizontalBar:
        return horizontal(static_cast<int>(kReleaseMarginFactor * static_cast<float>(w)));
    case kVerticalFader:
    case kVerticalFaderAndBar:
        if (cursorImage)
            return GetCursorBounds(iw, ih, v).getCentre();
        return vertical(static_cast<int>(std::max(0.5f * static_cast<float>(mSettings.mFaderCursorSize),
                                                  kReleaseMarginFactor * static_cast<float>(h))));
    case kHorizontalFader:
    case kHorizontalFaderAndBar:
        if (cursorImage)
            return GetCursorBounds(iw, ih, v).getCentre();
        return horizontal(static_cast<int>(std::max(0.5f * static_cast<float>(mSettings.mFaderCursorSize),
                                                    kReleaseMarginFactor * static_cast<float>(w))));
    default:
        return {w / 2, h / 2};
    }
}

void Slider::mouseUp(const juce::MouseEvent& event)
{
    if (!Reacts())
        return;
    if (mGestureOpen)
    {
        GetParameterController(-1).EndEdit();
        mGestureOpen = false;
    }
    if (mSteppingCount == 2 && !mDragged)
        SetNormalizedValue(GetDisplayedValue() > 0.0f ? 0.0f : 1.0f);
    if (mSettings.mUnboundedDrag && event.source.isMouse())
    {
        if (mDragged)
            RestoreMouseCursorPosition(this, event, localPointToGlobal(ReleasePoint(GetDisplayedValue())));
        else
            RestoreMouseCursorPosition(this, event);
    }
    mDragged = false;
    SmartComponent::mouseUp(event);
    mResetTimer.stopTimer();
    mResetTimer.mRemaining = static_cast<int>(std::ceil(mResetTimer.mDurationMs * 0.1));
    mResetTimer.mStartValue = GetDisplayedValue();
    if (mResetTimer.mDurationMs > 0)
        mResetTimer.startTimer(std::min(mResetTimer.mDurationMs, kResetStepMs));
}

void SliderTimerReset::timerCallback()
{
    stopTimer();
    const int steps = static_cast<int>(std::ceil(mDurationMs * 0.1));
    const float reset = mOwner.GetParameterController(-1).GetResetValue();
    const float fraction = steps > 0 ? static_cast<float>(mRemaining - 1) / static_cast<float>(steps) : 0.0f;
    mOwner.SetNormalizedValue(reset + (mStartValue - reset) * fraction);
    if (mRemaining > 1)
    {
        const int previous = mRemaining;
        --mRemaining;
        startTimer(
            std::max(std::min(Slider::kResetStepMs, mDurationMs - Slider::kResetStepMs * previous), 1));
    }
}

void Slider::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (IsLearning())
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(-1);
    if (mSettings.mStyle == kDraggableText && (!controller.IsResettable() || mTypeValue))
    {
        if (!Reacts())
            return;
        ShowTextEditor(true);
        SmartComponent::mouseDoubleClick(event);
        return;
    }
    if (controller.IsResettable())
    {
        if (event.mods.isCtrlDown() || event.mods.isCommandDown())
        {
            mFineActive = false;
            mFineOffset = 0.0f;
            SetNormalizedValue(GetDisplayedValue());
        }
        else
            SetNormalizedValue(QuantizeToSteps(controller.GetResetValue()));
    }
    SmartComponent::mouseDoubleClick(event);
}

// ---- Text editor
// ----------------------------------------------------------------------------------------------

void Slider::ShowTextEditor(bool show)
{
    if (mTextEditor == nullptr)
        return;
    if (show)
    {
        if (mFocusedBgColour.getARGB() != kUnsetColour)
            mTextEditor->setColour(juce::TextEditor::backgroundColourId, mFocusedBgColour);
        mTextEditor->setText(GetParamValueText(-1), true);
        mTextEditor->setVisible(true);
        mTextEditor->addListener(this);
        if (!isCurrentlyModal())
            enterModalState(false);
        mTextEditor->grabKeyboardFocus();
        mTextEditor->setCaretVisible(true);
        return;
    }
    if (mFocusedBgColour.getARGB() != kUnsetColour)
        mTextEditor->setColour(juce::TextEditor::backgroundColourId, GetBackground().GetColour());
    if (isCurrentlyModal())
        exitModalState(0);
    mTextEditor->setVisible(false);
    mTextEditor->setCaretVisible(false);
}

void Slider::inputAttemptWhenModal()
{
    if (mTextEditor != nullptr && mTextEditor->isVisible())
        ShowTextEditor(false);
}

void Slider::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    const std::string text = editor.getText().toStdString();
    try
    {
        if (mNbSteps > 0)
        {
            const int typed = std::stoi(text);
            SetNormalizedValue(mNbSteps == 1
                                   ? 0.0f
                                   : static_cast<float>(std::max(typed - mSettings.mDiscreteValueOffset, 0)) /
                                         static_cast<float>(mNbSteps - 1));
        }
        else
            SetNormalizedValue(mSettings.mMapping.ValueToNormalized(Stof(text)));
    }
    catch (const std::invalid_argument&)
    {
        QUENMAR_LOG("gui", 3, "Slider ", GetTitle(), ": typed value is not a number: ", text);
    }
    catch (const std::out_of_range&)
    {
        QUENMAR_LOG("gui", 3, "Slider ", GetTitle(), ": typed value out of range: ", text);
    }
    ShowTextEditor(false);
}

void Slider::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    ShowTextEditor(false);
}

void Slider::textEditorFocusLost(juce::TextEditor&)
{
    ShowTextEditor(false);
}

void Slider::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (mTextEditor == nullptr)
        return;
    mTextEditor->setBounds(getLocalBounds());
    const juce::Font font = GetTextPart().GetScaledFont();
    mTextEditor->applyFontToAllText(
        font.withHeight(std::min(font.getHeight(), static_cast<float>(mTextEditor->getHeight() + 2))));
}

void Slider::SizeToImage(const std::string& key)
{
    int w = 0;
    int h = 0;
    const bool found = mSettings.mImageNb >= 2 ? GetImageFrameSize(key, 1, w, h) : GetImageSize(key, w, h);
    if (!found)
        return;
    setSize(getWidth() > 0 ? getWidth() : w, getHeight() > 0 ? getHeight() : h);
}

void Slider::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
    if (mTextEditor != nullptr)
    {
        if (mFocusedBgColour.getARGB() != kUnsetColour || mFocusedBorderColour.getARGB() != kUnsetColour)
        {
            const juce::Colour highlighted =
                mFocusedBgColour.getARGB() != kUnsetColour ? mFocusedBgColour : GetBackground().GetColour();
            mTextEditor->setColour(juce::TextEditor::highlightedTextColourId, highlighted);
            mTextEditor->setColour(juce::TextEditor::focusedOutlineColourId, mFocusedBorderColour);
            mTextEditor->setColour(juce::TextEditor::outlineColourId, mFocusedBorderColour);
            mTextEditor->setColour(juce::TextEditor::highlightColourId, mFocusedBorderColour);
            mTextEditor->setColour(juce::TextEditor::textColourId, GetTextPart().GetColour());
        }
        mTextEditor->applyFontToAllText(GetTextPart().GetScaledFont());
    }
    const int style = mSettings.mStyle;
    if (style >= kVerticalFader && style <= kHorizontalFaderAndBar && !mAlphaHitTestOff &&
        mSettings.mImageNb <= 1 && !mHitTestErrorLogged)
    {
        mHitTestErrorLogged = true;
        QUENMAR_LOG(
            "gui", 4, "The Fader/Bar slider ", GetTitle(),
            " with only one image should have the attribute alpha-hit-test to 0. The fader/bar is not "
            "supported in the hittest.");
        mAlphaHitTestOff = true;
    }
}

} // namespace Quenmar::JuceQuenmarLib
