#pragma once

// The screen component at the top of a keyboard's page tree: the frame of the
// browsing state machine (a history of states for the back button), the named
// signals through which preset and part information reaches the pages, the
// slots the keyboard's controls are wired to, and the point where every
// page's finished message leaves the tree through "Hardware Display".
// While it exists it is the manager's current browser. Message thread only.

#include "wrapperlib/src/Midi/Controllers/SysexComponent.h"

#include "Preset/PresetDataId.h"
#include "PresetBrowser/IBrowserHardware.h"

#include <cstdint>
#include <deque>

namespace Quenmar::WrapperLib
{

class OutputHWManager;

class MidiControllerBrowser : public SysexComponent
{
public:
    MidiControllerBrowser(std::string name, OutputHWManager& manager);
    ~MidiControllerBrowser() override;

    /// Consumes the soft-connect event: the browser sends itself again, whole.
    bool HandleControllerEvent(const ControllerEvent& event) override;
    void SendToRoot(const std::string& message) override;

    virtual int64_t GetState() const = 0;
    virtual void SetState(int64_t state, bool fromHistory) = 0;
    virtual int64_t GetStateCount() const = 0;
    virtual void OnControlledSlotChanged(int slot) { (void)slot; }
    virtual uint32_t GetColor(int kind) const
    {
        (void)kind;
        return 0xffffffu;
    }
    virtual void RequestState0() {}
    virtual void RequestState2() {}
    virtual void RequestState3() {}
    virtual void RequestState4() {}
    virtual void RequestState5() {}
    virtual void SetHotswappedSlot(int slot);
    virtual void RemoveInstrumentFromSlot(int slot);
    virtual bool AcceptsPresetUpdate() const { return true; }
    virtual void RefreshController(bool force) { (void)force; }
    virtual void OnStateChanging(int64_t from, int64_t to, bool fromHistory)
    {
        (void)from;
        (void)to;
        (void)fromHistory;
    }
    virtual void OnStateEntered(int64_t to) { (void)to; }
    virtual void OnPresetInfo(const JuceQuenmarLib::PresetDataId& preset) { (void)preset; }

    /// While a state change runs its hooks.
    bool IsChangingState() const { return mInStateChange; }
    /// Called by the derived SetState once it stored the new state.
    void ChangeState(int64_t from, int64_t to, bool fromHistory);
    /// The "UndoState" slot: the previous state, or in the home state the manager's own back step.
    bool GoBack();
    void UpdateFromPreset(const JuceQuenmarLib::PresetDataId& preset);
    /// The loaded preset was liked or unliked: the pages show its new mark.
    void ShowLiked(bool liked) { mLikeChanged(liked ? 1 : 0); }
    void LikeHighlightedPreset();
    /// "PART 2" or "ADD P2" on the add-part button while a part is being loaded.
    void UpdateAddPartText();
    /// Slot "SetLikedFilter": the browser panel shows its liked page (value above 0) or the
    /// explore page.
    void SetLikedFilter(int value);

    const std::deque<int64_t>& GetHistory() const { return mHistory; }

    /// The manager emits these.
    boost::signals2::signal<void(int)> mHotswappedSlotChanged;
    boost::signals2::signal<void(int)> mLikedModeChanged;
    boost::signals2::signal<void()> mRefreshFilters;
    boost::signals2::signal<void(const std::string&)> mTextForAddOrReplaceSlot;
    /// The derived browser emits these.
    boost::signals2::signal<void(int)> mControlledSlotChanged;
    boost::signals2::signal<void(const std::string&)> mControlledSlotColorChanged;
    /// Emitted first by every preset update; pages connect to it directly.
    boost::signals2::signal<void()> mPresetUpdatedSignal;
    /// Carries every finished keyboard message of the tree to the Hardware Display writer.
    boost::signals2::signal<void(const std::string&)> mMessageSignal;
    /// The filter item the preset browser's walk reached (the filter page follows it).
    boost::signals2::signal<void(const JuceQuenmarLib::HardwareBrowseDisplay&)> mFilterItemSignal;

protected:
    OutputHWManager& mManager;

private:
    void RegisterSignals();
    void RegisterSlots();

    bool mInStateChange = false;
    bool mNavigatingBack = false;
    std::deque<int64_t> mHistory;
    boost::signals2::signal<void(int)> mStateChanged;
    boost::signals2::signal<void(int)> mLikeChanged;
    boost::signals2::signal<void(int)> mShowSlotControls;
    boost::signals2::signal<void(const std::string&)> mLoadedPresetName;
    boost::signals2::signal<void(int)> mIsCurrentPresetHighlighted;
    boost::signals2::signal<void(int)> mPresetMultiChanged;
    boost::signals2::signal<void(const std::string&)> mTextAddPartButton;
};

} // namespace Quenmar::WrapperLib
