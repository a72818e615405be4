#pragma once

#include <memory>
#include <string>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/MessageThreadRefresh.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Preset/IPresetManagerListener.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}
class PresetManager;

/// The preset toolbar over the panel ("ToolbarPreset" in the GUI
/// description). The GUI builder keeps it after a build so the browser's
/// save and tutorial paths can reach it without a search by name.
///
/// Its children, found by name: the current preset's name (a label, kept up
/// to date, the preset manager's modified mark "*" after it while edited),
/// previous and next buttons that step through the browser's list and load
/// the preset there, and a button that shows and hides the browser panel
/// (the component named by "browser", "Smart_preset_browser" unless given).
/// Each child is optional. Message thread only.
class BrowserToolbarPreset : public DeclarativeUI::SmartComponent,
                             private DeclarativeUI::ISmartComponentListener,
                             private IPresetManagerListener
{
public:
    static constexpr const char* kNameLabel = "ToolbarPreset Name";
    static constexpr const char* kPreviousButton = "ToolbarPreset Previous";
    static constexpr const char* kNextButton = "ToolbarPreset Next";
    static constexpr const char* kBrowserButton = "ToolbarPreset Browser";
    static constexpr const char* kDefaultBrowserName = "Smart_preset_browser";

    /// Without a preset manager the toolbar shows and does nothing.
    explicit BrowserToolbarPreset(const std::string& name, PresetManager* manager = nullptr,
                                  std::string browserName = kDefaultBrowserName);
    ~BrowserToolbarPreset() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;

    /// Steps through the browser's list and loads the preset there (-1 previous, +1 next).
    void LoadRelativePreset(int steps);
    /// Shows the browser panel when hidden, else hides it.
    void ToggleBrowser();
    bool IsBrowserShowing() const;
    /// The text the name label shows.
    std::string GetShownPresetName() const;
    DeclarativeUI::SmartComponent* GetBrowserPanel() const { return mBrowser.getComponent(); }

private:
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void OnCurrentPresetChanged() override;
    void ShowPresetName();
    /// The browser panel, looked up once it exists.
    DeclarativeUI::SmartComponent* FindBrowser();
    void Listen(DeclarativeUI::SmartComponent* child);

    PresetManager* mPresetManager;
    std::string mBrowserName;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mNameLabel;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mPrevious;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mNext;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mBrowserButton;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mBrowser;
    /// A host's parameter edit marks the preset edited on the host's thread.
    DeclarativeUI::MessageThreadRefresh mNameRefresh{[this] { ShowPresetName(); }};
};

} // namespace Quenmar::JuceQuenmarLib
