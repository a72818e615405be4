#include "actions/KnobMover.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/sliders/Slider.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;
using DeclarativeUI::SmartComponent;

constexpr const char* kTimeAttribute = "time-ms";
constexpr const char* kStepsAttribute = "nb-step";
constexpr const char* kTypeAttribute = "type";
constexpr const char* kTitleAttribute = "title";
constexpr const char* kKnobTag = "knob";
constexpr const char* kComponentTag = "smartcomponent";
constexpr const char* kShowType = "show";
constexpr const char* kHideType = "hide";
constexpr const char* kFakePrefix = "Fake ";
constexpr const char* kImageKey = "image";
/// Where a sweep starts ("show") or ends ("hide"): the knob's centre.
constexpr float kCentre = 0.5f;

/// Numbers are read leniently: a leading number, else 0.
int ReadInt(const Node& element, const char* name)
{
    return std::atoi(XMLUtils::GetRequiredStringAttribute(name, &element, nullptr, "").c_str());
}

/// The displayed position of the slider, quantized and mirrored as it draws itself.
float PositionOf(const Slider* slider)
{
    if (slider == nullptr || !slider->HasControllers())
        return kCentre;
    return slider->GetDisplayedValue();
}

} // namespace

FakeSlider::FakeSlider(Slider& real)
    : SmartComponent(kFakePrefix + real.getName().toStdString()), mReal(&real)
{
}

FakeSlider::~FakeSlider() = default;

void FakeSlider::PaintBackground(juce::Graphics& g)
{
    if (mReal == nullptr)
        return;
    const int style = mReal->mSettings.mStyle;
    const int frames = mReal->mSettings.mImageNb;
    const float v = mCurrentPosition;
    const bool strip =
        style == kRotaryKnob || ((style == kVerticalFader || style == kHorizontalFader) && frames > 0);
    if (strip)
    {
        const int frame =
            frames > 0
                ? std::clamp(static_cast<int>(std::lround(static_cast<float>(frames) * v)), 0, frames - 1) + 1
                : 1;
        const juce::Image image = mReal->GetImageFromStrip(kImageKey, frame);
        if (image.isValid())
            g.drawImage(image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
        return;
    }
    if (style != kVerticalFader && style != kHorizontalFader)
        return;
    const juce::Image image = mReal->GetImage(kImageKey);
    if (!image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return;
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    if (style == kHorizontalFader)
    {
        const int w = static_cast<int>(std::lround(static_cast<float>(image.getWidth()) * height /
                                                   static_cast<float>(image.getHeight())));
        const int x = static_cast<int>((width - static_cast<float>(w)) * v);
        g.drawImage(image,
                    juce::Rectangle<float>(static_cast<float>(x), 0.0f, static_cast<float>(w), height));
        return;
    }
    const int h = static_cast<int>(
        std::lround(static_cast<float>(image.getHeight()) * width / static_cast<float>(image.getWidth())));
    const int y = static_cast<int>((1.0f - v) * (height - static_cast<float>(h)));
    g.drawImage(image, juce::Rectangle<float>(0.0f, static_cast<float>(y), width, static_cast<float>(h)));
}

FakeComponent::FakeComponent(SmartComponent& real)
    : SmartComponent(kFakePrefix + real.getName().toStdString()), mReal(&real)
{
}

FakeComponent::~FakeComponent() = default;

void FakeComponent::PaintBackground(juce::Graphics& g)
{
    if (mReal != nullptr)
        mReal->PaintBackground(g);
}

KnobMover::KnobMover(const std::string& title, SmartComponent& target, int timeMs, int nbSteps, Type type)
    : ISmartComponentListener(title), mTarget(&target), mTimeMs(timeMs), mNbSteps(nbSteps), mType(type)
{
    if (nbSteps < kMinSteps)
        QUENMAR_THROW("[KnobMover] " + title + ": " + kStepsAttribute + " must be at least " +
                      std::to_string(kMinSteps) + ", not " + std::to_string(nbSteps));
    if (timeMs < 0)
        QUENMAR_THROW("[KnobMover] " + title + ": " + kTimeAttribute + " must not be negative, not " +
                      std::to_string(timeMs));
    RegisterSlot<>(kStartSlot, std::function<void()>([this] { StartAnimation(); }));
    RegisterSlot<>(kStopSlot, std::function<void()>([this] { StopAnimation(); }));
    RegisterSignal<>(kEndedSignal, &mEnded);
    RegisterSignal<>(kLastStepSignal, &mLastStep);
    // The fakes point into the target and the real widgets: hearing of their
    // destruction keeps those pointers from dangling.
    mTarget->AddListener(this);
    mTarget->setVisible(false);
}

KnobMover::~KnobMover()
{
    stopTimer();
    if (mTarget != nullptr)
        mTarget->RemoveListener(this);
    for (const auto& fake : mFakeSliders)
        if (fake->mReal != nullptr)
            fake->mReal->RemoveListener(this);
    for (const auto& fake : mFakeComponents)
        if (fake->mReal != nullptr)
            fake->mReal->RemoveListener(this);
}

std::unique_ptr<KnobMover> KnobMover::Create(const Node& element, const std::string& title,
                                             SmartComponent& target, DeclarativeUI::SShared& registry)
{
    const int timeMs = ReadInt(element, kTimeAttribute);
    const int nbSteps = ReadInt(element, kStepsAttribute);
    const std::string typeName = XMLUtils::GetRequiredStringAttribute(kTypeAttribute, &element, nullptr, "");
    if (typeName != kShowType && typeName != kHideType)
        QUENMAR_THROW("Invalid type for knob mover: valid types are 'show' and 'hide'.");
    auto mover = std::make_unique<KnobMover>(title, target, timeMs, nbSteps,
                                             typeName == kShowType ? Type::Show : Type::Hide);
    for (const Node* child = element.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string tag(child->name(), child->name_size());
        if (tag != kKnobTag && tag != kComponentTag)
            QUENMAR_THROW("[Fake Animator] Unknown node " + tag);
        const std::string name =
            XMLUtils::GetRequiredAttribute(registry, kTitleAttribute, child, nullptr, "");
        const auto found = registry.GetComponents().find(name);
        auto* component =
            found == registry.GetComponents().end() ? nullptr : dynamic_cast<SmartComponent*>(found->second);
        if (component == nullptr)
            QUENMAR_THROW("The child component " + name + " has not been found.");
        if (tag == kKnobTag)
        {
            auto* slider = dynamic_cast<Slider*>(component);
            if (slider == nullptr)
                QUENMAR_THROW("The child component " + name + " is not a slider.");
            mover->AddSlider(*slider);
        }
        else
            mover->AddComponent(*component);
    }
    mover->PlaceFakes();
    return mover;
}

void KnobMover::Adopt(SmartComponent& fake, const SmartComponent* real)
{
    if (real != nullptr)
        fake.juce::Component::setBounds(real->getBounds());
    if (mTarget != nullptr)
        mTarget->addChildComponent(fake, -1);
    fake.setVisible(false);
}

void KnobMover::AddSlider(Slider& real)
{
    mFakeSliders.push_back(std::make_unique<FakeSlider>(real));
    real.AddListener(this);
}

void KnobMover::AddComponent(SmartComponent& real)
{
    mFakeComponents.push_back(std::make_unique<FakeComponent>(real));
    real.AddListener(this);
}

void KnobMover::PlaceFakes()
{
    // Sliders first: the fading components are drawn over the sweeping knobs.
    for (const auto& fake : mFakeSliders)
        Adopt(*fake, fake->mReal);
    for (const auto& fake : mFakeComponents)
        Adopt(*fake, fake->mReal);
}

void KnobMover::FollowBounds(SmartComponent& fake, const SmartComponent* real)
{
    if (real != nullptr && fake.getBounds() != real->getBounds())
        fake.juce::Component::setBounds(real->getBounds());
}

void KnobMover::StartAnimation()
{
    if (mTarget == nullptr)
        return;
    stopTimer();
    for (const auto& fake : mFakeSliders)
    {
        const float position = PositionOf(fake->mReal);
        fake->mStartPosition = fake->mCurrentPosition = mType == Type::Show ? kCentre : position;
        fake->mTargetPosition = mType == Type::Show ? position : kCentre;
        FollowBounds(*fake, fake->mReal);
        fake->setVisible(true);
    }
    for (const auto& fake : mFakeComponents)
    {
        FollowBounds(*fake, fake->mReal);
        fake->setVisible(true);
        fake->setAlpha(mType == Type::Show ? 0.0f : 1.0f);
    }
    mTarget->setVisible(true);
    startTimer(mTimeMs / mNbSteps);
}

void KnobMover::Tick()
{
    if (mStep >= mNbSteps - 1)
    {
        stopTimer();
        for (const auto& fake : mFakeSliders)
            fake->setVisible(false);
        mEnded();
        mStep = 0;
        if (mTarget != nullptr)
            mTarget->setVisible(false);
        return;
    }
    if (mStep == mNbSteps - 2)
        mLastStep();
    const auto steps = static_cast<float>(mNbSteps);
    for (const auto& fake : mFakeSliders)
        fake->mCurrentPosition += (fake->mTargetPosition - fake->mStartPosition) / steps;
    const float fraction = static_cast<float>(mStep) / steps;
    const float alpha = mType == Type::Show ? fraction : 1.0f - fraction;
    for (const auto& fake : mFakeComponents)
        fake->setAlpha(alpha);
    if (mTarget != nullptr)
        mTarget->repaint();
    ++mStep;
}

void KnobMover::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mTarget)
    {
        stopTimer();
        mFakeSliders.clear();
        mFakeComponents.clear();
        mTarget = nullptr;
        return;
    }
    for (const auto& fake : mFakeSliders)
        if (fake->mReal == component)
            fake->mReal = nullptr;
    for (const auto& fake : mFakeComponents)
        if (fake->mReal == component)
            fake->mReal = nullptr;
}

} // namespace Quenmar::JuceQuenmarLib
