#include "widgets/displays/Histogram.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "DeclarativeCore/DeclarativeConstants.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kSignedNeutral = 0.5f;
constexpr std::uint8_t kTrackAlpha = 26;
constexpr std::uint8_t kRestrictedAlpha = 128;
constexpr int kMarkerHeight = 4;
constexpr float kAnimationStepShare = 0.1f;
constexpr float kEaseFactor = 8.0f;
constexpr int kBarGap = 2;

float Wrap(float value)
{
    const float wrapped = std::fmod(value, 1.0f);
    return wrapped < 0.0f ? wrapped + 1.0f : wrapped;
}

bool IsPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

/// The curve of the rising animation: slow start, slow end.
float Ease(float a)
{
    return a < 0.5f ? kEaseFactor * std::pow(a, 4.0f) : 1.0f - kEaseFactor * std::pow(a - 1.0f, 4.0f);
}

float Sine(int n)
{
    return n == 1 ? 1.0f : 0.0f;
}
float Sawtooth(int n)
{
    return 1.0f / static_cast<float>(n);
}
float Square(int n)
{
    return n % 2 == 1 ? 1.0f / static_cast<float>(n) : 0.0f;
}
float Triangle(int n)
{
    return n % 2 == 1 ? 1.0f / static_cast<float>(n * n) : 0.0f;
}
float TrianglePhase(int n)
{
    return n % 4 == 3 ? 0.5f : 0.0f;
}

bool IsStepped(const DeclarativeUI::IParameterController& controller)
{
    return controller.IsDiscrete() && controller.GetNbValues() > 1;
}

/// The step of `count` under a value of 0..1.
int StepOf(float value, int count)
{
    return std::clamp(static_cast<int>(static_cast<float>(count) * value), 0, count - 1);
}

/// The integer reading of an attribute is 1.
bool IsOne(const rapidxml::xml_node<>& node, const char* name)
{
    const rapidxml::xml_attribute<>* attribute = node.first_attribute(name);
    return attribute != nullptr && juce::String(attribute->value()).getIntValue() == 1;
}
} // namespace

std::unique_ptr<DeclarativeUI::SmartComponent>
Histogram::Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    float shift = 0.0f;
    if (const rapidxml::xml_attribute<>* attribute = node.first_attribute("shift"))
    {
        shift = Stof(attribute->value());
        // "nan" and "inf" read as floats but are no numbers: every bar and
        // every value drawn would become NaN. They fail as any other text.
        if (!std::isfinite(shift))
            throw std::invalid_argument("stof");
    }
    const int bars =
        XMLUtils::GetIntAttributeWithMax("bars-count", &node, nullptr, kDefaultBarCount,
                                         shared.GetDoubleConstants(), std::numeric_limits<int>::max());
    auto histogram =
        std::make_unique<Histogram>(name, shared.GetParamControllerGenerator(), binding.ids, bars,
                                    IsOne(node, "signed"), shift, IsOne(node, "feedback-mode"));
    if (const rapidxml::xml_attribute<>* attribute = node.first_attribute("tooltip-text"))
        histogram->SetTooltipLabel(attribute->value());
    return histogram;
}

Histogram::Histogram(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<int>& ids, int barCount, bool isSigned, float shift, bool feedbackMode)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mParamIds(ids), mBarCount(barCount), mSigned(isSigned),
      mShift(shift), mFeedbackMode(feedbackMode), mNeutral(isSigned ? kSignedNeutral : 0.0f)
{
    if (barCount != static_cast<int>(ids.size()) || barCount <= 0)
        QUENMAR_THROW("Histogram: The number of bars is different from the number of parameters");
    const auto count = static_cast<std::size_t>(barCount);
    mValues.assign(count, mNeutral);
    mBase.assign(count, mNeutral);
    mSaved.assign(count, mNeutral);
    mRestricted.assign(count, false);
    SetRestriction(0);
    RegisterSlots();
}

Histogram::~Histogram()
{
    stopTimer();
}

void Histogram::RegisterSlots()
{
    RegisterSignal<>("AnimationTriggered", &mAnimationTriggered);
    RegisterSlot<int>("SwitchTool", std::function<void(int)>([this](int tool) { SetTool(tool); }));
    RegisterSlot<int>("SwitchRestriction",
                      std::function<void(int)>([this](int mode) { SetRestriction(mode); }));
    RegisterSlot<>("Reset", std::function<void()>([this] { Reset(); }));
    RegisterSlot<>("Animate", std::function<void()>([this] { Animate(); }));
    const struct
    {
        const char* slot;
        float (*level)(int);
    } presets[] = {{"SineHarmonics", Sine},
                   {"SawtoothHarmonics", Sawtooth},
                   {"TriangleHarmonics", Triangle},
                   {"SquareHarmonics", Square},
                   {"TrianglePhases", TrianglePhase}};
    for (const auto& preset : presets)
    {
        float (*level)(int) = preset.level;
        RegisterSlot<>(preset.slot, std::function<void()>([this, level] { ApplyPreset(level); }));
    }
}

void Histogram::SetRestriction(int mode)
{
    mRestrictionMode = mode;
    for (int bar = 0; bar < mBarCount; ++bar)
    {
        const int n = bar + 1;
        bool restricted = false;
        switch (mode)
        {
        case 1:
            restricted = n % 2 == 0;
            break;
        case 2:
            restricted = n % 2 == 1;
            break;
        case 3:
            restricted = !IsPowerOfTwo(n);
            break;
        case 4:
            restricted = n % 3 != 0 || !IsPowerOfTwo(n / 3);
            break;
        default:
            break;
        }
        mRestricted[static_cast<std::size_t>(bar)] = restricted;
    }
    repaint();
}

void Histogram::ApplyPreset(float (*level)(int n))
{
    for (int bar = 0; bar < mBarCount; ++bar)
    {
        const float value = level(bar + 1);
        mValues[static_cast<std::size_t>(bar)] = value;
        SetParamValue(mParamIds[static_cast<std::size_t>(bar)], value, true);
    }
    repaint();
}

void Histogram::Reset()
{
    ApplyPreset([](int) { return 0.0f; });
}

int Histogram::BarOf(int paramId) const
{
    const auto found = std::find(mParamIds.begin(), mParamIds.end(), paramId);
    return found == mParamIds.end() ? -1 : static_cast<int>(found - mParamIds.begin());
}

float Histogram::Shown(int bar, float value) const
{
    if (mShift == 0.0f)
        return value;
    const DeclarativeUI::IParameterController& controller =
        GetParameterController(mParamIds[static_cast<std::size_t>(bar)]);
    if (IsStepped(controller))
    {
        // Shifted steps turn by half their count: adding the shift to the
        // value would show the first and the last step alike (a two-step
        // bar would always stand at the middle).
        const int c = controller.GetNbValues();
        return static_cast<float>((StepOf(value, c) + c / 2) % c) / static_cast<float>(c - 1);
    }
    const float shown = Wrap(value + mShift);
    return shown == 0.0f && mValues[static_cast<std::size_t>(bar)] > mNeutral ? 1.0f : shown;
}

void Histogram::UpdateViewFromModel(int paramId)
{
    const int bar = BarOf(paramId);
    if (bar < 0)
        return;
    const DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    const float shown = Shown(bar, controller.GetValue());
    if (IsAnimating())
    {
        mSaved[static_cast<std::size_t>(bar)] = shown;
        mAnimationStep = 0;
    }
    else
        mValues[static_cast<std::size_t>(bar)] = shown;
    repaint();
}

Histogram::BarPoint Histogram::BarAt(float x, float y) const
{
    const int w = std::max(1, getWidth());
    const float h = static_cast<float>(std::max(1, getHeight()));
    const int cx = std::clamp(static_cast<int>(x), 0, w);
    BarPoint point;
    point.bar = std::min(cx * mBarCount / w, mBarCount - 1);
    point.value = (h - std::clamp(y, 0.0f, h)) / h;
    return point;
}

void Histogram::SetBarValue(int bar, float value)
{
    if (bar < 0 || bar >= mBarCount || IsRestricted(bar))
        return;
    const int id = mParamIds[static_cast<std::size_t>(bar)];
    const DeclarativeUI::IParameterController& controller = GetParameterController(id);
    float& shown = mValues[static_cast<std::size_t>(bar)];
    if (IsStepped(controller))
    {
        // A stepped bar takes the step under the pointer, turned back the way
        // the shift turns it when shown; the model shows it back.
        const int c = controller.GetNbValues();
        const int drawn = StepOf(value, c);
        const int step = mShift != 0.0f ? (drawn + c - c / 2) % c : drawn;
        const float written = static_cast<float>(step) / static_cast<float>(c - 1);
        SetParamValue(id, written, true);
        shown = Shown(bar, controller.GetValue());
        return;
    }
    // The bar shows its parameter plus the shift, so the parameter takes the
    // drawn height less the shift: the bar then stands where it was drawn.
    const float p = mShift != 0.0f ? Wrap(value - mShift) : value;
    SetParamValue(id, p, false);
    shown = Shown(bar, p);
}

void Histogram::ApplyTool(const juce::MouseEvent& event)
{
    int tool = mTool;
    if (tool == kByModifiers)
    {
        if (event.mods.isRightButtonDown())
            tool = kErase;
        else if (event.mods.isShiftDown())
            tool = kLine;
        else if (event.mods.isAltDown())
            tool = kScale;
        else
            tool = kPencil;
    }
    mCurrent = BarAt(event.position.x, event.position.y);
    const bool pressFirst = mPress.bar <= mCurrent.bar;
    const BarPoint lo = pressFirst ? mPress : mCurrent;
    const BarPoint hi = pressFirst ? mCurrent : mPress;
    switch (tool)
    {
    case kPencil:
        SetBarValue(mCurrent.bar, mCurrent.value);
        break;
    case kLine:
        if (lo.bar == hi.bar)
            SetBarValue(mCurrent.bar, mCurrent.value);
        else
            for (int k = lo.bar; k <= hi.bar; ++k)
                SetBarValue(k, lo.value + static_cast<float>(k - lo.bar) * (hi.value - lo.value) /
                                              static_cast<float>(hi.bar - lo.bar));
        break;
    case kErase:
        for (int k = lo.bar; k <= hi.bar; ++k)
            SetBarValue(k, mNeutral);
        break;
    case kScale:
        if (!mDragged)
        {
            mLastY = event.position.y;
            if (mPressed)
                mBase = mValues;
            break;
        }
        {
            const float f = (mLastY - event.position.y) / static_cast<float>(std::max(1, getHeight())) + 1.0f;
            mLastY = event.position.y;
            for (int k = 0; k < mBarCount; ++k)
            {
                float& base = mBase[static_cast<std::size_t>(k)];
                if (base == mNeutral)
                    continue;
                base *= f;
                SetBarValue(k, std::clamp(base, 0.0f, 1.0f));
            }
        }
        break;
    default:
        break;
    }
    UpdateTooltip(mCurrent.bar);
    repaint();
}

void Histogram::UpdateTooltip(int bar)
{
    if (bar < 0 || bar >= mBarCount)
        return;
    const DeclarativeUI::IParameterController& controller =
        GetParameterController(mParamIds[static_cast<std::size_t>(bar)]);
    std::string value;
    const std::vector<std::string>& names = controller.GetTextArray();
    const int step = controller.IsDiscrete() ? controller.GetDiscreteIndex() : -1;
    if (step >= 0 && step < static_cast<int>(names.size()))
        value = names[static_cast<std::size_t>(step)];
    else
    {
        value = FormatFixed(static_cast<double>(mValues[static_cast<std::size_t>(bar)]), 3);
    }
    mTooltipText = "Harmonic " + std::to_string(bar + 1) + " " +
                   (mTooltipLabel.empty() ? std::string("Level") : mTooltipLabel) + ": " + value;
    SetAttribute(DeclarativeUI::kAttrTooltip, AttributeValue(mTooltipText));
}

void Histogram::mouseMove(const juce::MouseEvent& event)
{
    SmartComponent::mouseMove(event);
    UpdateTooltip(BarAt(event.position.x, event.position.y).bar);
}

void Histogram::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    mPressed = true;
    mPress = BarAt(event.position.x, event.position.y);
    ApplyTool(event);
}

void Histogram::mouseDrag(const juce::MouseEvent& event)
{
    SmartComponent::mouseDrag(event);
    mDragged = true;
    if (mPressed)
        ApplyTool(event);
}

void Histogram::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
    mPressed = false;
    mDragged = false;
    mPress.bar = -1;
    mCurrent.bar = -1;
}

void Histogram::mouseDoubleClick(const juce::MouseEvent& event)
{
    const int bar = BarAt(event.position.x, event.position.y).bar;
    const int id = mParamIds[static_cast<std::size_t>(bar)];
    SetParamValue(id, GetParameterController(id).GetDefaultValue(), true);
}

void Histogram::Animate()
{
    if (IsAnimating())
        return;
    mSaved = mValues;
    std::fill(mValues.begin(), mValues.end(), mNeutral);
    mAnimationStep = 0;
    startTimer(kAnimationTickMs);
    mAnimationTriggered();
    repaint();
}

void Histogram::StepAnimation()
{
    const float e = Ease(static_cast<float>(mAnimationStep) * kAnimationStepShare);
    bool reached = true;
    for (int k = 0; k < mBarCount; ++k)
    {
        const float target = mSaved[static_cast<std::size_t>(k)];
        float& value = mValues[static_cast<std::size_t>(k)];
        if (!mSigned || target >= kSignedNeutral)
        {
            value = std::min(target * e + mNeutral, target);
            reached = reached && value >= target;
        }
        else
        {
            value = std::max(mNeutral - (1.0f - target) * e, target);
            reached = reached && value <= target;
        }
    }
    if (reached)
    {
        mValues = mSaved;
        stopTimer();
    }
    ++mAnimationStep;
    repaint();
}

void Histogram::PaintBackground(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.fillAll(GetBackground().GetColour());
    const juce::Colour foreground = GetOverlay().GetColour();
    const float pitch = static_cast<float>(w) / static_cast<float>(mBarCount);
    const int b = static_cast<int>(pitch - static_cast<float>(kBarGap));
    for (int i = 0; i < mBarCount; ++i)
    {
        const int xi = static_cast<int>(std::round(static_cast<float>(i) * pitch)) + 1;
        if (!mFeedbackMode)
        {
            g.setColour(foreground.withAlpha(kTrackAlpha));
            g.fillRect(xi, 0, b, h);
        }
        const float v = mValues[static_cast<std::size_t>(i)];
        const int fromTop = static_cast<int>((1.0f - v) * static_cast<float>(h));
        int top = 0;
        int height = 0;
        bool up = true;
        if (!mSigned)
        {
            top = std::max(fromTop, 0);
            height = h - top;
        }
        else if (v >= kSignedNeutral)
        {
            top = 1 + fromTop;
            height = h / 2 - fromTop;
        }
        else
        {
            top = h / 2;
            height = static_cast<int>((kSignedNeutral - v) * static_cast<float>(h));
            up = false;
        }
        if (height == 0)
            continue;
        g.setColour(IsRestricted(i) ? foreground.withAlpha(kRestrictedAlpha) : foreground);
        if (mFeedbackMode)
            g.fillRect(xi, up ? top - kMarkerHeight : top + height, b, kMarkerHeight);
        else
            g.fillRect(xi, top, b, height);
    }
    if (mFeedbackMode)
        return;
    g.setColour(foreground);
    g.fillRect(0, mNeutral != kSignedNeutral ? h - 1 : static_cast<int>(static_cast<float>(h) * 0.5f), w, 1);
}

} // namespace Quenmar::JuceQuenmarLib
