#include "dialogs/BrowserComboboxMessagePopup.h"

#include "error/CException.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/textbox/TextBox.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
TextBox* FirstTextBox(const DeclarativeUI::SmartComponent& parent)
{
    for (std::size_t i = 0; i < parent.GetSmartChildCount(); ++i)
    {
        DeclarativeUI::SmartComponent* child = parent.GetSmartChildAt(i);
        if (child == nullptr)
            continue;
        if (auto* box = dynamic_cast<TextBox*>(child))
            return box;
        if (TextBox* nested = FirstTextBox(*child))
            return nested;
    }
    return nullptr;
}

bool HasNoCommandModifier(const juce::KeyPress& key)
{
    const juce::ModifierKeys modifiers = key.getModifiers();
    return !modifiers.isShiftDown() && !modifiers.isCtrlDown() && !modifiers.isAltDown();
}
} // namespace

BrowserComboboxMessagePopup::BrowserComboboxMessagePopup(const std::string& name) : MessagePopupPanel(name) {}

BrowserComboboxMessagePopup::~BrowserComboboxMessagePopup()
{
    stopTimer();
}

std::unique_ptr<BrowserComboboxMessagePopup>
BrowserComboboxMessagePopup::Create(const Node& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    auto popup = std::make_unique<BrowserComboboxMessagePopup>(name);
    popup->ReadAttributes(node, name, shared);
    return popup;
}

void BrowserComboboxMessagePopup::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    InitComponents();
    mCombobox = FindChild(kSelectorName, true);
    if (mCombobox == nullptr)
        QUENMAR_THROW("Missing mandatory BrowserCombobox in BrowserComboboxMessagePopup");
    ConfigureButton(0, "Ok", true,
                    [this]
                    {
                        if (mChosen)
                            mChosen(ChosenName());
                        return true;
                    });
    ConfigureButton(1, "Cancel", true, [] { return true; });
    mCombobox->AddListener(this);
    mTextBox = FirstTextBox(*mCombobox);
    if (TextBox* box = mTextBox)
    {
        box->AddListener(this);
        box->SetInputRestriction(kMaxNameLength, TextBox::kLimitedStringAllowed);
    }
    if (ButtonBase* ok = GetButtonSlot(0).mButton)
        ok->AddListener(this);
}

std::string BrowserComboboxMessagePopup::ChosenName() const
{
    TextBox* box = mTextBox;
    const std::string typed = box != nullptr ? box->GetEditor().getText().toStdString() : std::string();
    return typed.empty() ? mDefaultName : typed;
}

void BrowserComboboxMessagePopup::Commit()
{
    if (mChosen)
        mChosen(ChosenName());
    Hide();
}

void BrowserComboboxMessagePopup::onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component)
{
    TextBox* box = mTextBox;
    if (component == this || (box != nullptr && component == box))
        Commit();
}

void BrowserComboboxMessagePopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                          const juce::MouseEvent& event)
{
    if (component == &GetTransparentPanel())
    {
        ATopLevelComponent::onSmartComponentClicked(component, event);
        return;
    }
    if (component != nullptr &&
        (component == GetButtonSlot(0).mButton || component == GetButtonSlot(1).mButton))
        OnButtonClicked(component);
}

bool BrowserComboboxMessagePopup::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::returnKey && HasNoCommandModifier(key))
    {
        Commit();
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::escapeKey && HasNoCommandModifier(key))
    {
        if (isVisible())
            Hide();
        return true;
    }
    const bool used = OpenGLRenderedSmartComponent::keyPressed(key);
    return used || getWantsKeyboardFocus();
}

void BrowserComboboxMessagePopup::Show()
{
    ATopLevelComponent::Show();
    if (mCombobox != nullptr)
        startTimer(kEditDelayMs);
}

void BrowserComboboxMessagePopup::Hide()
{
    stopTimer();
    ATopLevelComponent::Hide();
}

void BrowserComboboxMessagePopup::timerCallback()
{
    stopTimer();
    TextBox* box = mTextBox;
    if (box == nullptr)
        return;
    // The pop-up takes the focus first: its keys (Return, Escape) still reach
    // it while the box edits, and the box's editor keeps the caret.
    grabKeyboardFocus();
    box->SetEditable(true);
    box->SetEditing(true);
    box->StartEditing();
}

} // namespace Quenmar::JuceQuenmarLib
