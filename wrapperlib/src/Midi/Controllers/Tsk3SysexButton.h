#pragma once

// A button of the third-generation keyboard whose face the plug-in draws: a
// display kind from its style and toggle state, an icon or up to two short
// texts, and a colour, sent as a screen message of type index + 1. The
// keyboard has kButtonCount such buttons; a description that names another
// index is reported once built and the button stays in the tree, but its face
// is never sent, since index + 1 would be the type of another screen message.

#include "wrapperlib/src/Midi/Controllers/SysexButton.h"

#include <optional>
#include <string_view>

namespace Quenmar::WrapperLib
{

class Tsk3SysexButton : public SysexButton
{
public:
    static constexpr int kButtonCount = 8;
    /// Texts of the text form are cut to this many bytes.
    static constexpr size_t kTextLimit = 10;

    enum Style : int
    {
        kPlain = 0,
        kFolded = 1,
        kActive = 2,
        kActiveTab = 3,
        kInactiveTab = 4,
        kOn = 5,
    };

    explicit Tsk3SysexButton(std::string name);

    /// Reports an index of kButtonCount or more (the build goes on).
    void OnAllBuilt(SysexShared& builder) override;
    /// The button attributes, then "style", "icon" and "icon-active".
    void SetAttributes(const rapidxml::xml_node<>& node, SysexShared& builder) override;
    /// The label (full) or the second text (none for this button).
    virtual std::string GetText(bool full) const;
    int GetKind() const;

    static int LookUpStyle(std::string_view name);
    static std::optional<uint16_t> LookUpIcon(std::string_view name);

protected:
    void DisplayImpl() override;

    int mStyle = kPlain;
    std::optional<uint16_t> mIcon;
    std::optional<uint16_t> mIconActive;

private:
    /// The button has an index, and the keyboard a button of that index.
    bool IsOnKeyboard() const;
    void OnHidden();
};

/// The keyboard's back button: a monostable button that follows the back-button events.
class Tsk3BackButton : public SysexButton
{
public:
    explicit Tsk3BackButton(std::string name) : SysexButton(std::move(name), std::nullopt) {}
    bool HandleControllerEvent(const ControllerEvent& event) override;
};

} // namespace Quenmar::WrapperLib
