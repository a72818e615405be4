#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

class IPresetManager;

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

class CopyIcon;

/// Drives a row of copy icons: a first click starts a copy from that item
/// ("TrigCopy"), a further click pastes onto one ("TrigPaste") inside one undo
/// transaction, which "PasteDone" closes. The selected item and the lit icons
/// are published through parameters: the selection, then one lit and one
/// group parameter per item. Message thread only.
class CopySelector : public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::IViewControlled,
                     public DeclarativeUI::Signals,
                     public DeclarativeUI::Slots
{
public:
    static constexpr const char* kCopySignal = "TrigCopy";
    static constexpr const char* kPasteSignal = "TrigPaste";
    static constexpr const char* kPasteDoneSlot = "PasteDone";

    struct Settings
    {
        std::uint64_t count = 6;
        bool showOnCopy = false;
        std::string transactionName;
        std::string copyText;
        std::string copiedText;
        std::string pasteText;
        bool resetToFirstIndex = true;
    };

    /// ids: the selection, then count lit and count group parameters. Faults raise CException.
    CopySelector(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& ids, std::vector<CopyIcon*> icons, Settings settings,
                 IPresetManager* presetManager);
    ~CopySelector() override;

    /// The creator of "copyselector". Faults raise CException.
    static std::unique_ptr<CopySelector> Create(const rapidxml::xml_node<>& element, const std::string& title,
                                                DeclarativeUI::SShared& registry);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void UpdateViewFromModel(int paramId) override;
    void PasteDone();

    std::uint64_t GetSelected() const { return mSelected; }
    bool IsCopyHeld() const { return mState == kCopyHeld; }

private:
    static constexpr int kIdle = 0;
    static constexpr int kCopyHeld = 1;

    void Select(std::uint64_t number);
    void Refresh();
    bool InGroup(std::uint64_t number) const;
    void FlashAndHide();
    int LitId(std::uint64_t number) const;

    std::vector<int> mIds;
    std::uint64_t mSelected = 0;
    int mState = kIdle;
    std::vector<CopyIcon*> mIcons;
    Settings mSettings;
    std::vector<bool> mGroup;
    bool mOwnTransaction = false;
    IPresetManager* mPresetManager;
    boost::signals2::signal<void()> mTrigCopy;
    boost::signals2::signal<void()> mTrigPaste;
};

} // namespace Quenmar::JuceQuenmarLib
