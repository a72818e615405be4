#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <tsl/robin_map.h>

#include "DeclarativeCore/ComponentScales.h"
#include "DeclarativeCore/ISignalSlotHolder.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "graphics/ADrawable.h"
#include "graphics/ComponentFXStack.h"
#include "graphics/OpenGL/OpenGLRenderContext.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class AccessibilityLayer;
class IOpenGLBackground;
class IRegisterSignalSlotListener;
class IViewControlled;

/// A look-and-feel that a component owns and that follows the component's
/// scale (each layout pass hands it the present component scale).
class IScaledLookAndFeel
{
public:
    virtual ~IScaledLookAndFeel() = default;
    virtual void SetComponentScale(float scale) = 0;
};

/// The base of every widget the GUI descriptions create, and of the root view.
///
/// It joins a JUCE component with its looks (itself as the main drawable, plus
/// a hover and a disabled look that inherit from it), named signals and slots
/// (standard ones made on first request by name), an ordered list of owned,
/// named smart children with the layout recorded when each was placed,
/// listeners told of its input, size, visibility and deletion, and a map of
/// named images.
///
/// Callbacks never let an exception out into JUCE's event dispatch: a
/// listener that throws is logged (category "gui") and the other listeners
/// are still called; slots reached through the signal connector are guarded
/// the same way. The destructor first ends every connection into the
/// component's slots, so no signal reaches a component being destroyed.
/// Message thread only.
class SmartComponent : public juce::Component,
                       public ADrawable,
                       public IDrawable::RepaintHandler,
                       public Slots,
                       public Signals,
                       public ISignalSlotHolder
{
public:
    /// How the parent re-lays this component out when the parent is resized.
    enum ResizeMode : std::int32_t
    {
        kResizeNone = 0,
        kResizeProportional = 1,
        kResizeUsingScale = 2,
        kResizeUsingDesktopScale = 3,
    };

    /// A child's x, y, width and height as four numbers.
    struct LayoutBox
    {
        double mX = 0.0;
        double mY = 0.0;
        double mW = 0.0;
        double mH = 0.0;
    };

    /// One smart child: its name when it was added, the child (owned), its
    /// bounds divided by this component's size, and divided by its scale.
    struct SmartChildRecord
    {
        std::string mName;
        std::unique_ptr<SmartComponent> mChild;
        LayoutBox mRelative;
        LayoutBox mUnscaled;
    };

    /// The accessibility handler: no particular role, and one action, press,
    /// handled as the Return key (so a screen reader clicks like Return).
    class SmartComponentAH : public juce::AccessibilityHandler
    {
    public:
        explicit SmartComponentAH(SmartComponent& component);
        /// The same action with the role of a widget kind (a button, a combo box).
        SmartComponentAH(SmartComponent& component, juce::AccessibilityRole role);

    protected:
        SmartComponent& mComponent;
    };

    using VoidSignal = boost::signals2::signal<void()>;
    using IntSignal = boost::signals2::signal<void(int)>;
    using StringSignal = boost::signals2::signal<void(const std::string&)>;

    static constexpr std::uint32_t kDefaultDisableColour = 0xD4555555;
    static constexpr std::uint32_t kUnsetColour = 0x00FFFFFF;
    static constexpr float kDefaultAlphaHitTestThreshold = 64.0f / 255.0f;
    static constexpr std::int32_t kDefaultTooltipDelayMs = 350;
    static constexpr std::int32_t kUnsetPopupCoordinate = 2147483647;
    static constexpr int kNoDisplayFound = 2147483647;
    /// The bit of mDebugFlags that turns on the debug display.
    static constexpr std::int32_t kDebugDisplayFlag = 1;
    /// The image value meaning "set to no image".
    static constexpr const char* kNoImage = "NO_IMAGE";

    explicit SmartComponent(const std::string& name);
    ~SmartComponent() override;
    SmartComponent(const SmartComponent&) = delete;
    SmartComponent& operator=(const SmartComponent&) = delete;

    // ---- Signals and slots ------------------------------------------------------------
    Signals* GetSignalsPart() override { return this; }
    Slots* GetSlotsPart() override { return this; }
    bool CreateSignal(const std::string& name) override { return CreateStandardSignal(name); }
    bool CreateSlot(const std::string& name) override { return CreateStandardSlot(name); }
    /// Creates a standard signal (or asks the parameter view); false for an unknown name.
    bool CreateStandardSignal(const std::string& name);
    /// Creates a standard slot, an effect switch, asks the parameter view, then
    /// tries an attribute slot.
    bool CreateStandardSlot(const std::string& name);
    /// "SetAttributeInt"/"Double"/"Str"/"Color", or "Set" + an attribute name in camel case.
    bool CreateAttributeSlot(const std::string& name);
    /// "BgImageMarginX" -> "bg-image-margin-x" (see the standard slots).
    static std::string CamelCaseToAttributeName(const std::string& camelCase);

    // ---- Toolkit overrides ---------------------------------------------------------------
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    /// Listeners may veto; the visibility signals are emitted either way.
    void setVisible(bool shouldBeVisible) override;
    void enablementChanged() override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(juce::Component::FocusChangeType cause) override;
    void focusLost(juce::Component::FocusChangeType cause) override;
    void resized() override;
    void moved() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // ---- Own virtual operations ------------------------------------------------------------
    virtual void UpdateAfterChildrenLoading() {}
    virtual void InitAfterAllGUILoaded() {}
    virtual void InitAsynchronouslyAtTheEnd() {}
    /// Background fill, picture, noise, border, debug outline, text, extra
    /// drawables and overlay fill of the present look.
    virtual void PaintBackground(juce::Graphics& g);
    /// Fills the main drawable's area with mDisableColour while disabled; for
    /// widgets to call from their own painting.
    virtual void PaintDisabledOverlay(juce::Graphics& g);
    /// The error and outline highlights.
    virtual void PaintOverlays(juce::Graphics& g);
    /// True for widgets that tint their own shapes while the user assigns
    /// controls, so that PaintOverlays does not tint them a second time.
    virtual bool PaintsOwnLearnOverlay() const { return false; }
    virtual void BeforePaintBackground() {}
    virtual bool IsOpenGLRendered() const { return mIsOpenGLRendered; }
    /// Gives the main drawable and every extra drawable the bounds (0, 0, w, h).
    virtual void UpdateDrawableBounds();
    /// Re-lays out the smart children by their resize modes.
    virtual void LayoutChildren();
    /// Forwards to every smart child; views and containers refresh themselves.
    virtual void RefreshForDisplay();
    virtual void SetSize(int width, int height);
    virtual void SetHeight(int height);
    virtual void SetWidth(int width);
    /// The user-area height of the display under the component minus its y.
    virtual int GetDisplayHeightBelow();
    /// The component scale in force (SetComponentScales), 1.0 without any.
    virtual float GetComponentScale() const;
    virtual juce::Rectangle<float> GetScaledBounds() const;
    /// Called by the standard slot "UpdateOnColorChanged" so a widget can re-read its colours.
    virtual void UpdateOnColorChanged() {}
    virtual void Show() { setVisible(true); }
    virtual void Hide() { setVisible(false); }
    virtual void OpenOrClose(int value);
    virtual void CloseOrOpen(int value);
    /// The look for the present state: disabled, else highlighted, else main.
    virtual ADrawable& GetCurrentDrawable();
    /// The image key for the present state.
    virtual std::string GetBackgroundImageKey() const;
    virtual void SetUrl(const std::string& url);
    virtual bool GetShouldSaveBounds() const { return mShouldSaveBounds; }
    virtual void SetShouldSaveBounds(bool flag) { mShouldSaveBounds = flag; }
    /// Tells listeners and visible smart children the showing state, then emits "IsShown".
    virtual void PropagateVisibility(bool showing);
    /// Opacity 0..1, and of every smart child when recursive.
    virtual void SetAlpha(float alpha, bool recursive);
    virtual void SetClickOnReturnKey(bool flag) { mClickOnReturnKey = flag; }
    virtual void SetCachedImage(const juce::Image& image);
    /// Mouse over the component (children excluded), or pressed by the keyboard.
    virtual bool IsHighlighted() const;
    /// Appends a record for the child and takes ownership; returns the child.
    virtual SmartComponent* AddSmartChild(std::unique_ptr<SmartComponent> child);
    /// Drops the first record of the child; the child is not deleted (the
    /// caller takes it over).
    virtual void RemoveSmartChild(SmartComponent* child);
    /// Drops the first record of that name and hands its child over; null when none.
    virtual std::unique_ptr<SmartComponent> ReleaseSmartChild(const std::string& name);
    virtual void DeleteSmartChild(SmartComponent* child);
    virtual void DeleteAllSmartChildren();
    /// IsOpenGLRendered, or any visible smart child's HasOpenGLContent.
    virtual bool HasOpenGLContent() const;
    /// Adopts a named image's size for a width or height that is not positive.
    virtual void SizeToImage(const std::string& key);
    virtual juce::Point<int> GetPopupPosition() const { return mPopupPosition; }
    virtual void SetAccessibilityTexts(const std::string& title, const std::string& description,
                                       const std::string& help, bool notify);
    /// True for a flex container: its children read their flex-item settings.
    virtual bool IsFlexContainer() const { return false; }
    /// Reads the widget's own attributes after the common ones (the node,
    /// its style node and the build's registry).
    virtual void ReadCustomAttributes(const Node* /*node*/, const Node* /*style*/, const SShared& /*shared*/)
    {
    }

    // ---- Attributes ------------------------------------------------------------------------
    /// Reads the attributes every widget shares from its element (and its
    /// predefined style): geometry over the layout variables, looks, mouse
    /// behaviour, tooltip, clipping, text fitting, effects, flex-item
    /// settings, then the widget's own (ReadCustomAttributes). Errors are
    /// CExceptions; nothing is rolled back.
    static void GetSmartComponentAttribute(const Node* element, SmartComponent& component, SShared& shared);
    /// The flex-item settings (called when the parent is a flex container).
    void ReadFlexItemAttributes(const Node* element, const Node* style, const SShared& shared);
    /// The run-time attribute table of every widget that has no table of its own.
    static const AttributeTable& GetSmartTable();
    const AttributeTable& GetAttributeTable() const override { return GetSmartTable(); }

    // ---- Drawable overrides ----------------------------------------------------------------
    /// Sets the text part's own text, emits "TextChanged" and "TextChangedVoid",
    /// fits to the text when asked and repaints; nothing for the present text.
    void SetText(const std::string& text) override;
    DrawableShape GetOutlineShape() const override;
    DrawableShape GetInnerShape() const override;
    /// Repaints for a drawable of the present look, its parts or the extra drawables.
    void RepaintRequested(IDrawable& drawable) override;

    // ---- Smart children ----------------------------------------------------------------------
    /// Takes the child found like FindChild out of the records and of its
    /// JUCE parent and hands it over; empty (logged) when nothing is found.
    std::unique_ptr<SmartComponent> TakeChild(const std::string& name, bool recursive);
    /// The child of the record at index in insertion order; null past the end.
    SmartComponent* GetSmartChildAt(std::size_t index) const;
    std::size_t GetSmartChildCount() const { return mSmartChildren.size(); }
    const SmartChildRecord* GetSmartChildRecord(const SmartComponent* child) const;
    /// Own records first, then (recursive) depth-first in record order; logs
    /// the miss once at the outermost call.
    SmartComponent* FindChild(const std::string& name, bool recursive);
    /// FindChild, else throws CException (message, or a default naming the child).
    SmartComponent& GetRequiredChild(const std::string& name, bool recursive,
                                     const std::string& message = {});
    const std::string& GetLastAddedChildName() const { return mLastAddedChildName; }

    // ---- Layout, size and visibility ----------------------------------------------------------
    /// Records the child's bounds in every record that holds it.
    void StoreChildLayout(SmartComponent* child, int x, int y, int w, int h);
    /// StoreChildLayout of the present bounds in the nearest smart ancestor.
    void UpdateLayoutInParent();
    SmartComponent* FindSmartAncestor() const;
    void FitHeightToText(const std::string& text, int extra);
    void FitWidthToText();
    void SetRotation(float degrees);
    /// Emits "HeightChanged" then "WidthChanged" with the present size, each
    /// when it exists. False when a slot deleted this component.
    bool EmitSizeSignals();
    float GetRotation() const { return mRotation; }
    std::int32_t GetResizeMode() const { return mResizeMode; }
    void SetResizeMode(std::int32_t mode) { mResizeMode = mode; }
    bool GetWantedVisible() const { return mWantedVisible; }
    void SetFitHeightToText(bool fit);
    void SetFitWidthToText(bool fit);
    bool GetFitHeightToText() const { return mFitHeightToText; }
    bool GetFitWidthToText() const { return mFitWidthToText; }
    void SetPaddingForFitToText(std::int32_t padding) { mPaddingForFitToText = padding; }
    std::int32_t GetPaddingForFitToText() const { return mPaddingForFitToText; }
    void SetPopupPosition(juce::Point<int> position) { mPopupPosition = position; }
    /// The GUI scale (zoom) every drawable of this component and of the smart
    /// components below it reads its lengths and font sizes with; not owned.
    /// A component added later takes its smart ancestor's (parentHierarchyChanged).
    void ShareGuiScale(const GuiScaleSource* source);
    void parentHierarchyChanged() override;
    /// The component scale in force: own, else the nearest smart ancestor's; not owned.
    void SetComponentScales(const ComponentScales* scales) { mScales = scales; }
    const ComponentScales* FindComponentScales() const;
    /// The render scale of the render context in force, 1.0 without one.
    /// Message thread, or the render thread inside the OpenGL pass.
    float GetRenderScale() const;

    // ---- Input and listeners -------------------------------------------------------------------
    void AddListener(ISmartComponentListener* listener);
    void RemoveListener(ISmartComponentListener* listener);
    bool HasListener(const ISmartComponentListener* listener) const;
    /// Writes "action description on component name" in "gui_event" at info.
    void LogGuiEvent(const char* action, const juce::MouseEvent& event) const;
    std::string GetDescription(int x, int y) const;
    /// Ends the unbounded movement of the event's source and puts the
    /// system cursor back at position, else at the event's mouse-down point.
    static void RestoreMouseCursorPosition(juce::Component* component, const juce::MouseEvent& event,
                                           std::optional<juce::Point<int>> position = std::nullopt);
    void SetClickOnMouseDown(bool flag) { mClickOnMouseDown = flag; }
    bool GetClickOnMouseDown() const { return mClickOnMouseDown; }
    /// Off: the listeners hear no click of this component (its mouse-down and
    /// mouse-up notifications still come).
    void SetReportsClicks(bool flag) { mReportsClicks = flag; }
    bool GetReportsClicks() const { return mReportsClicks; }
    bool GetClickOnReturnKey() const { return mClickOnReturnKey; }
    void SetReactToMouseWhenDisabled(bool flag) { mReactToMouseWhenDisabled = flag; }
    bool GetReactToMouseWhenDisabled() const { return mReactToMouseWhenDisabled; }
    const std::string& GetUrl() const { return mUrl; }
    void SetAccessibilityLayer(AccessibilityLayer* layer) { mAccessibilityLayer = layer; }
    AccessibilityLayer* GetAccessibilityLayer() const { return mAccessibilityLayer; }
    /// Disabled: own flag set or some parent not enabled.
    bool IsDisabled() const { return !isEnabled(); }
    /// JUCE's repaint-on-mouse-activity setting, remembered so that the
    /// simulated clicks and hovers can follow it (JUCE has no getter).
    void SetRepaintsOnMouseActivity(bool repaints)
    {
        mRepaintsOnMouseActivity = repaints;
        setRepaintsOnMouseActivity(repaints);
    }
    bool GetRepaintsOnMouseActivity() const { return mRepaintsOnMouseActivity; }
    /// The hover state that "SimulateMouseHover" sets, over the real mouse.
    void SetSimulatedHover(bool hover) { mSimulatedHover = hover; }
    /// A click without the mouse (Return, the keyboard shortcuts): a press and
    /// a release that count as over the component.
    void SimulateClick();

    // ---- Images and painting ---------------------------------------------------------------------
    bool SetImagePath(const std::string& key, const std::string& path, int flag);
    bool SetImagePathAndLoad(const std::string& key, const std::string& path);
    bool SetBackgroundImages(const std::string& path);
    void RemoveImage(const std::string& key) { mImagePaths.erase(key); }
    bool HasImage(const std::string& key) const { return mImagePaths.find(key) != mImagePaths.end(); }
    std::string GetImagePath(const std::string& key) const;
    juce::Image GetImage(const std::string& key) const;
    bool GetImageSize(const std::string& key, int& width, int& height) const;
    bool GetImageFrameSize(const std::string& key, int frame, int& width, int& height) const;
    juce::Image GetImageFromStrip(const std::string& key, int index) const;
    /// The bounds in the parent, widened by the painting-bounds extension and the effects.
    juce::Rectangle<int> GetPaintBounds() const;
    /// The path children are clipped to when "clip-children" is on (its
    /// smart descendants clip their painting to it).
    std::optional<juce::Path> GetChildrenClipPath() const;
    /// The rectangle the background picture is drawn into.
    juce::Rectangle<float> GetBackgroundImageArea() const;

    ADrawable& GetMainDrawable() { return *this; }
    const ADrawable& GetMainDrawable() const { return *this; }
    ADrawable& GetHoverDrawable() { return mHoverDrawable; }
    const ADrawable& GetHoverDrawable() const { return mHoverDrawable; }
    ADrawable& GetDisabledDrawable() { return mDisabledDrawable; }
    void AddExtraDrawable(std::unique_ptr<IDrawable> drawable);
    /// Appends a drawable for each child of the element's first "graphics"
    /// child ("drawable", "line", "drawable-image"), in document order, each
    /// sized to the component and named by its "title". CException for a
    /// child without title or of another kind; earlier ones stay.
    void ReadExtraDrawables(const Node* element, SShared& shared);
    /// A new copy of the drawable of its own class; null for null. CException
    /// for a class it does not know.
    static std::unique_ptr<IDrawable> CopyDrawable(const IDrawable* drawable);
    const std::vector<std::unique_ptr<IDrawable>>& GetExtraDrawables() const { return mExtraDrawables; }
    /// The colour a disabled component is covered with ("disable-color").
    juce::Colour GetDisableColour() const { return mDisableColour; }
    void SetDisableColour(juce::Colour colour) { mDisableColour = colour; }
    /// Takes the first extra drawable of that title out of the component's
    /// look, for a widget that paints it elsewhere; null when there is none.
    std::unique_ptr<IDrawable> TakeExtraDrawable(const std::string& title);
    /// Takes the effects over (null removes them).
    void SetEffects(std::unique_ptr<ComponentFXStack> effects) { mEffects = std::move(effects); }
    ComponentFXStack* GetEffects() const { return mEffects.get(); }
    /// Appends copies of the source's effects to this component's (none: nothing).
    void CopyEffectsFrom(const SmartComponent& source);
    std::size_t GetEffectCount() const { return mEffects ? mEffects->GetEffects().size() : 0; }
    /// Takes over a look-and-feel of the component's own and sets it.
    void SetOwnLookAndFeel(std::unique_ptr<juce::LookAndFeel> lookAndFeel);

    /// The registry of the build the component belongs to (colour constants
    /// of the colour slots); not owned, may be null.
    void SetSharedRegistry(const SShared* shared) { mShared = shared; }
    const SShared* GetSharedRegistry() const { return mShared; }

    // ---- OpenGL pass and frozen snapshots -------------------------------------------------------
    /// The render context this component owns (the root view's), not owned here.
    void SetRenderContext(OpenGLRenderContext* context) { mRenderContext = context; }
    OpenGLRenderContext* GetOwnRenderContext() const { return mRenderContext; }
    /// The own render context, else the nearest smart ancestor's; null without any.
    OpenGLRenderContext* FindRenderContext() const;
    /// Takes the nearest smart ancestor's render context over and registers its use.
    void AttachRenderContext();
    /// Marks the render context as used when this component draws in OpenGL.
    void UpdateRenderContextUsage();
    virtual void RegisterOpenGLRendering() { UpdateRenderContextUsage(); }
    /// The OpenGL pass over this component's smart children (render thread,
    /// message manager locked); offset is the top-left in OpenGL pixels.
    virtual void RenderOpenGLTree(juce::Point<int> offset);
    /// One child's part of that pass: its clip, transform and tree, for a
    /// child whose bounds in this component's coordinates are boundsHere
    /// (a container whose content sits outside its own children passes it).
    void RenderOpenGLChild(SmartComponent& child, juce::Rectangle<int> boundsHere, juce::Point<int> offset);
    /// The child's OpenGL drawing, kept to the parts of its area (root
    /// coordinates) that no component painted in front of it hides.
    void RenderUncoveredParts(SmartComponent& child, juce::Point<int> childOffset, juce::Rectangle<int> area);
    /// OpenGL-drawn widgets draw here, with their own scissor and viewport applied.
    virtual void RenderInOpenGL() {}
    /// Tell every smart child, in order (widgets create or free GL objects here).
    virtual void OnOpenGLContextCreated();
    virtual void OnOpenGLContextClosing();
    /// Marks the view's OpenGL image as needing a new frame.
    void RepaintRenderCache();
    /// Own freeze, or a frozen smart ancestor.
    virtual bool IsFrozen() const;
    /// Freezes on a fresh snapshot (taken at the next UpdateSnapshots), or thaws.
    void SetFrozen(bool frozen, bool withNewSnapshot);
    /// Takes pending snapshots here and below.
    virtual void UpdateSnapshots();
    /// The component and its children as an image at the display's scale; the
    /// null image when no display shows it. The OpenGL layer, when there is
    /// one, is rendered on the render thread and composited in later.
    juce::Image CaptureSnapshot();
    const juce::Image& GetSnapshot() const { return mSnapshot; }
    bool IsSnapshotPending() const { return mSnapshotPending; }

    // ---- Binding of a parameter view ------------------------------------------------------------
    /// The view stores itself here, with the part of it that makes the
    /// signals and slots of names that are not standard; nulls clear them.
    void SetViewControlled(IViewControlled* view, IRegisterSignalSlotListener* registrar);
    IViewControlled* GetViewControlled() const { return mViewControlled; }

    // ---- State read and written by attribute readers and widgets ----------------------------------
    bool mShowErrorHighlight = false;
    bool mShowOutlineHighlight = false;
    std::int32_t mAlignSelf = 0;
    std::int32_t mFlexOrder = 0;
    std::int32_t mFlex = -1;
    std::int32_t mMinWidth = 0;
    std::int32_t mMaxWidth = -1;
    std::int32_t mMinHeight = 0;
    std::int32_t mMaxHeight = -1;
    std::int32_t mFlexMarginLeft = -1;
    std::int32_t mFlexMarginRight = -1;
    std::int32_t mFlexMarginTop = -1;
    std::int32_t mFlexMarginBottom = -1;
    bool mForceScaleResize = true;
    /// Region left out of painting, as fractions (x, y, w, h); in force when w and h are positive.
    std::array<float, 4> mExcludedRegion{};
    /// Painting area as fractions (x, y, w, h); in force when w and h are positive.
    std::array<double, 4> mPaintingBoundsExtension{};
    juce::Rectangle<std::int32_t> mDeclaredBounds;
    juce::Colour mDisableColour{kDefaultDisableColour};
    juce::Colour mOpenGLOverlayColour{kUnsetColour};
    bool mNoise = false;
    float mNoiseAlpha = 1.0f;
    bool mCheckBounds = true;
    bool mIsOpenGLRendered = false;
    bool mAlphaHitTestOff = false;
    float mAlphaHitTestThreshold = kDefaultAlphaHitTestThreshold;
    bool mBgImageCorners = false;
    float mBgImageMarginX = 0.0f;
    float mBgImageMarginY = 0.0f;
    bool mClipChildren = false;
    bool mClipInsideBorders = false;
    bool mDebugToolWatched = false;
    bool mDebugToolSelected = false;
    std::int32_t mTooltipOffsetXLeft = 0;
    std::int32_t mTooltipOffsetX = 0;
    std::int32_t mTooltipOffsetY = 0;
    bool mTooltipOnLeft = false;
    std::int32_t mTooltipDelayMs = kDefaultTooltipDelayMs;
    juce::Component* mTooltipContainer = nullptr;
    bool mTooltipDisplayOnlyParamName = false;
    std::string mTooltip;
    std::int32_t mDebugFlags = 0;

protected:
    /// Calls f(listener) on every listener in address order, each guarded:
    /// an exception is logged and the next listener is still called. A
    /// listener removed by an earlier one's callback is skipped. False when
    /// a callback deleted this component (the caller must then stop at once).
    template <class F> bool ForEachListener(const char* notification, F&& f);
    /// The same, OR-ing the answers; every listener is asked.
    template <class F> bool AnyListener(const char* notification, F&& f);
    /// The same, AND-ing the answers; every listener is asked.
    template <class F> bool AllListeners(const char* notification, F&& f);
    /// Runs f; an exception it raises is logged (category "gui", naming the
    /// component and where) and goes no further. False when f deleted this
    /// component.
    template <class F> bool GuardCallback(const char* where, F&& f);
    /// Emits a standard signal when it exists; a throwing slot is logged.
    /// False when a slot deleted this component.
    template <class Signal, class... Args>
    bool Emit(const std::shared_ptr<Signal>& signal, const char* name, Args&&... args);

    bool IsDisabledForMouse() const { return IsDisabled() && !mReactToMouseWhenDisabled; }
    void PaintEffectsLayer(juce::Graphics& g, int layer);
    /// Reduces the clip to the children clip paths of the smart ancestors.
    void ClipToAncestors(juce::Graphics& g) const;

private:
    /// {record owner, child} of the first match, own records before deeper ones.
    std::pair<SmartComponent*, SmartComponent*> FindChildSilently(const std::string& name, bool recursive);
    void LogChildNotFound(const std::string& name, bool recursive) const;
    static void LogCallbackFailure(const char* where, const std::string& component, const char* what);
    /// When an excluded region is in force: saves the graphics state into saved, then leaves the
    /// region out of the clip until saved is reset.
    void ExcludeRegion(juce::Graphics& g, std::optional<juce::Graphics::ScopedSaveState>& saved) const;
    bool HandleKey(const juce::KeyPress& key);
    bool MoveFocusThroughLayer(const juce::KeyPress& key);
    SmartComponent* NextFocusable(bool forward);
    void PaintBackgroundImage(juce::Graphics& g, ADrawable& look);
    void PaintNoise(juce::Graphics& g, ADrawable& look);
    void PaintDebugOutline(juce::Graphics& g);
    bool IsPartOfCurrentLook(const IDrawable& drawable);
    void FitToTextIfAsked();
    void StoreLayoutInAncestor(int x, int y, int w, int h);
    void CreateAttributeSlotFor(const std::string& name, const AttributeDesc& row);
    bool RegisterStandardSlot(const std::string& name);
    bool RegisterEffectSlot(const std::string& name);
    /// The generic attribute setters: looks the attribute up at every call.
    void SetAttributeFromSlot(const std::string& slotName, const std::string& attribute,
                              const AttributeValue& value);
    /// A colour text of a slot: with the build's colour constants when the
    /// registry is known, else hexadecimal or a colour name. Throws on a bad text.
    juce::Colour ParseSlotColour(const std::string& text) const;
    void SimulateMouseHover(int value);

    /// Paints the snapshot while frozen; true when the live painting is skipped.
    bool PaintFrozen(juce::Graphics& g);
    /// Renders the OpenGL layer of this component into an image (render thread).
    juce::Image RenderOpenGLLayer(int width, int height);
    /// Renders the root view's OpenGL background into an image (render thread).
    juce::Image RenderOpenGLBackdrop(int width, int height, IOpenGLBackground& background);

    OpenGLRenderContext* mRenderContext = nullptr;
    bool mFrozen = false;
    bool mSnapshotPending = false;
    bool mAncestorFrozen = false;
    juce::Image mSnapshot;
    AccessibilityLayer* mAccessibilityLayer = nullptr;
    std::unique_ptr<ComponentFXStack> mEffects;
    juce::Image mCachedImage;
    ADrawable mHoverDrawable;
    ADrawable mDisabledDrawable;
    std::string mUrl;
    float mRotation = 0.0f;
    bool mShouldSaveBounds = true;
    bool mPressedByKeyboard = false;
    bool mSimulatedHover = false;
    bool mRepaintsOnMouseActivity = false;
    bool mWantedVisible = true;
    bool mReactToMouseWhenDisabled = false;
    bool mFitHeightToText = false;
    bool mFitWidthToText = false;
    std::int32_t mPaddingForFitToText = 0;
    juce::Point<int> mPopupPosition{kUnsetPopupCoordinate, kUnsetPopupCoordinate};
    tsl::robin_map<std::string, std::string> mImagePaths;
    std::unique_ptr<juce::LookAndFeel> mLookAndFeel;
    std::vector<std::unique_ptr<IDrawable>> mExtraDrawables;
    bool mClickOnReturnKey = true;
    bool mClickOnMouseDown = false;
    bool mReportsClicks = true;
    std::set<ISmartComponentListener*> mListeners;
    IViewControlled* mViewControlled = nullptr;
    IRegisterSignalSlotListener* mViewRegistrar = nullptr;
    const ComponentScales* mScales = nullptr;
    const SShared* mShared = nullptr;
    std::vector<SmartChildRecord> mSmartChildren;
    std::int32_t mResizeMode = kResizeProportional;
    std::string mLastAddedChildName;

    // The standard signals, made on first request by name. Shared only so
    // that an emission keeps its signal alive through the slots it calls.
    std::shared_ptr<StringSignal> mComponentChanged;
    std::shared_ptr<StringSignal> mMouseDown;
    std::shared_ptr<VoidSignal> mMouseDownVoid;
    std::shared_ptr<VoidSignal> mMouseUpVoid;
    std::shared_ptr<IntSignal> mMouseClick;
    std::shared_ptr<VoidSignal> mMouseDoubleClickVoid;
    std::shared_ptr<IntSignal> mMouseHover;
    std::shared_ptr<VoidSignal> mIsVisible;
    std::shared_ptr<VoidSignal> mIsNotVisible;
    std::shared_ptr<IntSignal> mVisibilityChanged;
    std::shared_ptr<VoidSignal> mSwitchToVisible;
    std::shared_ptr<VoidSignal> mSwitchToNotVisible;
    std::shared_ptr<IntSignal> mIsShown;
    std::shared_ptr<IntSignal> mEnablementChanged;
    std::shared_ptr<IntSignal> mHeightChanged;
    std::shared_ptr<IntSignal> mWidthChanged;
    std::shared_ptr<IntSignal> mComponentDraggedY;
    std::shared_ptr<StringSignal> mTextChanged;
    std::shared_ptr<VoidSignal> mTextChangedVoid;
    std::shared_ptr<StringSignal> mNewTooltipMessage;

public:
    /// Emitters for derived widgets: "ComponentChanged", "TextChanged",
    /// "TextChangedVoid", "NewTooltipMessage" and "ComponentDraggedY" (each
    /// only once a connection has created it). False when a slot deleted
    /// this component.
    void EmitComponentChanged(const std::string& text);
    void EmitTextChanged(const std::string& text);
    void EmitNewTooltipMessage(const std::string& text);
    bool EmitComponentDraggedY(int y);
};

// ---- Template members ------------------------------------------------------------------------

template <class F> bool SmartComponent::GuardCallback(const char* where, F&& f)
{
    // A callback may delete the component (a pop-up closed by its own click).
    const juce::Component::SafePointer<juce::Component> self(this);
    const char* failure = nullptr;
    std::string what;
    try
    {
        f();
    }
    catch (const std::exception& error)
    {
        failure = where;
        what = error.what();
    }
    catch (...)
    {
        failure = where;
        what = "unknown exception";
    }
    const bool alive = self != nullptr;
    if (failure != nullptr)
        LogCallbackFailure(failure, alive ? getName().toStdString() : std::string("(deleted)"), what.c_str());
    return alive;
}

template <class F> bool SmartComponent::ForEachListener(const char* notification, F&& f)
{
    if (mListeners.empty())
        return true;
    const std::vector<ISmartComponentListener*> snapshot(mListeners.begin(), mListeners.end());
    for (ISmartComponentListener* listener : snapshot)
    {
        if (mListeners.find(listener) == mListeners.end())
            continue;
        if (!GuardCallback(notification, [&] { f(*listener); }))
            return false;
    }
    return true;
}

template <class F> bool SmartComponent::AnyListener(const char* notification, F&& f)
{
    bool any = false;
    ForEachListener(notification, [&](ISmartComponentListener& listener) { any = f(listener) || any; });
    return any;
}

template <class F> bool SmartComponent::AllListeners(const char* notification, F&& f)
{
    bool all = true;
    ForEachListener(notification, [&](ISmartComponentListener& listener) { all = f(listener) && all; });
    return all;
}

template <class Signal, class... Args>
bool SmartComponent::Emit(const std::shared_ptr<Signal>& signal, const char* name, Args&&... args)
{
    if (!signal)
        return true;
    // The signal outlives its emission even when a slot deletes the component.
    const std::shared_ptr<Signal> emitting = signal;
    return GuardCallback(name, [&] { (*emitting)(std::forward<Args>(args)...); });
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
