#pragma once

// The third-generation keyboard's filter page: the values of one filter of
// the preset browser (types, a type's subtypes, instruments, genres or
// banks) as a list the encoder walks. The page follows the filter walk of
// the preset browser and keeps, per filter category, the value last chosen
// on the keyboard so that coming back to the category shows it again.

#include "wrapperlib/src/Midi/Controllers/Tsk3ListView.h"

#include "PresetBrowser/IBrowserHardware.h"

#include <boost/signals2/connection.hpp>

#include <variant>

namespace Quenmar::JuceQuenmarLib
{
class SmartFilledController;
}

namespace Quenmar::WrapperLib
{

class Tsk3BrowseFiltersScreen : public Tsk3ListView<std::monostate>
{
public:
    enum Mode : int
    {
        kTypes = 0,
        kSubtypes = 1,
        kInstruments = 2,
        kGenres = 3,
        kBanks = 4,
    };
    static constexpr const char* kNoPresets = "No presets found";
    static constexpr const char* kClearFilters = "CLEAR BROWSING FILTERS";

    Tsk3BrowseFiltersScreen(std::string name, OutputHWManager& manager);
    ~Tsk3BrowseFiltersScreen() override;

    void UpdateContent(bool display) override;
    bool HandleControllerEvent(const ControllerEvent& event) override;
    void SetFilteringModeFromString(const std::string& name);
    void SetSelected(const std::string& text);
    void RebuildEntries();
    void OnFiltersChanged(const JuceQuenmarLib::HardwareBrowseDisplay& item);

    int GetFilterMode() const { return mFilterMode; }
    const std::string& GetSelectedType() const { return mSelectedType; }
    bool HasEntries() const { return mHasEntries; }

protected:
    void DisplayImpl() override;

private:
    /// The mode's filter of the preset browser (null before the preset browser exists).
    JuceQuenmarLib::SmartFilledController* GetFilterController() const;
    std::vector<std::string> ModeValues() const;
    void AddEntry(const std::string& value, const std::string& remembered, bool hadEntries);
    std::string ModeTitle() const;

    int mFilterMode = kTypes;
    std::string mSelectedType;
    bool mHasEntries = false;
    boost::signals2::scoped_connection mShown;
    boost::signals2::scoped_connection mFilterItem;
};

} // namespace Quenmar::WrapperLib
