#include "PresetBrowser/PlaylistViews/ViewportScroll.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

void CentreInViewport(juce::Component& target)
{
    if (auto* viewport = target.findParentComponentOfClass<juce::Viewport>())
        CentreInViewport(*viewport, target);
}

void CentreInViewport(juce::Viewport& viewport, juce::Component& target)
{
    juce::Component* content = viewport.getViewedComponent();
    if (content == nullptr || (content != &target && !content->isParentOf(&target)))
        return;
    const juce::Rectangle<int> area = content->getLocalArea(&target, target.getLocalBounds());
    const juce::Rectangle<int> view = viewport.getViewArea();
    if (area.getY() >= view.getY() && area.getBottom() <= view.getBottom())
        return;
    const int highest = std::max(0, content->getHeight() - viewport.getViewHeight());
    const int y = std::clamp(area.getCentreY() - viewport.getViewHeight() / 2, 0, highest);
    viewport.setViewPosition(viewport.getViewPositionX(), y);
}

} // namespace Quenmar::JuceQuenmarLib
