#include "actions/MsegPanelManager.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "actions/EnvelopeSelection.h"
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

constexpr const char* kParamAttribute = "param";
constexpr const char* kEnvelopeCountAttribute = "nb-envs";
constexpr const char* kPanelTag = "panel";
constexpr const char* kPresetsTag = "presets";
constexpr const char* kNameAttribute = "name";

} // namespace

MsegPanelManager::MsegPanelManager(const std::string& title,
                                   DeclarativeUI::IParameterControllerGenerator* generator,
                                   const std::vector<int>& ids, int envelopeCount)
    : IViewControlled(generator, ids, nullptr), ISmartComponentListener(title), mIds(ids),
      mEnvelopeCount(envelopeCount)
{
    ActionSupport::CheckEnvelopeBinding(mIds, mEnvelopeCount);
}

MsegPanelManager::~MsegPanelManager()
{
    for (DeclarativeUI::SmartComponent* component : mPanels)
        component->RemoveListener(this);
    for (DeclarativeUI::SmartComponent* component : mPresets)
        component->RemoveListener(this);
}

void MsegPanelManager::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    for (DeclarativeUI::SmartComponent* other : mPanels)
        if (other != component)
            other->RemoveListener(this);
    for (DeclarativeUI::SmartComponent* other : mPresets)
        if (other != component)
            other->RemoveListener(this);
    mPanels.clear();
    mPresets.clear();
}

std::unique_ptr<MsegPanelManager> MsegPanelManager::Create(const Node& element, const std::string& title,
                                                           DeclarativeUI::SShared& registry)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, title, registry, kParamAttribute);
    std::vector<int> ids = binding.ListOrMainId();
    const Node* style = registry.GetPredefinedStyleNode(&element);
    const int envelopeCount =
        std::atoi(XMLUtils::GetStringAttribute(kEnvelopeCountAttribute, &element, style, "0").c_str());
    auto manager =
        std::make_unique<MsegPanelManager>(title, registry.GetParamControllerGenerator(), ids, envelopeCount);
    for (const Node* child = element.first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string tag(child->name(), child->name_size());
        if (tag != kPanelTag && tag != kPresetsTag)
            continue;
        const std::string name = XMLUtils::GetRequiredAttribute(registry, kNameAttribute, child, nullptr, "");
        DeclarativeUI::SmartComponent* component = ActionSupport::FindUnderRoot(registry, name);
        if (component == nullptr)
            QUENMAR_THROW("[Mseg Panel Manager] Component " + name + " does not exist.");
        if (tag == kPanelTag)
            manager->AddPanel(component);
        else
            manager->AddPresets(component);
    }
    return manager;
}

void MsegPanelManager::AddPanel(DeclarativeUI::SmartComponent* panel)
{
    if (mPanels.size() == kPanelCount)
        QUENMAR_THROW("[Envelope Panel Manager] Trying to have more than 2 panels.");
    mPanels.push_back(panel);
    panel->AddListener(this);
}

void MsegPanelManager::AddPresets(DeclarativeUI::SmartComponent* presets)
{
    if (mPresets.size() == kPanelCount)
        QUENMAR_THROW("[Envelope Panel Manager] Trying to have more than 2 presets.");
    mPresets.push_back(presets);
    presets->AddListener(this);
}

void MsegPanelManager::ShowPanel(int panel)
{
    if (mPanels.size() != kPanelCount)
        return;
    for (std::size_t index = 0; index < kPanelCount; ++index)
    {
        const bool shown = static_cast<int>(index) == panel;
        mPanels[index]->setVisible(shown);
        if (index < mPresets.size() && mPresets[index] != nullptr)
            mPresets[index]->setVisible(shown);
    }
    mShownPanel = panel;
}

void MsegPanelManager::UpdateViewFromModel(int paramId)
{
    // Page 0 picks no envelope: the page parameter itself then decides.
    constexpr int kFirstEnvelopePage = 0;
    const std::optional<int> readId =
        ParameterDecidingThePanel(mIds, paramId, mEnvelopeCount, kFirstEnvelopePage, mSelectedEnvelope,
                                  [this](int id) { return GetParameterController(id).GetDiscreteIndex(); });
    if (readId)
        ShowPanel(GetParameterController(*readId).GetValue() > 0.0f ? 1 : 0);
}

void MsegPanelManager::onAllGUILoaded()
{
    if (!mIds.empty())
        UpdateViewFromModel(mIds.front());
}

} // namespace Quenmar::JuceQuenmarLib
