#include "actions/MultiComponentListener.h"

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "actions/ActionSupport.h"

namespace Quenmar::JuceQuenmarLib
{

MultiComponentListener::MultiComponentListener(const std::string& title) : ISmartComponentListener(title)
{
    RegisterSignal<int>(kFirstVisibleSignal, &mFirstVisible);
}

MultiComponentListener::~MultiComponentListener()
{
    for (SmartComponent* component : mComponents)
        component->RemoveListener(this);
}

std::unique_ptr<MultiComponentListener> MultiComponentListener::Create(const rapidxml::xml_node<>& element,
                                                                       const std::string& title,
                                                                       DeclarativeUI::SShared& registry)
{
    auto listener = std::make_unique<MultiComponentListener>(title);
    DeclarativeUI::UIBuilderUtils::ForEachChild(
        element, registry,
        [&](rapidxml::xml_node<>& child)
        {
            const std::string tag(child.name(), child.name_size());
            if (tag != "smartcomponent")
                throw CException("[MultiComponentListener] Unknown node " + tag,
                                 "Quenmar::JuceQuenmarLib::MultiComponentListener::Create", __LINE__);
            const std::string name = XMLUtils::GetRequiredAttribute(registry, "title", &child, nullptr, "");
            SmartComponent* component = ActionSupport::FindComponent(registry, name);
            if (component == nullptr)
                QUENMAR_THROW("The component " + name + " has not been found.");
            listener->AddComponent(component);
        },
        DeclarativeUI::UIBuilderUtils::kExpandNumericAliases);
    return listener;
}

void MultiComponentListener::AddComponent(SmartComponent* component)
{
    mComponents.push_back(component);
    component->AddListener(this);
}

void MultiComponentListener::onSmartComponentVisibilityChanged(SmartComponent* /*component*/,
                                                               bool /*showing*/)
{
    for (std::size_t index = 0; index < mComponents.size(); ++index)
        if (mComponents[index]->isVisible())
        {
            mFirstVisible(static_cast<int>(index));
            return;
        }
}

void MultiComponentListener::onSmartComponentDeleted(SmartComponent* component)
{
    for (SmartComponent* other : mComponents)
        if (other != component)
            other->RemoveListener(this);
    mComponents.clear();
}

} // namespace Quenmar::JuceQuenmarLib
