#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class ResolutionChangeSource;

/// A container ("flex-horizontal", "flex-vertical") that places its smart
/// children with JUCE's flex-box layout from each child's flex-item settings,
/// instead of the resize modes. It can make its own length on the measured
/// axis follow its content, optionally animated along an easing curve, and
/// lays itself out again whenever a child is resized, shown, hidden or
/// deleted. No layout happens before InitAfterAllGUILoaded. Message thread only.
class Flex : public SmartComponent, public ISmartComponentListener, private juce::Timer
{
public:
    /// One row of the axis table: which item the content length is measured
    /// from and on which axis.
    struct AxisInfo
    {
        std::int32_t mDirection = 0;
        std::int32_t mWrap = 0;
        bool mMeasureFromLast = true;
        bool mMeasureVertically = false;
    };

    static constexpr std::int32_t kDefaultProbeLength = 100000;
    static constexpr std::int32_t kDefaultAnimationDurationMs = 500;
    static constexpr std::int32_t kXmlAnimationDurationMs = 200;
    static constexpr std::int32_t kDefaultFramesPerSecond = 1000;
    /// The constructor's curve, "OutQuad"; a description that names none
    /// gets "OutCubic".
    static constexpr std::int32_t kDefaultEasingType = 2;

    explicit Flex(const std::string& name);
    ~Flex() override;

    /// The creator of "flex-horizontal" (horizontal) and "flex-vertical".
    static std::unique_ptr<Flex> Create(const Node* element, const std::string& name, SShared& shared,
                                        bool horizontal);
    /// Reads the container's settings; an unknown word fails with
    /// "<attribute>: '<word>' doesn't exist.".
    void ReadFlexAttributes(const Node* element, SShared& shared, const Node* style, bool horizontal);

    /// Rebuilds the flex items and lays the children out. Every layout the
    /// container starts itself (a child shown, hidden, resized or deleted)
    /// comes here, so a container that places its children its own way
    /// replaces this.
    virtual void Layout();
    /// The content length on the measured axis (1 without items).
    int ComputeContentLength() const;
    /// Sets the length on the measured axis, keeping it in the ancestor's records.
    void SetLength(int length);
    /// The row of the axis table for a direction and wrap (the first when absent).
    static AxisInfo FindAxisInfo(std::int32_t direction, std::int32_t wrap);

    // SmartComponent overrides.
    bool IsFlexContainer() const override { return true; }
    /// The widget base's rows plus the layout settings, shared by every Flex.
    const AttributeTable& GetAttributeTable() const override;
    void UpdateAfterChildrenLoading() override { Layout(); }
    void InitAsynchronouslyAtTheEnd() override { Layout(); }
    void LayoutChildren() override { Layout(); }
    void InitAfterAllGUILoaded() override;
    void RefreshForDisplay() override;
    void setVisible(bool shouldBeVisible) override;
    void PropagateVisibility(bool showing) override;
    SmartComponent* AddSmartChild(std::unique_ptr<SmartComponent> child) override;
    void RemoveSmartChild(SmartComponent* child) override;
    std::unique_ptr<SmartComponent> ReleaseSmartChild(const std::string& name) override;
    void DeleteSmartChild(SmartComponent* child) override;
    void DeleteAllSmartChildren() override;

    // Child notifications.
    void onSmartComponentResized(SmartComponent* component) override;
    void onSmartComponentDeleted(SmartComponent* component) override;
    void onSmartComponentVisibilityChanged(SmartComponent* component, bool showing) override;

    juce::FlexBox& GetFlexBox() { return mFlexBox; }
    const juce::FlexBox& GetFlexBox() const { return mFlexBox; }
    const AxisInfo& GetAxisInfo() const { return mAxisInfo; }
    void SelectAxisInfo() { mAxisInfo = FindAxisInfo(Direction(), Wrap()); }
    bool IsAnimating() const { return mAnimating; }
    int GetTimerIntervalMs() const { return getTimerInterval(); }

    bool mIgnoreVisibleState = false;
    bool mIgnoreOwnVisibleState = false;
    bool mForceChildrenScaleResize = true;
    bool mAdaptToChildrenLength = false;
    std::int32_t mProbeLength = kDefaultProbeLength;
    bool mAnimateResize = false;
    std::int32_t mAnimationDurationMs = kDefaultAnimationDurationMs;
    std::int32_t mAnimationFramesPerSecond = kDefaultFramesPerSecond;
    std::int32_t mEasingType = kDefaultEasingType;
    bool mItemsFillWidth = false;
    bool mItemsFillHeight = false;

protected:
    juce::FlexItem MakeFlexItem(const SmartChildRecord& record) const;
    int ItemWidth(const SmartChildRecord& record) const;
    int ItemHeight(const SmartChildRecord& record) const;
    /// Ends a running length animation at once (a subclass that lays out
    /// at once must not wait for it).
    void StopAnimation();

private:
    void timerCallback() override;
    std::int32_t Direction() const { return static_cast<std::int32_t>(mFlexBox.flexDirection); }
    std::int32_t Wrap() const { return static_cast<std::int32_t>(mFlexBox.flexWrap); }
    bool IsColumn() const;
    bool UsesComponentScale(const SmartComponent& child) const;
    int ItemLength(const SmartChildRecord& record, bool width) const;
    void StartAnimation(int target, int start);
    bool RootIsChangingResolution() const;
    static std::int64_t NowMs();

    AxisInfo mAxisInfo;
    juce::FlexBox mFlexBox;
    bool mInitialised = false;
    bool mAnimating = false;
    double mAnimationProgress = 0.0;
    double mAnimationStep = 0.0;
    std::int32_t mAnimationTarget = 0;
    std::int32_t mAnimationStart = 0;
    std::int32_t mAnimationDelta = 0;
    std::int32_t mAnimationLastTickMs = 0;
    bool mAnimationGrowing = false;
    bool mInLayout = false;
    const ResolutionChangeSource* mRootView = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
