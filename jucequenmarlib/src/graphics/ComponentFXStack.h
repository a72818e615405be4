#pragma once

#include "graphics/ComponentFX.h"

#include <memory>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The effects of one component, in the order the description numbers them
/// ("fx1", "fx2", ...; the list stops at the first missing number). Owned by
/// the component; effects run in list order within each stage.
class ComponentFXStack
{
public:
    /// Builds the stack from the node's "fx1", "fx2"... ("drop-shadow",
    /// "inner-shadow", "dual-inner-shadow"), each effect's attributes prefixed
    /// "fx<N>-", with "fx<N>-use-cache" and "fx<N>-on" (both default true).
    /// None when the node has no "fx1". An unknown type throws CException
    /// "[ComponentFXStack] Unknown fx type : <type>".
    static std::unique_ptr<ComponentFXStack> Create(juce::Component& owner, const IFXOwner& shapes,
                                                    const rapidxml::xml_node<>* node,
                                                    const rapidxml::xml_node<>* style,
                                                    const DeclarativeUI::SShared& shared);

    /// Appends copies of the source's effects (stage, use cache, on and all
    /// settings) to the target's stack, which is created empty when absent.
    static void CopyTo(const ComponentFXStack& source, juce::Component& target, const IFXOwner& targetShapes,
                       std::unique_ptr<ComponentFXStack>& targetStack);

    void Append(std::unique_ptr<IComponentFX> effect) { mEffects.push_back(std::move(effect)); }

    /// Paints the effects of one stage (0, 1 or 2) over the area.
    void PaintStage(juce::Graphics& g, int stage, juce::Rectangle<int> area);

    const std::vector<std::unique_ptr<IComponentFX>>& GetEffects() const { return mEffects; }

private:
    std::vector<std::unique_ptr<IComponentFX>> mEffects;
};

} // namespace Quenmar::JuceQuenmarLib
