#include "actions/SlidingTabbedGroupControlled.h"

#include <cmath>
#include <string>

#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/Layout/Easing.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/BlurableComponent.h"
#include "widgets/buttons/ButtonBase.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

double Expression(const rapidxml::xml_node<>& element, const rapidxml::xml_node<>* style, const char* name,
                  DeclarativeUI::SShared& registry, double defaultValue)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &element, style);
    return attribute != nullptr ? XMLUtils::Detail::Evaluate(attribute, registry.GetDoubleConstants())
                                : defaultValue;
}

/// Blur strength per unit of eased travel in one tick, as a share of the page's extent.
constexpr float kBlurPerTravel = 0.04f;

} // namespace

void SlidingTabbedGroupControlled::SetMotionBlur(SmartComponent* component, float travel) const
{
    auto* blurable = dynamic_cast<BlurableComponent*>(component);
    if (blurable == nullptr)
        return;
    const int extent = mHorizontalSliding ? blurable->getWidth() : blurable->getHeight();
    if (blurable->GetDirection() == BlurableComponent::kNone)
        blurable->BeginBlur();
    blurable->SetBlur(mHorizontalSliding ? BlurableComponent::kHorizontal : BlurableComponent::kVertical,
                      travel * kBlurPerTravel * static_cast<float>(extent));
}

void SlidingTabbedGroupControlled::EndMotionBlur(SmartComponent* component)
{
    if (auto* blurable = dynamic_cast<BlurableComponent*>(component))
        blurable->EndBlur();
}

SlidingTabbedGroupControlled::SlidingTabbedGroupControlled(
    const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : TabbedGroupControlled(title, generator, paramId)
{
}

SlidingTabbedGroupControlled::~SlidingTabbedGroupControlled()
{
    stopTimer();
}

void SlidingTabbedGroupControlled::ReadAttributes(const Node& element, DeclarativeUI::SShared& registry)
{
    TabbedGroupControlled::ReadAttributes(element, registry);
    const Node* style = registry.GetPredefinedStyleNode(&element);
    mCircularOrder = Expression(element, style, "circular-order", registry, 0.0) != 0.0;
    mHorizontalSliding = Expression(element, style, "horizontal-sliding", registry, 0.0) != 0.0;
    mTimeMs = static_cast<int>(Expression(element, style, "time-ms", registry, 0.0));
    mStepCount = static_cast<int>(static_cast<double>(mTimeMs) / static_cast<double>(kPeriodMs));
    mEasing = Easing::GetTypeFromName(XMLUtils::GetStringAttribute("easing", &element, style, ""));
}

DeclarativeUI::SmartComponent* SlidingTabbedGroupControlled::FirstComponent(int page) const
{
    if (page < 0 || page >= static_cast<int>(mPages.size()))
        return nullptr;
    const auto& components = mPages[static_cast<std::size_t>(page)].components;
    return components.empty() ? nullptr : components.front();
}

void SlidingTabbedGroupControlled::UpdateViewFromModel(int /*paramId*/)
{
    SetActivePage(GetParameterPage(), false);
}

void SlidingTabbedGroupControlled::SetActivePage(int /*index*/, bool /*byClick*/)
{
    const int requested = GetParameterPage();
    const bool sliding = isTimerRunning();
    if ((sliding && requested == mToPage) || (!sliding && requested == mFromPage))
    {
        mInitialised = true;
        return;
    }
    if (sliding)
    {
        EndMotionBlur(FirstComponent(mFromPage));
        mFromPage = mToPage;
    }
    mToPage = requested;
    const int pages = static_cast<int>(mPages.size());
    if (mToPage < 0 || mToPage >= pages || mFromPage < 0 || mFromPage >= pages)
        return;
    if (SmartComponent* shown = FirstComponent(mFromPage))
        shown->Show();
    for (int page = 0; page < pages; ++page)
        if (SmartComponent* other = FirstComponent(page);
            page != mFromPage && other != nullptr && other->isVisible())
            other->Hide();
    mStep = 0;
    if (mCircularOrder)
    {
        int distance = mToPage - mFromPage;
        if (distance < 0)
            distance += pages;
        mBackwards = distance > pages - distance;
    }
    else
        mBackwards = mFromPage > mToPage;
    if (sliding)
        return;
    if (mInitialised)
    {
        mLastEased = mBackwards ? 0.0f : 1.0f;
        startTimer(kPeriodMs);
        return;
    }
    mInitialised = true;
    for (int page = 0; page < pages; ++page)
    {
        const Page& each = mPages[static_cast<std::size_t>(page)];
        if (SmartComponent* component = FirstComponent(page))
            component->setVisible(page == mToPage);
        if (each.tabButton != nullptr)
            each.tabButton->SetToggleState(page == mToPage);
    }
    mFromPage = mToPage;
}

void SlidingTabbedGroupControlled::Tick()
{
    ++mStep;
    SmartComponent* out = FirstComponent(mFromPage);
    if (out == nullptr)
    {
        stopTimer();
        return;
    }
    const int width = out->getWidth();
    const int height = out->getHeight();
    SmartComponent* in = FirstComponent(mToPage);
    if (mStep < mStepCount && in != nullptr)
    {
        const float eased =
            Easing::Apply(static_cast<float>(mStep) / static_cast<float>(mStepCount), mEasing);
        const float travel = std::abs(eased - mLastEased);
        mLastEased = eased;
        const auto dx =
            static_cast<int>(mBackwards ? static_cast<float>(width) * eased
                                        : static_cast<float>(width) - static_cast<float>(width) * eased);
        const auto dy =
            static_cast<int>(mBackwards ? static_cast<float>(height) * eased
                                        : static_cast<float>(height) - static_cast<float>(height) * eased);
        SetMotionBlur(out, travel);
        SetMotionBlur(in, travel);
        if (mHorizontalSliding)
        {
            out->setTopLeftPosition(mBackwards ? dx : dx - width, 0);
            in->setTopLeftPosition(mBackwards ? dx - width : dx, 0);
        }
        else
        {
            out->setTopLeftPosition(0, mBackwards ? dy : dy - height);
            in->setTopLeftPosition(0, mBackwards ? dy - height : dy);
        }
        if (!out->isVisible())
            out->Show();
        if (!in->isVisible())
            in->Show();
    }
    if (mStep == mStepCount)
    {
        EndMotionBlur(out);
        EndMotionBlur(in);
        mSwitchVisible(mFromPage);
        mChangeFinishedForComponent(mFromPage);
        out->Hide();
    }
    if (mStep > mStepCount)
    {
        stopTimer();
        if (in != nullptr)
        {
            in->setTopLeftPosition(0, 0);
            in->repaint();
            mFromPage = mToPage;
        }
        mChangeFinished();
    }
}

void SlidingTabbedGroupControlled::onAllGUILoaded()
{
    mSwitchVisible(GetParameterPage());
    mLoaded = true;
    for (const Page& page : mPages)
        if (page.components.size() > 1)
            QUENMAR_THROW(
                "SlidingTabbedGroupControlled can only deal with 1 component per controller. Name:" +
                GetListenerName());
}

} // namespace Quenmar::JuceQuenmarLib
