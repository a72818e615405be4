#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "actions/LayoutAnimations.h"

namespace Quenmar::JuceQuenmarLib
{

/// Slides each item, on its slot "animate", to its packed position or
/// between two positions given as fractions of the layout component's size;
/// a second "animate" during a move reverses it. Arranges nothing by itself.
/// Message thread only.
class ComponentAnimator : public LayoutAnimations
{
public:
    static constexpr const char* kAnimateSlot = "animate";
    /// A component this close to its initial position (inclusive) moves to the final one.
    static constexpr int kNearInitialPx = 10;

    /// Initial x, initial y, final x, final y: fractions of the layout component's width and height.
    using Positions = std::array<float, 4>;

    ComponentAnimator(const std::string& title, const LayoutAttributes& attributes);

    /// The creator of "component-animator". Faults raise CException.
    static std::unique_ptr<ComponentAnimator> Create(const Node& element, const std::string& title,
                                                     DeclarativeUI::SShared& registry);

    void ArrangeItems(bool /*stretch*/) override {}
    void ResizeLayout(SmartComponent* /*changed*/) override {}
    int GetLayoutHeight() const override;
    int GetLayoutWidth() const override;

    void AnimateLayout();
    void AnimateItem(SmartComponent* component, int x, int y, int width, int height);
    /// Timing and positions for the items of that name.
    void SetItemAnimation(const std::string& title, int timeMs, int stepCount, const Positions& positions);

    const std::map<std::string, Positions>& GetPositions() const { return mPositions; }

private:
    std::map<std::string, Positions> mPositions;
};

} // namespace Quenmar::JuceQuenmarLib
