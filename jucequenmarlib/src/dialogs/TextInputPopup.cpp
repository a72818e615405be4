#include "dialogs/TextInputPopup.h"

#include "error/CException.h"
#include "widgets/textbox/TextBox.h"

namespace Quenmar::JuceQuenmarLib
{

TextInputPopup::TextInputPopup(const std::string& name) : MessagePopupPanel(name) {}

TextInputPopup::~TextInputPopup()
{
    stopTimer();
}

std::unique_ptr<TextInputPopup> TextInputPopup::Create(const Node& node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    auto popup = std::make_unique<TextInputPopup>(name);
    popup->ReadAttributes(node, name, shared);
    return popup;
}

void TextInputPopup::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    mTextBox = dynamic_cast<TextBox*>(FindChild(GetNamePrefix() + kTextEntrySuffix, true));
    // The field lies below the message and follows it when the message resizes the pop-up.
    if (mTextBox != nullptr)
        AddPartBelowMessage(mTextBox);
    InitComponents();
    if (mTextBox == nullptr)
        QUENMAR_THROW("Missing mandatory TextBox in TextInputPopup");
    ConfigureButton(0, "Ok", true, [this] { return !mValidate || mValidate(TypedName()); });
    ConfigureButton(1, "Cancel", true, [] { return true; });
    mTextBox->AddListener(this);
}

void TextInputPopup::SetCancelCallback(std::function<void()> callback)
{
    mCancel = std::move(callback);
    ConfigureButton(1, "Cancel", true,
                    [this]
                    {
                        if (mCancel)
                            mCancel();
                        return true;
                    });
}

void TextInputPopup::onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component)
{
    if (component != mTextBox || mTextBox == nullptr)
        return;
    if (!mValidate || mValidate(TypedName()))
        Hide();
}

std::string TextInputPopup::TypedName() const
{
    // Ok and Return hand over the same name: spaces typed around it are never part of it.
    return mTextBox->GetEditor().getText().trim().toStdString();
}

bool TextInputPopup::onSmartComponentEscapeKey(DeclarativeUI::SmartComponent* /*component*/)
{
    Hide();
    return true;
}

void TextInputPopup::Show()
{
    ATopLevelComponent::Show();
    if (mTextBox != nullptr)
        startTimer(kEditDelayMs);
}

void TextInputPopup::SetTitle(const std::string& title, const std::string& icon)
{
    if (DeclarativeUI::SmartComponent* part = GetTitlePart())
        part->SetText(title);
    if (DeclarativeUI::SmartComponent* part = GetTitleIconPart())
        part->SetText(icon);
}

void TextInputPopup::SetInputText(const std::string& text)
{
    if (mTextBox != nullptr)
        mTextBox->SetTextBoxText(text);
}

void TextInputPopup::SetInputRestrictions(int maxLength, const std::string& allowedCharacters)
{
    if (mTextBox != nullptr)
        mTextBox->SetInputRestriction(maxLength, juce::String::fromUTF8(allowedCharacters.c_str()));
}

void TextInputPopup::Hide()
{
    stopTimer();
    ATopLevelComponent::Hide();
    if (mTextBox != nullptr)
        mTextBox->SetEditing(false);
}

void TextInputPopup::timerCallback()
{
    stopTimer();
    if (mTextBox == nullptr)
        return;
    mTextBox->SetEditable(true);
    mTextBox->SetEditing(true);
    mTextBox->StartEditing();
    mTextBox->GetEditor().selectAll();
}

} // namespace Quenmar::JuceQuenmarLib
