#include "actions/EnvelopePanelManager.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "actions/EnvelopeSelection.h"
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

constexpr float kSyncThreshold = 0.5f;
constexpr int kSyncedSlot = 2;

std::vector<int> BindingIds(const Node& element, const std::string& title, DeclarativeUI::SShared& registry)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, title, registry, "param");
    std::vector<int> ids = binding.ListOrMainId();
    return ids;
}

/// A component found from the GUI's root, searching the whole tree.
SmartComponent* FromRoot(DeclarativeUI::SShared& registry, const std::string& name)
{
    SmartComponent* root =
        ActionSupport::FindComponent(registry, std::string(DeclarativeUI::kRootComponentName));
    return root != nullptr ? root->FindChild(name, true) : nullptr;
}

} // namespace

EnvelopePanelManager::EnvelopePanelManager(const std::string& title,
                                           DeclarativeUI::IParameterControllerGenerator* generator,
                                           const std::vector<int>& ids, int envelopeCount)
    : IViewControlled(generator, ids, nullptr), ISmartComponentListener(title), mIds(ids),
      mEnvelopeCount(envelopeCount)
{
    ActionSupport::CheckEnvelopeBinding(mIds, mEnvelopeCount);
}

std::unique_ptr<EnvelopePanelManager>
EnvelopePanelManager::Create(const Node& element, const std::string& title, DeclarativeUI::SShared& registry)
{
    const int count = std::atoi(XMLUtils::GetStringAttribute("nb-env", &element, nullptr, "0").c_str());
    auto manager = std::make_unique<EnvelopePanelManager>(title, registry.GetParamControllerGenerator(),
                                                          BindingIds(element, title, registry), count);
    for (const Node* child = element.first_node("panel"); child != nullptr;
         child = child->next_sibling("panel"))
    {
        const std::string name = XMLUtils::GetRequiredStringAttribute("name", child, nullptr, "");
        SmartComponent* panel = FromRoot(registry, name);
        if (panel == nullptr)
            QUENMAR_THROW("[Env Panel Manager] Component " + name + " does not exist.");
        manager->AddPanel(panel);
    }
    return manager;
}

void EnvelopePanelManager::AddPanel(SmartComponent* panel)
{
    if (mPanels.size() == kPanelCount)
        QUENMAR_THROW("[Envelope Panel Manager] Trying to have more than 3 panels.");
    mPanels.push_back(panel);
}

void EnvelopePanelManager::UpdateViewFromModel(int paramId)
{
    constexpr int kFirstEnvelopePage = 1;
    const std::optional<int> typeId =
        ParameterDecidingThePanel(mIds, paramId, mEnvelopeCount, kFirstEnvelopePage, mCurrentEnvelope,
                                  [this](int id) { return GetParameterController(id).GetDiscreteIndex(); });
    if (!typeId)
        return;
    if (mPanels.size() != kPanelCount)
        return;
    const int type = GetParameterController(*typeId).GetDiscreteIndex();
    for (std::size_t index = 0; index < kPanelCount; ++index)
        mPanels[index]->setVisible(static_cast<int>(index) == type);
    mShownPanel = type;
}

void EnvelopePanelManager::onAllGUILoaded()
{
    if (!mIds.empty())
        UpdateViewFromModel(mIds.front());
}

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
        SmartComponent* tab = FromRoot(registry, name);
        if (tab == nullptr)
            QUENMAR_THROW("[EnvTabbedGroup] Component " + name + " does not exist.");
        tabs.push_back(tab);
    }
    return std::make_unique<EnvelopeTabbedGroup>(title, registry.GetParamControllerGenerator(),
                                                 BindingIds(element, title, registry), synced,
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
