#pragma once

#include <functional>
#include <memory>
#include <string>

#include "DeclarativeCore/BuilderConstants.h"
#include "dialogs/MessagePopupLayout.h"

namespace Quenmar::JuceQuenmarLib
{

class TextBox;

/// The pack selector of the preset save ("combobox-popup"): a message pop-up
/// with a selector (the child "BrowserComboboxMessagePopup Save Pack
/// Selector", the browser's combo box in the instrument's GUI) whose first
/// text box takes a pack name of up to 32 safe characters.
/// Ok or Return hands the typed name, or the default name when none was
/// typed, to the chosen-name callback. Message thread only.
class BrowserComboboxMessagePopup : public MessagePopupPanel, private juce::Timer
{
public:
    static constexpr int kEditDelayMs = 500;
    static constexpr int kMaxNameLength = 32;
    static constexpr const char* kSelectorName = "BrowserComboboxMessagePopup Save Pack Selector";

    explicit BrowserComboboxMessagePopup(const std::string& name);
    ~BrowserComboboxMessagePopup() override;
    static std::unique_ptr<BrowserComboboxMessagePopup> Create(const Node& node, const std::string& name,
                                                               DeclarativeUI::SShared& shared);

    std::string GetPopupKind() const override
    {
        return std::string(DeclarativeUI::kBrowserComboboxMessagePopupName);
    }
    void UpdateAfterChildrenLoading() override;
    void Show() override;
    void Hide() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component) override;

    void SetDefaultName(const std::string& name) { mDefaultName = name; }
    void SetChosenNameCallback(std::function<void(const std::string&)> callback)
    {
        mChosen = std::move(callback);
    }
    DeclarativeUI::SmartComponent* GetCombobox() const { return mCombobox; }
    /// The selector's text box; null before the children are loaded.
    TextBox* GetSelectorTextBox() const { return mTextBox; }

private:
    void timerCallback() override;
    /// The typed name, or the default name when the box is empty.
    std::string ChosenName() const;
    void Commit();

    DeclarativeUI::SmartComponent* mCombobox = nullptr;
    TextBox* mTextBox = nullptr;
    std::string mDefaultName;
    std::function<void(const std::string&)> mChosen;
};

} // namespace Quenmar::JuceQuenmarLib
