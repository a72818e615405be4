#include "wrapperlib/src/Midi/ControllerDefinition.h"

#include <array>

namespace Quenmar::WrapperLib
{

namespace
{
struct KindRow
{
    std::string_view mText;
    /// Bit v set: a sender exists for protocol version v.
    uint8_t mVersions;
};

constexpr uint8_t V(int version)
{
    return static_cast<uint8_t>(1u << version);
}

constexpr std::array<KindRow, OutputActionKinds::kCount> kKinds = {{
    {"set_value", V(1) | V(2)},
    {"set_led", V(1) | V(2)},
    {"set_led_color", V(2)},
    {"lcd", V(2) | V(3)},
    // Handled by the manager itself: no sender.
    {"send_current_values", 0},
    {"rpn", V(1) | V(2) | V(3)},
    {"nrpn", V(1) | V(2) | V(3)},
    {"set_value_wide", V(2)},
    {"set_led_color_string", V(2) | V(3)},
    {"connect", V(3)},
    {"set_property", V(3)},
    {"soft_connect", V(3)},
}};

bool InTable(OutputActionKind kind)
{
    const auto index = static_cast<int32_t>(kind);
    return index >= 0 && index < OutputActionKinds::kCount;
}
} // namespace

std::string_view OutputActionKinds::TypeText(OutputActionKind kind)
{
    return InTable(kind) ? kKinds[static_cast<size_t>(kind)].mText : std::string_view();
}

bool OutputActionKinds::FromTypeText(std::string_view text, OutputActionKind& kind)
{
    for (size_t i = 0; i < kKinds.size(); ++i)
    {
        if (kKinds[i].mText == text)
        {
            kind = static_cast<OutputActionKind>(i);
            return true;
        }
    }
    return false;
}

bool OutputActionKinds::HasSender(OutputActionKind kind, int32_t version)
{
    if (!InTable(kind) || version < 1 || version > kMaxProtocolVersion)
        return false;
    return (kKinds[static_cast<size_t>(kind)].mVersions & V(version)) != 0;
}

bool OutputActionKinds::AllowsValues(OutputActionKind kind)
{
    return kind != OutputActionKind::Lcd && kind != OutputActionKind::SendCurrentValues &&
           kind != OutputActionKind::SetLedColorString && kind != OutputActionKind::SoftConnect;
}

bool OutputActionKinds::TakesItems(OutputActionKind kind)
{
    return kind != OutputActionKind::Lcd && kind != OutputActionKind::SendCurrentValues &&
           kind != OutputActionKind::SoftConnect;
}

bool OutputActionKinds::SendsSystemExclusive(OutputActionKind kind)
{
    return kind != OutputActionKind::SendCurrentValues && kind != OutputActionKind::Rpn &&
           kind != OutputActionKind::Nrpn;
}

const ControllerFlags::FlagName ControllerFlags::kNames[10] = {
    {"display_values", kDisplayValues},
    {"can_select_filtering_mode", kCanSelectFilteringMode},
    {"fix_browsing_params", kFixBrowsingParams},
    {"lock_in_category", kLockInCategory},
    {"add_back_button_in_category", kAddBackButtonInCategory},
    {"select_first_preset_on_category_change", kSelectFirstPresetOnCategoryChange},
    {"dont_display_like_animation", kDontDisplayLikeAnimation},
    {"include_all_type_subtype", kIncludeAllTypeSubtype},
    {"include_all_type_subtype_only_on_controller", kIncludeAllTypeSubtypeOnlyOnController},
    {"singleinstance_link", kSingleInstanceLink},
};

bool ControllerDefinition::Matches(const std::string& deviceName, const std::string& name) const
{
    if (name.empty())
        return false;
    return mSubstringMatch ? deviceName.find(name) != std::string::npos : deviceName == name;
}

} // namespace Quenmar::WrapperLib
