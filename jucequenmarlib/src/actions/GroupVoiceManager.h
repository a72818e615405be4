#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

class ButtonBase;
class Combobox;

/// Sorts a fixed number of voices into groups and chooses the group being
/// edited. Each voice is a combo box (its value index is the voice's group)
/// and an edit button; clicking the button edits that voice's group, clicking
/// the combo box offers "Assign To" the groups in use or a new group, whose
/// settings are first copied from the edited group. The edited group also
/// follows the bound parameter and is announced by
/// "CurrentEditedGroupChanged". Message thread only.
class GroupVoiceManager : public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::Signals,
                          public DeclarativeUI::Slots,
                          public DeclarativeUI::IViewControlled
{
public:
    static constexpr const char* kEditedGroupSignal = "CurrentEditedGroupChanged";
    static constexpr const char* kEditGroupSlot = "EditGroup1";
    static constexpr const char* kMenuHeader = "Assign To";
    static constexpr const char* kNewGroupItem = "Create New group";

    /// Copies the settings of group source into group destination.
    using GroupCopier = std::function<void(int source, int destination)>;

    struct Voice
    {
        int mIndex = 0;
        ButtonBase* mButton = nullptr;
        Combobox* mCombobox = nullptr;
    };

    GroupVoiceManager(const std::string& title, int voiceCount, GroupCopier copier,
                      DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ~GroupVoiceManager() override;

    /// The creator of "groupvoicemanager". Faults raise CException.
    static std::unique_ptr<GroupVoiceManager> Create(const rapidxml::xml_node<>& element,
                                                     const std::string& title, GroupCopier copier,
                                                     DeclarativeUI::SShared& registry);

    /// Listens to both and appends the voice; more voices than the voice
    /// count raise CException.
    void AddVoice(Combobox* combobox, ButtonBase* button);
    /// The group voice shows; an invalid voice or group is logged and read as 0.
    int GetVoiceGroupIdx(int voice);
    /// The menu of the voice: "Assign To", the groups in use, and "Create New
    /// group" while a group number is free. Result numbers are group + 1.
    juce::PopupMenu BuildAssignMenu();
    /// Applies the menu's result for voice (0: dismissed).
    void HandleAssignResult(int voice, int result);
    bool IsMenuOpen() const { return mMenuOpen; }

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void onAllGUILoaded() override;
    void UpdateViewFromModel(int paramId) override;

    int GetEditedGroup() const { return mEditedGroup; }
    const std::vector<Voice>& GetVoices() const { return mVoices; }
    void SetGroupPrefix(const std::string& prefix) { mGroupPrefix = prefix; }

private:
    void GroupChanged();
    std::vector<int> GroupsInUse();
    void ShowAssignMenu(int voice);

    GroupCopier mCopier;
    int mVoiceCount = 0;
    std::vector<Voice> mVoices;
    int mEditedGroup = -1;
    std::string mGroupPrefix = "G";
    bool mMenuOpen = false;
    boost::signals2::signal<void(int)> mEditedGroupChanged;
    /// Ends with the manager: an open menu's answer after that is dropped.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Quenmar::JuceQuenmarLib
