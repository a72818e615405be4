#include "actions/EnvelopeTabbedGroup.h"

#include "error/CException.h"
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

constexpr float kSyncThreshold = 0.5f;
constexpr int kSyncedSlot = 2;

} // namespace

EnvelopeTabbedGroup::EnvelopeTabbedGroup(const std::string& title,
                                         DeclarativeUI::IParameterControllerGenerator* generator,
                                         const std::vector<int>& ids, bool synced,
                                         std::vector<SmartComponent*> tabs)
    : IViewControlled(generator, ids, nullptr), ISmartComponentListener(title), mIds(ids), mSynced(synced),
      mTabs(std::move(tabs))
{
    const std::size_t expected = mSynced ? 2 : 1;
    if (mIds.size() != expected)
        QUENMAR_THROW("[Envelope tabbed group] Wrong number of parameters, expected : " +
                      std::to_string(expected) + ", actual : " + std::to_string(mIds.size()));
    // Every tab the selector and the sync switch between must exist.
    const std::size_t needed = mSynced ? kSyncedTabCount : kTabCount;
    if (mTabs.size() < needed)
        QUENMAR_THROW("[Envelope tabbed group] " + title + " needs " + std::to_string(needed) +
                      " envelopes, has " + std::to_string(mTabs.size()));
    mTabs.resize(needed);
}

std::unique_ptr<EnvelopeTabbedGroup>
EnvelopeTabbedGroup::Create(const Node& element, const std::string& title, DeclarativeUI::SShared& registry)
{
    const bool synced = XMLUtils::GetPlainBoolAttribute("synced-param", &element,
                                                        registry.GetPredefinedStyleNode(&element), true);
    std::vector<SmartComponent*> tabs;
    for (const Node* child = element.first_node("envelope"); child != nullptr;
         child = child->next_sibling("envelope"))
    {
        const std::string name = XMLUtils::GetRequiredAttribute(registry, "component", child, nullptr, "");
        SmartComponent* tab = ActionSupport::FindUnderRoot(registry, name);
        if (tab == nullptr)
            QUENMAR_THROW("[EnvTabbedGroup] Component " + name + " does not exist.");
        tabs.push_back(tab);
    }
    return std::make_unique<EnvelopeTabbedGroup>(
        title, registry.GetParamControllerGenerator(),
        DeclarativeUI::ParametersAttributes::Parse(element, title, registry, "param").ListOrMainId(), synced,
        std::move(tabs));
}

void EnvelopeTabbedGroup::ShowSyncedTab()
{
    mTabs[kSyncedSlot]->setVisible(!mSyncOn);
    mTabs[kSyncedSlot + 1]->setVisible(mSyncOn);
}

void EnvelopeTabbedGroup::UpdateViewFromModel(int paramId)
{
    if (paramId == mIds.front())
    {
        const int tab = GetParameterController(paramId).GetDiscreteIndex();
        if (mSynced && tab >= kSyncedSlot)
        {
            if (tab != kSyncedSlot)
                return;
            mTabs[0]->Hide();
            mTabs[1]->Hide();
            ShowSyncedTab();
            mShownTab = mSyncOn ? kSyncedSlot + 1 : kSyncedSlot;
            return;
        }
        for (std::size_t index = 0; index < mTabs.size(); ++index)
            mTabs[index]->setVisible(static_cast<int>(index) == tab);
        mShownTab = tab;
        return;
    }
    if (mSynced && paramId == mIds[1])
    {
        mSyncOn = GetParameterController(paramId).GetValue() >= kSyncThreshold;
        if (mShownTab >= kSyncedSlot)
            ShowSyncedTab();
    }
}

void EnvelopeTabbedGroup::onAllGUILoaded()
{
    if (mSynced)
        UpdateViewFromModel(mIds[1]);
    UpdateViewFromModel(mIds.front());
}

} // namespace Quenmar::JuceQuenmarLib
