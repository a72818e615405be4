#include "widgets/viewport/ZoomableHeader.h"

#include <stdexcept>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/viewport/ZoomableComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

int Scaled(int length, float scale)
{
    return static_cast<int>(static_cast<float>(length) * scale);
}

} // namespace

ZoomableHeader::ZoomableHeader(const std::string& name, int fixedEdge)
    : SmartComponent(name), mFixedEdge(fixedEdge)
{
}

std::unique_ptr<DeclarativeUI::SmartComponent> ZoomableHeader::Create(const rapidxml::xml_node<>& node,
                                                                      const std::string& name,
                                                                      DeclarativeUI::SShared& shared)
{
    if (node.first_attribute("fixed-edge") == nullptr)
        QUENMAR_THROW(name + " : A zoomable header must have fixed-edge attribute.");
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const std::string edge = XMLUtils::GetRequiredAttribute(shared, "fixed-edge", &node, style, name);
    int fixedEdge = 0;
    if (edge == "top")
        fixedEdge = kTop;
    else if (edge == "bottom")
        fixedEdge = kBottom;
    else if (edge == "left")
        fixedEdge = kLeft;
    else if (edge == "right")
        fixedEdge = kRight;
    else
        QUENMAR_THROW(name + " : zoomable header fixed-edge attribute should be one of \"top\", \"bottom\", "
                             "\"left\", \"right\".");
    return std::make_unique<ZoomableHeader>(name, fixedEdge);
}

void ZoomableHeader::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    mZoomable = dynamic_cast<ZoomableComponent*>(getParentComponent());
    if (mZoomable == nullptr)
        throw std::runtime_error("Parent of ZoomableHeader should be a ZoomableComponent");
    mDeclared = mDeclaredBounds.isEmpty() ? getBounds() : mDeclaredBounds;
    QuenmarViewport& viewport = mZoomable->GetViewport();
    viewport.addAndMakeVisible(this);
    toFront(false);
    viewport.AddListener(this);
    mZoomable->AddHeader(this);
    VisibleAreaChanged(viewport.getViewArea());
}

void ZoomableHeader::VisibleAreaChanged(const juce::Rectangle<int>& /*area*/)
{
    if (mZoomable == nullptr)
        return;
    const float s = GetRenderScale();
    QuenmarViewport& v = mZoomable->GetViewport();
    const int thickness = v.getScrollBarThickness();
    const juce::ScrollBar& vbar = v.getVerticalScrollBar();
    const juce::ScrollBar& hbar = v.getHorizontalScrollBar();
    const bool vbarLeft = vbar.isVisible() && vbar.getX() == 0 && v.getWidth() > thickness;
    const bool vbarRight = vbar.isVisible() && !vbarLeft;
    const bool hbarTop = hbar.isVisible() && hbar.getY() == 0 && v.getHeight() > thickness;
    const bool hbarBottom = hbar.isVisible() && !hbarTop;
    const int followY = Scaled(mDeclared.getY(), s) - static_cast<int>(vbar.getCurrentRangeStart());
    const int followX = Scaled(mDeclared.getX(), s) - static_cast<int>(hbar.getCurrentRangeStart());
    int x = 0;
    int y = 0;
    switch (mFixedEdge)
    {
    case kLeft:
        x = vbarLeft ? thickness : Scaled(mDeclared.getX(), s);
        y = followY;
        break;
    case kRight:
        x = Scaled(mDeclared.getX(), s) - (vbarRight ? thickness : 0);
        y = followY;
        break;
    case kTop:
        x = followX;
        y = hbarTop ? thickness : Scaled(mDeclared.getY(), s);
        break;
    default:
        x = followX;
        y = Scaled(mDeclared.getY(), s) - (hbarBottom ? thickness : 0);
        break;
    }
    setBounds(x, y, Scaled(mDeclared.getWidth(), s), Scaled(mDeclared.getHeight(), s));
}

} // namespace Quenmar::JuceQuenmarLib
