#include "PresetBrowser/Views/PresetPopupMenu.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Catalogue/PresetTaxonomy.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/PresetListSql.h"
#include "log/CLog.h"
#include "timing/CTiming.h"

#include <algorithm>
#include <stdexcept>
#include "stlutils/utils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const char* const kCategory = "gui";
/// List modes of the browser that show a list of their own (liked presets, a tag).
constexpr int kLikedListMode = 1;
constexpr int kTagListMode = 2;

std::string PlusAsSpace(std::string text)
{
    std::replace(text.begin(), text.end(), '+', ' ');
    return text;
}

void AddIfActive(juce::PopupMenu& menu, const std::string& name, const juce::PopupMenu& sub, bool ticked)
{
    if (sub.containsAnyActiveItems())
        menu.addSubMenu(name, sub, true, nullptr, ticked);
}

bool AnySelected(const SmartFilledController& filter)
{
    return !filter.GetSelectedNames().empty();
}
} // namespace

PresetPopupMenu::PresetPopupMenu(PresetManager* manager, int mode, bool displayMultiChild)
    : mPresetManager(manager), mMode(mode), mDisplayMultiChild(displayMultiChild)
{
    if (mPresetManager != nullptr)
        mPresetManager->AddListener(this);
}

PresetPopupMenu::~PresetPopupMenu()
{
    if (mPresetManager != nullptr)
        mPresetManager->RemoveListener(this);
}

std::vector<PresetPopupMenu::CharacteristicSection>
PresetPopupMenu::ParseCharacteristicSections(const std::string& text)
{
    const std::vector<std::string> chunks = stlutils::Split(text, "|");
    std::vector<CharacteristicSection> sections;
    if (chunks.empty())
        return sections;
    const std::vector<std::string> defaults =
        chunks.size() >= 2 ? stlutils::Split(chunks[1], ";") : std::vector<std::string>();
    for (const std::string& chunk : stlutils::Split(chunks[0], ";"))
    {
        std::vector<std::string> tokens = stlutils::Split(chunk, "[");
        if (tokens.empty())
            continue;
        CharacteristicSection section;
        section.mExpression = tokens.front();
        const bool ownList = chunk.find('[') != std::string::npos;
        section.mSubExpressions =
            ownList ? std::vector<std::string>(tokens.begin() + 1, tokens.end()) : defaults;
        sections.push_back(std::move(section));
    }
    return sections;
}

void PresetPopupMenu::SetDisplayOptions(bool showSubtype, const std::string& sections, bool preserveTypeOrder)
{
    mShowSubtype = showSubtype;
    mPreserveTypeOrder = preserveTypeOrder;
    mSections = ParseCharacteristicSections(sections);
}

PresetBrowserController& PresetPopupMenu::RequireController() const
{
    PresetBrowserController& controller = PresetManager::RequirePresetBrowserController(mPresetManager);
    controller.ConnectCallingThread();
    return controller;
}

void PresetPopupMenu::ChooseInstrument()
{
    // A host preset lists the presets of the part being edited.
    const std::int32_t instrument =
        mPresetManager != nullptr ? mPresetManager->GetEditedId().mInstrumentId : 0;
    mInstrumentId = instrument != 0 ? instrument : kAnyInstrument;
    // The instrument whose presets count only in multi mode lists those alone.
    mQueryMode = mInstrumentId == PresetListSql::kMultiOnlyInstrument ? eModeMulti : eModeAll;
}

juce::PopupMenu PresetPopupMenu::BuildPopupMenu(int kind)
{
    mItems.clear();
    ChooseInstrument();
    if (kind == eKindPacks)
        return BuildPackMenu();
    if (kind == eKindTypes)
        return BuildTypesMenu("", eFactoryAndUser);
    return {};
}

int PresetPopupMenu::RebuildItems(int kind)
{
    BuildPopupMenu(kind);
    return kNotShown;
}

void PresetPopupMenu::ShowPopupMenuAsync(int kind, std::function<void(int)> done)
{
    juce::PopupMenu menu = BuildPopupMenu(kind);
    juce::PopupMenu::Options options;
    if (mAttach != nullptr)
        options = options.withTargetComponent(mAttach)
                      .withMinimumWidth(mAttach->getWidth())
                      .withMaximumNumColumns(kMaxColumns);
    else
        options = options.withMousePosition();
    const std::weak_ptr<PresetPopupMenu*> alive = mAlive;
    menu.showMenuAsync(options,
                       [alive, done = std::move(done)](int result)
                       {
                           const std::shared_ptr<PresetPopupMenu*> self = alive.lock();
                           if (self == nullptr)
                               return;
                           const int chosen = (*self)->ChooseResult(result);
                           if (done)
                               done(chosen);
                       });
}

int PresetPopupMenu::ChooseResult(int result)
{
    if (result <= 0)
        return result;
    if (static_cast<std::size_t>(result) > mItems.size())
    {
        // The choice of a shown menu: logged under the operation that showed it.
        CLog::GetInstance().Log(kCategory, LogLevel::Error, "PresetPopupMenu.cpp:", __LINE__,
                                " [ShowPopupMenu] could not find the preset from index ", result);
        return 0;
    }
    const Item& item = mItems[static_cast<std::size_t>(result - 1)];
    SetSelectedPreset(item.mId, item.mPart);
    CLog::GetInstance().Log(kCategory, LogLevel::Notice, "presetselected on popupmenu : Name [ ",
                            item.mId.mName, " ] - Pack [ ", item.mId.mPack, " ] - Idx [ ", item.mPart, " ]");
    return result;
}

juce::PopupMenu PresetPopupMenu::BuildPackMenu()
{
    CTiming timing("Popup Menu : Pack", LogLevel::Info, "timing");
    PresetBrowserController& controller = RequireController();
    const std::vector<std::string> factory = controller.GetBankNames(eFactoryOnly, mQueryMode, mInstrumentId);
    const std::vector<std::string> user = controller.GetBankNames(eUserOnly, mQueryMode, mInstrumentId);
    juce::PopupMenu menu;
    AddIfActive(menu, "All Packs", BuildTypesMenu("", eFactoryAndUser), false);
    menu.addSeparator();
    for (const std::string& pack : factory)
        AddIfActive(menu, pack, BuildTypesMenu(pack, eFactoryOnly),
                    mSelectedPreset.mPack == pack && mSelectedPreset.mIsFactory);
    menu.addSeparator();
    for (const std::string& pack : user)
        AddIfActive(menu, pack, BuildTypesMenu(pack, eUserOnly),
                    mSelectedPreset.mPack == pack && !mSelectedPreset.mIsFactory);
    return menu;
}

bool PresetPopupMenu::IsBrowserBusy() const
{
    const PresetBrowserController& controller = RequireController();
    const int mode = controller.GetBrowserMode();
    return mode == kLikedListMode || mode == kTagListMode || controller.HasActiveFilters();
}

juce::PopupMenu PresetPopupMenu::BuildTypesMenu(const std::string& pack, int factoryFilter)
{
    CTiming timing("Popup Menu : Types", LogLevel::Info, "timing");
    PresetBrowserController& controller = RequireController();
    std::vector<std::string> types = controller.GetTypeNames(mQueryMode, pack, factoryFilter, mInstrumentId);
    const bool typesSelected = AnySelected(controller.GetTypesFilter());
    const bool subtypesSelected = AnySelected(controller.GetSubtypesFilter());
    const bool busy = IsBrowserBusy();

    juce::PopupMenu menu;
    AddIfActive(menu, "All Presets", FillPresetMenu(pack, factoryFilter, "", "", {}),
                !typesSelected && !busy);
    menu.addSeparator();
    mAllPresetsItemCount = static_cast<int>(mItems.size());
    if (mShowFilterSection)
    {
        juce::PopupMenu filter;
        AddFilterItems(filter);
        AddIfActive(menu, "Filter", filter, busy);
    }
    menu.addSeparator();
    mFilterItemCount = static_cast<int>(mItems.size()) - mAllPresetsItemCount;

    if (!mSections.empty())
    {
        for (const CharacteristicSection& section : mSections)
        {
            const std::vector<std::string> own = stlutils::Split(section.mExpression, "+");
            juce::PopupMenu sectionMenu;
            if (section.mSubExpressions.empty())
                sectionMenu = FillPresetMenu(pack, factoryFilter, "", "", own);
            else
            {
                AddIfActive(sectionMenu, "All Presets", FillPresetMenu(pack, factoryFilter, "", "", own),
                            !typesSelected);
                for (const std::string& sub : section.mSubExpressions)
                {
                    std::vector<std::string> characteristics = stlutils::Split(sub, "+");
                    characteristics.insert(characteristics.end(), own.begin(), own.end());
                    AddIfActive(sectionMenu, PlusAsSpace(sub),
                                FillPresetMenu(pack, factoryFilter, "", "", characteristics), false);
                }
            }
            AddIfActive(menu, PlusAsSpace(section.mExpression), sectionMenu, false);
        }
        return menu;
    }

    struct Entry
    {
        bool mTicked;
        std::string mSubtype;
        std::string mType;
        std::string mLabel;
    };
    const bool effect = mInstrumentId < kAnyInstrument &&
                        InstrumentTables::GetDefault().IsEffect(static_cast<unsigned>(mInstrumentId));
    const PresetTaxonomy::TypeTable& table =
        effect ? PresetTaxonomy::EffectTypeSubtypes() : PresetTaxonomy::InstrumentTypeSubtypes();
    std::vector<Entry> entries;
    const auto addSubtypes = [&](const std::string& type, bool selected)
    {
        const auto known = table.find(type);
        if (known == table.end())
            return;
        for (const std::string& subtype : known->second)
            entries.push_back(
                {!busy && selected && subtype == mSelectedPreset.mSubtype, subtype, type, subtype});
    };
    if (mShowSubtype)
    {
        for (const std::string& type : types)
            addSubtypes(type, subtypesSelected);
    }
    else
    {
        for (const std::string& type : mShowSubtypeForTypes)
        {
            const auto found = std::find(types.begin(), types.end(), type);
            if (found == types.end())
                continue;
            addSubtypes(type, typesSelected);
            types.erase(found);
        }
        for (const std::string& type : types)
            entries.push_back({!busy && typesSelected && type == mSelectedPreset.mType, "", type, type});
    }
    if (!mPreserveTypeOrder)
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.mLabel < b.mLabel; });
    for (const Entry& entry : entries)
        AddIfActive(menu, entry.mLabel, FillPresetMenu(pack, factoryFilter, entry.mType, entry.mSubtype, {}),
                    entry.mTicked);
    return menu;
}

juce::PopupMenu PresetPopupMenu::FillPresetMenu(const std::string& pack, int factoryFilter,
                                                const std::string& type, const std::string& subtype,
                                                const std::vector<std::string>& characteristics)
{
    PresetBrowserController& controller = RequireController();
    // The queries list only presets shown in the browser.
    const bool everything = pack.empty() && factoryFilter == eFactoryAndUser && type.empty() &&
                            subtype.empty() && characteristics.empty();
    const std::vector<PresetDataId> presets =
        everything ? controller.GetPresets(mQueryMode, mInstrumentId)
                   : controller.GetPresetsByTypesAndPacks(mQueryMode, pack, factoryFilter, type,
                                                          mInstrumentId, subtype, characteristics, true);
    juce::PopupMenu menu;
    AddPresetItems(presets, menu);
    return menu;
}

bool PresetPopupMenu::IsSelected(const PresetDataId& id) const
{
    return id.mType == mSelectedPreset.mType && id.mName == mSelectedPreset.mName &&
           id.mPack == mSelectedPreset.mPack;
}

void PresetPopupMenu::AddPresetItems(const std::vector<PresetDataId>& presets, juce::PopupMenu& menu)
{
    const unsigned parts = GetSlotCount(static_cast<unsigned>(mInstrumentId));
    if (mItems.empty())
        mItems.reserve(presets.size() * std::max(1u, parts));
    menu.clear();
    for (const PresetDataId& preset : presets)
    {
        if (preset.mName.empty())
        {
            // It keeps its id: the ids of the presets after it do not move.
            mItems.push_back({preset, 0});
            continue;
        }
        if (mMode != eModeSingle || preset.mMode != eModeMulti)
        {
            mItems.push_back({preset, 0});
            menu.addItem(static_cast<int>(mItems.size()), preset.mName, true, IsSelected(preset));
            continue;
        }
        if (!mDisplayMultiChild)
            continue;
        juce::PopupMenu partMenu;
        for (unsigned part = 0; part < parts; ++part)
        {
            mItems.push_back({preset, static_cast<int>(part)});
            const std::string label =
                GetSlotParamPrefix(static_cast<std::int32_t>(part), static_cast<unsigned>(mInstrumentId))
                    .second;
            partMenu.addItem(static_cast<int>(mItems.size()), label, true,
                             preset.mName == mSelectedPreset.mName &&
                                 static_cast<int>(part) == mSelectedPart);
        }
        AddIfActive(menu, preset.mName, partMenu, preset.mName == mSelectedPreset.mName);
    }
}

void PresetPopupMenu::AddFilterItems(juce::PopupMenu& menu)
{
    const std::vector<PresetResultRow>& rows = RequireController().GetModel().GetResultRows();
    if (mItems.empty())
        mItems.reserve(rows.size());
    menu.clear();
    for (const PresetResultRow& row : rows)
    {
        mItems.push_back({row.mId, kFilterPart});
        if (!row.mId.mName.empty())
            menu.addItem(static_cast<int>(mItems.size()), row.mId.mName, true, IsSelected(row.mId));
    }
}

} // namespace Quenmar::JuceQuenmarLib
