#include "actions/MultipleStepComponentAnimator.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "error/CException.h"
#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "actions/ActionSupport.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;
using DeclarativeUI::SmartComponent;

constexpr double kNanosPerMs = 1000000.0;
constexpr const char* kItemTag = "smartcomponent";
constexpr const char* kStepTag = "step";
constexpr const char* kDisableName = "Disable";
constexpr const char* kPositionName = "Position";
constexpr float kForwardThreshold = 0.5f;

double Expression(const Node& element, const char* name, DeclarativeUI::SShared& registry)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &element, nullptr);
    return attribute != nullptr ? XMLUtils::Detail::Evaluate(attribute, registry.GetDoubleConstants()) : 0.0;
}

juce::Rectangle<double> RectangleOf(const Node& step, const char* prefix, DeclarativeUI::SShared& registry)
{
    const std::string p(prefix);
    return {Expression(step, (p + "-pos-x").c_str(), registry),
            Expression(step, (p + "-pos-y").c_str(), registry),
            Expression(step, (p + "-width").c_str(), registry),
            Expression(step, (p + "-height").c_str(), registry)};
}

AnimationStep ReadStep(const Node& step, DeclarativeUI::SShared& registry)
{
    AnimationStep result;
    result.timeMs = StrToDouble(step.first_attribute("time-ms")->value());
    result.easing = Easing::GetTypeFromName(XMLUtils::GetStringAttribute("easing", &step, nullptr, "Linear"));
    result.noStart = Expression(step, "no-start", registry) != 0.0;
    result.initial = RectangleOf(step, "initial", registry);
    result.final = RectangleOf(step, "final", registry);
    result.toFront = XMLUtils::GetPlainBoolAttribute("to-front", &step, nullptr, false);
    result.drawAsImage = XMLUtils::GetPlainBoolAttribute("draw-as-image", &step, nullptr, true);
    return result;
}

/// value from + (to - from) * progress, not beyond to.
double Towards(double from, double to, double progress)
{
    const double value = from + (to - from) * progress;
    return from <= to ? std::min(value, to) : std::max(value, to);
}

} // namespace

MultipleStepComponentAnimator::MultipleStepComponentAnimator(
    const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
    const std::vector<int>& ids, const Settings& settings)
    : ISmartComponentListener(title), IViewControlled(generator, ids, nullptr), mSettings(settings),
      mClock(SteadyNanos)
{
    RegisterSignal<int>(kIsRunningSignal, &mIsRunning);
    RegisterSignal<>(kEndedSignal, &mEnded);
    RegisterSignal<int>(kDirectionSignal, &mDirectionChanged);
    RegisterSlot<int>("animate",
                      std::function<void(int)>([this](int value) { Animate(std::clamp(value, 0, 1)); }));
    RegisterSlot<>("animateVoid", std::function<void()>([this] { Animate(1); }));
    RegisterSlot<>("interuptVoid", std::function<void()>([this] { Interrupt(); }));
    if (mSettings.root != nullptr)
        mSettings.root->AddListener(this);
}

MultipleStepComponentAnimator::~MultipleStepComponentAnimator()
{
    stopTimer();
}

std::unique_ptr<MultipleStepComponentAnimator>
MultipleStepComponentAnimator::Create(const Node& element, const std::string& title,
                                      DeclarativeUI::SShared& registry)
{
    Settings settings;
    const std::string rootName = XMLUtils::GetStringAttribute("component", &element, nullptr,
                                                              std::string(DeclarativeUI::kRootComponentName));
    settings.root = ActionSupport::FindComponent(registry, rootName);
    if (settings.root == nullptr)
        QUENMAR_THROW("The Animator root component " + rootName + " has not been found.");
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, title, registry, "param");
    std::vector<int> ids = binding.ids;
    if (ids.empty() && binding.id != -1)
    {
        ids.push_back(binding.id);
        settings.disableParamId = binding.id;
    }
    else if (DeclarativeUI::IParameterControllerGenerator* generator = registry.GetParamControllerGenerator())
        for (const int id : ids)
        {
            const auto controller = generator->CreateParamController(id, nullptr, nullptr);
            const std::string name = controller != nullptr ? controller->GetName() : std::string();
            if (name.find(kDisableName) != std::string::npos)
                settings.disableParamId = id;
            else if (name.find(kPositionName) != std::string::npos)
                settings.positionParamId = id;
        }
    settings.isOneWay =
        XMLUtils::GetBoolAttribute("is-one-way", &element, nullptr, false, registry.GetDoubleConstants());
    auto animator = std::make_unique<MultipleStepComponentAnimator>(
        title, registry.GetParamControllerGenerator(), ids, settings);
    for (const Node* child = element.first_node(kItemTag); child != nullptr;
         child = child->next_sibling(kItemTag))
    {
        const std::string name = XMLUtils::GetRequiredAttribute(registry, "title", child, nullptr, "");
        SmartComponent* component = ActionSupport::FindComponent(registry, name);
        if (component == nullptr)
            throw CException("[MultipleStepComponentAnimator] Unknown component " + name,
                             "Quenmar::JuceQuenmarLib::MultipleStepComponentAnimator::Create", __LINE__);
        const auto initial = XMLUtils::GetOptionalAttributeWithMax<std::uint32_t>(
            "init-step", child, nullptr, registry.GetDoubleConstants(), UINT32_MAX);
        std::vector<AnimationStep> steps;
        for (const Node* step = child->first_node(kStepTag); step != nullptr;
             step = step->next_sibling(kStepTag))
            if (step->first_attribute("time-ms") != nullptr)
                steps.push_back(ReadStep(*step, registry));
        animator->AddSteps(component, std::move(steps), initial ? static_cast<int>(*initial) : -1);
    }
    return animator;
}

void MultipleStepComponentAnimator::AddSteps(SmartComponent* component, std::vector<AnimationStep> steps,
                                             int initialStep)
{
    mSteps[component] = std::move(steps);
    if (initialStep >= 0)
        mInitialSteps[component] = initialStep;
}

int MultipleStepComponentAnimator::GetCurrentStep(SmartComponent* component) const
{
    const auto found = mCurrentStep.find(component);
    return found != mCurrentStep.end() ? found->second : -1;
}

juce::Rectangle<double> MultipleStepComponentAnimator::Scaled(const juce::Rectangle<double>& fractions) const
{
    const auto width = static_cast<double>(mSettings.root != nullptr ? mSettings.root->getWidth() : 0);
    const auto height = static_cast<double>(mSettings.root != nullptr ? mSettings.root->getHeight() : 0);
    return {width * fractions.getX(), height * fractions.getY(), width * fractions.getWidth(),
            height * fractions.getHeight()};
}

void MultipleStepComponentAnimator::ShowAt(SmartComponent* component,
                                           const juce::Rectangle<double>& bounds) const
{
    const auto ownWidth = static_cast<double>(component->getWidth());
    const auto ownHeight = static_cast<double>(component->getHeight());
    if (ownWidth <= 0.0 || ownHeight <= 0.0)
        return;
    const double scaleX = bounds.getWidth() / ownWidth;
    const double scaleY = bounds.getHeight() / ownHeight;
    const auto x = static_cast<double>(component->getX());
    const auto y = static_cast<double>(component->getY());
    component->setTransform(
        juce::AffineTransform::scale(static_cast<float>(scaleX), static_cast<float>(scaleY))
            .translated(static_cast<float>((bounds.getX() - x) - (scaleX - 1.0) * x),
                        static_cast<float>((bounds.getY() - y) - (scaleY - 1.0) * y)));
}

void MultipleStepComponentAnimator::Animate(int direction)
{
    mDirection = direction > 0 ? 1 : 0;
    stopTimer();
    for (auto& [component, steps] : mSteps)
        if (!steps.empty())
            AnimateComponent(component, direction);
    mDirectionChanged(direction);
    Tick();
}

void MultipleStepComponentAnimator::AnimateComponent(SmartComponent* component, int direction)
{
    if (mSettings.isOneWay && direction == 0)
        return;
    const std::vector<AnimationStep>& steps = mSteps[component];
    if (mImmediate || mNoAnimation)
    {
        if (direction != 0)
            ApplyStep(component, static_cast<int>(steps.size()) - 1, true);
        else
            ApplyStep(component, 0, false);
        return;
    }
    const auto running = mRunning.find(component);
    if (running == mRunning.end())
    {
        if (steps.front().drawAsImage)
            component->SetFrozen(true, true);
        StartStep(component, direction, direction != 0 ? -1 : static_cast<int>(steps.size()));
        return;
    }
    RunningStep& state = running->second;
    if (!state.active)
        return;
    state.direction = 1 - state.direction;
    std::swap(state.start, state.end);
    state.elapsedMs = state.timeMs - state.elapsedMs;
}

void MultipleStepComponentAnimator::StartStep(SmartComponent* component, int direction, int index)
{
    const std::vector<AnimationStep>& steps = mSteps[component];
    const int next = direction == 1 ? index + 1 : index - 1;
    RunningStep& state = mRunning[component];
    if (next < 0 || next >= static_cast<int>(steps.size()))
    {
        state = RunningStep();
        if (!steps.empty() && steps.front().drawAsImage)
        {
            component->SetFrozen(false, false);
            component->repaint();
        }
        return;
    }
    mCurrentStep[component] = next;
    const AnimationStep& step = steps[static_cast<std::size_t>(next)];
    juce::Rectangle<double> start = Scaled(direction != 0 ? step.initial : step.final);
    const juce::Rectangle<double> end = Scaled(direction != 0 ? step.final : step.initial);
    if (step.noStart)
        start = component->getBounds().toFloat().transformedBy(component->getTransform()).toDouble();
    if (step.toFront)
        component->toFront(false);
    state = RunningStep{next, direction, start, end, step.timeMs, step.easing, 0, 0.0, true};
}

void MultipleStepComponentAnimator::StepComponent(SmartComponent* component, RunningStep& state,
                                                  std::int64_t now)
{
    state.elapsedMs += static_cast<double>(now - state.lastTime) / kNanosPerMs;
    state.lastTime = now;
    if (state.start.getX() != state.end.getX() || state.start.getY() != state.end.getY())
    {
        const double linear = state.timeMs > 0.0 ? std::min(state.elapsedMs / state.timeMs, 1.0) : 1.0;
        const double progress = Easing::Apply(static_cast<float>(linear), state.easing);
        ShowAt(component, {Towards(state.start.getX(), state.end.getX(), progress),
                           Towards(state.start.getY(), state.end.getY(), progress),
                           Towards(state.start.getWidth(), state.end.getWidth(), progress),
                           Towards(state.start.getHeight(), state.end.getHeight(), progress)});
    }
    if (state.elapsedMs > state.timeMs || state.timeMs == 0.0)
        StartStep(component, state.direction, state.stepIndex);
}

void MultipleStepComponentAnimator::Tick()
{
    if (mImmediate)
    {
        stopTimer();
        mIsRunning(0);
        mEnded();
        return;
    }
    if (mRunning.empty())
        return;
    const std::int64_t now = mClock();
    for (auto& [component, state] : mRunning)
    {
        if (!state.active)
            continue;
        if (state.lastTime == 0)
            state.lastTime = now;
        StepComponent(component, state, now);
        startTimer(kPeriodMs);
    }
    mIsRunning(1);
    if (std::any_of(mRunning.begin(), mRunning.end(), [](const auto& entry) { return entry.second.active; }))
        return;
    EndRun();
}

void MultipleStepComponentAnimator::EndRun()
{
    mRunning.clear();
    stopTimer();
    mIsRunning(0);
    mEnded();
}

void MultipleStepComponentAnimator::Interrupt()
{
    mRunning.clear();
    if (!isTimerRunning())
        return;
    stopTimer();
    mIsRunning(0);
}

void MultipleStepComponentAnimator::ApplyStep(SmartComponent* component, int index, bool useFinal)
{
    const std::vector<AnimationStep>& steps = mSteps[component];
    if (index < 0 || index >= static_cast<int>(steps.size()))
        return;
    const AnimationStep& step = steps[static_cast<std::size_t>(index)];
    ShowAt(component, Scaled(useFinal ? step.final : step.initial));
    if (step.toFront)
        component->toFront(false);
    mCurrentStep[component] = index;
}

void MultipleStepComponentAnimator::UpdateViewFromModel(int paramId)
{
    const float value = std::clamp(GetParameterController(paramId).GetValue(), 0.0f, 1.0f);
    if (paramId == mSettings.disableParamId)
        mImmediate = value > 0.0f;
    else if (paramId == mSettings.positionParamId)
    {
        const int forward = value >= kForwardThreshold ? 1 : 0;
        if (forward != mDirection && mLoaded)
        {
            mDirection = forward;
            Animate(forward);
        }
    }
}

void MultipleStepComponentAnimator::onAllGUILoaded()
{
    for (const auto& [component, initial] : mInitialSteps)
        if (initial < static_cast<int>(mSteps[component].size()))
            ApplyStep(component, initial, false);
    mLoaded = true;
    if (mSettings.positionParamId == -1)
        return;
    const bool wasImmediate = mImmediate;
    mImmediate = true;
    // Forced through: the components jump to the parameter's side whatever the last direction.
    const int forward =
        GetParameterController(mSettings.positionParamId).GetValue() >= kForwardThreshold ? 1 : 0;
    mDirection = 1 - forward;
    UpdateViewFromModel(mSettings.positionParamId);
    mImmediate = wasImmediate;
}

void MultipleStepComponentAnimator::onSmartComponentResized(SmartComponent* component)
{
    if (component != mSettings.root)
        return;
    for (const auto& [shown, step] : mCurrentStep)
        ApplyStep(shown, step, mDirection == 1);
}

} // namespace Quenmar::JuceQuenmarLib
