#pragma once

// The buttons the main preset toolbar cannot be built without, as hidden
// stand-ins for the test GUIs that do not use them all.
#include <algorithm>
#include <initializer_list>
#include <string>

namespace Quenmar::JuceQuenmarLib::Testing
{

/// Hidden elements of the tag for every mandatory toolbar button not in `given`.
inline std::string HiddenToolbarButtons(std::initializer_list<const char*> given = {},
                                        const std::string& tag = "button")
{
    std::string text;
    for (const char* name : {"Toolbar_Preset_Preset", "Toolbar_Settings_Button", "Toolbar_Preset_Previous",
                             "Toolbar_Preset_Next", "Toolbar_Preset_Favorite"})
    {
        const bool present = std::any_of(given.begin(), given.end(),
                                         [name](const char* each) { return std::string(each) == name; });
        if (!present)
            text += "<" + tag + " title=\"" + name + "\" x=\"0\" y=\"0\" w=\"4\" h=\"4\" hide=\"1\"/>";
    }
    return text;
}

} // namespace Quenmar::JuceQuenmarLib::Testing
