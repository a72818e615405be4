#include "Midi/MidiControllerNames.h"

namespace Quenmar::JuceQuenmarLib::MidiControllerNames
{

const std::string kGenericMidiController = "Generic MIDI Controller";
const std::string kGeneric9Knobs = "Generic 9 Knobs";
const std::string kGeneric9Knobs9Faders = "Generic 9 Knobs + 9 Faders";
const std::string kThirdGenKeyboard = "Tessark mk3";
const std::string kCompactThirdGenKeyboard = "Tessark Dadedevor mk3";
const std::string kSmallThirdGenKeyboard = "Pocketra 3";

const std::array<std::string, kNbKnownControllers> kKnownControllers = {
    kGenericMidiController,
    kGeneric9Knobs,
    kGeneric9Knobs9Faders,
    // The maker's own instruments.
    "Quenmar Strata",
    "Quenmar Vanta",
    // Tessark keyboards.
    "Tessark",
    "Tessark mkII",
    kThirdGenKeyboard,
    "Tessark Dadedevor",
    kCompactThirdGenKeyboard,
    // Pocketra controllers.
    "Pocketra",
    "Pocketra mkII",
    kSmallThirdGenKeyboard,
    "Tinvox",
    // Older keyboards of the maker.
    "Quenmar Legacy 49",
    "Quenmar Legacy 61",
};

const std::array<std::string, kNbLayouts> kLayouts = {"Generic", "Pocketra 3", "Tessark"};

const std::string kEmptyConfigName = "Empty";
const std::string kGenericConfigName = "Generic";
const std::string kDefaultConfigName = "Default";

int FindKnownController(std::string_view name)
{
    for (std::size_t row = 0; row < kKnownControllers.size(); ++row)
        if (kKnownControllers[row] == name)
            return static_cast<int>(row);
    return -1;
}

bool IsGenericController(std::string_view name)
{
    return name == kGenericMidiController || name == kGeneric9Knobs || name == kGeneric9Knobs9Faders;
}

int GetLayoutIndex(std::string_view name)
{
    for (std::size_t index = 0; index < kLayouts.size(); ++index)
        if (name.find(kLayouts[index]) != std::string_view::npos)
            return static_cast<int>(index);
    return 0;
}

bool IsLayoutName(std::string_view name)
{
    for (const std::string& layout : kLayouts)
        if (layout == name)
            return true;
    return false;
}

} // namespace Quenmar::JuceQuenmarLib::MidiControllerNames
