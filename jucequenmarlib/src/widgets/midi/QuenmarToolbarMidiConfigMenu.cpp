// The configuration menu of the MIDI configuration toolbar: what it offers
// for the current configuration and the configurations it can switch to.

#include "widgets/midi/QuenmarToolbarMidiConfig.h"

#include "Midi/IMidiAssignmentManager.h"
#include "Midi/MidiControllerNames.h"
#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kDefaultMark = " (default)";

struct ControllerDefaults
{
    int mRow = 0;
    std::string mDefault;
    std::string mLayout;
};

ControllerDefaults ReadControllerDefaults(const IMidiAssignmentManager& manager)
{
    const std::string controller = manager.GetCurrentFallbackMidiConfigName();
    ControllerDefaults defaults;
    defaults.mRow = manager.GetControllerIndex(controller);
    defaults.mDefault = manager.GetControllerDefaultConfig(defaults.mRow);
    defaults.mLayout =
        MidiControllerNames::kLayouts[static_cast<std::size_t>(manager.GetControllerLayout(controller))];
    return defaults;
}

} // namespace

bool QuenmarToolbarMidiConfig::IsMissing() const
{
    const MidiAssignmentConfig& current = mManager.GetCurrentMIDIConfig(false);
    return !current.IsFactory() && !mManager.HasMIDIConfig({mManager.GetCurrentMIDIConfigName(), false});
}

void QuenmarToolbarMidiConfig::AddConfigSection(juce::PopupMenu& menu, bool factory, int& nextId)
{
    const std::vector<std::string> names = mManager.GetMIDIConfigNames(factory);
    if (names.empty())
        return;
    const ControllerDefaults defaults = ReadControllerDefaults(mManager);
    const MidiAssignmentConfig& current = mManager.GetCurrentMIDIConfig(false);
    const std::string currentName = mManager.GetCurrentMIDIConfigName();
    menu.addSectionHeader(factory ? "Factory" : "User");
    for (const std::string& name : names)
    {
        if (factory && name != defaults.mLayout && name != MidiControllerNames::kGenericConfigName &&
            name != MidiControllerNames::kEmptyConfigName)
            continue;
        const bool isDefault =
            factory ? defaults.mDefault.empty() && name == defaults.mLayout : name == defaults.mDefault;
        const bool ticked = name == currentName && current.IsFactory() == factory;
        menu.addItem(nextId++, juce::String::fromUTF8((name + (isDefault ? kDefaultMark : "")).c_str()), true,
                     ticked);
        mMenuConfigs.push_back({name, factory});
    }
}

juce::PopupMenu QuenmarToolbarMidiConfig::BuildConfigMenu()
{
    const MidiAssignmentConfig& current = mManager.GetCurrentMIDIConfig(false);
    const bool modified = current.IsModified();
    const bool factory = current.IsFactory();
    const bool missing = IsMissing();
    const std::string name = mManager.GetCurrentMIDIConfigName();
    const ControllerDefaults defaults = ReadControllerDefaults(mManager);
    const bool ownUser = !factory && !missing;
    juce::PopupMenu menu;
    menu.addSectionHeader("MIDI Controller Configs");
    menu.addItem(kSaveAsItem, "Save Current Config As... ");
    menu.addItem(kSaveItem, "Save Current Config", modified && ownUser);
    menu.addItem(kDeleteItem, "Delete Current Config", mManager.GetNbMIDIConfigs() >= 1 && ownUser);
    menu.addSeparator();
    menu.addItem(kSetDefaultItem, "Set User Config As Default", ownUser && name != defaults.mDefault);
    menu.addItem(kResetDefaultItem, "Reset Factory Default Config", !defaults.mDefault.empty());
    menu.addSeparator();
    menu.addItem(kImportItem, "Import Config");
    menu.addItem(kExportItem, "Export Current Config", mManager.GetNbMIDIConfigs() > 0);
    menu.addSeparator();
    mMenuConfigs.clear();
    int nextId = kFirstConfigItem;
    AddConfigSection(menu, true, nextId);
    AddConfigSection(menu, false, nextId);
    return menu;
}

void QuenmarToolbarMidiConfig::OpenConfigMenu()
{
    for (int32_t controller = 0; controller < MidiAssignmentConfig::kNbControllersPerChannel; ++controller)
        for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
        {
            const MidiAssignmentInfo info = mManager.GetAssignmentWithFallback(controller, channel, false);
            if (info.mFound && info.mParamId != -1)
                QUENMAR_LOG("midi", LogLevel::Notice, "[Current midi config] CC", controller, "-Ch", channel,
                            ":", mManager.GetParamName(info.mParamId));
        }
    juce::PopupMenu menu = BuildConfigMenu();
    juce::PopupMenu::Options options;
    if (mMenuButton != nullptr)
        options = options.withTargetComponent(mMenuButton);
    const juce::Component::SafePointer<QuenmarToolbarMidiConfig> self(this);
    menu.showMenuAsync(options,
                       [self](int item)
                       {
                           if (self == nullptr)
                               return;
                           self->RunMenuItem(item);
                           if (self != nullptr)
                               self->startTimer(kButtonHoverTimer, kButtonHoverDelayMs);
                       });
}

void QuenmarToolbarMidiConfig::RunMenuItem(int item)
{
    const MidiAssignmentConfig& current = mManager.GetCurrentMIDIConfig(false);
    const bool modified = current.IsModified();
    const juce::Component::SafePointer<QuenmarToolbarMidiConfig> self(this);
    switch (item)
    {
    case 0:
        return;
    case kSaveAsItem:
        OpenSavePopup();
        return;
    case kSaveItem:
    {
        MidiAssignmentConfig copy = current;
        copy.SetModified(false);
        mManager.SaveMIDIConfig(copy, false);
        RefreshNameLabel();
        return;
    }
    case kDeleteItem:
        AskToDelete();
        return;
    case kSetDefaultItem:
        mManager.SetControllerDefaultConfig(ReadControllerDefaults(mManager).mRow,
                                            mManager.GetCurrentMIDIConfigName());
        mManager.SaveAllMIDIConfigs();
        return;
    case kResetDefaultItem:
        mManager.SetControllerDefaultConfig(ReadControllerDefaults(mManager).mRow, "");
        mManager.SaveAllMIDIConfigs();
        return;
    case kImportItem:
        if (modified)
            AskAboutUnsavedChanges(
                [self]
                {
                    if (self != nullptr)
                        self->Import();
                });
        else
            Import();
        return;
    case kExportItem:
        Export();
        return;
    default:
        break;
    }
    const std::size_t index = static_cast<std::size_t>(item - kFirstConfigItem);
    if (item < kFirstConfigItem || index >= mMenuConfigs.size())
        return;
    const MidiConfigKey key = mMenuConfigs[index];
    if (modified)
        AskAboutUnsavedChanges(
            [self, key]
            {
                if (self != nullptr)
                    self->SwitchToConfig(key);
            });
    else
        SwitchToConfig(key);
}

} // namespace Quenmar::JuceQuenmarLib
