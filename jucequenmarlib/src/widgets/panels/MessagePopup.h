#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "widgets/panels/ATopLevelComponent.h"

namespace Quenmar::JuceQuenmarLib
{

class ButtonBase;
class TextBox;

/// The logic of a message pop-up: a title with an icon, a message that the
/// pop-up grows or shrinks to, up to three buttons kept at their distance
/// from the bottom, and an optional check box (don't show again). Its parts
/// are children of the GUI description found by the pop-up's name followed
/// by a fixed suffix (" Title", " Message", " Buttons 1"...).
class IMessagePopup
{
public:
    enum Type
    {
        kSave = 0,
        kDelete = 1,
        kError = 4,
        kWarning = 5,
        kInfo = 6,
    };
    static constexpr int kButtonCount = 3;
    static constexpr const char* kSaveIcon = "\xEE\xA8\x9C";
    static constexpr const char* kDeleteIcon = "\xEE\xA8\x8A";
    static constexpr const char* kInfoIcon = "\xEE\xA4\x8E";

    struct ButtonSlot
    {
        ButtonBase* mButton = nullptr;
        std::function<bool()> mCallback;
        bool mCloses = false;
    };

    virtual ~IMessagePopup() = default;
    virtual DeclarativeUI::SmartComponent& GetPopupComponent() = 0;
    /// Resets the pop-up for a new message of that type: title and icon,
    /// empty message, only an "Ok" button that closes, check box off.
    virtual void SetType(int type);
    /// Finds the parts; a name without the kind text, or a missing title or
    /// message, is a CException.
    virtual void InitComponents();
    /// The text the pop-up's name must contain.
    virtual std::string GetPopupKind() const = 0;

    /// Grows or shrinks the pop-up to the text (only with auto-resize).
    void SetMessageText(const std::string& text);
    /// Puts the text in the message part, shown only when there is text, and fits the pop-up to it.
    void SetMessage(const std::string& text);
    /// The height the text takes at the message's width and font.
    float MeasureTextHeight(const std::string& text) const;
    /// Runs the button's callback; closes when it says so and the slot closes.
    void OnButtonClicked(DeclarativeUI::SmartComponent* component);

    ButtonSlot& GetButtonSlot(int index) { return mButtons[static_cast<std::size_t>(index)]; }
    DeclarativeUI::SmartComponent* GetTitlePart() const { return mTitle; }
    DeclarativeUI::SmartComponent* GetTitleIconPart() const { return mTitleIcon; }
    DeclarativeUI::SmartComponent* GetMessagePart() const { return mMessage; }
    ButtonBase* GetCheckbox() const { return mCheckbox; }
    void SetCheckboxEnabled(bool enabled) { mCheckboxEnabled = enabled; }
    void SetDontShowCallback(std::function<bool()> callback) { mDontShowCallback = std::move(callback); }
    void SetDontShowButtons(std::vector<int> buttons) { mDontShowButtons = std::move(buttons); }
    int GetFixedHeight() const { return mFixedHeight; }
    void SetAutoResize(bool on) { mAutoResize = on; }
    bool GetAutoResize() const { return mAutoResize; }
    bool IsInLayout() const { return mInLayout; }
    void SetNamePrefix(const std::string& prefix) { mNamePrefix = prefix; }
    const std::string& GetNamePrefix() const { return mNamePrefix; }

protected:
    void SetFixedHeight(int height) { mFixedHeight = height; }
    /// A part of the pop-up's own below the message (a text field): like the
    /// buttons, it keeps its distance from the bottom while the text resizes the pop-up.
    void AddPartBelowMessage(DeclarativeUI::SmartComponent* part);

private:
    DeclarativeUI::SmartComponent* mTitle = nullptr;
    DeclarativeUI::SmartComponent* mTitleIcon = nullptr;
    DeclarativeUI::SmartComponent* mMessage = nullptr;
    DeclarativeUI::SmartComponent* mSeparator = nullptr;
    std::array<ButtonSlot, kButtonCount> mButtons{};
    std::vector<DeclarativeUI::SmartComponent*> mPartsBelowMessage;
    bool mCheckboxEnabled = false;
    DeclarativeUI::SmartComponent* mCheckboxContainer = nullptr;
    ButtonBase* mCheckbox = nullptr;
    DeclarativeUI::SmartComponent* mCheckboxText = nullptr;
    std::function<bool()> mDontShowCallback;
    std::vector<int> mDontShowButtons;
    bool mInLayout = false;
    int mFixedHeight = 0;
    std::string mNamePrefix;
    bool mAutoResize = true;
};

/// The plain message pop-up of the editor ("message-popup"), shown over the
/// editor and darkening it.
class MessagePopup : public ATopLevelComponent, public IMessagePopup
{
public:
    static constexpr const char* kDetailsSuffix = "_Message_Details";

    explicit MessagePopup(const std::string& name);
    static std::unique_ptr<MessagePopup> Create(const Node& node, const std::string& name,
                                                DeclarativeUI::SShared& shared);

    DeclarativeUI::SmartComponent& GetPopupComponent() override { return *this; }
    std::string GetPopupKind() const override { return "MessagePopup"; }
    void SetType(int type) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void ReadCustomAttributes(const Node* node, const Node* style,
                              const DeclarativeUI::SShared& shared) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;

    /// An information message with one "Ok" button, shown at once.
    void ShowMessagePopup(const std::string& title, const std::string& message);
    TextBox* GetDetails() const { return mDetails; }

private:
    TextBox* mDetails = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
