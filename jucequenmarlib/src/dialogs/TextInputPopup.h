#pragma once

#include <functional>
#include <memory>
#include <string>

#include "DeclarativeCore/BuilderConstants.h"
#include "dialogs/MessagePopupLayout.h"
#include "widgets/panels/ITextInputPopup.h"

namespace Quenmar::JuceQuenmarLib
{

class TextBox;

/// A message pop-up that asks for a name ("text-input-popup"): a text field
/// (the child "<prefix>TextInputPopup Text Entry") with Ok and Cancel. Ok
/// passes the trimmed text to the validation callback, Return the text as
/// typed; the pop-up closes when the callback accepts it. The field starts
/// editing shortly after the pop-up shows. Message thread only.
class TextInputPopup : public MessagePopupPanel, public ITextInputPopup, private juce::Timer
{
public:
    static constexpr int kEditDelayMs = 500;
    static constexpr const char* kTextEntrySuffix = "TextInputPopup Text Entry";

    explicit TextInputPopup(const std::string& name);
    ~TextInputPopup() override;
    static std::unique_ptr<TextInputPopup> Create(const Node& node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    std::string GetPopupKind() const override { return std::string(DeclarativeUI::kTextInputPopupName); }
    void UpdateAfterChildrenLoading() override;
    void Show() override;
    void Hide() override;
    void onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component) override;
    bool onSmartComponentEscapeKey(DeclarativeUI::SmartComponent* component) override;

    /// Cancel then runs the callback before it closes (also the ITextInputPopup operation).
    void SetValidationCallback(std::function<bool(const std::string&)> callback)
    {
        mValidate = std::move(callback);
    }
    TextBox* GetTextBox() const { return mTextBox; }

    // ---- ITextInputPopup: what the widgets that ask for a name use -------------------------
    void SetTitle(const std::string& title, const std::string& icon) override;
    /// The message part's text; the pop-up fits itself to it and the field follows.
    void SetMessage(const std::string& text) override { IMessagePopup::SetMessage(text); }
    void SetInputText(const std::string& text) override;
    void SetInputRestrictions(int maxLength, const std::string& allowedCharacters) override;
    void SetValidateCallback(std::function<bool(const std::string&)> callback) override
    {
        SetValidationCallback(std::move(callback));
    }
    void SetCancelCallback(std::function<void()> callback) override;
    void ShowInput() override { Show(); }
    void CloseInput() override { Hide(); }

private:
    void timerCallback() override;
    /// The field's text without the spaces around it.
    std::string TypedName() const;

    TextBox* mTextBox = nullptr;
    std::function<bool(const std::string&)> mValidate;
    std::function<void()> mCancel;
};

} // namespace Quenmar::JuceQuenmarLib
