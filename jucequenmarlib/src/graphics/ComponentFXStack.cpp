#include "graphics/ComponentFXStack.h"

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/GraphicsLog.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

std::string EffectType(int number, const rapidxml::xml_node<>* node, const rapidxml::xml_node<>* style,
                       const DeclarativeUI::SShared& shared)
{
    const auto* attribute = XMLUtils::FindAttribute("fx" + std::to_string(number), node, style);
    if (attribute == nullptr)
    {
        return {};
    }
    return XMLUtils::ResolveConstants(shared, std::string(attribute->value(), attribute->value_size()));
}

std::unique_ptr<IComponentFX> CreateEffect(const std::string& type, juce::Component& owner,
                                           const IFXOwner& shapes, const rapidxml::xml_node<>* node,
                                           const rapidxml::xml_node<>* style,
                                           const DeclarativeUI::SShared& shared, const std::string& prefix)
{
    if (type == ComponentDropShadow::kTypeName)
    {
        return ComponentDropShadow::CreateFromXML(owner, shapes, node, style, shared, prefix);
    }
    if (type == ComponentInnerShadow::kTypeName)
    {
        return ComponentInnerShadow::CreateFromXML(owner, shapes, node, style, shared, prefix);
    }
    if (type == ComponentDualInnerShadow::kTypeName)
    {
        return ComponentDualInnerShadow::CreateFromXML(owner, shapes, node, style, shared, prefix);
    }
    throw CException("[ComponentFXStack] Unknown fx type : " + type, "ComponentFXStack", __LINE__);
}

std::unique_ptr<IComponentFX> CreateBlank(std::string_view type, juce::Component& owner,
                                          const IFXOwner& shapes)
{
    if (type == ComponentDropShadow::kTypeName)
    {
        return std::make_unique<ComponentDropShadow>(owner, shapes);
    }
    if (type == ComponentInnerShadow::kTypeName)
    {
        return std::make_unique<ComponentInnerShadow>(owner, shapes);
    }
    if (type == ComponentDualInnerShadow::kTypeName)
    {
        return std::make_unique<ComponentDualInnerShadow>(owner, shapes);
    }
    return nullptr;
}

} // namespace

std::unique_ptr<ComponentFXStack> ComponentFXStack::Create(juce::Component& owner, const IFXOwner& shapes,
                                                           const rapidxml::xml_node<>* node,
                                                           const rapidxml::xml_node<>* style,
                                                           const DeclarativeUI::SShared& shared)
{
    int number = 1;
    std::string type = EffectType(number, node, style, shared);
    if (type.empty())
    {
        return nullptr;
    }
    auto stack = std::make_unique<ComponentFXStack>();
    while (!type.empty())
    {
        const std::string prefix = "fx" + std::to_string(number) + "-";
        std::unique_ptr<IComponentFX> effect = CreateEffect(type, owner, shapes, node, style, shared, prefix);
        if (effect == nullptr)
        {
            throw CException("[ComponentFXStack] Error when creating fx : " + type, "ComponentFXStack",
                             __LINE__);
        }
        effect->SetUseCache(ReadFXFlag(prefix + "use-cache", node, style, shared, true));
        effect->SetOn(ReadFXFlag(prefix + "on", node, style, shared, true));
        stack->Append(std::move(effect));
        ++number;
        type = EffectType(number, node, style, shared);
    }
    return stack;
}

void ComponentFXStack::CopyTo(const ComponentFXStack& source, juce::Component& target,
                              const IFXOwner& targetShapes, std::unique_ptr<ComponentFXStack>& targetStack)
{
    if (targetStack == nullptr)
    {
        targetStack = std::make_unique<ComponentFXStack>();
    }
    for (const std::unique_ptr<IComponentFX>& effect : source.mEffects)
    {
        std::unique_ptr<IComponentFX> copy = CreateBlank(effect->GetTypeName(), target, targetShapes);
        if (copy == nullptr)
        {
            GraphicsLog::Log(LogLevel::Error, "Trying to copy unknown FX type :", effect->GetTypeName(),
                             ". Maybe you forgot to add it to the ComponentFXStack::CopyTo() method.");
            continue;
        }
        copy->SetStage(effect->GetStage());
        copy->SetUseCache(effect->UsesCache());
        copy->SetOn(effect->IsOn());
        effect->CopyToImpl(*copy);
        targetStack->Append(std::move(copy));
    }
}

void ComponentFXStack::PaintStage(juce::Graphics& g, int stage, juce::Rectangle<int> area)
{
    for (const std::unique_ptr<IComponentFX>& effect : mEffects)
    {
        if (effect->GetStage() == stage)
        {
            effect->Paint(g, area);
        }
    }
}

} // namespace Quenmar::JuceQuenmarLib
