#include "PresetBrowser/Views/PresetSavePopup.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Catalogue/PresetTaxonomy.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/CharacteristicChoices.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/PresetNameOnDisk.h"
#include "PresetBrowser/Views/BrowserCombobox.h"
#include "PresetBrowser/Views/EditableSmartFilledComponent.h"
#include "PresetBrowser/Views/PresetTextAlphabets.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "Utils/TextUtilities.h"
#include "widgets/textbox/TextBox.h"

#include <algorithm>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const char* const kCategory = "preset";
const char* const kNameCharacters = kPresetNameAlphabet;
const char* const kExtendedCharacters = kPresetCommentAlphabet;
const char* const kFactoryBank = "Factory";
const char* const kUserBank = "User";
const char* const kTemplateType = "Template";
const char* const kDefaultSubtype = "Default";
const char* const kCustomType = "Custom";
const char* const kHostDisplayName = "Corvane";
const char* const kFactoryOverwriteQuestion =
    "You are trying to save a modified USER preset under a FACTORY preset with the SAME PRESET and BANK "
    "name. This will erase the FACTORY preset. Are you sure you want to overwrite it ? This operation "
    "cannot be reverted.";
const char* const kExistsQuestion = "The preset you chose already exists";
const char* const kOverwriteQuestionEnd =
    ". Are you sure you want to overwrite it ? This operation cannot be reverted.";

/// The instrument whose preset names are shorter.
constexpr std::int32_t kShortNameInstrument = 66;
constexpr int kShortNameLength = 13;
constexpr int kNameLength = 32;
constexpr int kPeopleNameLength = 21;
constexpr int kBankLength = 24;
constexpr int kTypeLength = 20;
constexpr int kCommentLength = 250;
constexpr std::int32_t kMultiMode = 1;
constexpr int kAllBanks = 2;
constexpr int kUserBanks = 1;
constexpr int kAnyPresetMode = 2;

constexpr std::uint8_t kDefaultOptions =
    ATopLevelComponent::kCloseOnClick | ATopLevelComponent::kCloseOnEscape |
    ATopLevelComponent::kDarkeningParent | ATopLevelComponent::kCenterOnOpening;

/// Space, tab, line feed, vertical tab, form feed and carriage return: the
/// blanks of the classic locale.
std::string Trimmed(const std::string& text)
{
    return TrimWhitespace(text, std::locale::classic());
}

std::string EditorText(const TextBox* box)
{
    return box != nullptr ? box->GetEditorConst().getText().toStdString() : std::string();
}

std::string EditorText(const BrowserCombobox* combobox)
{
    return combobox != nullptr ? combobox->GetEnteredText() : std::string();
}

void SetField(TextBox* box, const std::string& text)
{
    if (box != nullptr)
        box->SetTextBoxText(text);
}

template <class Widget> Widget* FindAs(DeclarativeUI::SmartComponent& parent, const std::string& name)
{
    return dynamic_cast<Widget*>(parent.FindChild(name, true));
}
} // namespace

PresetSavePopup::PresetSavePopup(const std::string& name, IPresetManager* manager)
    : ATopLevelComponent(name, kDefaultOptions), PresetSaveAsHelper(manager, PresetDataId())
{
}

PresetSavePopup::~PresetSavePopup()
{
    stopTimer();
}

std::unique_ptr<PresetSavePopup> PresetSavePopup::Create(const Node& node, const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    auto popup = std::make_unique<PresetSavePopup>(name, shared.GetPresetManager());
    popup->ReadAttributes(node, name, shared);
    const Node* style = shared.GetPredefinedStyleNode(&node);
    popup->mEditableCharacteristics = XMLUtils::GetBoolAttribute("editable-characteristics", &node, style,
                                                                 true, shared.GetDoubleConstants());
    return popup;
}

PresetBrowserController& PresetSavePopup::RequireController() const
{
    return PresetManager::RequirePresetBrowserController(mPresetManager);
}

// ---- Building ------------------------------------------------------------------------------------

void PresetSavePopup::FindChildren()
{
    const std::string name = getName().toStdString();
    mName = FindAs<TextBox>(*this, name + kNameSuffix);
    mAuthor = FindAs<TextBox>(*this, name + kAuthorSuffix);
    mArtist = FindAs<TextBox>(*this, name + kArtistSuffix);
    mBank = FindAs<BrowserCombobox>(*this, name + kPackSuffix);
    mType = FindAs<BrowserCombobox>(*this, name + kTypeSuffix);
    mComment = FindAs<TextBox>(*this, name + kCommentSuffix);
    mCancel = FindAs<ButtonBase>(*this, name + kCancelSuffix);
    mOk = FindAs<ButtonBase>(*this, name + kOkSuffix);
    mTitle = FindChild(name + kTitleSuffix, true);
    if (mName == nullptr || mAuthor == nullptr || mBank == nullptr || mType == nullptr ||
        mComment == nullptr || mCancel == nullptr || mOk == nullptr || mTitle == nullptr)
        QUENMAR_THROW("Missing mandatory components in PresetSavePopup");
}

void PresetSavePopup::InitAfterAllGUILoaded()
{
    ATopLevelComponent::InitAfterAllGUILoaded();
    const DeclarativeUI::SShared* shared = GetSharedRegistry();
    if (shared != nullptr && shared->IsHosted())
        return;
    FindChildren();
    mAuthor->SetInputRestriction(kPeopleNameLength, kNameCharacters);
    if (mArtist != nullptr)
        mArtist->SetInputRestriction(kPeopleNameLength, kNameCharacters);
    if (TextBox* typeText = mType->GetTextBox())
        typeText->SetInputRestriction(kTypeLength, kExtendedCharacters);
    mComment->SetInputRestriction(kCommentLength, kExtendedCharacters);
    FindCharacteristicsLists();
    // A new bank is typed in (within the limit each opening sets); a type is
    // chosen from the menu, its text typed only for a new subtype.
    mBank->SetTextEditable(true);
    mType->SetTextEditable(false);
    for (DeclarativeUI::SmartComponent* child : std::initializer_list<DeclarativeUI::SmartComponent*>{
             mArtist, mName, mAuthor, mBank, mType, mComment, mCancel, mOk})
        if (child != nullptr)
            child->AddListener(this);
    if (shared != nullptr)
        FindPopups(*shared);
    // A GUI whose message pop-up is a plain child of the panel, not
    // registered as shared, still has it: found by name from the top.
    if (mMessagePopup == nullptr)
    {
        DeclarativeUI::SmartComponent* top = this;
        while (DeclarativeUI::SmartComponent* above = top->FindSmartAncestor())
            top = above;
        mMessagePopup = dynamic_cast<MessagePopup*>(top->FindChild(kMessagePopupName, true));
    }
}

void PresetSavePopup::FindCharacteristicsLists()
{
    for (CharacteristicsList& each : mCharacteristics)
        each.mChoices->ClearViews();
    mCharacteristics.clear();
    const std::string prefix = getName().toStdString() + kCharacteristicsSuffix;
    for (const char* category : kCharacteristicCategories)
    {
        auto* list = FindAs<SmartFilledComponent>(*this, prefix + category);
        if (list == nullptr)
            continue;
        if (auto* editable = dynamic_cast<EditableSmartFilledComponent*>(list))
            editable->SetEditInputRestrictions(kNameCharacters);
        CharacteristicsList entry{category, list, std::make_unique<CharacteristicChoices>(category)};
        entry.mChoices->Bind(list);
        mCharacteristics.push_back(std::move(entry));
    }
}

SmartFilledComponent* PresetSavePopup::GetCharacteristicsList(const std::string& category) const
{
    for (const CharacteristicsList& each : mCharacteristics)
        if (each.mCategory == category)
            return each.mList;
    return nullptr;
}

CharacteristicChoices* PresetSavePopup::GetCharacteristicChoices(const std::string& category) const
{
    for (const CharacteristicsList& each : mCharacteristics)
        if (each.mCategory == category)
            return each.mChoices.get();
    return nullptr;
}

// ---- Opening -------------------------------------------------------------------------------------

std::vector<std::string> PresetSavePopup::GetSelectableBanks()
{
    PresetBrowserController& controller = RequireController();
    return mPresetManager->IsSoundDesignMode()
               ? controller.GetBankNames(kAllBanks, kAnyPresetMode,
                                         static_cast<int>(PresetBrowserController::kOwnInstrumentId))
               : controller.GetBankNamesByKey(kUserBanks);
}

std::map<std::string, std::vector<std::string>> PresetSavePopup::GetCharacteristicsByCategory()
{
    std::map<std::string, std::vector<std::string>> byCategory;
    RequireController().GetCharacteristicsByType(byCategory);
    return byCategory;
}

void PresetSavePopup::FillCharacteristics(const PresetDataId& preset)
{
    if (mCharacteristics.empty())
        return;
    std::vector<std::string> presetNames;
    for (const auto& category : preset.mCharacteristics)
        presetNames.insert(presetNames.end(), category.second.begin(), category.second.end());
    const std::map<std::string, std::vector<std::string>> byCategory = GetCharacteristicsByCategory();
    for (CharacteristicsList& each : mCharacteristics)
    {
        const auto names = byCategory.find(each.mCategory);
        if (names == byCategory.end())
            continue;
        // An editable list offers its add item after the names, unless the pop-up says not.
        if (dynamic_cast<EditableSmartFilledComponent*>(each.mList) != nullptr)
            each.mList->SetLastElementShown(mEditableCharacteristics);
        each.mChoices->SetChoices(names->second);
        each.mChoices->ChooseAmong(presetNames);
    }
}

bool PresetSavePopup::PresetExists(const PresetDataId& preset)
{
    return RequireController().PresetExists(preset, true);
}

std::string PresetSavePopup::BankToShow(const PresetDataId& preset)
{
    const std::vector<std::string> banks = GetSelectableBanks();
    if (preset.mPack == kFactoryBank)
        return mPresetManager->IsSoundDesignMode() ? kFactoryBank : kUserBank;
    if (std::find(banks.begin(), banks.end(), preset.mPack) != banks.end())
        return preset.mPack;
    return kUserBank;
}

std::string PresetSavePopup::MakeTitle(int part) const
{
    if (part > 0)
    {
        const unsigned instrument = static_cast<unsigned>(std::max(0, mSourceId.mInstrumentId));
        // A host's slot 0 is the host itself: its parts are slots 1 and 2, where
        // the other instruments number their parts from slot 0.
        const int slot = IsHostInstrument(instrument) ? part : part - 1;
        return "Save As (" + GetSlotParamPrefix(slot, instrument).second + ")";
    }
    if (mSourceId.mInstrumentId == kMultiHostInstrumentId && mSourceId.mMode == kMultiMode)
        return std::string("Save As ") + kHostDisplayName + " Preset";
    return "Save As";
}

void PresetSavePopup::Open(const PresetDataId& preset, SavePopupListener* listener, int part)
{
    if (mName == nullptr)
        return;
    mListener = listener;
    mSourceId = preset;
    mSourceId.mPlaylistPreset = 0;
    mName->SetInputRestriction(
        mSourceId.mInstrumentId == kShortNameInstrument ? kShortNameLength : kNameLength, kNameCharacters);
    if (TextBox* bankText = mBank->GetTextBox())
        bankText->SetInputRestriction(kBankLength, kNameCharacters);
    // The designer is offered as it stands: a copy of a factory preset records
    // where it came from (the original marks), and the user may name themself.
    SetField(mAuthor, preset.mSoundDesigner);
    SetField(mArtist, preset.mArtist);
    mBank->SetText(BankToShow(preset));
    mTitle->SetText(MakeTitle(part));
    if (!preset.mSubtype.empty())
        mType->SetText(preset.mSubtype);
    else
    {
        mType->mPreviousType = kTemplateType;
        mType->mCurrentType = kTemplateType;
        mType->SetText(kDefaultSubtype);
    }
    // The type of the save is decided again when it is made.
    mType->mNewItemMode = false;
    mType->mCurrentType.clear();
    SetField(mComment, preset.mComment);
    SetField(mName, preset.mName);
    FillCharacteristics(preset);
    mName->SetEditable(true);
}

void PresetSavePopup::Show()
{
    ATopLevelComponent::Show();
    startTimer(kFocusDelayMs);
}

void PresetSavePopup::Hide()
{
    stopTimer();
    ATopLevelComponent::Hide();
    if (mListener != nullptr)
        mListener->PopupClosed();
    if (mType != nullptr)
        mType->SetTextEditable(false);
}

void PresetSavePopup::timerCallback()
{
    stopTimer();
    if (mName == nullptr)
        return;
    mName->SetEditable(true);
    mName->SetEditing(true);
    mName->StartEditing();
}

// ---- Saving --------------------------------------------------------------------------------------

PresetDataId PresetSavePopup::MakePresetToSave()
{
    PresetDataId out = PresetSaveAsHelper::MakePresetToSave();
    out.mName = Trimmed(EditorText(mName));
    out.mSoundDesigner = Trimmed(EditorText(mAuthor));
    if (mArtist != nullptr)
        out.mArtist = Trimmed(EditorText(mArtist));
    out.mPack = Trimmed(EditorText(mBank));
    out.mSubtype = Trimmed(EditorText(mType));
    out.mType = mType != nullptr ? mType->mCurrentType : std::string();
    if (out.mType.empty())
    {
        std::optional<std::string> found = PresetTaxonomy::GetTypeOfSubtype(
            static_cast<unsigned>(std::max(0, out.mInstrumentId)), out.mSubtype);
        // A subtype of the user's own, left as it was opened, keeps the type
        // it was saved under: the tables cannot know it.
        if (!found && out.mSubtype == mSourceId.mSubtype && !mSourceId.mType.empty())
            found = mSourceId.mType;
        if (found)
        {
            out.mType = *found;
            if (mType != nullptr)
            {
                mType->mCurrentType = *found;
                mType->mPreviousType = *found;
            }
        }
        else
            out.mType = kCustomType;
    }
    out.mComment = EditorText(mComment);
    out.mCharacteristics.clear();
    for (const CharacteristicsList& each : mCharacteristics)
        out.mCharacteristics[each.mCategory] = each.mChoices->GetChosenNames();
    return out;
}

bool PresetSavePopup::CheckPresetInformation(const PresetDataId& id)
{
    const SaveCheckResult check = mPresetManager->CheckPresetSaveInfo(id);
    if (check.mOk)
        return false;
    ShowMessagePopup(check.mTitle, check.mMessage);
    return true;
}

bool PresetSavePopup::CheckCaseSensitiveOverwrite(const PresetDataId& id)
{
    // The disk decides whether a name takes another preset's file: a
    // case-sensitive one holds "Pad" and "pad" side by side.
    if (!RequireController().TakesAnotherFile(RequireController().GetModel().GetPresetsFolder(), id))
        return false;
    ShowMessagePopup(kCaseOverwriteTitle, kCaseOverwriteMessage);
    return true;
}

bool PresetSavePopup::ConfirmFactoryOverwrite(const PresetDataId& id)
{
    if (!mPresetManager->IsSoundDesignMode() || mSourceId.mIsFactory || !PresetExists(id))
        return false;
    AskOverwrite(kFactoryOverwriteQuestion);
    return true;
}

bool PresetSavePopup::ConfirmOverwrite(const PresetDataId& id)
{
    if (!PresetExists(id))
        return false;
    AskOverwrite(std::string(kExistsQuestion) + (mPresetManager->IsSoundDesignMode() ? " (FACTORY)" : "") +
                 kOverwriteQuestionEnd);
    return true;
}

void PresetSavePopup::AskOverwrite(const std::string& question)
{
    Hide();
    MessagePopup* popup = GetMessagePopup();
    if (popup == nullptr)
    {
        PresetLog::Log(kCategory, LogLevel::Notice, "no message pop-up to confirm an overwrite: not saved");
        return;
    }
    juce::Component::SafePointer<PresetSavePopup> self(this);
    AskOkCancel(
        popup, *this, {}, question,
        [self]
        {
            if (self != nullptr && self->mListener != nullptr)
                self->mListener->PopupSaveOk(self->MakePresetToSave(), true);
            return true;
        },
        IMessagePopup::kSave);
    popup->GetButtonSlot(1).mCallback = [self]
    {
        if (self == nullptr)
            return true;
        self->Show();
        PresetLog::Log(kCategory, LogLevel::Info,
                       "save action canceled by the user to not overwrite another preset ",
                       self->MakePresetToSave().ToDebugString());
        return true;
    };
}

void PresetSavePopup::Save()
{
    if (mName == nullptr)
        return;
    const PresetDataId id = MakePresetToSave();
    if (CheckPresetInformation(id) || CheckCaseSensitiveOverwrite(id) || ConfirmFactoryOverwrite(id) ||
        ConfirmOverwrite(id))
        return;
    juce::Component::SafePointer<PresetSavePopup> self(this);
    if (mListener != nullptr)
        mListener->PopupSaveOk(id, true);
    if (self != nullptr)
        Hide();
}

// ---- Children ------------------------------------------------------------------------------------

void PresetSavePopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                              const juce::MouseEvent& event)
{
    if (component == nullptr)
        return;
    if (component == mCancel)
        Hide();
    else if (component == mOk)
        Save();
    else
        ATopLevelComponent::onSmartComponentClicked(component, event);
}

void PresetSavePopup::onSmartComponentEditingFinished(DeclarativeUI::SmartComponent* component, bool accepted)
{
    if (!accepted || component == nullptr)
        return;
    if (component == mName || component == mAuthor || (component == mArtist && mArtist != nullptr))
    {
        auto* box = static_cast<TextBox*>(component);
        box->SetTextBoxText(Trimmed(EditorText(box)));
    }
    else if (component == mBank)
        mBank->SetText(Trimmed(mBank->GetEnteredText()));
}

void PresetSavePopup::onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component)
{
    Save();
    if (component == mType && mType != nullptr)
        mType->SetTextEditable(false);
}

} // namespace Quenmar::JuceQuenmarLib
