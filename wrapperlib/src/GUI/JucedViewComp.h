#pragma once

#include <climits>
#include <memory>
#include <string>

#include <boost/signals2.hpp>
#include <juce_events/juce_events.h>

#include "Editor/Views/ViewComp.h"

namespace Quenmar::WrapperLib
{

class JucedEditorContent;
class JucedViewComp;

/// Drives the root view's size updates: timer 0 polls every 100 ms; timer 1
/// is the one-shot delay before polling starts (NKS hosts).
class SizeUpdaterTimer : public juce::MultiTimer
{
public:
    static constexpr int kPollTimer = 0;
    static constexpr int kDelayTimer = 1;
    static constexpr int kPollMs = 100;
    static constexpr int kNksDelayMs = 1000;

    explicit SizeUpdaterTimer(JucedViewComp& view) : mView(view) {}
    ~SizeUpdaterTimer() override { stopTimer(kPollTimer), stopTimer(kDelayTimer); }
    void timerCallback(int timerId) override;

private:
    JucedViewComp& mView;
};

/// The plug-in's root view: the component the GUI is built in. It gives the
/// GUI description the editor-wide named signals and slots, keeps the
/// editor's height fitted to the screen it is on, follows the display scale,
/// makes the editor follow its size, and turns the arrow keys into signals.
/// Message thread only.
class JucedViewComp : public JuceQuenmarLib::DeclarativeUI::ViewComp
{
public:
    static constexpr const char* kName = "JUCED_VIEW_COMP";
    static constexpr float kHeightFloorPerScale = 1150.0f;
    static constexpr int kNksMenuAllowance = 68;
    static constexpr int kNksMinimumHeight = 500;
    static constexpr const char* kSplashFolder = "images/instrument_splash/";

    using VoidSignal = boost::signals2::signal<void()>;
    using IntSignal = boost::signals2::signal<void(int)>;
    using TextSignal = boost::signals2::signal<void(const std::string&)>;

    JucedViewComp();
    ~JucedViewComp() override;

    /// The editor content that shows this view (null to detach): starts the
    /// size updater (after one second in NKS hosts) and emits BaseViewLoaded.
    void SetOwnerView(JucedEditorContent* owner);
    JucedEditorContent* GetOwnerView() const { return mOwner; }
    void ShowInstrumentSplash(const std::string& instrumentName);

    /// The size poll: NKS height limit, display scale, can-optimize, the
    /// optimal height when asked for.
    void UpdateSize();
    /// The height from the editor's top edge to the bottom of the usable
    /// screen area, never below 1150 × GUI scale.
    virtual int GetAvailableHeight();
    /// Makes the editor follow the root view's size; the editor's height
    /// (0 without an editor).
    virtual int FitEditorToRoot();
    void SetSize(int width, int height) override;
    int GetNaturalHeight() const { return mNaturalHeight; }
    void LayoutChildren() override;
    bool keyPressed(const juce::KeyPress& key) override;
    /// Tells the views that Escape was pressed ("KeyPressedEchap").
    void EmitKeyPressedEchap() { mKeyPressedEchap(); }
    SizeUpdaterTimer* GetSizeUpdater() const { return mSizeUpdater.get(); }
    bool CanOptimize() const { return mCanOptimize; }
    /// Set by the editor's attached: the next size update fits the height to the screen.
    void SetApplyOptimalHeight() { mApplyOptimalHeight = true; }

    // Signals the controller emits.
    TextSignal mCurrentGuiVariation;
    VoidSignal mCurrentGuiBuildInvalid;
    IntSignal mCurrentSlotEdited;
    VoidSignal mSlotLoaded;
    VoidSignal mKeyPressedEchap;
    IntSignal mSetAudioSettingsEnabled;
    VoidSignal mGuiLoaded;
    IntSignal mCanOptimizeSize;
    VoidSignal mBaseViewLoaded;
    IntSignal mUpOrDownArrowKeyPressed;
    IntSignal mLeftOrRightArrowKeyPressed;

    /// The display whose area holds the view's top-left corner; null off screen.
    const juce::Displays::Display* DisplayUnderView() const;

private:
    bool IsNksOwner() const;

    JucedEditorContent* mOwner = nullptr;
    std::unique_ptr<SizeUpdaterTimer> mSizeUpdater;
    int mLastAvailableHeight = INT_MAX;
    float mDisplayScale = 0.0f;
    int mNaturalHeight = 0;
    bool mApplyOptimalHeight = false;
    bool mCanOptimize = false;
    bool mRepaintAfterUpdate = false;
    bool mFitting = false;
};

} // namespace Quenmar::WrapperLib
