#pragma once

// A child of a zoomable container that stays fixed along one edge while it
// follows the content's scroll along the other axis (a ruler, a row of
// labels). It moves into the container's viewport once the GUI is built.
// Message thread only.

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"
#include "widgets/viewport/QuenmarViewport.h"

namespace Quenmar::JuceQuenmarLib
{

class ZoomableComponent;

class ZoomableHeader : public DeclarativeUI::SmartComponent, public QuenmarViewport::IListener
{
public:
    enum FixedEdge : int
    {
        kTop = 1,
        kBottom = 2,
        kLeft = 4,
        kRight = 8,
    };

    ZoomableHeader(const std::string& name, int fixedEdge);

    /// The tag's creator: the node itself must say "fixed-edge".
    static std::unique_ptr<SmartComponent> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    int GetFixedEdge() const { return mFixedEdge; }

    void InitAfterAllGUILoaded() override;
    void VisibleAreaChanged(const juce::Rectangle<int>& area) override;

private:
    int mFixedEdge;
    juce::Rectangle<int> mDeclared;
    ZoomableComponent* mZoomable = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
