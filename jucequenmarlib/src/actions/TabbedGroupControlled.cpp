#include "actions/TabbedGroupControlled.h"

#include "error/CException.h"
#include "DeclarativeCore/IParameterController.h"
#include "Utils/XMLUtils.h"
#include "actions/ActionSupport.h"
#include "widgets/buttons/ButtonBase.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// A one-page group toggles between the parameter's two values.
constexpr int kTogglePages = 2;
} // namespace

TabbedGroupControlled::TabbedGroupControlled(const std::string& title,
                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                             int paramId)
    : TabbedGroup(title), IViewControlled(generator, paramId, nullptr), mParamId(paramId)
{
    RegisterSlot<int>("ActivateParameter", std::function<void(int)>(
                                               [this](int index)
                                               {
                                                   if (GetParameterPage() == index)
                                                       return;
                                                   WriteParameterPage(index);
                                                   TabbedGroup::SetActivePage(index, false);
                                               }));
    const int count = GetParameterController(mParamId).GetNbValues();
    for (int index = 0; index < count; ++index)
        RegisterSlot<>("ActivateParameterIdx_" + std::to_string(index),
                       std::function<void()>(
                           [this, index]
                           {
                               WriteParameterPage(index);
                               TabbedGroup::SetActivePage(index, false);
                           }));
    RegisterSlot<>("ResetParameter",
                   std::function<void()>(
                       [this]
                       {
                           WriteParameterValue(GetParameterController(mParamId).GetDefaultValue());
                           TabbedGroup::SetActivePage(GetParameterPage(), false);
                       }));
    RegisterSlot<>("RefreshParameter",
                   std::function<void()>([this] { TabbedGroup::SetActivePage(GetParameterPage(), false); }));
}

void TabbedGroupControlled::ReadAttributes(const Node& element, DeclarativeUI::SShared& registry)
{
    TabbedGroup::ReadAttributes(element, registry);
    mNoChangeAfterInit = XMLUtils::GetPlainBoolAttribute("no-change-after-init", &element, nullptr, false);
}

int TabbedGroupControlled::GetParameterPage() const
{
    return ActionSupport::DiscreteIndexOf(*this);
}

void TabbedGroupControlled::WriteParameterValue(float value)
{
    DeclarativeUI::IParameterController& controller = GetParameterController(mParamId);
    controller.BeginEdit();
    controller.SetValue(value, true);
    controller.EndEdit();
}

void TabbedGroupControlled::WriteParameterPage(int index)
{
    const int last = GetParameterController(mParamId).GetNbValues() - 1;
    WriteParameterValue(last > 0 ? static_cast<float>(index) / static_cast<float>(last) : 0.0f);
}

void TabbedGroupControlled::UpdateViewFromModel(int /*paramId*/)
{
    if (FollowsParameter())
        TabbedGroup::SetActivePage(GetParameterPage(), false);
}

void TabbedGroupControlled::SetActivePage(int /*index*/, bool /*byClick*/)
{
    if (FollowsParameter())
        UpdateViewFromModel(-1);
}

void TabbedGroupControlled::OnTabTriggered(SmartComponent* component)
{
    TabbedGroup::OnTabTriggered(component);
    auto* button = dynamic_cast<ButtonBase*>(component);
    if (button == nullptr)
        return;
    if (mPages.size() == 1)
    {
        if (mPages.front().tabButton != nullptr)
            WriteParameterValue(mPages.front().tabButton->GetToggleState() ? 1.0f : 0.0f);
        return;
    }
    for (int index = 0; index < static_cast<int>(mPages.size()); ++index)
    {
        if (mPages[static_cast<std::size_t>(index)].tabButton != button)
            continue;
        WriteParameterPage(mAllOffIndex != -1 && !button->GetToggleState() ? mAllOffIndex : index);
    }
}

void TabbedGroupControlled::onAllGUILoaded()
{
    mSwitchVisible(GetParameterPage());
    mLoaded = true;
}

void TabbedGroupControlled::CheckParameterBinding()
{
    const int count = GetParameterController(mParamId).GetNbValues();
    const int pages = static_cast<int>(mPages.size());
    if (pages == 1)
    {
        if (count != kTogglePages)
            QUENMAR_THROW("Parameter used for tabbed group '" + GetListenerName() +
                          "' with 2 elements should have 2 items instead of " + std::to_string(count));
        return;
    }
    if (count != pages)
        QUENMAR_THROW("There is not as many parameter id as buttons in the tabbed group '" +
                      GetListenerName() + "'. comp: " + std::to_string(pages) +
                      " param: " + std::to_string(count));
}

} // namespace Quenmar::JuceQuenmarLib
