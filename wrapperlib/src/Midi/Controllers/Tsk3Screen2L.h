#pragma once

// A page of two text lines and up to two icons on the third-generation
// keyboard's screen, the base of its preset, parameter and popup pages.

#include "wrapperlib/src/Midi/Controllers/SysexScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3Format.h"

#include <array>
#include <optional>
#include <string_view>

namespace Quenmar::WrapperLib
{

class Tsk3Screen2L : public SysexScreen
{
public:
    static constexpr int kSplitShortcutTimer = 1;
    /// The split-point prompt stays this long after its key is let go.
    static constexpr int kSplitShortcutHoldMs = 250;

    Tsk3Screen2L(std::string name, OutputHWManager& manager);

    void timerCallback(int id) override;
    void UpdateContent(bool display) override { (void)display; }

    /// Line 0 or 1 takes the text up to its first line feed; another index is logged.
    void SetLineText(int line, const std::string& text);
    void SetLineColor(int line, std::optional<uint32_t> colour);
    Tsk3Format::ScreenLine GetLine(int line) const;
    /// "text-l1", "text-l2", "color-l1", "color-l2", "icon-left" and "icon-right".
    void SetScreenAttributes(const rapidxml::xml_node<>& node, SysexShared& builder);
    /// The key-held prompt: shown while v > 0, and kSplitShortcutHoldMs after.
    void DisplaySplitShortcut(int v);

    static std::optional<uint16_t> LookUpIcon(std::string_view name);
    bool IsSplitShortcutShown() const { return mSplitShortcutShown; }

protected:
    void DisplayImpl() override;

    std::array<Tsk3Format::ScreenLine, 2> mLines;
    std::optional<uint16_t> mIconLeft;
    std::optional<uint16_t> mIconRight;
    uint16_t mSelectedIcon = 0;
    bool mParamMode = false;
    bool mSplitShortcutShown = false;
};

} // namespace Quenmar::WrapperLib
