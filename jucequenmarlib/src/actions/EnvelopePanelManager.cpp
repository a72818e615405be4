#include "actions/EnvelopePanelManager.h"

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
using DeclarativeUI::SmartComponent;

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
    auto manager = std::make_unique<EnvelopePanelManager>(
        title, registry.GetParamControllerGenerator(),
        DeclarativeUI::ParametersAttributes::Parse(element, title, registry, "param").ListOrMainId(), count);
    for (const Node* child = element.first_node("panel"); child != nullptr;
         child = child->next_sibling("panel"))
    {
        const std::string name = XMLUtils::GetRequiredStringAttribute("name", child, nullptr, "");
        SmartComponent* panel = ActionSupport::FindUnderRoot(registry, name);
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

} // namespace Quenmar::JuceQuenmarLib
