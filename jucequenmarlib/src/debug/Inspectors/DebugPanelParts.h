#pragma once

#include <memory>
#include <string>

#include "DeclarativeUI/SmartComponent.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{
namespace DeclarativeUI
{
class ISmartComponentListener;
}

namespace Debug
{

/// The looks every debug panel shares.
struct DebugPanelLooks
{
    static constexpr const char* kTextColour = "popupmenu-text";
    static constexpr const char* kButtonOffColour = "popupmenu-bg";
    static constexpr std::uint32_t kButtonOnColour = 0xFF00BCFA;
    static constexpr float kTitleFontSize = 16.0f;
};

/// Makes title a panel title showing text (left-justified, 16 pixels) and
/// adds it, visible, to parent.
void MakeDebugTitle(DeclarativeUI::SmartComponent& title, DeclarativeUI::SmartComponent& parent,
                    const std::string& text);

/// A panel button named name showing label, listened to by listener, added
/// visible to parent; the caller owns it. Its whole rectangle reacts.
std::unique_ptr<Button> MakeDebugButton(DeclarativeUI::SmartComponent& parent,
                                        DeclarativeUI::ISmartComponentListener* listener,
                                        const std::string& name, const std::string& label,
                                        bool toggle = false);

} // namespace Debug
} // namespace Quenmar::JuceQuenmarLib
