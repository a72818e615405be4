// The menu of presets built from the database of a temporary preset tree:
// its ids, the item table behind them, the pack and types shapes, the
// characteristic sections and what a choice selects.

#include <gtest/gtest.h>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "BrowserControllerFixture.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/Views/PresetPopupMenu.h"

#include <cstring>
#include <set>
#include <typeinfo>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using Section = PresetPopupMenu::CharacteristicSection;

/// One entry of a menu: its depth, id (0 for a submenu), text and tick.
struct Entry
{
    int mDepth;
    int mId;
    std::string mText;
    bool mTicked;
    bool operator==(const Entry& other) const
    {
        return mDepth == other.mDepth && mId == other.mId && mText == other.mText && mTicked == other.mTicked;
    }
};

std::ostream& operator<<(std::ostream& out, const Entry& entry)
{
    return out << "{" << entry.mDepth << ", " << entry.mId << ", " << entry.mText
               << (entry.mTicked ? ", ticked}" : "}");
}

void Collect(const juce::PopupMenu& menu, int depth, std::vector<Entry>& entries)
{
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.isSeparator)
            continue;
        entries.push_back(
            {depth, item.subMenu != nullptr ? 0 : item.itemID, item.text.toStdString(), item.isTicked});
        if (item.subMenu != nullptr)
            Collect(*item.subMenu, depth + 1, entries);
    }
}

std::vector<Entry> Entries(const juce::PopupMenu& menu)
{
    std::vector<Entry> entries;
    Collect(menu, 0, entries);
    return entries;
}

/// The first-level texts.
std::vector<std::string> TopTexts(const juce::PopupMenu& menu)
{
    std::vector<std::string> texts;
    for (const Entry& entry : Entries(menu))
        if (entry.mDepth == 0)
            texts.push_back(entry.mText);
    return texts;
}

class PresetPopupMenuTest : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    PresetPopupMenuTest() : PresetPopupMenuTest(std::vector<std::int32_t>()) {}
    /// The fixture's presets and, for each of `otherInstruments`, one
    /// factory preset of that instrument named after it.
    explicit PresetPopupMenuTest(const std::vector<std::int32_t>& otherInstruments)
    {
        const boost::filesystem::path root = mController->GetModel().GetPresetsFolder();
        for (const PresetDatabaseTest::FixturePreset& entry : PresetDatabaseTest::kPresets)
            PresetDatabaseTest::WriteFixturePreset(root, entry);
        for (const std::int32_t instrument : otherInstruments)
        {
            const PresetDatabaseTest::FixturePreset entry{
                "Elsewhere", "Of " + std::to_string(instrument), "Bass", "Synth Bass", "Me", true, {}, ""};
            const boost::filesystem::path path = PresetDatabaseTest::WriteFixturePreset(root, entry);
            PresetData preset;
            EXPECT_TRUE(PresetData::ReadPresetFile(path.string(), preset, 0)) << path;
            preset.mId.mInstrumentId = instrument;
            EXPECT_TRUE(PresetData::WritePresetFile(path, preset)) << path;
        }
        mController->Init(false);
        mController->ActivateList();
        mManager.SetPresetBrowserController(mController);
        mManager.GetCurrentPreset().mId.mInstrumentId = kProductInstrumentId;
    }
    ~PresetPopupMenuTest() override { mManager.SetPresetBrowserController(nullptr); }

    /// The id of the item with this text at this depth; 0 when none.
    static int IdOf(const juce::PopupMenu& menu, const std::string& text)
    {
        for (const Entry& entry : Entries(menu))
            if (entry.mText == text && entry.mId != 0)
                return entry.mId;
        return 0;
    }

    PresetDatabaseTest::TempDatabase mFile;
    PresetManager mManager;
    std::shared_ptr<PresetBrowserController> mController = std::make_shared<PresetBrowserController>(
        mFile.Path(), &mManager, std::vector<std::string>{"Tarvex3"});
    PresetPopupMenu mMenu{&mManager, PresetPopupMenu::eModeAll, true};
};

TEST(PresetPopupMenuSections, TheSectionsTextGivesSectionsAndTheirSubExpressions)
{
    struct Case
    {
        const char* mText;
        std::vector<Section> mSections;
    };
    const Case cases[] = {
        {"", {}},
        {"Bass;Lead+Mono[Dark[Bright|Soft;Hard",
         {{"Bass", {"Soft", "Hard"}}, {"Lead+Mono", {"Dark", "Bright"}}}},
        {"A|X;Y", {{"A", {"X", "Y"}}}},
        {"A[B", {{"A", {"B"}}}},
        {"|X", {{"X", {}}}},
        {"A;;B||C", {{"A", {"C"}}, {"B", {"C"}}}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(PresetPopupMenu::ParseCharacteristicSections(each.mText), each.mSections) << each.mText;
}

TEST_F(PresetPopupMenuTest, TheTypesMenuNumbersItsPresetsAndAChoiceSelectsTheRightOne)
{
    mMenu.SetShowFilterSection(false);
    const juce::PopupMenu menu = mMenu.BuildPopupMenu(PresetPopupMenu::eKindTypes);
    EXPECT_EQ(TopTexts(menu), (std::vector<std::string>{"All Presets", "Bass", "Keys", "Lead", "Pad"}));
    // Every id stands for the preset the item shows.
    const std::vector<PresetPopupMenu::Item>& table = mMenu.GetItemTable();
    int items = 0;
    for (const Entry& entry : Entries(menu))
    {
        if (entry.mId == 0)
            continue;
        ++items;
        ASSERT_GE(entry.mId, 1);
        ASSERT_LE(static_cast<std::size_t>(entry.mId), table.size());
        EXPECT_EQ(table[static_cast<std::size_t>(entry.mId - 1)].mId.mName, entry.mText);
    }
    EXPECT_EQ(items, 2 * static_cast<int>(PresetDatabaseTest::kPresets.size()))
        << "all presets, then by type";
    EXPECT_EQ(mMenu.GetAllPresetsItemCount(), static_cast<int>(PresetDatabaseTest::kPresets.size()));
    EXPECT_EQ(mMenu.GetFilterItemCount(), 0);

    const int drift = IdOf(menu, "Drift Bass");
    ASSERT_GT(drift, 0);
    struct Case
    {
        int mResult;
        int mReturned;
        std::string mSelected;
    };
    const Case cases[] = {
        {drift, drift, "Drift Bass"},
        {0, 0, "Drift Bass"},                                  // dismissed: the selection stays
        {static_cast<int>(table.size()) + 1, 0, "Drift Bass"}, // beyond the table: refused
        {-1, -1, "Drift Bass"},
    };
    for (const Case& each : cases)
    {
        EXPECT_EQ(mMenu.ChooseResult(each.mResult), each.mReturned) << each.mResult;
        EXPECT_EQ(mMenu.GetSelectedPreset().mName, each.mSelected) << each.mResult;
        EXPECT_EQ(mMenu.GetSelectedPart(), 0);
    }
    // The selection is ticked in the next build, in its type and in "All Presets".
    int ticked = 0;
    for (const Entry& entry : Entries(mMenu.BuildPopupMenu(PresetPopupMenu::eKindTypes)))
        if (entry.mTicked && entry.mId != 0)
        {
            EXPECT_EQ(entry.mText, "Drift Bass");
            ++ticked;
        }
    EXPECT_EQ(ticked, 2);
    EXPECT_EQ(mMenu.RebuildItems(PresetPopupMenu::eKindTypes), PresetPopupMenu::kNotShown);
    EXPECT_EQ(mMenu.GetSelectedPreset().mName, "Drift Bass") << "a rebuild keeps the selection";
}

TEST_F(PresetPopupMenuTest, ThePackMenuListsFactoryThenUserPacksAndTicksTheSelectedOnesKind)
{
    PresetDataId selected;
    selected.mPack = "Voltage Garden";
    selected.mIsFactory = true;
    mMenu.SetSelectedPreset(selected, 0);
    const juce::PopupMenu menu = mMenu.BuildPopupMenu(PresetPopupMenu::eKindPacks);
    EXPECT_EQ(TopTexts(menu),
              (std::vector<std::string>{"All Packs", "Patch Stories", "Voltage Garden", "My Bank"}));
    std::vector<std::string> ticked;
    for (const Entry& entry : Entries(menu))
        if (entry.mDepth == 0 && entry.mTicked)
            ticked.push_back(entry.mText);
    EXPECT_EQ(ticked, std::vector<std::string>{"Voltage Garden"});
    // A user preset of a bank of that name would tick the user list only.
    selected.mIsFactory = false;
    mMenu.SetSelectedPreset(selected, 0);
    for (const Entry& entry : Entries(mMenu.BuildPopupMenu(PresetPopupMenu::eKindPacks)))
        EXPECT_FALSE(entry.mDepth == 0 && entry.mTicked) << entry;
}

TEST_F(PresetPopupMenuTest, TheFilterSectionListsTheBrowsersRowsWithPartMinusOne)
{
    mController->SetSearchText("Bass");
    mController->RefreshPresetList(true, false);
    const juce::PopupMenu menu = mMenu.BuildPopupMenu(PresetPopupMenu::eKindTypes);
    std::vector<std::string> filter;
    bool inFilter = false;
    bool filterTicked = false;
    for (const Entry& entry : Entries(menu))
    {
        if (entry.mDepth == 0)
        {
            inFilter = entry.mText == "Filter";
            filterTicked = filterTicked || (inFilter && entry.mTicked);
        }
        else if (inFilter)
            filter.push_back(entry.mText);
    }
    EXPECT_EQ(filter, (std::vector<std::string>{"Amber Bass", "Drift Bass"}));
    EXPECT_TRUE(filterTicked) << "a search makes the browser's own list the current one";
    EXPECT_EQ(mMenu.GetFilterItemCount(), 2);
    const int id = IdOf(menu, "Drift Bass");
    // The first "Drift Bass" item is that of "All Presets"; the filter's comes after the section.
    const int filterId = mMenu.GetAllPresetsItemCount() + 2;
    EXPECT_LT(id, filterId);
    mMenu.ChooseResult(filterId);
    EXPECT_EQ(mMenu.GetSelectedPreset().mName, "Drift Bass");
    EXPECT_EQ(mMenu.GetSelectedPart(), PresetPopupMenu::kFilterPart);
    mController->SetSearchText("");
}

TEST_F(PresetPopupMenuTest, SubtypesAndCharacteristicSectionsReplaceTheTypeSubmenus)
{
    // Only subtypes that the type table knows get a submenu: one preset has one.
    const boost::filesystem::path root = mController->GetModel().GetPresetsFolder();
    PresetDatabaseTest::WriteFixturePreset(root,
                                           {"My Bank", "Deep Sub", "Bass", "Sub Bass", "Me", false, {}, ""});
    PresetPathsAndStamps stamps;
    mController->FillPathsAndStamps(stamps, PresetBrowserController::kAllInstruments);
    ASSERT_TRUE(
        mController->processPresetsFiles((root / "Tarvex3").generic_string(), true, stamps, "", false));
    mMenu.SetShowFilterSection(false);
    struct Case
    {
        const char* mLabel;
        bool mShowSubtype;
        const char* mSections;
        std::vector<std::string> mForTypes;
        std::vector<std::string> mTop;
    };
    const Case cases[] = {
        {"subtypes of every type", true, "", {}, {"All Presets", "Sub Bass"}},
        {"subtypes of the bass only",
         false,
         "",
         {"Bass"},
         {"All Presets", "Keys", "Lead", "Pad", "Sub Bass"}},
        {"a type the table does not know",
         false,
         "",
         {"Nothing", "Keys"},
         {"All Presets", "Bass", "Lead", "Pad"}},
        {"characteristic sections", false, "Dark;Warm[Dark", {}, {"All Presets", "Dark", "Warm"}},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mLabel);
        mMenu.SetDisplayOptions(each.mShowSubtype, each.mSections, false);
        mMenu.SetShowSubtypeForTypes(each.mForTypes);
        EXPECT_EQ(TopTexts(mMenu.BuildPopupMenu(PresetPopupMenu::eKindTypes)), each.mTop);
    }
    // "Warm" narrowed by "Dark": the presets that are both.
    std::vector<std::string> both;
    bool inWarm = false;
    bool inDark = false;
    for (const Entry& entry : Entries(mMenu.BuildPopupMenu(PresetPopupMenu::eKindTypes)))
    {
        if (entry.mDepth == 0)
            inWarm = entry.mText == "Warm";
        else if (entry.mDepth == 1)
            inDark = inWarm && entry.mText == "Dark";
        else if (inDark && entry.mId != 0)
            both.push_back(entry.mText);
    }
    EXPECT_EQ(both, (std::vector<std::string>{"Amber Bass", "Flux's Pad"}));
}

constexpr std::int32_t kFirstPart = 7;
constexpr std::int32_t kSecondPart = 42;
constexpr std::int32_t kHostInstrument = 60;
constexpr std::int32_t kOtherHost = 50;

/// The database also holds one preset of each part's instrument and one of each host.
class PresetPopupMenuInstrumentTest : public PresetPopupMenuTest
{
protected:
    PresetPopupMenuInstrumentTest()
        : PresetPopupMenuTest({kFirstPart, kSecondPart, kHostInstrument, kOtherHost})
    {
    }
};

TEST_F(PresetPopupMenuInstrumentTest, TheCurrentPresetOrTheEditedPartOfAHostPresetDecidesTheInstrument)
{
    struct Case
    {
        std::int32_t mInstrument;
        int mSlot;
        std::int32_t mListed;
    };
    const Case cases[] = {
        {0, 0, PresetPopupMenu::kAnyInstrument}, // no instrument: every instrument
        {kProductInstrumentId, 2, kProductInstrumentId},
        {kHostInstrument, 2, kSecondPart}, // a host preset lists its edited part's
        {kHostInstrument, 0, kHostInstrument},
        {kHostInstrument, 3, kHostInstrument}, // beyond its parts
        {kOtherHost, 0, kOtherHost},
        {kOtherHost, 3, kOtherHost},
        {kOtherHost, 1, kFirstPart},
        {1, 2, kSecondPart},
    };
    for (const Case& each : cases)
    {
        PresetData& current = mManager.GetCurrentPreset();
        current.mId.mInstrumentId = each.mInstrument;
        current.mChildren.assign(2, PresetDataId());
        current.mChildren[0].mInstrumentId = kFirstPart;
        current.mChildren[1].mInstrumentId = kSecondPart;
        mManager.SetCurrentPart(each.mSlot);
        mMenu.RebuildItems(PresetPopupMenu::eKindTypes);
        // The instruments of the presets the menu lists (the "Filter" section
        // holds the browser's own list, which the menu does not choose).
        std::set<std::int32_t> listed;
        for (const PresetPopupMenu::Item& item : mMenu.GetItemTable())
            if (item.mPart != PresetPopupMenu::kFilterPart)
                listed.insert(item.mId.mInstrumentId);
        // Every instrument; the presets of one; for the host's own id, the
        // browser's queries list the instruments the browser shows (this product's).
        const std::set<std::int32_t> expected =
            each.mListed == PresetPopupMenu::kAnyInstrument
                ? std::set<std::int32_t>{kProductInstrumentId, kFirstPart, kSecondPart, kHostInstrument,
                                         kOtherHost}
            : each.mListed == kHostInstrument ? std::set<std::int32_t>{kProductInstrumentId}
                                              : std::set<std::int32_t>{each.mListed};
        EXPECT_EQ(listed, expected) << each.mInstrument << " slot " << each.mSlot;
    }
}

TEST_F(PresetPopupMenuTest, AChangedManagerEmptiesTheTableAndAGoneMenuIsNoLongerTold)
{
    mMenu.BuildPopupMenu(PresetPopupMenu::eKindTypes);
    ASSERT_FALSE(mMenu.GetItemTable().empty());
    {
        PresetPopupMenu other{&mManager, PresetPopupMenu::eModeSingle, false};
        other.BuildPopupMenu(PresetPopupMenu::eKindTypes);
    }
    // The other menu unregistered on its way out: telling the listeners reaches only this one.
    mManager.NotifyListeners(IPresetManager::ePresetManagerChanged);
    EXPECT_TRUE(mMenu.GetItemTable().empty());
    // An id of the emptied table is refused.
    EXPECT_EQ(mMenu.ChooseResult(1), 0);
}

TEST_F(PresetPopupMenuTest, AnIdOutsideTheTableIsLoggedAsAnError)
{
    const Quenmar::Testing::SingletonLogCapture log{"LogInRelease 1\ngui debug\n"};
    mMenu.BuildPopupMenu(PresetPopupMenu::eKindTypes);
    const int beyond = static_cast<int>(mMenu.GetItemTable().size()) + 1;
    ASSERT_EQ(mMenu.ChooseResult(beyond), 0);
    const std::string expected =
        " [ShowPopupMenu] could not find the preset from index " + std::to_string(beyond);
    int found = 0;
    for (const std::string& line : log.Lines())
        if (line.find(" | gui ") != std::string::npos && line.find(" | error ") != std::string::npos &&
            line.find("PresetPopupMenu.cpp:") != std::string::npos &&
            line.find(expected) != std::string::npos)
            ++found;
    EXPECT_EQ(found, 1);
}

TEST_F(PresetPopupMenuTest, WithoutABrowserControllerTheBuildIsRefused)
{
    mManager.SetPresetBrowserController(nullptr);
    EXPECT_THROW(mMenu.BuildPopupMenu(PresetPopupMenu::eKindTypes), std::runtime_error);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
