#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/ITooltipOverlay.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/ITooltipMessageDisplay.h"
#include "widgets/TooltipLinesPopup.h"

namespace Quenmar::JuceQuenmarLib
{

/// The editor's single place for help texts: it writes a one-line
/// description into the bottom toolbar's description label
/// ("Toolbar_bottom_Description") and may show a tooltip pop-up. A message
/// shown for a while (undo and redo texts) keeps the label until its timer
/// fires; meanwhile plain messages and clears leave the label alone.
/// Tooltips go to the overlay it is given, else to its own lines pop-up.
/// Message thread only.
class MessageManager : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::ISmartComponentListener,
                       public juce::MultiTimer,
                       public ITooltipMessageDisplay
{
public:
    using Node = rapidxml::xml_node<>;
    using Entries = std::vector<DeclarativeUI::IViewControlled::ParamEntry>;
    static constexpr int kDescribeTimer = 0;
    static constexpr int kMessageTimer = 1;
    /// The pop-up's delayed show: while it runs the pop-up stays hidden.
    static constexpr int kPopupDelayTimer = 2;
    static constexpr int kDefaultMessageMs = 2000;
    static constexpr const char* kDescriptionLabelName = "Toolbar_bottom_Description";
    static constexpr const char* kShowingSignal = "is-showing-tooltip";

    using Overlay = std::unique_ptr<DeclarativeUI::ITooltipOverlay>;

    explicit MessageManager(const std::string& name, Overlay overlay = nullptr);
    ~MessageManager() override;
    /// A bound manager when the element has "multiple_params", else a plain
    /// one; either owns overlay (none: tooltips in its lines pop-up).
    static std::unique_ptr<MessageManager> Create(const Node& node, const std::string& name,
                                                  DeclarativeUI::SShared& shared, Overlay overlay = nullptr);
    void ReadManagerAttributes(const Node& node, DeclarativeUI::SShared& shared);

    void ShowTooltip(const Entries& entries, DeclarativeUI::SmartComponent* component) override;
    void ShowMessage(const std::string& text) override;
    /// A message that stays for ms (the caller's lifetime rule: stop, show, start).
    void ShowMessageFor(const std::string& text, int ms = kDefaultMessageMs);
    void SetDescription(const std::string& text);
    void ClearDescription();
    void AimPopupAt(DeclarativeUI::SmartComponent* component) override;

    bool IsPopupActive() const override { return mPopupActive; }
    bool IsTextPopupActive() const override { return mTextPopupActive; }
    int GetShowDescription() const override { return mShowDescription; }
    /// "popup-text-color", else the manager's own text colour.
    std::uint32_t GetPopupTextColour() const override;
    void StartPopupDelay(int ms) override { startTimer(kPopupDelayTimer, ms); }
    void StopPopupDelay() override { stopTimer(kPopupDelayTimer); }
    bool IsPopupDelayRunning() const override { return isTimerRunning(kPopupDelayTimer); }
    void HideMessage() override { ClearDescription(); }
    bool IsTooltipArmed() const { return mTooltipArmed; }
    /// Links another manager whose message timer ends with this one's; a
    /// link back into this manager's own chain is refused (false).
    bool SetLinkedManager(MessageManager* linked);
    MessageManager* GetLinkedManager() const { return mLinkedManager; }

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void parentHierarchyChanged() override;
    void timerCallback(int timerId) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    /// Timer 1's handling: the label is emptied, and that of the linked managers.
    void OnMessageTimer();

    void SetTextPopupActive(bool on) { mTextPopupActive = on; }
    void SetTooltipArmed(bool on) override { mTooltipArmed = on; }
    /// The label descriptions go to; set after the GUI is loaded, or by hand.
    void SetDescriptionLabel(DeclarativeUI::SmartComponent* label) { mDescriptionLabel = label; }
    DeclarativeUI::SmartComponent* GetDescriptionLabel() const { return mDescriptionLabel; }
    TooltipLinesPopup& GetPopup() { return mPopup; }
    /// The overlay tooltips are shown in; null when the lines pop-up shows them.
    DeclarativeUI::ITooltipOverlay* GetOverlay() const { return mOverlay.get(); }
    /// Whichever of the two shows the tooltips.
    juce::Component& GetPopupComponent();
    bool IsPopupVisible() const;
    void SetTooltipRoot(juce::Component* root) { mTooltipRoot = root; }

protected:
    void EmitShowing(bool showing);
    void ShowInOverlay(const Entries& entries, DeclarativeUI::SmartComponent* component);
    void ShowInLines(const Entries& entries, DeclarativeUI::SmartComponent* component);
    void PrepareOverlay();
    void RaisePopup(juce::Component& popup);
    bool HasParent() const { return mParent != nullptr; }
    bool MessageTimerRunning() const { return isTimerRunning(kMessageTimer); }
    bool mPopupActive = true;
    bool mTextPopupActive = false;
    bool mTooltipArmed = false;
    int mShowDescription = 0;

private:
    std::shared_ptr<boost::signals2::signal<void(int)>> mShowing;
    DeclarativeUI::SmartComponent* mDescriptionLabel = nullptr;
    TooltipLinesPopup mPopup;
    Overlay mOverlay;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    juce::Colour mPopupBackground{0xff000000};
    /// Unset: the manager's own text colour.
    std::optional<juce::Colour> mPopupText;
    std::string mTooltipRootName;
    juce::Component* mTooltipRoot = nullptr;
    /// Another GUI's manager (the main GUI's, for an instrument slot's
    /// settings); it may be rebuilt while this one lives, hence the safe pointer.
    juce::Component::SafePointer<MessageManager> mLinkedManager;
};

/// A message manager that asks the sound engine to describe the hovered
/// parameter: its first bound parameter carries the request (the hovered
/// parameter's id), its second the engine's answer as text. Until the
/// answer comes the state text is "waitingforengine".
class MessageManagerControlled : public MessageManager,
                                 public DeclarativeUI::SmartViewOwner,
                                 public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kDescribePeriodMs = 20;
    static constexpr const char* kWaiting = "waitingforengine";

    MessageManagerControlled(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<int>& ids, Overlay overlay = nullptr);

    /// The hovered view (null when none).
    void SetHoveredView(DeclarativeUI::IViewControlled* view) override;
    bool IsBound() const override { return true; }
    void UpdateViewFromModel(int paramId) override;
    void ShowMessage(const std::string& text) override;
    void ShowTooltip(const Entries& entries, DeclarativeUI::SmartComponent* component) override;
    void timerCallback(int timerId) override;

    const std::string& GetStateText() const { return mStateText; }
    int GetHoveredParamId() const { return mParamId; }

private:
    static bool EndsWithAt(const std::string& text) { return !text.empty() && text.back() == '@'; }
    DeclarativeUI::SmartComponent* HoveredComponent() const;

    DeclarativeUI::IViewControlled* mView = nullptr;
    std::weak_ptr<const void> mViewLifetime;
    int mParamId = -1;
    std::string mTooltipName;
    std::string mStateText;
    std::string mValueText;
    std::string mParamName;
};

} // namespace Quenmar::JuceQuenmarLib
