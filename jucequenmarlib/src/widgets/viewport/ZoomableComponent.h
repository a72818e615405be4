#pragma once

// A container that wraps one of its children, the attached component, in a
// scrolling viewport: it scrolls with the wheel, the scrollbars and drags,
// zooms by dragging or with two zoom buttons, can stretch the attached
// component to its width or grow and shrink with it, announces scrolling
// ("IsScrolling" 1 on every step, 0 half a second after the last) and scrolls
// by itself while a child is dragged near its top or bottom edge. Headers
// (ZoomableHeader) stay fixed along one edge. Message thread only.

#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/viewport/QuenmarViewport.h"

namespace Quenmar::JuceQuenmarLib
{

class ZoomableHeader;

class ZoomableComponent : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public juce::MultiTimer,
                          public QuenmarViewport::IListener
{
public:
    /// Axes of ScrollBy and ZoomAt.
    enum Axis : int
    {
        kVertical = 0,
        kHorizontal = 1,
    };
    enum TimerId : int
    {
        kScrollingTimer = 0,
        kAutoScrollTimer = 1,
    };
    static constexpr int kScrollingEndMs = 500;
    static constexpr int kAutoScrollDelayMs = 500;
    static constexpr int kAutoScrollPeriodMs = 20;
    static constexpr int kAutoScrollStep = 10;
    static constexpr int kAutoScrollBorder = 10;
    /// Pixels a step of ScrollHolderTo may move: any box comes into view at once.
    static constexpr int kScrollToBoxSpeed = 10000;
    static constexpr float kZoomInFactor = 1.1f;
    static constexpr float kZoomOutFactor = 0.9f;
    static constexpr double kDefaultScrollbarWidth = 5.0;
    static constexpr std::uint32_t kDefaultScrollbarColour = 0xff6b6b6f;
    static constexpr std::uint32_t kDefaultScrollbarBackground = 0x00ffffff;

    struct Settings
    {
        std::string attachedName;
        bool zooming = true;
        bool stretchWidth = false;
        bool adaptToChildrenHeight = false;
        bool adaptToChildrenWidth = false;
        bool buttonCombos = true;
        bool useKeyboard = true;
    };

    ZoomableComponent(const std::string& name, Settings settings);
    ~ZoomableComponent() override;

    /// The tag's creator: the settings, then SetViewAttributes.
    static std::unique_ptr<SmartComponent> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);
    /// The viewport's attributes (also read by containers derived from this one).
    void SetViewAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);

    // ---- Slot-ordered operations -----------------------------------------------------------
    /// Axis 0 moves the attached component's y, axis 1 its x, within the view.
    virtual void ScrollBy(int axis, int delta);
    /// The viewport's auto-scroll at a point in own coordinates.
    virtual void AutoScrollAt(int x, int y, int border, int speed);

    /// Scales the attached component along the axis about the anchor (in the
    /// view's coordinates); it never becomes smaller than this component.
    void ZoomAt(int axis, float factor, juce::Point<int> anchor);
    /// Grows or shrinks this component to its attached component (up to the maximum).
    void AdaptToChildren();
    /// A content that changed its height asks the container it lies in (its
    /// nearest smart ancestor), when that one shows, to fit itself again.
    static void FitHolderToContent(const DeclarativeUI::SmartComponent& content);
    /// Scrolls the container a content lies in until the box (in the
    /// content's coordinates) shows; nothing for a content in none.
    static void ScrollHolderTo(juce::Component& content, juce::Rectangle<int> box);
    void SetScrollbarWidth(int width);
    void ScrollToProportion(double x, double y);
    /// Starts or stops the auto-scroll for a child dragged at y (own coordinates).
    void ChildDraggedY(int y);

    QuenmarViewport& GetViewport() { return *mViewport; }
    const QuenmarViewport& GetViewport() const { return *mViewport; }
    const std::string& GetAttachedName() const { return mSettings.attachedName; }
    juce::Component* GetAttached() const { return mAttached; }
    void AddHeader(ZoomableHeader* header) { mHeaders.push_back(header); }
    int GetAutoScrollStep() const { return mAutoScrollStep; }

    bool GetZooming() const { return mSettings.zooming; }
    void SetZooming(bool zooming);
    bool GetStretchWidth() const { return mSettings.stretchWidth; }
    void SetStretchWidth(bool stretch);
    bool GetAdaptToChildrenHeight() const { return mSettings.adaptToChildrenHeight; }
    void SetAdaptToChildrenHeight(bool adapt) { mSettings.adaptToChildrenHeight = adapt; }
    bool GetAdaptToChildrenWidth() const { return mSettings.adaptToChildrenWidth; }
    void SetAdaptToChildrenWidth(bool adapt) { mSettings.adaptToChildrenWidth = adapt; }
    bool GetScrollXOnDrag() const { return mScrollXOnDrag; }
    void SetScrollXOnDrag(bool scroll);
    double GetScrollbarWidthSetting() const { return mScrollbarWidth; }
    void SetScrollbarColours(juce::Colour thumb, juce::Colour background);
    juce::Colour GetScrollbarThumbColour() const { return mScrollbarThumb; }
    juce::Colour GetScrollbarBackgroundColour() const { return mScrollbarBackground; }

    static const AttributeTable& GetZoomableTable();
    const AttributeTable& GetAttributeTable() const override { return GetZoomableTable(); }

    // ---- Overrides -------------------------------------------------------------------------------
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void LayoutChildren() override;
    void setVisible(bool shouldBeVisible) override;
    void PropagateVisibility(bool showing) override;
    void RenderOpenGLTree(juce::Point<int> offset) override;
    void OnOpenGLContextCreated() override;
    void OnOpenGLContextClosing() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentResized(SmartComponent* component) override;
    void VisibleAreaChanged(const juce::Rectangle<int>& area) override;
    void timerCallback(int timerId) override;

private:
    /// The attached component's position over its scrolling room, per axis (0 or negative).
    void StoreScrollProportion();
    void RegisterSlots();
    void PlaceHeaderScrollbars();
    void StretchAttached();
    /// The axis-1 zoom about anchor x, shared by the drags and the buttons.
    void ZoomHorizontally(float factor, int anchorX);

    Settings mSettings;
    /// Owned by its smart record; the viewport only shows it.
    juce::Component* mAttached = nullptr;
    std::unique_ptr<QuenmarViewport> mViewport;
    bool mZoomDragActive = false;
    juce::Point<int> mMouseDownScreen;
    juce::Point<int> mLastMouse{-1, -1};
    juce::Point<int> mDefaultScroll;
    juce::Point<float> mScrollProportion;
    bool mResizeOnlyOnScaleChange = false;
    float mLastScale = 0.0f;
    int mAutoScrollStep = 0;
    SmartComponent* mZoomInButton = nullptr;
    SmartComponent* mZoomOutButton = nullptr;
    bool mScrollXOnDrag = true;
    bool mForceScrollToEnd = false;
    double mAspectRatio = -1.0;
    double mLastAttachedRatio = -1.0;
    double mScrollbarWidth = kDefaultScrollbarWidth;
    bool mScrolling = false;
    int mMaxHeight = 0;
    int mMaxWidth = 0;
    juce::Colour mScrollbarThumb{kDefaultScrollbarColour};
    juce::Colour mScrollbarBackground{kDefaultScrollbarBackground};
    IntSignal mIsScrolling;
    std::vector<ZoomableHeader*> mHeaders;
};

} // namespace Quenmar::JuceQuenmarLib
