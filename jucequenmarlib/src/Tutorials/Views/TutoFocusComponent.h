#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "Tutorials/TutorialData.h"
#include "widgets/OpenGLRenderedSmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}
class ZoomableComponent;

/// The layer over the whole editor while a tutorial runs: it darkens all but
/// the step's zones and focus components (the holes), bands the holes, badges
/// the named zones, and lets clicks through only inside the holes. Message
/// thread; the darkening is drawn in the OpenGL pass when there is one.
class TutoFocusComponent : public OpenGLRenderedSmartComponent
{
public:
    static constexpr juce::uint32 kDefaultFocusColour = 0xFFFFFF00u;
    static constexpr juce::uint32 kDimColour = 0x64000000u;
    static constexpr float kBadgeDesignSize = 40.0f;
    static constexpr float kTooltipTextRatio = 0.85f;
    /// Holes keep this far from the overlay's edges so their band shows.
    static constexpr int kEdgeMargin = 4;
    static constexpr int kBadgeShift = 3;
    /// The room left and right of a badge's text, as a part of the badge size.
    static constexpr float kBadgeTextMargin = 0.2f;
    static constexpr float kCornerSize = 4.0f;
    static constexpr float kOutlineRadius = 5.0f;
    static constexpr float kBandWidth = 3.0f;
    static constexpr int kTooltipLines = 5;
    static constexpr const char* kScrolledSlot = "ViewportScrolled";
    static constexpr const char* kSidePanelName = "SidePanel Tabs Container";
    static constexpr const char* kKeyboardName = "Keyboard";
    static constexpr const char* kFontFile = "Inter-Regular.ttf";

    TutoFocusComponent(const std::string& name, const DeclarativeUI::SShared* registry);
    ~TutoFocusComponent() override;

    static std::unique_ptr<SmartComponent> Create(const rapidxml::xml_node<>& element,
                                                  const std::string& name, DeclarativeUI::SShared& registry);

    void SetZones(const std::vector<TutorialZone>& zones);
    void SetTooltips(const std::map<std::string, std::vector<TutorialTooltip>>& tooltips);
    void SetFocusComponents(const std::vector<SmartComponent*>& components);
    void UpdateGeometry();
    /// Watches every top-level panel of the editor; once all GUI files are loaded.
    void WatchTopLevelComponents();

    void UpdateAfterChildrenLoading() override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void RenderOpenGLUnderTexture() override;
    bool hitTest(int x, int y) override;
    void visibilityChanged() override;

    juce::Colour GetFocusColour() const { return mFocusColour; }
    juce::Colour GetBadgeTextColour() const;
    const juce::RectangleList<int>& GetHoles() const { return mHoles; }
    const juce::RectangleList<int>& GetDimArea() const { return mDimArea; }
    const std::vector<TutorialZone>& GetZones() const { return mZones; }
    float GetBadgeSize() const { return mBadgeSize; }
    /// Where the zone's badge is drawn: a badge size high and wide enough for the zone's id,
    /// moved inside the overlay where the zone starts at its edge.
    juce::Rectangle<int> GetBadgeBounds(const TutorialZone& zone) const;
    const std::map<std::string, std::vector<TutorialTooltip>>& GetTooltips() const { return mTooltips; }
    const std::string& GetHoveredZone() const { return mHoveredZone; }
    bool AreTooltipsShown() const { return mTooltipsShown; }
    bool IsTopLevelOpen() const { return mTopLevelOpen; }
    /// The pop-up panels the overlay keeps undarkened while they show.
    const std::vector<SmartComponent*>& GetWatchedTopLevels() const { return mTopLevels; }
    ZoomableComponent* GetZoomable() const { return mZoomable; }

private:
    /// Follows the focus components: their moves, visibility and deletion.
    class Watcher : public DeclarativeUI::ISmartComponentListener
    {
    public:
        Watcher(TutoFocusComponent& owner, const std::string& name)
            : ISmartComponentListener(name + "_Listener"), mOwner(owner)
        {
        }
        void onSmartComponentMoved(SmartComponent* component) override;
        void onSmartComponentResized(SmartComponent* component) override;
        void onSmartComponentVisibilityChanged(SmartComponent* component, bool showing) override;
        void onSmartComponentDeleted(SmartComponent* component) override;

    private:
        TutoFocusComponent& mOwner;
    };

    void AddHole(juce::Rectangle<int> area);
    void ScaleRect(TutorialZone& zone) const;
    void Rescale();
    void MarkDirty();
    /// Moves the zones and tooltips that follow the main viewport's scroll (those without a
    /// parent) by `dy`.
    void ShiftWithScroll(int dy);
    /// Puts what follows the scroll back where it is unscrolled, so the next geometry update
    /// applies the whole current scroll once.
    void ForgetScroll();
    /// The zone's work rectangle placed against its parent component.
    void ResolveAgainstParent(TutorialZone& zone, bool withScroll);
    juce::Component* GetZoomableContent() const;
    juce::Component* FindContainer(SmartComponent& component);
    /// Sets the tooltips of a zone and gives them their height; true when over one.
    void LayoutTooltips(const TutorialZone& zone);
    bool IsOnScrollBar(int x, int y) const;
    juce::Font GetOverlayFont(float height) const;
    bool IsWatchedTopLevel(const SmartComponent* component) const;
    juce::Component* FindRegistered(const std::string& name) const;
    /// Stops watching the focus components (the panels stay watched).
    void DetachWatcher();

    const DeclarativeUI::SShared* mRegistry;
    Watcher mWatcher;
    juce::Colour mFocusColour{kDefaultFocusColour};
    juce::Colour mDimColour{kDimColour};
    float mBadgeSize = kBadgeDesignSize;
    float mLastScale = 1.0f;
    bool mDirty = false;
    std::vector<TutorialZone> mZones;
    std::map<std::string, std::vector<TutorialTooltip>> mTooltips;
    std::vector<SmartComponent*> mFocusComponents;
    std::vector<SmartComponent*> mTopLevels;
    std::map<std::string, juce::Component*> mContainers;
    ZoomableComponent* mZoomable = nullptr;
    juce::Component::SafePointer<SmartComponent> mSidePanel;
    juce::Component::SafePointer<SmartComponent> mKeyboard;
    juce::Colour mKeyboardColour;
    juce::Typeface::Ptr mTypeface;
    std::string mHoveredZone;
    bool mTooltipsShown = false;
    bool mTopLevelOpen = false;
    int mScrollOffset = 0;
    juce::RectangleList<int> mHoles;
    juce::RectangleList<int> mDimArea;
    juce::Path mOutline;
    /// The outline flattened, one closed point list per contour (the OpenGL band).
    std::vector<std::vector<juce::Point<float>>> mOutlines;
};

} // namespace Quenmar::JuceQuenmarLib
