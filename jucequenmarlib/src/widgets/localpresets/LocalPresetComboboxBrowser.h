#pragma once

#include <memory>
#include <string>

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "LocalPresets/LocalPresetManager.h"
#include "widgets/combobox/ComboboxView.h"
#include "widgets/localpresets/LocalPresetPopupItem.h"
#include "constants/TextConstants.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}
class IMessagePopup;
class ITextInputPopup;

/// A combo box over the local presets of one module: the menu lists the
/// factory presets, then the user presets (grouped under their folders), then
/// optionally "Save" and "Save As" and one custom entry. Choosing an entry
/// loads it into the browser's target; a user preset's delete mark asks for a
/// confirmation in the shared message pop-up; "Save As" asks for a name in the
/// shared text-input pop-up. With "use-global" the preset named "Global" is
/// kept from deletion and the slots load and save it directly. The menu is
/// asynchronous: the browser may be destroyed while it is open. Message
/// thread only.
class LocalPresetComboboxBrowser : public ComboboxView, public LocalPresetManager::GuiHandler
{
public:
    static constexpr const char* kGlobalName = "Global";
    static constexpr const char* kSaveAsIcon = "\xEE\xA8\x9C";
    static constexpr int kMaxNameLength = 256;
    static constexpr const char* kNameCharacters = ::Quenmar::kAllowedNameCharacters;
    static constexpr const char* kDeleteQuestion = "Are you sure you want to remove this preset ?";

    /// The ids of the menu's fixed entries (0 when the menu has none).
    struct MenuIds
    {
        int save = 0;
        int saveAs = 0;
        int custom = 0;
    };

    explicit LocalPresetComboboxBrowser(const std::string& name);
    ~LocalPresetComboboxBrowser() override;

    /// The creator of "localpresetcombobrowser".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    /// Reads the browser's attributes (after the combo box view's) of the element and its style.
    void ReadBrowserAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);

    // ---- Menu -------------------------------------------------------------------------------

    /// Re-reads the manager's lists and builds the menu; context receives the delete mark.
    juce::PopupMenu BuildMenu(const std::shared_ptr<LocalPresetMenuContext>& context);
    const MenuIds& GetMenuIds() const { return mMenuIds; }
    /// Opens the menu asynchronously under the box.
    void OpenMenu();
    bool IsMenuOpen() const { return mMenuOpen; }
    /// What the menu's result does (0: nothing chosen).
    void HandleMenuResult(int result, bool deleteMark);

    // ---- Operations -------------------------------------------------------------------------

    /// Saves the target under name; false (and the error pop-up) on failure.
    bool Save(const std::string& name, bool asNew);
    void UnselectPreset();
    void ReloadCurrentPreset();
    void SaveGlobal();
    void LoadGlobal();
    void SetNextItem() { Step(1); }
    void SetPreviousItem() { Step(-1); }
    /// Shows the manager's current name of the target (forced: after a target change).
    void Refresh(bool forced);

    int GetCurrentIndex() const { return mCurrentIndex; }
    const std::string& GetCurrentName() const { return mCurrentName; }
    int GetPendingDelete() const { return mPendingDelete; }
    unsigned GetTargetId() const { return mTargetId; }
    void SetTargetId(unsigned target) { mTargetId = target; }

    // ---- Widget hooks -----------------------------------------------------------------------

    void PresetNameChanged(unsigned target, const std::string& name) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    bool CreateSignal(const std::string& name) override;
    bool CreateSlot(const std::string& name) override;
    void PaintMidiLearnOverlay(juce::Graphics&) override {}

private:
    void Display(const std::string& name);
    bool Load(int index);
    void Step(int direction);
    int IndexOfName(const std::string& name) const;
    std::string NameAt(int index) const;
    int PresetCount() const;
    int FactoryCount() const;
    void AskToDelete(int index);
    void AskForName();
    void ShowError();
    juce::Colour TextColour() const;
    juce::Colour HoverColour() const;
    int ItemHeight() const;

    std::string mCurrentName;
    int mCurrentIndex = -1;
    juce::Colour mBrowserTextColour{kUnsetColour};
    juce::Colour mBrowserHoverColour{kUnsetColour};
    std::string mHeader;
    std::string mNoneText = "None";
    bool mShowPresetName = false;
    bool mShowSave = false;
    std::string mCustomItem;
    bool mUseGlobal = false;
    unsigned mTargetId = 0;
    DeclarativeUI::SShared* mShared = nullptr;
    ITextInputPopup* mTextInput = nullptr;
    IMessagePopup* mMessagePopup = nullptr;
    int mPendingDelete = -1;
    MenuIds mMenuIds;
    bool mMenuOpen = false;
    std::unique_ptr<boost::signals2::signal<void()>> mCustomItemClicked;
    std::unique_ptr<boost::signals2::signal<void(int)>> mGlobalPresetClicked;
};

/// The browser whose target follows a discrete parameter: the parameter's
/// step less the offset.
class LocalPresetComboboxBrowserControlled : public LocalPresetComboboxBrowser,
                                             public DeclarativeUI::SmartViewOwner,
                                             public DeclarativeUI::IViewControlled
{
public:
    LocalPresetComboboxBrowserControlled(const std::string& name,
                                         DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
                                         int targetIdOffset);

    /// The creator of "localpresetcombobrowser_controlled".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// The target of a parameter step.
    static unsigned TargetOfStep(int step, int offset);
    void UpdateViewFromModel(int paramId) override;

private:
    int mParamId;
    int mTargetIdOffset;
};

} // namespace Quenmar::JuceQuenmarLib
