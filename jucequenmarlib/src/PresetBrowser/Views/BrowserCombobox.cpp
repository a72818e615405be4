#include "PresetBrowser/Views/BrowserCombobox.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/Catalogue/PresetTaxonomy.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/textbox/TextBox.h"

#include <stdexcept>
#include "constants/TextConstants.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const char* const kNameCharacters = ::Quenmar::kAllowedNameCharacters;
/// The text box takes any length; the owners narrow it.
constexpr int kNoLengthLimit = 0;
constexpr int kAllBanks = 2;
constexpr int kUserBanks = 1;
constexpr int kAnyPresetMode = 2;

PresetBrowserController* RequireController(IPresetManager* manager)
{
    return &PresetManager::RequirePresetBrowserController(manager);
}

bool HasCommandModifier(const juce::KeyPress& key)
{
    const juce::ModifierKeys modifiers = key.getModifiers();
    return modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown();
}
} // namespace

BrowserCombobox::BrowserCombobox(const std::string& name, IPresetManager* manager, bool fixedButtonWidth)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mManager(manager),
      mController(RequireController(manager)), mFixedButtonWidth(fixedButtonWidth)
{
    RegisterSlot<>("SetEllipsis",
                   std::function<void()>(
                       [this]
                       {
                           if (mTextBox == nullptr || !mTextBox->GetTextPart().GetEllipsize() || mEllipsis)
                               return;
                           mEllipsis = true;
                           ResizeForButton(true);
                       }));
    RegisterSlot<>("SetNoEllipsis",
                   std::function<void()>(
                       [this]
                       {
                           if (mTextBox == nullptr || !mTextBox->GetTextPart().GetEllipsize() || !mEllipsis)
                               return;
                           mEllipsis = false;
                           ResizeForButton(false);
                       }));
    RegisterSignal<int>("TextIsEditable", &mTextIsEditable);
}

BrowserCombobox::~BrowserCombobox() = default;

std::unique_ptr<BrowserCombobox> BrowserCombobox::Create(const Node& node, const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&node);
    if (XMLUtils::FindAttribute("item-type", &node, style) == nullptr)
        QUENMAR_THROW("Attribute (" + std::string("item-type") + ") required not defined");
    const std::string kind = XMLUtils::GetStringAttribute("item-type", &node, style, "");
    const bool fixed =
        XMLUtils::GetBoolAttribute("fixed-button-w", &node, style, false, shared.GetDoubleConstants());
    auto combobox = std::make_unique<BrowserCombobox>(name, shared.GetPresetManager(), fixed);
    if (kind == "Types")
        combobox->SetListKind(ListKind::eTypes);
    else if (kind == "Packs")
        combobox->SetListKind(ListKind::ePacks);
    return combobox;
}

// ---- Children ------------------------------------------------------------------------------------

void BrowserCombobox::UpdateAfterChildrenLoading()
{
    for (std::size_t i = 0; i < GetSmartChildCount(); ++i)
    {
        DeclarativeUI::SmartComponent* child = GetSmartChildAt(i);
        if (child == nullptr)
            continue;
        const std::string childName = child->getName().toStdString();
        if (childName.find("text") != std::string::npos)
        {
            auto* box = dynamic_cast<TextBox*>(child);
            if (box == nullptr)
                QUENMAR_THROW("[BrowserCombobox] Missing mandatory component <" + std::string("textbox") +
                              "> in BrowserCombobox");
            mTextBox = box;
            mTextBox->SetInputRestriction(kNoLengthLimit, kNameCharacters);
            mTextBox->SetEditOnFocusGained(false);
            mTextBox->setEnabled(true);
            mTextBox->AddListener(this);
        }
        else if (childName.find("button") != std::string::npos)
        {
            auto* button = dynamic_cast<ButtonBase*>(child);
            if (button == nullptr)
                QUENMAR_THROW("[BrowserCombobox] Missing mandatory component <button> or <ibutton> in "
                              "BrowserCombobox");
            mButton = button;
            mButton->AddListener(this);
        }
    }
    // Return reaches the owners as Return pressed, never as a click. The key
    // rises from the text box to this combo box, whose own report is the one
    // the owners hear: passing on the box's reports too would make one Return
    // act several times.
    SetClickOnReturnKey(false);
    if (mTextBox != nullptr)
        mTextBox->SetClickOnReturnKey(false);
}

std::string BrowserCombobox::GetEnteredText() const
{
    if (mTextBox == nullptr)
        return {};
    const juce::TextEditor& editor = mTextBox->GetEditorConst();
    // Out of editing, a shortening box's editor shows the text cut with "...": the box holds it whole.
    if (mTextBox->GetTextPart().GetEllipsize() && !editor.hasKeyboardFocus(true))
        return mTextBox->GetText();
    return editor.getText().toStdString();
}

void BrowserCombobox::SetText(const std::string& text)
{
    if (mTextBox == nullptr)
        return;
    mTextBox->SetTextBoxText(text);
    mTextBox->repaint();
}

// ---- Editing -------------------------------------------------------------------------------------

void BrowserCombobox::SetTextEditable(bool editable)
{
    if (mTextBox == nullptr)
        return;
    if (!editable)
    {
        mTextBox->NotifyTextChanged();
        mTextBox->SetEditable(false);
    }
    // The box's own switch enables its editor and refreshes it.
    else
        mTextBox->SetEditable(true);
    mTextIsEditable(editable ? 1 : 0);
    if (editable && mListKind == ListKind::eTypes)
    {
        mTextBox->SetEditing(true);
        mTextBox->StartEditing();
    }
}

void BrowserCombobox::CommitText(const std::string& text)
{
    mTextBox->SetTextBoxText(text);
    mTextBox->OnTextValidated(true);
}

// ---- Items and menus -----------------------------------------------------------------------------

void BrowserCombobox::LoadItems()
{
    switch (mListKind)
    {
    case ListKind::eTypes:
    {
        mItems.clear();
        for (const auto& entry : PresetTaxonomy::TypeTableFor(PresetBrowserController::kOwnInstrumentId))
            mItems.push_back(entry.first);
        break;
    }
    case ListKind::ePacks:
        mItems = mManager != nullptr && mManager->IsSoundDesignMode()
                     ? mController->GetBankNames(kAllBanks, kAnyPresetMode,
                                                 static_cast<int>(PresetBrowserController::kOwnInstrumentId))
                     : mController->GetBankNamesByKey(kUserBanks);
        break;
    case ListKind::eNone:
        break;
    }
}

juce::PopupMenu BrowserCombobox::BuildMenu()
{
    LoadItems();
    return mListKind == ListKind::eTypes ? BuildTypesMenu() : BuildPacksMenu();
}

juce::PopupMenu BrowserCombobox::BuildPacksMenu() const
{
    juce::PopupMenu menu;
    const std::string text = GetEnteredText();
    int id = 1;
    for (const std::string& item : mItems)
        menu.addItem(id++, item, true, item == text);
    return menu;
}

juce::PopupMenu BrowserCombobox::BuildTypesMenu()
{
    mShownSubtypes.clear();
    mRunningTotals.clear();
    std::vector<juce::PopupMenu> submenus;
    int id = 1;
    for (const std::string& type : mItems)
    {
        juce::PopupMenu submenu;
        for (const std::string& subtype :
             mController->GetModel().GetSubtypesOfType(type, PresetBrowserController::kOwnInstrumentId))
        {
            submenu.addItem(id++, subtype);
            mShownSubtypes.push_back(subtype);
        }
        mRunningTotals.push_back(static_cast<int>(mShownSubtypes.size()));
        submenus.push_back(std::move(submenu));
    }
    const int total = static_cast<int>(mShownSubtypes.size());
    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel());
    for (std::size_t k = 0; k < submenus.size(); ++k)
    {
        submenus[k].addItem(total + 1 + static_cast<int>(k), kNewSubtypeItem);
        menu.addSubMenu(mItems[k], submenus[k]);
    }
    return menu;
}

void BrowserCombobox::ApplyMenuChoice(int id)
{
    if (id <= 0 || mTextBox == nullptr)
        return;
    if (mListKind != ListKind::eTypes)
    {
        if (static_cast<std::size_t>(id) <= mItems.size())
            CommitText(mItems[static_cast<std::size_t>(id - 1)]);
        return;
    }
    const int total = static_cast<int>(mShownSubtypes.size());
    if (id <= total)
    {
        for (std::size_t k = 0; k < mRunningTotals.size() && k < mItems.size(); ++k)
            if (mRunningTotals[k] >= id)
            {
                mCurrentType = mItems[k];
                break;
            }
        mNewItemMode = false;
        CommitText(mShownSubtypes[static_cast<std::size_t>(id - 1)]);
        return;
    }
    const std::size_t type = static_cast<std::size_t>(id - total - 1);
    if (type >= mItems.size())
        return;
    mPreviousType = mCurrentType;
    mCurrentType = mItems[type];
    mTextBox->SetTextBoxText({});
    SetTextEditable(true);
    mNewItemMode = true;
}

void BrowserCombobox::ShowMenu()
{
    juce::PopupMenu menu = BuildMenu();
    juce::Component::SafePointer<BrowserCombobox> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options()
                           .withTargetComponent(this)
                           .withMinimumWidth(getWidth())
                           .withMaximumNumColumns(1),
                       [self](int id)
                       {
                           if (self != nullptr)
                               self->ApplyMenuChoice(id);
                       });
}

// ---- Mouse and keys ------------------------------------------------------------------------------

void BrowserCombobox::ReplayMouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event.getEventRelativeTo(this));
}

void BrowserCombobox::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                              const juce::MouseEvent& event)
{
    if (component == nullptr || (component != mTextBox && component != mButton))
        return;
    juce::Component::SafePointer<BrowserCombobox> self(this);
    ReplayMouseUp(event);
    if (self == nullptr)
        return;
    const bool fromText = component == mTextBox;
    const bool opens = component == mButton || (fromText && mListKind == ListKind::eTypes && !mNewItemMode);
    if (opens)
        ShowMenu();
    // A click on the text of a new subtype resumes its editing.
    if (fromText && mListKind == ListKind::eTypes && mNewItemMode)
        SetTextEditable(true);
}

void BrowserCombobox::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                                    const juce::MouseEvent& event)
{
    if (component == mTextBox || component == mButton)
        SmartComponent::mouseDoubleClick(event.getEventRelativeTo(this));
}

void BrowserCombobox::onSmartComponentEditingFinished(DeclarativeUI::SmartComponent* component, bool accepted)
{
    if (component != mTextBox || mTextBox == nullptr)
        return;
    const bool types = mListKind == ListKind::eTypes;
    // An abandoned new subtype gives back the type shown before.
    if (types && GetEnteredText().empty() && !mPreviousType.empty())
        mCurrentType = mPreviousType;
    juce::Component::SafePointer<BrowserCombobox> self(this);
    ForEachListener("onSmartComponentEditingFinished", [this, accepted](ISmartComponentListener& listener)
                    { listener.onSmartComponentEditingFinished(this, accepted); });
    if (self != nullptr && types)
        SetTextEditable(false);
}

void BrowserCombobox::ClickButton()
{
    if (mButton != nullptr)
        mButton->SimulateClick();
}

bool BrowserCombobox::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::downKey && !HasCommandModifier(key))
    {
        ClickButton();
        return true;
    }
    return SmartComponent::keyPressed(key);
}

bool BrowserCombobox::onSmartComponentArrowKey(DeclarativeUI::SmartComponent* component, bool up)
{
    if (component != mButton || mButton == nullptr || up)
        return false;
    ClickButton();
    return true;
}

void BrowserCombobox::focusGained(juce::Component::FocusChangeType cause)
{
    if (mTextBox != nullptr)
        mTextBox->StartEditing();
    SmartComponent::focusGained(cause);
}

void BrowserCombobox::focusLost(juce::Component::FocusChangeType cause)
{
    if (mTextBox != nullptr)
        mTextBox->focusLost(cause);
    SmartComponent::focusLost(cause);
}

// ---- Enablement and ellipsis ---------------------------------------------------------------------

bool BrowserCombobox::HasEllipsizedText() const
{
    return mTextBox != nullptr && mTextBox->GetEditorConst().getText().toStdString() != mTextBox->GetText();
}

void BrowserCombobox::FitButtonWidth()
{
    if (mButton != nullptr && !mFixedButtonWidth)
        mButton->SetWidth(getHeight());
}

void BrowserCombobox::ResizeForButton(bool buttonShown)
{
    if (mTextBox != nullptr)
        mTextBox->SetWidth(mTextBox->getWidth() + (buttonShown ? -getHeight() : getHeight()));
    FitButtonWidth();
}

void BrowserCombobox::enablementChanged()
{
    bool enabledChain = true;
    for (const juce::Component* each = this; each != nullptr; each = each->getParentComponent())
        enabledChain = enabledChain && each->isEnabled();
    const bool disabled = !enabledChain && !GetReactToMouseWhenDisabled();
    const bool ellipsize = mTextBox != nullptr && mTextBox->GetTextPart().GetEllipsize();
    const bool buttonWasShown = mButton != nullptr && mButton->isVisible();
    if (disabled)
    {
        if (mTextBox != nullptr)
        {
            mTextBox->setEnabled(false);
            mTextBox->SetEditable(false);
        }
        if (mButton != nullptr)
        {
            mButton->setEnabled(false);
            mButton->setVisible(false);
        }
    }
    else
    {
        // A types box stays read-only but for a new subtype being typed.
        SetTextEditable(mListKind != ListKind::eTypes);
        if (mTextBox != nullptr)
            mTextBox->setEnabled(true);
        if (mButton != nullptr)
        {
            mButton->setEnabled(true);
            mButton->setVisible(true);
        }
    }
    const bool buttonShown = mButton != nullptr && mButton->isVisible();
    if (ellipsize)
    {
        // The text box takes the room of a hidden button and gives it back.
        if (mTextBox != nullptr && buttonWasShown != buttonShown)
            mTextBox->SetWidth(mTextBox->getWidth() + (buttonShown ? -getHeight() : getHeight()));
        FitButtonWidth();
        mEllipsis = HasEllipsizedText();
    }
    SmartComponent::enablementChanged();
}

} // namespace Quenmar::JuceQuenmarLib
