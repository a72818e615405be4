// The store's views built by the real node builder from a GUI description
// into a window under Xvfb, over a store controller that a fake installer
// service feeds with a fixture catalogue and fixture packs (no network):
// the pack page follows the current pack, its button acts on it, the
// preset list shows the pack's presets and a click on a row tries that
// preset; screenshots are saved.
#include "StoreTestSupport.h"

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Tags/ComposedTags.h"
#include "DeclarativeCore/SShared.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Loader/PresetLoadRequest.h"
#include "Preset/PresetData.h"
#include "Preset/PresetManager.h"
#include "SoundStore/Views/PackInfoViewer.h"
#include "SoundStore/Views/PurchasablePacksFilter.h"
#include "SoundStore/Views/SoundStore.h"
#include "SoundStore/Views/StoreResultList.h"
#include "error/CException.h"
#include "graphics/AFont.h"
#include "widgets/buttons/Button.h"

#include <filesystem>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::Testing::PumpMessages;
using DeclarativeUI::Testing::PumpMessagesUntil;
using SoundStoreTest::FakeInstallerService;
using SoundStoreTest::Item;
namespace fs = boost::filesystem;

constexpr std::int32_t kNeon = 1001;
constexpr std::int32_t kDust = 1002;

constexpr const char* kListStyle =
    R"( title-color="0xFFFFFFFF" header-color="0xFFB0B0C0" bar-color="0xFF6080FF" bg-hover-color="0xFF303848"
        bg-active-color="0xFF3050A0" text-hover-color="0xFFFFFFFF" text-active-color="0xFFFFFFFF"
        text-color-grey="0xFFA0A0A0" font="DejaVuSans.ttf" fontsize-title="14" fontsize="13" scrollbar-width="8"
        row-height="26" text-color="0xFFE0E0E0" )";

std::string Widgets();

/// The store's widgets, inside the store panel when `panel`.
std::string Description(bool panel)
{
    if (!panel)
        return "<components>" + Widgets() + "</components>";
    return R"(<components><soundstore title="Sound Store" x="0" y="0" w="910" h="380">)" + Widgets() +
           "</soundstore></components>";
}

std::string Widgets()
{
    const std::string label = R"( text-color="0xFFFFFFFF" font="DejaVuSans.ttf" font-size="14")";
    return std::string(R"(
  <pack-info-viewer title="Pack Info Viewer" x="10" y="10" w="460" h="200" bg-color="0xFF283038">
    <smartcomponent title="Pack Info Name" x="10" y="8" w="300" h="26")") +
           label + R"( font-size="20"/>
    <smartcomponent title="Pack Info Baseline" x="10" y="36" w="300" h="20")" +
           label + R"(/>
    <smartcomponent title="Pack Info Price" x="10" y="60" w="120" h="20")" +
           label + R"(/>
    <smartcomponent title="Pack Info Count" x="140" y="60" w="160" h="20")" +
           label + R"(/>
    <smartcomponent title="Pack Info Instruments" x="10" y="84" w="300" h="20")" +
           label + R"(/>
    <smartcomponent title="Pack Info Description" x="10" y="110" w="440" h="40")" +
           label + R"(/>
    <button title="Pack Action Button" x="320" y="10" w="130" h="30" text="-" bg-color="0xFF4070C0" text-color="0xFFFFFFFF"/>
    <smartcomponent title="Pack Action Busy" x="320" y="10" w="130" h="30" bg-color="0xFF806020"/>
  </pack-info-viewer>
  <purchasablepacksfilter title="Store All Packs" x="480" y="10" w="420" h="200" pack-list="all" elem-by-row="2"
      item-h="90" padding="6" item-bg-color="0xFF303848" item-active-color="0xFF4070C0" text-color="0xFFE0E0E0"
      text-color-active="0xFFFFFFFF" not-matching="show"/>
  <storeresultlistheader title="Store PRL Header" x="10" y="220" w="460" h="26" bg-color="0xFF181C20")" +
           kListStyle + R"(/>
  <storeresultlist title="Store PRL Body" x="10" y="246" w="460" h="120" bg-color="0xFF20242A")" +
           kListStyle +
           R"(/>
)";
}

void WritePreset(const fs::path& path, const std::string& pack, const std::string& name,
                 const std::string& type)
{
    PresetData preset;
    preset.mId = PresetDataId(pack, name, type, "Pell Ashwyne");
    preset.mId.mIsFactory = true;
    preset.mId.mInstrumentId = kProductInstrumentId;
    preset.mParams["Filter_Cutoff"] = 0.5f;
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(PresetData::WritePresetFile(path, preset));
}

/// Remembers the rows the list reports clicked.
class ClickRecorder : public ResultList::IListener
{
public:
    void OnRowClicked(int row, int kind) override { mClicks.push_back({row, kind}); }
    void OnDeleteRequested(const std::vector<int>&) override {}
    void OnSelectionChanged(const std::vector<int>&) override {}
    void OnHoveredRowChanged(int) override {}
    std::vector<std::pair<int, int>> mClicks;
};

class StoreViewsGui : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    static constexpr int kScreenX = 60;
    static constexpr int kScreenY = 50;
    static constexpr int kWidth = 910;
    static constexpr int kHeight = 380;

    StoreViewsGui()
    {
        const fs::path root = fs::path(mFolder.String());
        fs::create_directories(root / "Presets");
        fs::create_directories(root / "Samples");
        fs::create_directories(root / "Shared");
        mStore = std::make_shared<SoundStoreController>(
            (root / "Presets" / "db.db3").string(), &mManager, std::vector<std::string>{"Tarvex3"},
            SoundStoreTest::kInstrument, &mService,
            PackDestinations{(root / "Presets").string(), (root / "Samples").string(),
                             (root / "Shared").string()},
            (root / "work").string());
        mStore->Init(false);
        mStore->SetRequestSender(
            [this](const PresetLoadRequest& request)
            {
                mLoads.push_back(fs::path(request.mPath).filename().string());
                return true;
            });
        PurchasableContent neon = Item(kNeon, "Neon Pads", "$ 9.99");
        neon.mMetadata.mPresetCount = "2";
        neon.mParents = {{SoundStoreTest::kInstrument, ""}};
        PurchasableContent dust = Item(kDust, "Dust", "$ 0");
        dust.mIsFree = true;
        dust.mMetadata.mPresetCount = "1";
        PurchasableCatalogue catalogue(SoundStoreTest::kProductText,
                                       SoundStoreTest::StoreFixture::InstrumentName);
        catalogue.OnContentReply(true, {neon, dust});
        mStore->SyncPurchasablePacks(catalogue.ConvertContent());
        // The preview of "Neon Pads" the fake service hands out.
        const fs::path served = root / "served" / std::to_string(kNeon) / "Presets" / "Tarvex3" / "Factory";
        WritePreset(served / "Neon Pads" / "Glass", "Neon Pads", "Glass", "Pad");
        WritePreset(served / "Neon Pads" / "Mist", "Neon Pads", "Mist", "Lead");
        mService.mPackFolders[kNeon] = root / "served" / std::to_string(kNeon);
        mService.mOwnedOnly = true;

        mManager.SetPresetBrowserController(mStore);
        mRegistry.SetPresetManager(&mManager);
        Parse(false);
    }
    void Parse(bool panel)
    {
        const std::string text = Description(panel);
        mText.assign(text.begin(), text.end());
        mText.push_back('\0');
        mDocument.clear();
        mDocument.parse<0>(mText.data());
    }
    ~StoreViewsGui() override
    {
        mBuilder.reset();
        if (mRoot != nullptr)
            mRoot->DeleteAllSmartChildren();
        mRoot.reset();
        mManager.SetPresetBrowserController(nullptr);
        AFont::Destroy();
    }

    void Build(bool panel = false)
    {
        if (panel)
            Parse(true);
        mRoot = mBuilder->BuildComponentTree(*mDocument.first_node(), "root", kWidth, kHeight);
        mRoot->SetBackgroundColour(juce::Colour(0xFF101214));
        for (const auto& entry : mRegistry.GetComponents())
            if (auto* component = dynamic_cast<SmartComponent*>(entry.second))
                component->InitAfterAllGUILoaded();
        mRoot->setTopLeftPosition(kScreenX, kScreenY);
        mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mRoot->setVisible(true);
        PumpMessages(200);
    }

    template <class T> T& Find(const std::string& name)
    {
        return dynamic_cast<T&>(*mRoot->FindChild(name, true));
    }
    std::string TextOf(const std::string& name) { return Find<SmartComponent>(name).GetText(); }

    static void Click(juce::Component& component, juce::Point<int> at)
    {
        juce::MouseInputSource source = juce::Desktop::getInstance().getMainMouseSource();
        source.setScreenPosition(component.localPointToGlobal(at).toFloat());
        // Buttons take a release as a click only while the pointer is over them.
        const bool over = PumpMessagesUntil([&] { return component.isMouseOver(true); }, 1000);
        auto* smart = dynamic_cast<SmartComponent*>(&component);
        if (smart != nullptr && !over)
            smart->SetSimulatedHover(true);
        const auto now = juce::Time::getCurrentTime();
        const juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier;
        const juce::MouseEvent down(source, at.toFloat(), button, juce::MouseInputSource::defaultPressure, 0,
                                    0, 0, 0, &component, &component, now, at.toFloat(), now, 1, false);
        component.mouseDown(down);
        const juce::MouseEvent up(source, at.toFloat(), juce::ModifierKeys(),
                                  juce::MouseInputSource::defaultPressure, 0, 0, 0, 0, &component, &component,
                                  now, at.toFloat(), now, 1, false);
        component.mouseUp(up);
        if (smart != nullptr && !over)
            smart->SetSimulatedHover(false);
    }

    /// The colours of the window's pixels inside an area, to tell drawn from blank.
    int ColourCount(juce::Rectangle<int> area)
    {
        const juce::Image image = mRoot->createComponentSnapshot(area);
        std::set<juce::uint32> colours;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                colours.insert(image.getPixelAt(x, y).getARGB());
        return static_cast<int>(colours.size());
    }

    void Screenshot(const std::string& name)
    {
        const std::filesystem::path screen = PictureFolder() / name;
        std::filesystem::remove(screen);
        EXPECT_EQ(std::system(("import -window root -crop " + std::to_string(kWidth) + "x" +
                               std::to_string(kHeight) + "+" + std::to_string(kScreenX) + "+" +
                               std::to_string(kScreenY) + " " + screen.string())
                                  .c_str()),
                  0);
    }

    Quenmar::Testing::TempFolder mFolder;
    FakeInstallerService mService;
    PresetManager mManager;
    std::shared_ptr<SoundStoreController> mStore;
    std::vector<std::string> mLoads;
    DeclarativeUI::SShared mRegistry;
    std::unique_ptr<DeclarativeUI::NodeBuilder> mBuilder =
        std::make_unique<DeclarativeUI::NodeBuilder>(mRegistry, DeclarativeUI::ComposedTagTable());
    std::vector<char> mText;
    rapidxml::xml_document<> mDocument;
    std::unique_ptr<SmartComponent> mRoot;
};

TEST_F(StoreViewsGui, ThePackPageFollowsTheCurrentPackAndItsButtonFillsTheCart)
{
    Build();
    auto& viewer = Find<PackInfoViewer>("Pack Info Viewer");
    auto& button = Find<Button>("Pack Action Button");
    mStore->OnStoreShown(true);
    mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
    // The preview download was asked for and arrives.
    ASSERT_EQ(mService.mDownloads.size(), 1u);
    EXPECT_EQ(mService.mDownloads[0].mKind, "presets");
    mStore->OnPackDownloadDone(kNeon, true, "presets");

    EXPECT_EQ(TextOf("Pack Info Name"), "Neon Pads");
    EXPECT_EQ(TextOf("Pack Info Baseline"), "Neon Pads baseline");
    EXPECT_EQ(TextOf("Pack Info Price"), "$ 9.99");
    EXPECT_EQ(TextOf("Pack Info Count"), "\xE2\x80\xA2 2 Sounds");
    EXPECT_EQ(TextOf("Pack Info Instruments"), "Tarvex3");
    EXPECT_EQ(TextOf("Pack Info Description"), "About Neon Pads");
    EXPECT_EQ(button.GetText(), "Add to cart");
    EXPECT_TRUE(button.isEnabled());
    EXPECT_FALSE(Find<SmartComponent>("Pack Action Busy").isVisible());
    // The count follows the price on its line.
    EXPECT_GT(Find<SmartComponent>("Pack Info Count").getX(), Find<SmartComponent>("Pack Info Price").getX());
    PumpMessages(100);
    EXPECT_GT(ColourCount(viewer.getBounds()), 20) << "the page is drawn";
    Screenshot("store-pack-page.png");

    Click(button, {20, 10});
    PumpMessages(100);
    EXPECT_TRUE(mStore->PackIsInCart(kNeon));
    EXPECT_EQ(button.GetText(), "In cart");
    EXPECT_FALSE(button.isEnabled());

    // A free pack says so and offers to get it; getting it shows the busy marker.
    mStore->SelectPack(StoreList::AllPacks, "Dust");
    EXPECT_EQ(TextOf("Pack Info Name"), "Dust");
    EXPECT_EQ(TextOf("Pack Info Price"), "Free");
    EXPECT_EQ(TextOf("Pack Info Count"), "\xE2\x80\xA2 1 Sound");
    ASSERT_EQ(button.GetText(), "Get");
    Click(button, {20, 10});
    PumpMessages(100);
    EXPECT_EQ(mService.mRegistered, (std::vector<std::int32_t>{kDust}));
    EXPECT_FALSE(button.isVisible());
    EXPECT_TRUE(Find<SmartComponent>("Pack Action Busy").isVisible());
    Screenshot("store-pack-page-busy.png");
}

TEST_F(StoreViewsGui, TheGridShowsTheCataloguesPacksAndItsClicksPickAndAct)
{
    Build();
    auto& grid = Find<PurchasablePacksFilter>("Store All Packs");
    EXPECT_EQ(grid.GetList(), StoreList::AllPacks);
    mStore->OnStoreShown(true);
    grid.RefreshFromStore();
    // Newest first, as the store lists them.
    ASSERT_EQ(grid.GetNames(), mStore->GetList(StoreList::AllPacks).mNames);
    ASSERT_EQ(grid.GetNames().size(), 2u);
    const int neon = grid.GetNames()[0] == "Neon Pads" ? 0 : 1;
    const int dust = 1 - neon;
    EXPECT_EQ(grid.PriceText(mStore->GetPresetPackShortInfo("Neon Pads")), "$ 9.99");
    EXPECT_EQ(grid.PriceText(mStore->GetPresetPackShortInfo("Dust")), "Free");
    PumpMessages(100);
    EXPECT_GT(ColourCount(grid.getBounds()), 20) << "the cells are drawn";

    // A click on a cell picks its pack: the page shows it.
    const juce::Rectangle<int> cell = grid.GetItemBounds(dust);
    Click(grid, cell.getTopLeft() + juce::Point<int>(12, 12));
    PumpMessages(100);
    EXPECT_EQ(mStore->GetCurrentPack().mName, "Dust");
    EXPECT_EQ(TextOf("Pack Info Name"), "Dust");
    EXPECT_EQ(mStore->GetList(StoreList::AllPacks).mSelection, (std::vector<std::string>{"Dust"}));

    // A click on a cell's action acts on that pack.
    Click(grid, grid.GetActionBounds(neon).getCentre());
    PumpMessages(100);
    EXPECT_TRUE(mStore->PackIsInCart(kNeon));
    EXPECT_EQ(mStore->GetPackState(kNeon), PackState::InCart);
    // A disabled action ("In Cart") does nothing more.
    Click(grid, grid.GetActionBounds(neon).getCentre());
    EXPECT_TRUE(mStore->PackIsInCart(kNeon));
    grid.repaint();
    PumpMessages(100);
    Screenshot("store-grid-and-page.png");
}

TEST_F(StoreViewsGui, ThePanelKeepsItsViewsInStepWithTheStoreAndMovesItsClock)
{
    Build(true);
    auto& panel = Find<SoundStore>("Sound Store");
    ASSERT_EQ(panel.GetGrids().size(), 1u);
    auto& grid = *panel.GetGrids()[0];
    auto& list = Find<StoreResultList>("Store PRL Body");

    // Opening the store fills the grid without anyone asking it.
    mStore->OnStoreShown(true);
    ASSERT_EQ(grid.GetNames().size(), 2u);
    const int neon = grid.GetNames()[0] == "Neon Pads" ? 0 : 1;
    Click(grid, grid.GetItemBounds(neon).getTopLeft() + juce::Point<int>(12, 12));
    ASSERT_EQ(mService.mDownloads.size(), 1u);
    mStore->OnPackDownloadDone(kNeon, true, "presets");
    // The pack's presets reach the list, and the page shows the pack.
    ASSERT_EQ(list.GetRowRecords().size(), 2u);
    EXPECT_EQ(TextOf("Pack Info Name"), "Neon Pads");
    PumpMessages(100);
    Screenshot("store-panel.png");

    // A click on a row tries the preset once the selection rests, on the real clock.
    Click(list, {40, list.GetRowTop(0) + list.GetRowHeight() / 2});
    EXPECT_TRUE(PumpMessagesUntil([&] { return !mLoads.empty(); }, 5000));
    ASSERT_EQ(mLoads.size(), 1u);
    EXPECT_EQ(mLoads[0], fs::path(list.GetRowRecords()[0].mFilePath).filename().string());

    // Choosing no pack empties the list; hiding the store closes it after its delay.
    mStore->SelectPack(StoreList::AllPacks, "");
    EXPECT_EQ(list.GetRows().GetRowCount(), 0);
    mStore->OnStoreShown(false);
    EXPECT_TRUE(mStore->IsStoreOpen());
    EXPECT_TRUE(PumpMessagesUntil([&] { return !mStore->IsStoreOpen(); }, 2000));
}

TEST(PurchasablePacksFilterTest, ActionLabelsFollowTheStateCodes)
{
    const struct
    {
        PackState mState;
        const char* mText;
        bool mEnabled;
    } cases[] = {
        {PackState::Buy, "Add to cart", true},
        {PackState::Get, "Get", true},
        {PackState::Owned, "Owned", false},
        {PackState::Installed, "Installed", false},
        {PackState::Busy, "", false},
        {PackState::InProgress, "Owned", false},
        {PackState::Syncing, "Syncing...", false},
        {PackState::Retry, "Retry", true},
        {PackState::InCart, "In Cart", false},
        {static_cast<PackState>(9), "", false},
    };
    for (const auto& c : cases)
    {
        bool enabled = true;
        EXPECT_EQ(PurchasablePacksFilter::ActionText(c.mState, enabled), c.mText)
            << static_cast<int>(c.mState);
        EXPECT_EQ(enabled, c.mEnabled) << static_cast<int>(c.mState);
    }
}

TEST_F(StoreViewsGui, ButtonLabelsFollowEveryPackState)
{
    Build();
    auto& viewer = Find<PackInfoViewer>("Pack Info Viewer");
    auto& button = Find<Button>("Pack Action Button");
    const struct
    {
        PackState mState;
        const char* mText;
        bool mVisible;
        bool mEnabled;
    } cases[] = {
        {PackState::Buy, "Add to cart", true, true},     {PackState::Get, "Get", true, true},
        {PackState::Owned, "Install", true, true},       {PackState::Installed, "Installed", true, false},
        {PackState::Syncing, "Syncing...", true, false}, {PackState::Retry, "Retry", true, true},
        {PackState::InCart, "In cart", true, false},     {PackState::InProgress, "In cart", true, true},
        {PackState::Busy, "In cart", false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mState));
        viewer.ApplyButtonState(c.mState);
        EXPECT_EQ(button.GetText(), c.mText);
        EXPECT_EQ(button.isVisible(), c.mVisible);
        EXPECT_EQ(Find<SmartComponent>("Pack Action Busy").isVisible(), !c.mVisible);
        if (c.mVisible)
        {
            EXPECT_EQ(button.isEnabled(), c.mEnabled);
        }
    }
}

TEST_F(StoreViewsGui, ThePresetListShowsThePacksPresetsAndAClickTriesOne)
{
    Build();
    auto& list = Find<StoreResultList>("Store PRL Body");
    auto& header = Find<StoreResultListHeader>("Store PRL Header");
    ClickRecorder clicks;
    list.AddListener(&clicks);
    mStore->OnStoreShown(true);
    mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
    mStore->OnPackDownloadDone(kNeon, true, "presets");

    // The header titles the four columns, in proportion to the width.
    ASSERT_EQ(header.GetColumns().size(), 4u);
    EXPECT_EQ(header.GetColumns()[0].title, "Name");
    EXPECT_EQ(header.GetColumns()[3].title, "Type");
    EXPECT_FLOAT_EQ(header.GetColumns()[0].widthRatio + header.GetColumns()[1].widthRatio +
                        header.GetColumns()[2].widthRatio + header.GetColumns()[3].widthRatio,
                    1.0f);

    list.AddToSelection(0);
    list.SetRows(StoreRowsOf(*mStore));
    ASSERT_EQ(list.GetRowRecords().size(), 2u);
    EXPECT_TRUE(list.GetSelectedRows().empty()) << "a new result comes with no row selected";
    std::vector<std::string> cells;
    for (int row = 0; row < 2; ++row)
        cells.push_back(list.GetRows().GetCellText(row, 0) + "|" + list.GetRows().GetCellText(row, 1) + "|" +
                        list.GetRows().GetCellText(row, 3) + "|" + list.GetRows().GetCellText(row, 4));
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(cells, (std::vector<std::string>{"Glass|Pell Ashwyne|Pad|Neon Pads",
                                               "Mist|Pell Ashwyne|Lead|Neon Pads"}));
    EXPECT_EQ(list.GetRows().GetCellText(0, 5), "");
    EXPECT_EQ(list.GetRows().GetCellText(-1, 0), "");
    PumpMessages(100);
    EXPECT_GT(ColourCount(list.getBounds()), 20) << "the rows are drawn";
    Screenshot("store-preset-list.png");

    // A click on the second row reaches the listener; the store tries that preset after its delay.
    Click(list, {40, list.GetRowTop(1) + list.GetRowHeight() / 2});
    PumpMessagesUntil([&] { return !clicks.mClicks.empty(); }, 1000);
    ASSERT_FALSE(clicks.mClicks.empty());
    EXPECT_EQ(clicks.mClicks.back().first, 1);
    mStore->OnStorePresetSelected(clicks.mClicks.back().first);
    mStore->GetTimers().Advance(SoundStoreController::kPresetSelectionMs);
    ASSERT_EQ(mLoads.size(), 1u);
    EXPECT_EQ(mLoads[0], fs::path(list.GetRowRecords()[1].mFilePath).filename().string());

    // An empty result leaves no rows and no selection.
    list.SetRows({});
    EXPECT_EQ(list.GetRows().GetRowCount(), 0);
    EXPECT_TRUE(list.GetSelectedRows().empty());
    list.RemoveListener(&clicks);
}

TEST_F(StoreViewsGui, AViewThatGoesLeavesTheNewerOneInPlace)
{
    auto first = std::make_unique<PackInfoViewer>("First", *mStore);
    auto firstPanel = std::make_unique<SoundStore>("First Store", *mStore);
    firstPanel->InitAfterAllGUILoaded();
    PackInfoViewer second("Second", *mStore);
    SoundStore secondPanel("Second Store", *mStore);
    secondPanel.InitAfterAllGUILoaded();
    first.reset();
    firstPanel.reset();
    EXPECT_EQ(mStore->GetPackPage(), &second);
    EXPECT_EQ(mStore->GetDisplay(), &secondPanel);
}

TEST_F(StoreViewsGui, ThePackPageNeedsTheStoreController)
{
    // A plain browser controller: the page cannot be built.
    mManager.SetPresetBrowserController(std::make_shared<PresetBrowserController>(
        (fs::path(mFolder.String()) / "plain.db3").string(), &mManager, std::vector<std::string>{"Tarvex3"}));
    EXPECT_THROW(mBuilder->BuildComponentTree(*mDocument.first_node(), "root", kWidth, kHeight), CException);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
