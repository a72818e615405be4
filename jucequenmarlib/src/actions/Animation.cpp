#include "actions/Animation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/Layout/Easing.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "widgets/buttons/ButtonBase.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;
using DeclarativeUI::SmartComponent;

constexpr const char* kContext = "animation";
constexpr const char* kGuiCategory = "gui";
constexpr const char* kImageKey = "img-path";
constexpr const char* kShow = "show";
constexpr const char* kHide = "hide";
constexpr const char* kOn = "on";
constexpr const char* kOff = "off";
constexpr std::int64_t kNanosPerMs = 1000000;

std::string ReadText(DeclarativeUI::SShared& registry, const Node& element, const char* name)
{
    return XMLUtils::GetRequiredAttribute(registry, name, &element, nullptr, kContext);
}

std::string ReadOptionalText(DeclarativeUI::SShared& registry, const Node& element, const char* name,
                             const std::string& defaultText)
{
    if (XMLUtils::FindAttribute(name, &element, nullptr) == nullptr)
        return defaultText;
    return ReadText(registry, element, name);
}

bool ReadBool(DeclarativeUI::SShared& registry, const Node& element, const char* name, bool defaultValue)
{
    return XMLUtils::GetBoolAttribute(name, &element, nullptr, defaultValue, registry.GetDoubleConstants());
}

float ReadFloat(DeclarativeUI::SShared& registry, const Node& element, const char* name, float defaultValue)
{
    return XMLUtils::GetAttributeWithMax<float>(name, &element, nullptr, registry.GetDoubleConstants(),
                                                defaultValue, std::numeric_limits<float>::max());
}

} // namespace

Animation::Animation(const std::string& title, SmartComponent& component, const AnimationSettings& settings,
                     Clock clock)
    : ISmartComponentListener(title), mComponent(&component), mSettings(settings),
      mClock(clock ? std::move(clock) : Clock(SteadyNanos)), mTargetVisibility(component.isVisible())
{
    const std::string& type = mSettings.type;
    if (type == kOn || type == kOff)
    {
        if (dynamic_cast<ButtonBase*>(&component) == nullptr)
            QUENMAR_THROW(title + " should be a button to have access to type on or off");
    }
    else if (type != kShow && type != kHide)
        QUENMAR_THROW("Type not known for animation " + title + ". Enabled are show or hide");
    if (mSettings.nbSteps < kMinSteps)
        QUENMAR_THROW("[Animation] " + title + ": nb-step must be at least " + std::to_string(kMinSteps) +
                      ", not " + std::to_string(mSettings.nbSteps));
    if (mSettings.timeMs < 1)
        QUENMAR_THROW("[Animation] " + title + ": time-ms must be at least 1, not " +
                      std::to_string(mSettings.timeMs));
    component.AddListener(this);
    if (!mSettings.imgPath.empty() && !LoadStrip())
        QUENMAR_THROW("Can't find image strip " + mSettings.imgPath + " for slider " +
                      component.getName().toStdString());
    RegisterSignal<>(kStartedSignal, &mStarted);
    RegisterSignal<>(kEndedSignal, &mEnded);
    RegisterSignal<>(kLastStepSignal, &mLastStep);
    RegisterSlot<>("TrigAnimation", std::function<void()>([this] { TrigAnimation(); }));
    RegisterSlot<const std::string&>(
        "SetImgPath",
        std::function<void(const std::string&)>([this](const std::string& path) { SetImgPath(path); }));
    RegisterSlot<>("CancelAnimation", std::function<void()>([this] { mCancelled = true; }));
    RegisterSlot<>("ResetAnimationCancelled", std::function<void()>([this] { mCancelled = false; }));
    RegisterSlot<double>("SetRelativeSpeed",
                         std::function<void(double)>([this](double speed) { SetRelativeSpeed(speed); }));
    RegisterSlot<int>("SetReversed", std::function<void(int)>([this](int value) { SetReversed(value); }));
    RegisterSlot<int>("SetEnabled", std::function<void(int)>([this](int value) { mEnabled = value != 0; }));
}

Animation::~Animation()
{
    stopTimer();
    if (mComponent != nullptr)
        mComponent->RemoveListener(this);
}

std::unique_ptr<Animation> Animation::Create(const Node& element, const std::string& title,
                                             SmartComponent& component, DeclarativeUI::SShared& registry)
{
    AnimationSettings settings;
    settings.type = ReadText(registry, element, "type");
    settings.timeMs = std::atoi(ReadText(registry, element, "time-ms").c_str());
    settings.nbSteps = std::atoi(ReadText(registry, element, "nb-step").c_str());
    settings.imgPath = ReadOptionalText(registry, element, "img-path", {});
    if (!settings.imgPath.empty())
    {
        settings.imgExt = ReadOptionalText(registry, element, "img-ext", settings.imgExt);
        if (!settings.imgExt.empty() && settings.imgExt.front() != '.')
            settings.imgExt.insert(0, ".");
    }
    settings.reverse = ReadBool(registry, element, "reverse", false);
    settings.resetStepAtEnd = ReadBool(registry, element, "reset-step-at-end", true);
    const bool fading = ReadBool(registry, element, "alpha-fading", false);
    settings.preloadImages = ReadBool(registry, element, "preload-images", true);
    settings.drawAsImage = ReadBool(registry, element, "draw-as-image", false);
    const bool show = settings.type == kShow;
    settings.alphaBegin = ReadFloat(registry, element, "alpha-begin", fading ? (show ? 0.0f : 1.0f) : -1.0f);
    settings.alphaEnd = ReadFloat(registry, element, "alpha-end", fading ? (show ? 1.0f : 0.0f) : -1.0f);
    settings.easing = static_cast<int>(
        Easing::GetTypeFromName(XMLUtils::GetStringAttribute("easing", &element, nullptr, "Linear")));
    settings.trigOnSignal = ReadBool(registry, element, "trig-on-signal", false);
    settings.trigEvenOnFirstTime = ReadBool(registry, element, "trig-even-on-first-time", false);
    settings.loop = ReadBool(registry, element, "loop", false);
    settings.realTime = ReadBool(registry, element, "real-time", false);
    return std::make_unique<Animation>(title, component, settings);
}

bool Animation::LoadStrip()
{
    return mComponent->SetImagePathAndLoad(kImageKey, mSettings.imgPath + mSettings.imgExt);
}

void Animation::ShowFrame()
{
    if (mComponent == nullptr || mSettings.imgPath.empty() || mSettings.drawAsImage)
        return;
    const int frame = (mSettings.reverse ? mSettings.nbSteps - mStep - 1 : mStep) + 1;
    mComponent->SetCachedImage(mComponent->GetImageFromStrip(kImageKey, frame));
}

void Animation::TrigAnimation()
{
    if (mSettings.trigOnSignal)
        BeginRun(mPendingVisibility);
}

void Animation::SetImgPath(const std::string& path)
{
    if (mComponent == nullptr)
        return;
    mSettings.imgPath = path;
    if (path.empty() || !LoadStrip())
        QUENMAR_LOG(kGuiCategory, LogLevel::Error,
                    "Can't find image strip " + path + " for slider " + mComponent->getName().toStdString());
    if (path.empty() || mSettings.drawAsImage)
        return;
    ShowFrame();
    mComponent->repaint();
}

std::int64_t Animation::ElapsedMs() const
{
    return (mClock() - mReferenceTime) / kNanosPerMs;
}

int Animation::StepIntervalMs() const
{
    return static_cast<int>(static_cast<float>(mSettings.timeMs) /
                            (static_cast<float>(mSettings.nbSteps - 1) * mRelativeSpeed));
}

void Animation::SetRelativeSpeed(double speed)
{
    mSpeedChanged = true;
    const float previous = mRelativeSpeed;
    mRelativeSpeed = static_cast<float>(speed);
    if (mRelativeSpeed == 0.0f)
    {
        stopTimer();
        return;
    }
    if (previous == 0.0f)
    {
        Tick();
        return;
    }
    const int interval = StepIntervalMs();
    // Kept within the interval before narrowing: a step long overdue is due now.
    const std::int64_t remaining = std::clamp<std::int64_t>(interval - ElapsedMs(), 1, std::max(1, interval));
    startTimer(static_cast<int>(remaining));
}

void Animation::SetReversed(int reversed)
{
    const bool reverse = reversed > 0;
    if (reverse == mSettings.reverse)
        return;
    mSettings.reverse = reverse;
    if (!isTimerRunning())
        BeginRun(mTargetVisibility);
    else
        mStep = mSettings.nbSteps - mStep - 1;
}

bool Animation::canSmartComponentChangeVisibility(SmartComponent*, bool visible)
{
    if (!mEnabled)
        return true;
    if (!mFirstChangeSeen && !mSettings.trigEvenOnFirstTime)
    {
        mFirstChangeSeen = true;
        mTargetVisibility = visible;
        return true;
    }
    mFirstChangeSeen = true;
    if (visible == mTargetVisibility)
        return false;
    if (!mSettings.trigOnSignal)
        return BeginRun(visible);
    mPendingVisibility = visible;
    if ((visible && mSettings.type == kHide) || (!visible && mSettings.type == kShow))
    {
        mTargetVisibility = visible;
        return true;
    }
    return false;
}

void Animation::onSmartComponentStateChanged(SmartComponent* component)
{
    const auto* button = dynamic_cast<ButtonBase*>(component);
    if (button == nullptr)
        return;
    const bool on = button->GetToggleState();
    if ((on && mSettings.type == kOn) || (!on && mSettings.type == kOff))
    {
        mStep = 0;
        stopTimer();
        Tick();
    }
}

void Animation::onSmartComponentDeleted(SmartComponent* component)
{
    if (component != mComponent)
        return;
    stopTimer();
    mComponent = nullptr;
}

bool Animation::BeginRun(bool visible)
{
    if (!mEnabled || mComponent == nullptr)
        return false;
    if (mCancelled)
    {
        mCancelled = false;
        return false;
    }
    mTargetVisibility = visible;
    QUENMAR_LOG(kGuiCategory, LogLevel::Notice,
                std::string("I'm visible ") + (visible ? "1" : "0") + " :" +
                    mComponent->getName().toStdString() + " for animation " + GetListenerName());
    mStep = 0;
    mReferenceTime = mClock();
    stopTimer();
    if (visible)
    {
        mComponent->juce::Component::setVisible(true);
        if (mSettings.type == kHide)
            return true;
        if (mSettings.type != kShow)
            return false;
    }
    else if (mSettings.type != kHide)
        return true;
    if (mSettings.preloadImages && !mSettings.imgPath.empty())
        for (int frame = 1; frame <= mSettings.nbSteps; ++frame)
            mComponent->GetImageFromStrip(kImageKey, frame);
    if (mSettings.drawAsImage)
        mComponent->SetFrozen(true, true);
    mStarted();
    if (mRelativeSpeed != 0.0f)
        Tick();
    return false;
}

void Animation::Tick()
{
    if (mComponent == nullptr)
        return;
    const int steps = mSettings.nbSteps;
    if (mSettings.realTime)
        mStep = static_cast<int>(static_cast<float>(ElapsedMs()) / static_cast<float>(mSettings.timeMs) *
                                 static_cast<float>(steps));
    if (mStep >= steps)
    {
        EndRun();
        return;
    }
    if (mStep == steps - 1)
        mLastStep();
    if (mSettings.alphaBegin >= 0.0f && mSettings.alphaEnd >= 0.0f)
    {
        const float position = mSettings.alphaBegin + (mSettings.alphaEnd - mSettings.alphaBegin) *
                                                          static_cast<float>(mStep) /
                                                          static_cast<float>(steps - 1);
        mComponent->setAlpha(Easing::Apply(position, mSettings.easing));
    }
    ShowFrame();
    mComponent->repaint();
    ++mStep;
    if (mSpeedChanged)
        mReferenceTime = mClock();
    startTimer(StepIntervalMs());
}

void Animation::EndRun()
{
    mEnded();
    if (mComponent == nullptr)
        return;
    if (mSettings.resetStepAtEnd)
        mStep = 0;
    if (mSettings.drawAsImage)
        mComponent->SetFrozen(false, false);
    stopTimer();
    if (!mTargetVisibility)
        mComponent->juce::Component::setVisible(false);
    if (mSettings.loop)
    {
        BeginRun(mTargetVisibility);
        return;
    }
    if (mSettings.resetStepAtEnd)
    {
        mComponent->SetCachedImage(juce::Image());
        mComponent->repaint();
    }
}

} // namespace Quenmar::JuceQuenmarLib
