#pragma once

// GUI description texts of the shared pop-ups the browser views open: the
// save pop-up with its fields and combo boxes, and the message pop-up's parts.
#include <string>

namespace Quenmar::JuceQuenmarLib::Testing
{

inline std::string Field(const std::string& suffix, int y)
{
    return "<textbox title=\"PresetSavePopup" + suffix + "\" x=\"110\" y=\"" + std::to_string(y) +
           "\" w=\"270\" h=\"26\" editable=\"1\" bg-color=\"0xFF202020\" text-color=\"0xFFFFFFFF\"/>"
           "<label title=\"Caption" +
           suffix + "\" x=\"10\" y=\"" + std::to_string(y) + "\" w=\"95\" h=\"26\" text=\"" +
           suffix.substr(6, suffix.find(' ', 6) - 6) + "\" text-color=\"0xFFB0B0B0\"/>";
}

inline std::string Combobox(const std::string& suffix, const std::string& kind, int y)
{
    return "<browsercombobox title=\"PresetSavePopup" + suffix + "\" item-type=\"" + kind +
           "\" x=\"110\" y=\"" + std::to_string(y) +
           "\" w=\"270\" h=\"26\">"
           "<textbox title=\"" +
           kind +
           " text\" x=\"0\" y=\"0\" w=\"244\" h=\"26\" bg-color=\"0xFF202020\" text-color=\"0xFFFFFFFF\"/>"
           "<button title=\"" +
           kind +
           " button\" x=\"244\" y=\"0\" w=\"26\" h=\"26\" text=\"v\" monostable=\"1\" "
           "bg-color=\"0xFF505070\" text-color=\"0xFFFFFFFF\"/></browsercombobox>"
           "<label title=\"Caption" +
           kind + "\" x=\"10\" y=\"" + std::to_string(y) + "\" w=\"95\" h=\"26\" text=\"" + kind +
           "\" text-color=\"0xFFB0B0B0\"/>";
}

/// The pop-up; `extra` adds children (and attributes before the ">").
inline std::string SavePopup(const std::string& attributes = "", const std::string& extra = "")
{
    return "<preset-save-popup title=\"PresetSavePopup\" x=\"120\" y=\"40\" w=\"400\" h=\"" +
           std::string(extra.empty() ? "260" : "370") + "\" bg-color=\"0xFF30343C\" hide=\"1\"" + attributes +
           ">"
           "<smartcomponent title=\"PresetSavePopup Toolbar_Save Title\" x=\"10\" y=\"6\" w=\"380\" h=\"24\" "
           "text-color=\"0xFFFFFFFF\"/>" +
           Field(" Save Preset Name Editor", 36) + Field(" Save Author Name Editor", 66) +
           Combobox(" Save Pack Selector", "Packs", 96) + Combobox(" Save Type Selector", "Types", 126) +
           Field(" Save Comment Name Editor", 156) +
           "<button title=\"PresetSavePopup Save Buttons Cancel\" x=\"110\" y=\"210\" w=\"90\" h=\"28\" "
           "text=\"Cancel\" monostable=\"1\" bg-color=\"0xFF505050\" text-color=\"0xFFFFFFFF\"/>"
           "<button title=\"PresetSavePopup Save Buttons Ok\" x=\"290\" y=\"210\" w=\"90\" h=\"28\" "
           "text=\"Ok\" monostable=\"1\" bg-color=\"0xFF4060A0\" text-color=\"0xFFFFFFFF\"/>" +
           extra + "</preset-save-popup>";
}

inline std::string MessageParts(const std::string& name)
{
    return "<smartcomponent title=\"" + name +
           " Title\" x=\"10\" y=\"5\" w=\"280\" h=\"24\" text-color=\"0xFFFFFFFF\"/>"
           "<smartcomponent title=\"" +
           name +
           " Message\" x=\"10\" y=\"34\" w=\"280\" h=\"80\" text-color=\"0xFFE0E0E0\" text-multiline=\"1\"/>"
           "<button title=\"" +
           name +
           " Buttons 1\" x=\"20\" y=\"120\" w=\"80\" h=\"26\" bg-color=\"0xFF6060A0\" "
           "text-color=\"0xFFFFFFFF\"/>"
           "<button title=\"" +
           name +
           " Buttons 2\" x=\"120\" y=\"120\" w=\"80\" h=\"26\" bg-color=\"0xFF6060A0\" "
           "text-color=\"0xFFFFFFFF\"/>";
}

} // namespace Quenmar::JuceQuenmarLib::Testing
