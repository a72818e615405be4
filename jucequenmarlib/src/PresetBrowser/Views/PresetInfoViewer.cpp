#include "PresetBrowser/Views/PresetInfoViewer.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/Catalogue/PresetTaxonomy.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/CharacteristicChoices.h"
#include "PresetBrowser/ScopedTransaction.h"
#include "PresetBrowser/Views/BrowserCombobox.h"
#include "PresetBrowser/Views/EditableSmartFilledComponent.h"
#include "PresetBrowser/Views/PresetBrowser.h"
#include "PresetBrowser/Views/PresetTextAlphabets.h"
#include "PresetBrowser/Views/SmartFilledComponent.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "widgets/textbox/TextBox.h"

#include <algorithm>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

const std::vector<std::pair<std::string, std::string>> PresetInfoViewer::kSetLists = {
    {"Styles", "Characteristics Set Styles"},
    {"Genres", "Characteristics Set Genres"},
    {"Characteristics", "Characteristics Set Characteristics"},
};

namespace
{
const char* const kRegistryContext = "PresetInfoViewer";
const char* const kModifiedMark = "*";
/// The instrument whose preset names are shorter.
constexpr int kShortNameInstrument = 66;
constexpr int kShortNameLength = 13;
constexpr int kNameLength = 32;
constexpr int kCommentLength = 250;
constexpr int kPeopleNameLength = 21;
constexpr int kTypeLength = 20;
constexpr int kPackLength = 24;
constexpr int kSeveral = 2;
/// "d" and "SaveAndLoadNextPreset" step one preset on.
constexpr int kNextPreset = 1;

std::string TextOf(const TextBox* box)
{
    return box != nullptr ? box->GetEditorConst().getText().toStdString() : std::string();
}

std::string Trimmed(const std::string& text)
{
    return juce::String::fromUTF8(text.c_str()).trim().toStdString();
}

std::string KeyText(std::int64_t key)
{
    return key >= 1 ? std::to_string(key) : std::string();
}

void SetShownText(TextBox* box, const std::string& text, const std::string& whenEmpty)
{
    if (box == nullptr)
        return;
    box->SetEmptyText(whenEmpty);
    if (TextOf(box) != text)
        box->SetTextBoxText(text);
    box->repaint();
}

void EndEdit(TextBox* box)
{
    if (box != nullptr && box->IsEditing())
        box->SetEditing(false);
}

std::vector<std::string> SortedNames(const std::map<std::string, std::vector<std::string>>& byCategory)
{
    std::vector<std::string> names;
    for (const auto& category : byCategory)
        names.insert(names.end(), category.second.begin(), category.second.end());
    std::stable_sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}
} // namespace

PresetInfoViewer::PresetInfoViewer(const std::string& name, IPresetManager* manager)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mManager(manager),
      mController(nullptr), mSummary(std::make_unique<CharacteristicChoices>("Characteristics"))
{
    RegisterSignalsAndSlots();
    mController = &RequireController();
    mManager->AddListener(static_cast<IPresetManager::IListener*>(this));
    setWantsKeyboardFocus(true);
}

PresetInfoViewer::~PresetInfoViewer()
{
    EndConnections();
    if (mManager != nullptr)
        mManager->RemoveListener(static_cast<IPresetManager::IListener*>(this));
}

std::unique_ptr<DeclarativeUI::SmartComponent> PresetInfoViewer::Create(const std::string& name,
                                                                        DeclarativeUI::SShared& shared)
{
    auto viewer = std::make_unique<PresetInfoViewer>(name, shared.GetPresetManager());
    // The message pop-up and the set lists are looked up there once the whole GUI is built.
    viewer->SetSharedRegistry(&shared);
    return viewer;
}

PresetBrowserController& PresetInfoViewer::RequireController() const
{
    return PresetManager::RequirePresetBrowserController(mManager);
}

void PresetInfoViewer::RegisterSignalsAndSlots()
{
    using Void = std::function<void()>;
    using TextAndInt = std::function<void(const std::string&, int)>;
    RegisterSignal<>("Save", &mSaveSignal);
    // Offered to the GUI description like the toolbar's; the viewer itself never saves as.
    RegisterSignal<>("SaveAs", &mSaveAsSignal);
    RegisterSignal<>("DisableEdit", &mDisableEditSignal);
    const TextAndInt toggle = [this](const std::string& name, int state)
    { ToggleCharacteristic(name, state > 0); };
    RegisterSlot<const std::string&, int>("AddOrRemoveCharacteristicsView", toggle);
    RegisterSlot<const std::string&, int>("AddOrRemoveCharacteristicsSet", toggle);
    RegisterSlot<>("UpdateInfo", Void([this] { UpdateInfo(); }));
    RegisterSlot<const std::string&, int>("component-event",
                                          TextAndInt([this](const std::string&, int) { UpdateInfo(); }));
    RegisterSlot<>("SaveChanges", Void([this] { SaveChanges(); }));
    RegisterSlot<int>("SavePreset", std::function<void(int)>([this](int save) { SavePreset(save); }));
    RegisterSlot<>("delete-preset", Void([this] { AskToDelete(); }));
    RegisterSlot<>("SaveAndLoadNextPreset", Void(
                                                [this]
                                                {
                                                    SaveChanges();
                                                    LoadNextPreset();
                                                }));
    RegisterSlot<int>("ToggleEdit", std::function<void(int)>([this](int on) { SetEditable(on != 0); }));
}

// ---- Building ------------------------------------------------------------------------------------

void PresetInfoViewer::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mSummaryList = dynamic_cast<SmartFilledComponent*>(FindChild(kSummaryList, true));
    if (mSummaryList == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + kSummaryList +
                                 " for the characteristics not found");
    mSummaryOffersLastElement = mSummaryList->IsLastElementShown();
    mSummary->Bind(mSummaryList);
    BindEditors();
}

void PresetInfoViewer::BindEditors()
{
    const auto required = [this](const char* name) -> DeclarativeUI::SmartComponent&
    {
        DeclarativeUI::SmartComponent* found = FindChild(name, true);
        if (found == nullptr)
            throw std::runtime_error(std::string("Mandatory component ") + name + " not found");
        return *found;
    };
    const auto textBox = [&required](const char* name) -> TextBox*
    {
        auto* box = dynamic_cast<TextBox*>(&required(name));
        if (box == nullptr)
            throw std::runtime_error(std::string("Mandatory component ") + name + " not found");
        return box;
    };
    const auto selector = [&required](const char* name) -> BrowserCombobox*
    {
        auto* combobox = dynamic_cast<BrowserCombobox*>(&required(name));
        if (combobox == nullptr)
            throw std::runtime_error(std::string("Mandatory component ") + name + " not found");
        return combobox;
    };
    mComments = textBox(kCommentsEditor);
    mComments->SetInputRestriction(kCommentLength, kPresetCommentAlphabet);
    mName = textBox(kNameEditor);
    SetNameRestriction(false, mManager->GetCurrentPreset().mId.mInstrumentId);
    mSoundDesigner = textBox(kSoundDesignerEditor);
    mSoundDesigner->SetInputRestriction(kPeopleNameLength, kPresetNameAlphabet);
    mArtist = dynamic_cast<TextBox*>(FindChild(kArtistEditor, true));
    if (mArtist != nullptr)
    {
        mArtist->SetInputRestriction(kPeopleNameLength, kPresetNameAlphabet);
        mArtist->setEnabled(mManager->IsSoundDesignMode());
    }
    mType = selector(kTypeSelector);
    mPack = selector(kPackSelector);
    if (TextBox* typeText = mType->GetTextBox())
        typeText->SetInputRestriction(kTypeLength, kPresetCommentAlphabet);
    if (TextBox* packText = mPack->GetTextBox())
        packText->SetInputRestriction(kPackLength, kPresetNameAlphabet);
    mType->setEnabled(false);
    mPack->setEnabled(false);
    mPlaylistTitle = FindChild(kPlaylistTitle, true);
    for (TextBox* box : {mComments, mName, mSoundDesigner, mArtist})
    {
        if (box == nullptr)
            continue;
        box->AddListener(this);
        if (!box->isEnabled())
            box->SetEditable(false);
    }
    mType->AddListener(this);
    mPack->AddListener(this);
}

void PresetInfoViewer::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    const DeclarativeUI::SShared* shared = GetSharedRegistry();
    if (shared == nullptr)
        return;
    mMessagePopup = shared->GetRequiredComponentAs<MessagePopup>("MessagePopup", kRegistryContext, "");
    mSetLists.clear();
    for (const auto& [category, listName] : kSetLists)
    {
        auto* list = shared->GetRequiredComponentAs<SmartFilledComponent>(listName, kRegistryContext, "");
        if (auto* editable = dynamic_cast<EditableSmartFilledComponent*>(list))
            editable->SetEditInputRestrictions(kPresetNameAlphabet);
        SetList entry{category, list, std::make_unique<CharacteristicChoices>(category)};
        entry.mChoices->Bind(list);
        mSetLists.push_back(std::move(entry));
    }
    mCatalogue.clear();
    mController->GetCharacteristicsByType(mCatalogue);
}

void PresetInfoViewer::InitAsynchronouslyAtTheEnd()
{
    SmartComponent::InitAsynchronouslyAtTheEnd();
    UpdateInfo();
    RefreshEditability();
}

// ---- Showing -------------------------------------------------------------------------------------

int PresetInfoViewer::SelectedRowCount() const
{
    IPresetBrowserPanel* panel = mController->GetBrowserPanel();
    return panel != nullptr ? panel->GetSelectedRowCount() : 0;
}

std::vector<std::string> PresetInfoViewer::SelectedKeys() const
{
    std::vector<std::string> keys;
    const PresetBrowserModel& model = mController->GetModel();
    const auto& rows = model.GetResultRows();
    for (const int row : model.mSelectedRows)
        if (row >= 0 && static_cast<std::size_t>(row) < rows.size())
            keys.push_back(std::to_string(rows[static_cast<std::size_t>(row)].mKey));
    return keys;
}

void PresetInfoViewer::UpdateInfo()
{
    mController = &RequireController();
    if (mController->GetBrowserPanel() == nullptr || mName == nullptr)
        return;
    if (SelectedRowCount() < kSeveral)
        mInfo = InfoOfCurrentPreset();
    else
        mInfo = mController->GetPresetInfoFields(SelectedKeys());
    FillEditors(mInfo);
    mEditable = CanEdit();
    RefreshEditability();
}

PresetInfoFields PresetInfoViewer::InfoOfCurrentPreset()
{
    const PresetDataId& id = mManager->GetCurrentPreset().mId;
    PresetBrowserModel& model = mController->GetModel();
    PresetInfoFields info;
    info.mName = id.mName;
    info.mComment = id.mComment;
    info.mPackName = id.mPack;
    info.mSoundDesigner = id.mSoundDesigner;
    info.mArtist = id.mArtist;
    info.mTypeName = id.mType;
    info.mSubtypeName = id.mSubtype;
    info.mCharacteristics = id.mCharacteristics;
    info.mInstrumentKey = std::to_string(id.mInstrumentId);
    info.mFavorite = id.mIsFavorite ? "1" : "0";
    info.mFactory = id.mIsFactory;
    info.mPlaylistPreset = id.mPlaylistPreset != 0;
    info.mTypeId = KeyText(model.GetTypeKey(info.mTypeName));
    info.mSubtypeId = KeyText(model.GetSubtypeKey(info.mSubtypeName, info.mTypeName));
    info.mPackId = KeyText(model.GetPackKey(info.mPackName, mManager->IsSoundDesignMode()));
    TakePlaylistEntry(info);
    FindKeyOfCurrentPreset(info);
    return info;
}

void PresetInfoViewer::TakePlaylistEntry(PresetInfoFields& info)
{
    const IPlaylistController* playlists = mController->GetPlaylistController();
    if (playlists == nullptr)
        return;
    const std::vector<PlaylistEntry>& entries = playlists->GetEntries();
    const int current = playlists->GetCurrentEntryIndex();
    if (current < 0 || static_cast<std::size_t>(current) >= entries.size())
        return;
    const PlaylistEntry& entry = entries[static_cast<std::size_t>(current)];
    if (entry.mName != info.mName || entry.mPath.empty())
        return;
    // The playlist's own copy of the preset is the one shown and edited.
    info.mFilePath = entry.mPath;
    if (mPlaylistTitle != nullptr)
    {
        const auto [song, preset] = playlists->GetCurrentSongAndPreset();
        mPlaylistTitle->SetText(song + ": " + preset);
        mPlaylistTitle->repaint();
    }
}

void PresetInfoViewer::FindKeyOfCurrentPreset(PresetInfoFields& info)
{
    // Every value is bound: names and paths come from preset files.
    SqlStatement query{"SELECT pi.key_id FROM Preset_Id pi ", {}};
    if (!info.mFilePath.empty())
        AppendSql(query, {"WHERE pi.file_path = ? AND pi.name = ?", {info.mFilePath, info.mName}});
    else
    {
        const std::int64_t instrument = std::strtoll(info.mInstrumentKey.c_str(), nullptr, 10);
        AppendSql(query,
                  {"INNER JOIN Packs p ON p.key_id = pi.pack INNER JOIN Instruments i ON i.key_id = "
                   "pi.instrument_key WHERE p.name = ? AND (i.key_id = ? OR pi.instrument_key_part1 = ? "
                   "OR pi.instrument_key_part2 = ?) AND pi.name = ? AND p.factory = ? AND "
                   "pi.hide_in_browser = ?",
                   {info.mPackName, instrument, instrument, instrument, info.mName,
                    std::int64_t{info.mFactory}, std::int64_t{info.mPlaylistPreset}}});
    }
    std::string found;
    mController->GetModel().GetDatabase().Execute(query,
                                                  [&found](int count, const char* const* values)
                                                  {
                                                      if (count >= 1)
                                                          found = values[0] != nullptr ? values[0] : "";
                                                  });
    if (!found.empty())
        info.mKeys.push_back(found);
}

std::map<std::string, std::vector<std::string>>
PresetInfoViewer::StoredCharacteristics(const std::vector<std::string>& presets) const
{
    std::map<std::string, std::vector<std::string>> byCategory;
    std::vector<SqlValue> keys;
    for (const std::string& key : presets)
        keys.emplace_back(static_cast<std::int64_t>(std::strtoll(key.c_str(), nullptr, 10)));
    if (keys.empty())
        return byCategory;
    mController->GetModel().GetDatabase().Execute(
        {"SELECT DISTINCT c.name, ct.name FROM Characteristics c INNER JOIN Characteristics_Types ct ON "
         "ct.key_id = c.type_key INNER JOIN Preset_Characteristics pc ON pc.characteristic_key = c.key_id "
         "WHERE pc.preset_key IN (" +
             SqlPlaceholders(keys.size()) + ") ORDER BY c.name ASC",
         keys},
        [&byCategory](int count, const char* const* values)
        {
            if (count >= 2 && values[0] != nullptr && values[1] != nullptr)
                byCategory[values[1]].emplace_back(values[0]);
        });
    return byCategory;
}

void PresetInfoViewer::FillEditors(const PresetInfoFields& info)
{
    mToggled.clear();
    const bool several = info.mKeys.size() >= kSeveral;
    const std::string multiple = several ? kMultipleSelection : "";
    const std::string nameWhenEmpty =
        several ? std::string(kMultipleSelection) + " (" + std::to_string(info.mKeys.size()) + ")" : "";
    SetShownText(mName, info.mName, nameWhenEmpty);
    SetShownText(mSoundDesigner, info.mSoundDesigner, multiple);
    SetShownText(mArtist, info.mArtist, multiple);
    SetShownText(mComments, info.mComment, multiple);
    ShowCharacteristics(several ? StoredCharacteristics(info.mKeys) : info.mCharacteristics);

    ShowStoredType(info);
    if (TextBox* typeBox = mType->GetTextBox())
        typeBox->SetEmptyText(multiple);
    mPack->SetText((info.mDifferingFields & PresetInfoFields::kPackIdBit) != 0 ? std::string()
                                                                               : info.mPackName);
    if (TextBox* packBox = mPack->GetTextBox())
        packBox->SetEmptyText(multiple);
    mType->repaint();
    mPack->repaint();
}

void PresetInfoViewer::ShowStoredType(const PresetInfoFields& info)
{
    const bool typeDiffers =
        (info.mDifferingFields & (PresetInfoFields::kTypeIdBit | PresetInfoFields::kSubtypeIdBit)) != 0;
    const std::string typeText = typeDiffers                  ? std::string()
                                 : !info.mSubtypeName.empty() ? info.mSubtypeName
                                                              : info.mTypeName;
    mType->SetText(typeText);
    mType->mCurrentType = typeDiffers ? std::string() : info.mTypeName;
    mType->mPreviousType = mType->mCurrentType;
    // A new subtype typed for the presets shown before is not resumed on these.
    mType->mNewItemMode = false;
}

void PresetInfoViewer::ShowCharacteristics(const std::map<std::string, std::vector<std::string>>& shown)
{
    const std::vector<std::string> names = SortedNames(shown);
    mSummary->SetChoices(names);
    mSummary->ChooseAmong(names);
    for (SetList& each : mSetLists)
    {
        const auto offered = mCatalogue.find(each.mCategory);
        if (offered == mCatalogue.end())
            continue;
        each.mChoices->SetChoices(offered->second);
        each.mChoices->ChooseAmong(names);
    }
}

void PresetInfoViewer::ShowChosenInSummary()
{
    std::map<std::string, std::vector<std::string>> chosen;
    for (const SetList& each : mSetLists)
        chosen[each.mCategory] = each.mChoices->GetChosenNames();
    const std::vector<std::string> names = SortedNames(chosen);
    mSummary->SetChoices(names);
    mSummary->ChooseAmong(names);
}

// ---- Editability -----------------------------------------------------------------------------------

bool PresetInfoViewer::CanEdit() const
{
    if (mInfo.mKeys.size() >= kSeveral && mInfo.mFactory && !mManager->IsSoundDesignMode())
        return false;
    return mController->CanOverwriteCurrentPreset();
}

void PresetInfoViewer::RefreshEditability()
{
    const PresetDataId& current = mManager->GetCurrentPreset().mId;
    // A single shown as a multi exists as such only in memory: no file or row holds it.
    SetEditable(CanEdit() && !current.mConvertedToMulti);
    if (current.mPlaylistPreset != 0 && mPack != nullptr)
        mPack->setEnabled(false);
}

void PresetInfoViewer::SetEditable(bool editable)
{
    if (mName == nullptr)
        return;
    const PresetDataId& current = mManager->GetCurrentPreset().mId;
    const bool playlist = current.mPlaylistPreset != 0;
    mName->setEnabled(editable && mInfo.mKeys.size() == 1 && !playlist);
    mName->SetEditable(mName->isEnabled());
    mPack->setEnabled(editable && !playlist);
    for (TextBox* box : {mComments, mSoundDesigner, mArtist})
        if (box != nullptr)
        {
            box->setEnabled(editable);
            box->SetEditable(editable);
        }
    mType->setEnabled(editable);
    mSummaryList->setEnabled(editable);
    // The list offers its add item only while the presets can be edited.
    if (mSummaryOffersLastElement && mSummaryList->IsLastElementShown() != editable)
    {
        mSummaryList->SetLastElementShown(editable);
        ShowCharacteristics(mInfo.mKeys.size() >= kSeveral ? StoredCharacteristics(mInfo.mKeys)
                                                           : mInfo.mCharacteristics);
    }
    if (editable)
    {
        SetNameRestriction(false, current.mInstrumentId);
        if (TextBox* packText = mPack->GetTextBox())
            packText->SetInputRestriction(kPackLength, kPresetNameAlphabet);
    }
    else
        mDisableEditSignal();
}

void PresetInfoViewer::SetNameRestriction(bool withModifiedMark, int instrumentId)
{
    const int length = instrumentId == kShortNameInstrument ? kShortNameLength : kNameLength;
    mName->SetInputRestriction(withModifiedMark ? length + 1 : length,
                               withModifiedMark ? juce::String(kPresetNameAlphabet) + kModifiedMark
                                                : juce::String(kPresetNameAlphabet));
}

// ---- Saving --------------------------------------------------------------------------------------

std::pair<std::string, std::string> PresetInfoViewer::TypeAndSubtypeToSave()
{
    std::string type = mType->mCurrentType;
    std::string typed = Trimmed(mType->GetEnteredText());
    if (type.empty() && !typed.empty())
    {
        const std::optional<std::string> found =
            PresetTaxonomy::GetTypeOfSubtype(PresetBrowserController::kOwnInstrumentId, typed);
        if (found)
        {
            type = *found;
            mType->mCurrentType = type;
        }
    }
    if (typed == type)
        typed.clear();
    return {type, typed};
}

PresetInfoFields PresetInfoViewer::MakeRecordToSave()
{
    PresetBrowserModel& model = mController->GetModel();
    const bool designer = mManager->IsSoundDesignMode();
    const bool several = SelectedRowCount() >= kSeveral;
    std::string pack = Trimmed(mPack->GetEnteredText());
    std::string name = TextOf(mName);
    if (!name.empty() && name.back() == kModifiedMark[0])
        name.pop_back();
    name = Trimmed(name);
    const std::int64_t packKey = pack.empty() ? 0 : model.AddPack(pack, designer);

    const auto [type, subtype] = TypeAndSubtypeToSave();
    if (!type.empty())
    {
        model.AddType(type);
        // Also a type alone: its empty-named subtype is then known, as the presets given it need.
        model.AddSubtype(subtype, type);
    }
    if (TextBox* typeText = mType->GetTextBox())
        typeText->SetEditable(false);
    mType->SetText(subtype.empty() ? type : subtype);

    PresetInfoFields record;
    record.mName = name;
    record.mComment = TextOf(mComments);
    record.mTypeName = type;
    record.mTypeId = KeyText(model.GetTypeKey(type));
    record.mSubtypeName = subtype;
    std::int64_t subtypeKey = model.GetSubtypeKey(subtype, type);
    if (subtypeKey < 1)
    {
        record.mSubtypeName.clear();
        subtypeKey = model.GetSubtypeKey(record.mSubtypeName, type);
    }
    record.mSubtypeId = KeyText(subtypeKey);
    // Several presets keep their own type when the typed subtype is unknown.
    if (several && subtypeKey < 1)
    {
        record.mTypeName.clear();
        record.mTypeId.clear();
    }
    record.mPackName = pack;
    record.mPackId = KeyText(packKey);
    record.mSoundDesigner = TextOf(mSoundDesigner);
    if (mArtist != nullptr)
    {
        record.mArtist = TextOf(mArtist);
        record.mArtistRemoved = mInfo.mArtistRemoved;
        mInfo.mArtistRemoved = false;
    }
    // Several presets keep their own likes: the loaded preset's is not theirs.
    if (mInfo.mKeys.size() >= kSeveral)
        record.mFavorite = mInfo.mFavorite;
    else
        record.mFavorite = mManager->GetCurrentPreset().mId.mIsFavorite ? "1" : "0";
    record.mKeys = mInfo.mKeys;
    mName->SetTextBoxText(name);
    mPack->SetText(pack);

    // A field that differed across the selection and was left empty is not written.
    const std::pair<std::uint32_t, const std::string*> fields[] = {
        {PresetInfoFields::kNameBit, &record.mName},
        {PresetInfoFields::kCommentBit, &record.mComment},
        {PresetInfoFields::kTypeNameBit, &record.mTypeName},
        {PresetInfoFields::kTypeIdBit, &record.mTypeId},
        {PresetInfoFields::kSubtypeNameBit, &record.mSubtypeName},
        {PresetInfoFields::kSubtypeIdBit, &record.mSubtypeId},
        {PresetInfoFields::kPackNameBit, &record.mPackName},
        {PresetInfoFields::kPackIdBit, &record.mPackId},
        {PresetInfoFields::kSoundDesignerBit, &record.mSoundDesigner},
        {PresetInfoFields::kArtistBit, &record.mArtist},
        {PresetInfoFields::kFavoriteBit, &record.mFavorite},
    };
    for (const auto& [bit, value] : fields)
        if ((mInfo.mDifferingFields & bit) != 0 && value->empty())
            record.mDifferingFields |= bit;
    return record;
}

bool PresetInfoViewer::SaveChanges()
{
    if (mController->GetBrowserPanel() == nullptr || mInfo.mKeys.empty() || mName == nullptr)
        return false;
    for (TextBox* box : {mName, mType->GetTextBox(), mPack->GetTextBox(), mSoundDesigner, mArtist, mComments})
        EndEdit(box);
    const PresetInfoFields record = MakeRecordToSave();
    std::string message;
    if (!mController->ValidatePresetSaveTarget(record, mInfo, message))
    {
        ShowRefusal(message);
        FillEditors(mInfo);
        return false;
    }
    bool characteristics = false;
    const bool several = SelectedRowCount() >= kSeveral;
    if (!several || !mToggled.empty())
    {
        characteristics = true;
        if (SaveCharacteristics())
        {
            mCatalogue.clear();
            mController->GetCharacteristicsByType(mCatalogue);
            ShowChosenInSummary();
        }
    }
    for (const std::string& key : mInfo.mKeys)
        mController->ApplyPresetInfo(record, key, characteristics);
    mController->CleanUnusedEntries(true);
    mController->UpdateSmartFilledControllers(false);
    mController->RefreshPresetList(true,
                                   !several || (record.mDifferingFields & PresetInfoFields::kNameBit) == 0);
    if ((record.mDifferingFields & PresetInfoFields::kNameBit) == 0)
        mManager->NotifyCurrentPresetChanged();
    // A playlist preset's own views (its entry, the toolbar's name) follow it as a part change.
    if (mManager->GetCurrentPreset().mId.mPlaylistPreset != 0)
        mManager->AnnouncePartChange(0);
    FocusResultListIfInside();
    return true;
}

bool PresetInfoViewer::SaveCharacteristics()
{
    // One preset takes the lists' ticks; several take only what the user
    // ticked or unticked, each keeping its other names. Names of categories
    // that no list shows are always kept.
    const bool several = mInfo.mKeys.size() >= kSeveral;
    const auto isRemoved = [this, several](const SetList& list, const std::string& name)
    {
        if (!several)
            return list.mChoices->IsOffered(name) && !list.mChoices->IsChosen(name);
        const auto toggled = mToggled.find(name);
        return toggled != mToggled.end() && !toggled->second;
    };
    std::map<std::string, std::vector<std::string>> added;
    for (const SetList& each : mSetLists)
        for (const std::string& name : each.mChoices->GetChosenNames())
            if (!several || mToggled.count(name) != 0)
                added[each.mCategory].push_back(name);
    PresetBrowserModel& model = mController->GetModel();
    model.AddCharacteristics(added);
    CharacteristicKeys keys;
    model.LoadCharacteristicKeys(keys);
    for (const std::string& key : mInfo.mKeys)
    {
        std::map<std::string, std::vector<std::string>> linked = StoredCharacteristics({key});
        for (const SetList& each : mSetLists)
        {
            std::vector<std::string>& names = linked[each.mCategory];
            names.erase(std::remove_if(names.begin(), names.end(),
                                       [&](const std::string& name) { return isRemoved(each, name); }),
                        names.end());
            for (const std::string& name : added[each.mCategory])
                if (std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(name);
        }
        ScopedTransaction transaction(model.GetDatabase());
        model.LinkPresetToCharacteristics(linked, std::strtoll(key.c_str(), nullptr, 10), keys);
        if (!transaction.Commit())
        {
            PresetLog::Log("database", LogLevel::Error, "the characteristics of preset ", key,
                           " could not be written");
            return false;
        }
    }
    return true;
}

void PresetInfoViewer::ToggleCharacteristic(const std::string& name, bool on)
{
    mToggled[name] = on;
    for (SetList& each : mSetLists)
        each.mChoices->SetChosen(name, on);
    ShowChosenInSummary();
    SaveChanges();
}

void PresetInfoViewer::SavePreset(int save)
{
    if (save == 0)
        return;
    if (!mEditable || SaveChanges())
        mSaveSignal();
}

void PresetInfoViewer::ShowRefusal(const std::string& message)
{
    PresetLog::Log("preset", LogLevel::Notice, kRefusedTitle, ": ", message);
    if (mMessagePopup != nullptr)
        mMessagePopup->ShowMessagePopup(kRefusedTitle, message);
}

// ---- Deleting and other actions ----------------------------------------------------------------------

void PresetInfoViewer::AskToDelete()
{
    if (mController->GetBrowserPanel() == nullptr)
        return;
    if (mEditable)
    {
        FillEditors(mInfo);
        mEditable = false;
        RefreshEditability();
    }
    if (!CanEdit())
    {
        if (mMessagePopup != nullptr)
            mMessagePopup->ShowMessagePopup("", "You are not allowed to delete the selected presets");
        return;
    }
    if (mInfo.mKeys.empty())
        return;
    AskOkCancel(mMessagePopup, *this, {}, PresetsResultList::DeleteQuestion(mInfo.mKeys.size()),
                [this]
                {
                    DeleteShownPresets();
                    return true;
                });
}

void PresetInfoViewer::DeleteShownPresets()
{
    std::vector<std::string> selected = SelectedKeys();
    std::vector<std::string> shown = mInfo.mKeys;
    std::sort(selected.begin(), selected.end());
    std::sort(shown.begin(), shown.end());
    if (selected == shown)
    {
        mController->DeleteSelectedPresets();
        return;
    }
    // The loaded preset that the list's filters hide is shown, but no row of it is selected.
    for (const std::string& key : mInfo.mKeys)
        mController->DeletePreset(key, mController->GetPresetFilePathByKey(key));
    mController->RefreshPresetList(true, true);
}

void PresetInfoViewer::LoadNextPreset()
{
    mController->LoadRelativePreset(kNextPreset);
}

void PresetInfoViewer::FocusResultListIfInside()
{
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr || (focused != this && !isParentOf(focused)))
        return;
    if (auto* panel = dynamic_cast<PresetBrowser*>(mController->GetBrowserPanel()))
        if (PresetBrowserResultList* list = panel->GetResultList())
            list->grabKeyboardFocus();
}

bool PresetInfoViewer::keyPressed(const juce::KeyPress& key)
{
    if (!mManager->IsSoundDesignMode() || !isVisible())
        return false;
    switch (key.getTextCharacter())
    {
    case 'q':
        if (const bool editable = CanEdit(); editable != mEditable)
        {
            mEditable = editable;
            RefreshEditability();
        }
        if (TextBox* packText = mPack->GetTextBox())
            packText->SetEditable(false);
        return true;
    case 'z':
        SaveChanges();
        if (mEditable || CanEdit())
        {
            mEditable = false;
            RefreshEditability();
        }
        return true;
    case 'd':
        LoadNextPreset();
        return true;
    default:
        return false;
    }
}

void PresetInfoViewer::onSmartComponentEditingFinished(DeclarativeUI::SmartComponent* component,
                                                       bool accepted)
{
    if (!accepted)
    {
        // A new subtype abandoned with Escape changed nothing stored: the
        // selector shows the stored type again instead of its emptied text.
        if (component == mType)
            ShowStoredType(mInfo);
        FocusResultListIfInside();
        return;
    }
    mInfo.mArtistRemoved = component == mArtist && mArtist != nullptr && TextOf(mArtist).empty();
    SaveChanges();
}

void PresetInfoViewer::PartPresetChanged(const PresetDataId& id, unsigned part, int child)
{
    (void)part;
    (void)child;
    if (mName == nullptr || SelectedRowCount() >= kSeveral)
        return;
    SetNameRestriction(true, id.mInstrumentId);
    mName->SetTextBoxText(mManager->GetCurrentPreset().mId.mName + mManager->GetEditedMark());
    mName->repaint();
}

} // namespace Quenmar::JuceQuenmarLib
