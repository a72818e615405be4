// The store's views built by the real node builder from a GUI description
// into a window under Xvfb, over a store controller that a fake installer
// service feeds with a fixture catalogue and fixture packs (no network):
// the pack page follows the current pack, its button acts on it, the
// preset list shows the pack's presets and a click on a row tries that
// preset; screenshots are saved.
#include "StoreTestSupport.h"
#include "../PresetBrowser/IdleBrowserPanel.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "../SmartComponent/ServerPointer.h"

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Tags/ComposedTags.h"
#include "DeclarativeCore/SShared.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Loader/PresetLoadRequest.h"
#include "Preset/PresetData.h"
#include "Preset/PresetManager.h"
#include "widgets/displays/Spinner.h"
#include "widgets/panels/StatusBar.h"

#include <iterator>
#include <list>
#include <set>
#include "PresetBrowser/Views/SmartFilledIcon.h"
#include "PresetBrowser/Views/SmartSearchBar.h"
#include "SoundStore/Views/PackInfoViewer.h"
#include "SoundStore/Views/PurchasablePacksFilter.h"
#include "SoundStore/Views/SoundStore.h"
#include "SoundStore/Views/StoreResultList.h"
#include "error/CException.h"
#include "graphics/AFont.h"
#include "graphics/QuenmarImageManager.h"
#include "widgets/buttons/Button.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <filesystem>

#include <gmock/gmock.h>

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

std::string Widgets(bool templates, const std::string& cellParts);
std::string SharedWidgets(bool templates);

/// The store's widgets, inside the store panel when `panel`.
/// With templates, the grids give their cells copied buttons, a spinner and a status bar;
/// `cellParts` are the drawables the all-packs grid declares for its cells.
std::string Description(bool panel, bool templates, const std::string& cellParts)
{
    if (!panel)
        return "<components>" + Widgets(templates, cellParts) + "</components>";
    return R"(<components><soundstore title="Sound Store" x="0" y="0" w="910" h="380">)" +
           Widgets(templates, cellParts) +
           R"(<smartcomponent title="Store Home Page" x="902" y="0" w="8" h="8"/></soundstore>)" +
           SharedWidgets(templates) + "</components>";
}

/// Colours the cell parts below declare.
constexpr juce::uint32 kDeclaredPriceColour = 0xFFFF3030;
constexpr juce::uint32 kDeclaredBaselineColour = 0xFF30E070;

/// A cell's parts: name and baseline on top, the price row (old price, new
/// price, delimiter, count) at the bottom left, the "new" marker and the play icon.
std::string CellParts(bool colours)
{
    const std::string font = R"( font="DejaVuSans.ttf" fontsize="13" text-justify="l")";
    const std::string price = colours ? R"( text-color="0xFFFF3030")" : "";
    const std::string baseline = colours ? R"( text-color="0xFF30E070")" : "";
    return R"(<graphics>
      <drawable title="Sound Bank Name" x="8" y="6" w="150" h="20")" +
           font + R"(/>
      <drawable title="Sound Bank Baseline" x="8" y="28" w="150" h="20")" +
           font + baseline + R"(/>
      <drawable title="Sound Bank New Icon" x="186" y="2" w="12" h="14" text="*")" +
           font + R"(/>
      <drawable title="Sound Bank Price 1" x="0" y="60" w="110" h="20")" +
           font + price + R"(/>
      <drawable title="Sound Bank Price 2" x="0" y="60" w="110" h="20")" +
           font + R"(/>
      <line title="Sound Bank Price Strikethrough" x1="0" y1="0" x2="1" y2="0" line-thickness="2"/>
      <drawable title="Sound Bank Price Delimiter" x="0" y="60" w="20" h="20" text=" | ")" +
           font + R"(/>
      <drawable title="Sound Bank Count" x="0" y="60" w="100" h="20")" +
           font + R"(/>
      <drawable title="Sound Bank Play" x="160" y="30" w="24" h="24" text=">" border="1" border-thickness="1")" +
           font + R"(/>
    </graphics>)";
}

/// The templates of the all-packs grid, placed inside a cell (201 x 90).
std::string GridTemplates()
{
    const std::string label = R"( text-color="0xFFFFFFFF" font="DejaVuSans.ttf" font-size="12")";
    return R"(
    <button title="Store All Packs Action Template" x="112" y="60" w="84" h="24" text="-" bg-color="0xFF3060B0"
        disable-color="0x60101214")" +
           label + R"(/>
    <spinner title="Store All Packs Busy Template" x="142" y="60" w="24" h="24" text="*" period="0.8")" +
           label +
           R"(/>
    <button title="Store All Packs Download Template" x="172" y="4" w="24" h="22" text="v" bg-color="0xFF506070")" +
           label + R"(/>
    <smartcomponent title="Store All Packs Downloaded Template" x="172" y="4" w="24" h="22" bg-color="0xFF30A050"/>
    <circularstatusbar title="Store All Packs Status Bar Template" x="140" y="2" w="28" h="28" radius="12" thickness="3"
        fg-color="0xFFFFC040"/>
)";
}

/// A badge with its count child, as the side panel and the toolbar have them.
std::string Badge(const std::string& name, int x)
{
    return R"(<smartcomponent title=")" + name + R"(" x=")" + std::to_string(x) +
           R"(" y="230" w="40" h="24" bg-color="0xFFC03030"><smartcomponent title=")" + name +
           R"(_Count" x="0" y="0" w="40" h="24" text-color="0xFFFFFFFF" font="DejaVuSans.ttf" font-size="13"/></smartcomponent>)";
}

/// The widgets of the editor the panel finds outside itself.
std::string SharedWidgets(bool templates)
{
    const std::string label = R"( text-color="0xFFFFFFFF" font="DejaVuSans.ttf" font-size="13")";
    return Badge("Left_Panel_SoundStore_New_Packs", 490) + Badge("Toolbar_New_Packs", 540) +
           Badge("Store_New_Free_Packs", 590) +
           R"(<smartcomponent title="Store Cart Popup" x="490" y="262" w="200" h="112" bg-color="0xFF303848">
    <smartcomponent title="Store Cart Nb Banks" x="6" y="4" w="190" h="20")" +
           label + R"(/>
    <smartcomponent title="Store Cart Total" x="6" y="26" w="190" h="20")" +
           label + R"(/>
    <purchasablepacksfilter title="Store Cart List" x="4" y="48" w="192" h="62" pack-list="cart" elem-by-row="1"
        item-h="58" padding="2" item-bg-color="0xFF404858" item-active-color="0xFF4070C0" text-color="0xFFE0E0E0"
        text-color-active="0xFFFFFFFF" not-matching="show">)" +
           std::string(templates ? R"(
      <button title="Store Cart List Delete Template" x="162" y="4" w="24" h="20" text="x" bg-color="0xFF804040")" +
                                       label + "/>"
                                 : "") +
           R"(
    </purchasablepacksfilter>
  </smartcomponent>
  <smartsearchbar title="SearchBar SoundStore" x="700" y="150" w="200" h="24" bg-color="0xFF506070")" +
           label + R"(/>
  <smartcomponent title="Offline Popup" x="700" y="200" w="200" h="24" bg-color="0xFF603030"/>
  <smartcomponent title="Login Popup" x="700" y="230" w="200" h="130" bg-color="0xFF284038">
    <smartcomponent title="Login Email" x="6" y="4" w="188" h="20" bg-color="0xFF101214")" +
           label + R"(/>
    <smartcomponent title="Login Password" x="6" y="28" w="188" h="20" bg-color="0xFF101214"/>
    <smartcomponent title="Login Message" x="6" y="52" w="188" h="28")" +
           label + R"(/>
    <smartcomponent title="Login In Progress" x="6" y="84" w="188" h="16" bg-color="0xFF806020"/>
    <button title="Login Button" x="6" y="104" w="90" h="22" text="Sign in" bg-color="0xFF4070C0" text-color="0xFFFFFFFF"/>
    <button title="Login Cancel" x="104" y="104" w="90" h="22" text="Cancel" bg-color="0xFF505860" text-color="0xFFFFFFFF"/>
  </smartcomponent>
  <message-popup title="MessagePopup" x="200" y="60" w="420" h="200" bg-color="0xFF402428">
    <smartcomponent title="MessagePopup Title" x="10" y="6" w="400" h="24")" +
           label + R"(/>
    <smartcomponent title="MessagePopup Message" x="10" y="36" w="400" h="120")" +
           label + R"(/>
    <button title="MessagePopup Buttons 1" x="170" y="166" w="80" h="26" bg-color="0xFF4070C0" text-color="0xFFFFFFFF")" +
           label + R"(/>
  </message-popup>)";
}

std::string Widgets(bool templates, const std::string& cellParts)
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
    <smartfilledicon title="Pack Info Inst Icons" x="320" y="100" w="130" h="28" elem-by-row="4" item-h="28" padding="0"/>
    <button title="Pack Action Button" x="320" y="60" w="130" h="30" text="-" bg-color="0xFF4070C0" text-color="0xFFFFFFFF"/>
    <smartcomponent title="Pack Action Busy" x="320" y="60" w="130" h="30" bg-color="0xFF806020"/>
  </pack-info-viewer>
  <purchasablepacksfilter title="Store All Packs" x="480" y="10" w="420" h="200" pack-list="all" elem-by-row="2"
      notification-color="0xFFFF4040"
      item-h="90" padding="6" item-bg-color="0xFF303848" item-active-color="0xFF4070C0" text-color="0xFFE0E0E0"
      text-color-active="0xFFFFFFFF" not-matching="show">)" +
           (templates ? GridTemplates() : std::string()) + cellParts + R"(
  </purchasablepacksfilter>
  <storeresultlistheader title="Store PRL Header" x="10" y="220" w="460" h="26" bg-color="0xFF181C20")" +
           kListStyle + R"(>
    <button title="Store PRL Header Sort Button 1" x="104" y="3" w="20" h="20" text-color="0xFFFFFFFF"/>
    <button title="Store PRL Header Sort Button 2" x="214" y="3" w="20" h="20" text-color="0xFFFFFFFF"/>
  </storeresultlistheader>
  <smartcomponent title="Sound Store Comments Container" x="10" y="165" w="460" h="40" bg-color="0xFF384048">
    <smartcomponent title="Sound Store Preset Comments" x="6" y="4" w="448" h="32" text-color="0xFFFFFFFF"
        font="DejaVuSans.ttf" font-size="13"/>
  </smartcomponent>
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

using IndexedButton = PurchasablePacksFilter::IndexedButton;

/// A copied download button's visibility, toggle and enablement.
void IndexedButtonCheck(const IndexedButton* button, bool visible, bool on, bool enabled)
{
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->isVisible(), visible);
    EXPECT_EQ(button->GetToggleState(), on);
    EXPECT_EQ(button->isEnabled(), enabled);
    EXPECT_EQ(button->GetKind(), IndexedButton::kDownload);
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
        MakeStore(false);
        mStore->SetRequestSender(
            [this](const PresetLoadRequest& request)
            {
                mLoads.push_back(fs::path(request.mPath).filename().string());
                mLoadsAsync.push_back(request.mAsync);
                return true;
            });
        PurchasableContent neon = Item(kNeon, "Neon Pads", "$ 9.99");
        neon.mMetadata.mPresetCount = "2";
        neon.mParents = {{SoundStoreTest::kInstrument, ""}};
        neon.mIconsFolder = (root / "Shared" / "icons").string();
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
        mRegistry.GetStringConstants()[PackInfoViewer::kFontKey] = "DejaVuSans.ttf";
        mRegistry.GetStringConstants()[PackInfoViewer::kBoldFontKey] = "DejaVuSans-Bold.ttf";
        mRegistry.SetColourConstant(PackInfoViewer::kTextColourKey, 0xFFC0C8D0);
        mRegistry.SetColourConstant(PackInfoViewer::kBrightTextColourKey, 0xFFFFFFFF);
        Parse(false);
    }
    /// A store over the fixture's database; `asynchronous` fills the preset database on the
    /// store's worker, as the plug-in starts it.
    void MakeStore(bool asynchronous)
    {
        const fs::path root = fs::path(mFolder.String());
        mStore = std::make_shared<SoundStoreController>(
            DatabasePath(), &mManager, std::vector<std::string>{"Tarvex3"}, SoundStoreTest::kInstrument,
            &mService,
            PackDestinations{(root / "Presets").string(), (root / "Samples").string(),
                             (root / "Shared").string()},
            (root / "work").string());
        mStore->Init(asynchronous);
    }
    std::string DatabasePath() const { return (fs::path(mFolder.String()) / "Presets" / "db.db3").string(); }
    void Parse(bool panel, bool templates = false)
    {
        std::string text = Description(panel, templates, mCellParts);
        if (mPacksViewport)
            text.insert(
                text.find("</soundstore>"),
                R"(<zoomablecomponent title="Sound Banks Viewport" x="900" y="370" w="8" h="8" attached_comp="Sound Banks Content" zooming="0"><smartcomponent title="Sound Banks Content" x="0" y="0" w="8" h="8"/></zoomablecomponent>)");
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

    void Build(bool panel = false, bool templates = false)
    {
        if (panel || templates || !mCellParts.empty())
            Parse(panel, templates);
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

    static void Click(juce::Component& area, juce::Point<int> point)
    {
        // The press goes to what lies under the point: a cell's item button, a copied button.
        juce::Component* hit = area.getComponentAt(point);
        juce::Component& component = hit != nullptr ? *hit : area;
        const juce::Point<int> at = component.getLocalPoint(&area, point);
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

    /// The window's pixels of exactly that colour inside a widget.
    int PixelsOf(juce::Component& widget, juce::uint32 colour)
    {
        const juce::Image image =
            mRoot->createComponentSnapshot(mRoot->getLocalArea(&widget, widget.getLocalBounds()));
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt(x, y).getARGB() == colour ? 1 : 0;
        return count;
    }

    /// A new-pack badge of the panel, by name, and the count it shows.
    SmartComponent& NewPackBadge(const std::string& name)
    {
        return dynamic_cast<SmartComponent&>(*mRegistry.GetComponents().at(name));
    }
    std::string BadgeCount(const std::string& name)
    {
        return NewPackBadge(name).FindChild(name + "_Count", false)->GetText();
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
    /// The plug-in's preset manager with the special products a test gives it.
    class SpecialProductsManager : public PresetManager
    {
    public:
        bool IsSpecialProduct(std::int32_t productId) const override
        {
            return mSpecial.count(productId) != 0;
        }
        std::set<std::int32_t> mSpecial;
    };

    SpecialProductsManager mManager;
    std::shared_ptr<SoundStoreController> mStore;
    std::vector<std::string> mLoads;
    /// Whether each load was asked in the background.
    std::vector<int> mLoadsAsync;
    DeclarativeUI::SShared mRegistry;
    std::unique_ptr<DeclarativeUI::NodeBuilder> mBuilder =
        std::make_unique<DeclarativeUI::NodeBuilder>(mRegistry, DeclarativeUI::ComposedTagTable());
    std::vector<char> mText;
    /// Whether the panel holds the pack grids' scroll area.
    bool mPacksViewport = false;
    /// The all-packs grid's cell parts ("graphics"), none unless a test sets them.
    std::string mCellParts;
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

TEST_F(StoreViewsGui, APackThatBecomesOwnedOnItsPageDropsItsPrice)
{
    Build();
    auto& button = Find<Button>("Pack Action Button");
    mStore->OnStoreShown(true);
    mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
    mStore->OnPackDownloadDone(kNeon, true, "presets");
    ASSERT_EQ(TextOf("Pack Info Price"), "$ 9.99");
    const PackStep step = mStore->GetPackStep();

    // Bought elsewhere: the next refresh finds it owned while the page stays on its step.
    mStore->SetOwnedProducts({kNeon});
    mStore->RefreshStore(false);
    EXPECT_EQ(mStore->GetPackStep(), step);
    EXPECT_EQ(button.GetText(), "Install");
    EXPECT_EQ(TextOf("Pack Info Price"), "");
    EXPECT_EQ(TextOf("Pack Info Count"), "2 Sounds");
}

TEST_F(StoreViewsGui, TheGridShowsTheCataloguesPacksAndItsClicksPickAndAct)
{
    Build();
    auto& grid = Find<PurchasablePacksFilter>("Store All Packs");
    EXPECT_EQ(grid.GetList(), StoreList::AllPacks);
    mStore->OnStoreShown(true);
    grid.RefreshFromStore();
    // Newest first, as the store lists them.
    ASSERT_EQ(grid.GetNames(), mStore->GetList(StoreList::AllPacks).GetNames());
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
    EXPECT_EQ(mStore->GetList(StoreList::AllPacks).GetSelectedNames(), (std::vector<std::string>{"Dust"}));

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

class PacksViewportCase : public StoreViewsGui, public ::testing::WithParamInterface<bool>
{
};

TEST_P(PacksViewportCase, APanelWithoutThePacksScrollAreaIsReported)
{
    Quenmar::Testing::SingletonLogCapture log{"LogInRelease 1\nbrowser warning\n"};
    mPacksViewport = GetParam();
    Build(true);
    const std::vector<std::string> messages = log.Messages();
    const auto reported = std::count(messages.begin(), messages.end(),
                                     std::string("No ZoomableComponent named 'Sound Banks Viewport' found"));
    EXPECT_EQ(reported, mPacksViewport ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, PacksViewportCase, ::testing::Bool());

TEST_F(StoreViewsGui, ThePanelKeepsItsViewsInStepWithTheStoreAndMovesItsClock)
{
    Build(true);
    auto& panel = Find<SoundStore>("Sound Store");
    // The all-packs grid, and the cart pop-up's from the shared registry.
    ASSERT_EQ(panel.GetGrids().size(), 2u);
    auto& grid = *panel.GetGrids()[0];
    EXPECT_EQ(panel.GetGrids()[1], &Find<PurchasablePacksFilter>("Store Cart List"));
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

    // A click on a row tries its preset at once, in the background, and once only: only a preset
    // stepped to waits for the selection to rest.
    Click(list, {40, list.GetRowTop(0) + list.GetRowHeight() / 2});
    ASSERT_EQ(mLoads.size(), 1u);
    EXPECT_EQ(mLoads[0], fs::path(list.GetRowRecords()[0].mFilePath).filename().string());
    EXPECT_EQ(mLoadsAsync, (std::vector<int>{1}));
    mStore->GetTimers().Advance(SoundStoreController::kPresetSelectionMs);
    EXPECT_EQ(mLoads.size(), 1u);

    // Choosing no pack empties the list; hiding the store closes it after its delay.
    mStore->SelectPack(StoreList::AllPacks, "");
    EXPECT_EQ(list.GetRows().GetRowCount(), 0);
    mStore->OnStoreShown(false);
    EXPECT_TRUE(mStore->IsStoreOpen());
    EXPECT_TRUE(PumpMessagesUntil([&] { return !mStore->IsStoreOpen(); }, 2000));
}

/// Records what a panel's signal sends.
template <class... Args>
std::vector<std::tuple<std::decay_t<Args>...>>& Listen(SmartComponent& panel, const std::string& name)
{
    static std::map<std::string, std::vector<std::tuple<std::decay_t<Args>...>>> records;
    auto& record = records[name];
    record.clear();
    DeclarativeUI::SignalSlotEntry entry;
    EXPECT_TRUE(panel.GetSignal(name, entry)) << name;
    if (auto* const* signal = boost::any_cast<boost::signals2::signal<void(Args...)>*>(&entry.mValue))
        (*signal)->connect([&record](Args... args) { record.emplace_back(args...); });
    else
        ADD_FAILURE() << name << " has another signature";
    return record;
}

template <class... Args> void CallSlot(SmartComponent& panel, const std::string& name, Args... args)
{
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(panel.GetSlot(name, entry)) << name;
    boost::any_cast<std::function<void(Args...)>>(entry.mValue)(args...);
}

TEST_F(StoreViewsGui, TheBadgesCountTheNewPacksAndOpeningTheStoreClearsThem)
{
    Build(true);
    auto& panel = Find<SoundStore>("Sound Store");
    // Both fixture packs are new; one of them is free.
    EXPECT_EQ(BadgeCount("Left_Panel_SoundStore_New_Packs"), "2");
    EXPECT_EQ(BadgeCount("Toolbar_New_Packs"), "2");
    EXPECT_EQ(BadgeCount("Store_New_Free_Packs"), "1");
    EXPECT_TRUE(NewPackBadge("Toolbar_New_Packs").isVisible());
    PumpMessages(100);
    Screenshot("store-panel-badges.png");

    // Opening the store hides the two new-pack badges, the free tab the free one.
    CallSlot(panel, "SoundStoreOpened", 1);
    EXPECT_FALSE(NewPackBadge("Left_Panel_SoundStore_New_Packs").isVisible());
    EXPECT_FALSE(NewPackBadge("Toolbar_New_Packs").isVisible());
    EXPECT_TRUE(NewPackBadge("Store_New_Free_Packs").isVisible());
    CallSlot(panel, "SoundStoreFreeTabOpened");
    EXPECT_FALSE(NewPackBadge("Store_New_Free_Packs").isVisible());

    // Seen packs count no more: a count of 0 keeps the badge hidden.
    NewPackBadge("Store_New_Free_Packs").setVisible(true);
    mStore->MarkAllPacksSeen();
    panel.UpdateNewPackBadges();
    EXPECT_EQ(BadgeCount("Store_New_Free_Packs"), "0");
    EXPECT_FALSE(NewPackBadge("Store_New_Free_Packs").isVisible());

    const std::pair<int, const char*> texts[] = {{0, "0"}, {1, "1"}, {99, "99"}, {100, "99+"}, {2500, "99+"}};
    for (const auto& [number, text] : texts)
        EXPECT_EQ(SoundStore::BadgeText(number), text) << number;
}

TEST_F(StoreViewsGui, ClosingTheStoreMarksItsPacksSeenAndTheBadgesFollow)
{
    Build(true);
    auto& panel = Find<SoundStore>("Sound Store");
    // Opening leaves the free-packs badge until its tab is opened.
    CallSlot(panel, "SoundStoreOpened", 1);
    ASSERT_TRUE(NewPackBadge("Store_New_Free_Packs").isVisible());
    EXPECT_EQ(BadgeCount("Store_New_Free_Packs"), "1");
    // Both packs are new: their cells carry the "new" marker in the notification colour.
    auto& grid = Find<PurchasablePacksFilter>("Store All Packs");
    const juce::uint32 marker = grid.GetPackLook().mNotificationColour.getARGB();
    PumpMessages(100);
    ASSERT_GT(PixelsOf(grid, marker), 0);

    CallSlot(panel, "SoundStoreOpened", 0);
    mStore->GetTimers().Advance(SoundStoreController::kCloseMs);
    ASSERT_FALSE(mStore->IsStoreOpen());
    EXPECT_EQ(mStore->CountNewPacks(), 0);
    EXPECT_EQ(BadgeCount("Store_New_Free_Packs"), "0");
    EXPECT_FALSE(NewPackBadge("Store_New_Free_Packs").isVisible());
    EXPECT_FALSE(NewPackBadge("Toolbar_New_Packs").isVisible());
    // Seen packs are no longer new in their cells either.
    EXPECT_FALSE(mStore->GetPresetPackShortInfo("Neon Pads").mIsNew);
    PumpMessages(100);
    EXPECT_EQ(PixelsOf(grid, marker), 0) << "a seen pack's cell shows no \"new\" marker";
    EXPECT_GT(ColourCount(grid.getBounds()), 20) << "the cells are drawn";
    Screenshot("store-panel-badges-seen.png");
}

TEST_F(StoreViewsGui, PacksThatComeBeforeTheFirstOpeningCountOnTheBadges)
{
    Build(true);
    ASSERT_EQ(BadgeCount("Toolbar_New_Packs"), "2");
    // The front end hands over a catalogue with one more pack; the store was never opened.
    PurchasableContent dust = Item(kDust, "Dust", "$ 0");
    dust.mIsFree = true;
    PurchasableCatalogue catalogue(SoundStoreTest::kProductText,
                                   SoundStoreTest::StoreFixture::InstrumentName);
    catalogue.OnContentReply(true, {Item(kNeon, "Neon Pads"), dust, Item(1003, "Pulse Drums")});
    ASSERT_TRUE(mStore->UpdatePurchasablePacks(catalogue));
    ASSERT_FALSE(mStore->IsStoreOpen());
    EXPECT_EQ(BadgeCount("Left_Panel_SoundStore_New_Packs"), "3");
    EXPECT_EQ(BadgeCount("Toolbar_New_Packs"), "3");
    EXPECT_EQ(BadgeCount("Store_New_Free_Packs"), "1");
}

TEST_F(StoreViewsGui, AnEditorClosedOnTheOpenStoreLeavesItsPacksSeen)
{
    Build(true);
    CallSlot(Find<SoundStore>("Sound Store"), "SoundStoreOpened", 1);
    ASSERT_TRUE(mStore->IsStoreOpen());
    ASSERT_EQ(mStore->CountNewPacks(), 2);
    // The editor goes while the store shows: no close step follows.
    mBuilder.reset();
    mRoot->DeleteAllSmartChildren();
    mRoot.reset();
    EXPECT_EQ(mStore->CountNewPacks(), 0);
    EXPECT_EQ(mStore->GetDisplay(), nullptr);
}

TEST_F(StoreViewsGui, TheCartSummaryCountsBanksAndSignalsTheCount)
{
    Build(true);
    auto& panel = Find<SoundStore>("Sound Store");
    auto& counts = Listen<int>(panel, "CartCount");
    const std::pair<int, const char*> cases[] = {
        {0, "0 bank"}, {1, "1 bank"}, {2, "2 banks"}, {12, "12 banks"}};
    for (const auto& [number, text] : cases)
    {
        panel.UpdateCartSummary(number, "$ 1.00");
        EXPECT_EQ(TextOf("Store Cart Nb Banks"), text);
        ASSERT_FALSE(counts.empty());
        EXPECT_EQ(std::get<0>(counts.back()), number);
    }
    // Filling the cart reaches the pop-up through the store's lists.
    mStore->OnStoreShown(true);
    mStore->AddToCart(kNeon);
    mStore->RefreshStore(false);
    EXPECT_EQ(TextOf("Store Cart Nb Banks"), "1 bank");
    EXPECT_EQ(TextOf("Store Cart Total"), mStore->GetCartSummary().mTotalText);
    EXPECT_NE(TextOf("Store Cart Total"), "$ 1.00");
    PumpMessages(100);
    Screenshot("store-panel-cart.png");
}

TEST_F(StoreViewsGui, TheSignInPopUpShowsTheAccountAndTheFailuresMessage)
{
    mStore->SetAccountName("ana@example.org", true);
    Build(true);
    auto& panel = Find<SoundStore>("Sound Store");
    EXPECT_EQ(TextOf("Login Email"), "ana@example.org");
    auto& emails = Listen<const std::string&>(panel, "EmailChanged");
    panel.SetEmail("");
    EXPECT_EQ(TextOf("Login Email"), "ana@example.org") << "an empty name keeps the box";
    ASSERT_EQ(emails.size(), 1u);
    EXPECT_EQ(std::get<0>(emails[0]), "");

    auto& popup = Find<SmartComponent>("Login Popup");
    auto& message = Find<SmartComponent>("Login Message");
    const struct
    {
        int mCode;
        const char* mText;
    } cases[] = {{2, "The email or password is incorrect."},
                 {3, "Failed to sign in. Please retry."},
                 {0, ""},
                 {5, ""},
                 {2, "The email or password is incorrect."}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mCode);
        popup.setVisible(false);
        Find<SmartComponent>("Login In Progress").setVisible(true);
        panel.ShowSignInResult(c.mCode);
        EXPECT_TRUE(popup.isVisible());
        EXPECT_FALSE(Find<SmartComponent>("Login In Progress").isVisible());
        EXPECT_EQ(message.GetText(), c.mText);
        EXPECT_EQ(message.isVisible(), *c.mText != '\0');
    }
    PumpMessages(100);
    Screenshot("store-panel-sign-in.png");
}

TEST_F(StoreViewsGui, ASignInAfterThePanelWasBuiltReachesItsEmailBox)
{
    Build(true);
    auto& panel = Find<SoundStore>("Sound Store");
    auto& emails = Listen<const std::string&>(panel, "EmailChanged");
    // The store need not be open: the account is the panel's as soon as it is known.
    mStore->OnSignInResult(0, true, "bo@example.org", "token", true, false);
    EXPECT_EQ(TextOf("Login Email"), "bo@example.org");
    ASSERT_EQ(emails.size(), 1u);
    EXPECT_EQ(std::get<0>(emails[0]), "bo@example.org");
    // A failed sign-in leaves no account: the panel hears the empty name and the box keeps what was typed.
    mStore->OnSignInResult(2, false, "bo@example.org", "", true, false);
    EXPECT_EQ(mStore->GetAccountName(), "");
    EXPECT_EQ(TextOf("Login Email"), "bo@example.org");
    ASSERT_EQ(emails.size(), 2u);
    EXPECT_EQ(std::get<0>(emails[1]), "");
}

TEST_F(StoreViewsGui, ASignInResultOfTheOpenStoreReachesTheSignInOrOfflinePopUp)
{
    Build(true);
    auto& panel = Find<SoundStore>("Sound Store");
    auto& closes = Listen<>(panel, "CloseStore");
    auto& popup = Find<SmartComponent>("Login Popup");
    auto& progress = Find<SmartComponent>("Login In Progress");
    auto& message = Find<SmartComponent>("Login Message");
    auto& offline = Find<SmartComponent>("Offline Popup");
    mStore->OnStoreShown(true);
    const struct
    {
        int mCode;
        bool mSilent;
        const char* mToken;
        bool mPopup;
        bool mProgress;
        const char* mMessage;
        bool mOffline;
    } cases[] = {
        {2, false, "", true, false, "The email or password is incorrect.", false},
        {5, false, "", true, false, "Failed to sign in. Please retry.", false},
        {3, false, "", true, false, "Failed to sign in. Please retry.", false},
        {4, true, "", true, false, "", false},
        {3, true, "", false, true, "old", true},
        {0, false, "token", false, false, "old", false},
        {0, true, "", true, false, "", false},
        {0, false, "", false, true, "old", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mCode) + (c.mSilent ? " silent " : " ") + c.mToken);
        popup.setVisible(false);
        progress.setVisible(true);
        message.SetText("old");
        message.setVisible(true);
        offline.setVisible(false);
        closes.clear();
        mStore->OnSignInResult(c.mCode, c.mSilent, "ana@example.org", c.mToken, true, false);
        EXPECT_EQ(popup.isVisible(), c.mPopup);
        EXPECT_EQ(progress.isVisible(), c.mProgress);
        EXPECT_EQ(message.GetText(), c.mMessage);
        EXPECT_EQ(message.isVisible(), *c.mMessage != '\0');
        EXPECT_EQ(offline.isVisible(), c.mOffline);
        EXPECT_EQ(closes.size(), c.mOffline ? 1u : 0u) << "offline closes the store";
    }

    // A closed store leaves its pop-ups alone.
    mStore->OnStoreShown(false);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !mStore->IsStoreOpen(); }, 2000));
    popup.setVisible(false);
    mStore->OnSignInResult(2, false, "ana@example.org", "", true, false);
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(StoreViewsGui, TheCurrentPacksDownloadDrivesTheIndicatorAndPlaysItsFirstPresetOnItsPage)
{
    Build(true);
    auto& panel = Find<SoundStore>("Sound Store");
    auto& list = Find<StoreResultList>("Store PRL Body");
    auto& indicator = Listen<int>(panel, "PackDownloading");
    auto& home = Find<SmartComponent>("Store Home Page");
    home.setVisible(false);
    mStore->OnStoreShown(true);
    mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
    ASSERT_EQ(mService.mDownloads.size(), 1u);
    EXPECT_EQ(indicator, (std::vector<std::tuple<int>>{{1}})) << "the download starts";
    mStore->OnPackDownloadDone(kNeon, true, "presets");
    // The preview arrives (step 9), and the unowned pack moves on to its purchase.
    EXPECT_EQ(indicator, (std::vector<std::tuple<int>>{{1}, {0}}));
    ASSERT_EQ(list.GetRowRecords().size(), 2u);
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{0})) << "no list page shows: the pack's page does";
    mStore->GetTimers().Advance(SoundStoreController::kPresetSelectionMs);
    ASSERT_EQ(mLoads.size(), 1u);
    EXPECT_EQ(mLoads[0], fs::path(list.GetRowRecords()[0].mFilePath).filename().string());

    // While a list page shows, a finished download chooses nothing.
    home.setVisible(true);
    list.ClearSelection();
    mStore->SetPackDownloading(kNeon, true);
    mStore->OnPackDownloadDone(kNeon, true, "samples");
    EXPECT_TRUE(list.GetSelectedRows().empty());
    mStore->GetTimers().Advance(SoundStoreController::kPresetSelectionMs);
    EXPECT_EQ(mLoads.size(), 1u);
}

TEST_F(StoreViewsGui, TheSignInButtonsSignInOrCloseTheStore)
{
    Build(true);
    auto& panel = Find<SoundStore>("Sound Store");
    auto& closes = Listen<>(panel, "CloseStore");
    auto& popup = Find<SmartComponent>("Login Popup");
    auto& email = Find<SmartComponent>("Login Email");
    auto& password = Find<SmartComponent>("Login Password");
    auto& progress = Find<SmartComponent>("Login In Progress");
    progress.setVisible(false);

    // Without a password nothing is asked.
    email.SetText("ana@example.org");
    Click(Find<Button>("Login Button"), {20, 10});
    EXPECT_TRUE(mService.mSignIns.empty());
    EXPECT_FALSE(progress.isVisible());

    password.SetText("pass word");
    Find<SmartComponent>("Login Message").setVisible(true);
    Click(Find<Button>("Login Button"), {20, 10});
    ASSERT_EQ(mService.mSignIns.size(), 1u);
    EXPECT_EQ(mService.mSignIns[0], (std::pair<std::string, std::string>{"ana@example.org", "pass word"}));
    EXPECT_TRUE(progress.isVisible());
    EXPECT_FALSE(Find<SmartComponent>("Login Message").isVisible());
    PumpMessages(100);
    Screenshot("store-panel-signing-in.png");

    // Cancelling forgets the password only, and closes the store.
    Click(Find<Button>("Login Cancel"), {20, 10});
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(password.GetText(), "");
    EXPECT_EQ(email.GetText(), "ana@example.org");
    EXPECT_EQ(closes.size(), 1u);
}

TEST_F(StoreViewsGui, BuyingAsksForTheCartAndShowsTheStoreAgainWhenRefused)
{
    Build(true);
    auto& panel = Find<SoundStore>("Sound Store");
    mStore->OnStoreShown(true);
    // An empty cart asks nothing and shows the store again.
    mService.mStoreShown.clear();
    CallSlot(panel, "Buy");
    EXPECT_TRUE(mService.mPurchases.empty());
    EXPECT_EQ(mService.mStoreShown, (std::vector<bool>{true}));

    mStore->AddToCart(kNeon);
    for (const bool accepted : {false, true})
    {
        SCOPED_TRACE(accepted);
        mService.mAcceptRequests = accepted;
        mService.mPurchases.clear();
        mService.mStoreShown.clear();
        CallSlot(panel, "Buy");
        ASSERT_EQ(mService.mPurchases.size(), 1u);
        EXPECT_EQ(mService.mPurchases[0], (std::vector<std::int32_t>{kNeon}));
        // A refused purchase leaves the user in the store.
        EXPECT_EQ(mService.mStoreShown, accepted ? std::vector<bool>{} : std::vector<bool>{true});
    }
}

TEST_F(StoreViewsGui, PickingAnotherPackStartsItsPageAfresh)
{
    Build(true);
    auto& panel = Find<SoundStore>("Sound Store");
    auto& grid = Find<PurchasablePacksFilter>("Store All Packs");
    auto& list = Find<StoreResultList>("Store PRL Body");
    auto& container = Find<SmartComponent>("Sound Store Comments Container");
    auto& shown = Listen<>(panel, "ShowPackPage");
    mStore->OnStoreShown(true);
    const int neon = grid.GetNames()[0] == "Neon Pads" ? 0 : 1;
    Click(grid, grid.GetItemBounds(neon).getTopLeft() + juce::Point<int>(12, 12));
    mStore->OnPackDownloadDone(kNeon, true, "presets");
    EXPECT_EQ(shown.size(), 1u);
    ASSERT_EQ(list.GetRowRecords().size(), 2u);
    list.AddToSelection(1);
    panel.ShowComments("A glassy pad");
    EXPECT_TRUE(container.isVisible());
    EXPECT_EQ(TextOf("Sound Store Preset Comments"), "A glassy pad");
    PumpMessages(100);
    Screenshot("store-panel-comments.png");

    Click(grid, grid.GetItemBounds(1 - neon).getTopLeft() + juce::Point<int>(12, 12));
    EXPECT_EQ(mStore->GetCurrentPack().mName, "Dust");
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_TRUE(list.GetSelectedRows().empty());
    EXPECT_EQ(TextOf("Sound Store Preset Comments"), "");
    EXPECT_FALSE(container.isVisible());
}

TEST_F(StoreViewsGui, PickingAPackWhosePresetsAreThereChoosesAndTriesItsFirstPreset)
{
    Build(true);
    auto& list = Find<StoreResultList>("Store PRL Body");
    ASSERT_TRUE(Find<SmartComponent>("Store Home Page").isVisible()) << "a list page shows";
    mStore->OnStoreShown(true);
    mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
    mStore->OnPackDownloadDone(kNeon, true, "presets");
    ASSERT_EQ(list.GetRowRecords().size(), 2u);
    EXPECT_TRUE(list.GetSelectedRows().empty()) << "a download seen from a list page chooses nothing";
    mStore->GetTimers().Advance(SoundStoreController::kPresetSelectionMs);
    ASSERT_TRUE(mLoads.empty());

    // Another pack, then this one again: its downloaded presets are listed at once, and the first
    // one is chosen and tried once the selection rests.
    mStore->SelectPack(StoreList::AllPacks, "Dust");
    EXPECT_EQ(list.GetRows().GetRowCount(), 0) << "none of its presets is there: no other pack's show";
    mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
    ASSERT_EQ(list.GetRowRecords().size(), 2u);
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{0}));
    PumpMessages(100);
    Screenshot("store-first-preset-chosen.png");
    mStore->GetTimers().Advance(SoundStoreController::kPresetSelectionMs);
    ASSERT_EQ(mLoads.size(), 1u);
    EXPECT_EQ(mLoads[0], fs::path(list.GetRowRecords()[0].mFilePath).filename().string());

    // The same pack picked again only starts its page afresh: no preset is chosen.
    mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
    EXPECT_TRUE(list.GetSelectedRows().empty());
    mStore->GetTimers().Advance(SoundStoreController::kPresetSelectionMs);
    EXPECT_EQ(mLoads.size(), 1u);
}

TEST_F(StoreViewsGui, APresetChosenByNameOrFirstIsSelectedAloneAndTried)
{
    Build(true);
    auto& panel = Find<SoundStore>("Sound Store");
    auto& list = Find<StoreResultList>("Store PRL Body");
    // No rows yet: nothing to choose.
    panel.SelectFirstPreset();
    EXPECT_FALSE(panel.SelectPresetByName("Mist"));
    mStore->OnStoreShown(true);
    mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
    mStore->OnPackDownloadDone(kNeon, true, "presets");
    ASSERT_EQ(list.GetRowRecords().size(), 2u);
    const int mist = list.GetRowRecords()[0].mName == "Mist" ? 0 : 1;

    list.AddToSelection(1 - mist);
    EXPECT_FALSE(panel.SelectPresetByName("mist")) << "names compare exactly";
    ASSERT_TRUE(panel.SelectPresetByName("Mist"));
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{mist}));
    mStore->GetTimers().Advance(SoundStoreController::kPresetSelectionMs);
    ASSERT_EQ(mLoads.size(), 1u);
    EXPECT_EQ(mLoads[0], fs::path(list.GetRowRecords()[mist].mFilePath).filename().string());

    panel.SelectFirstPreset();
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{0}));
    mStore->GetTimers().Advance(SoundStoreController::kPresetSelectionMs);
    ASSERT_EQ(mLoads.size(), 2u);
    EXPECT_EQ(mLoads[1], fs::path(list.GetRowRecords()[0].mFilePath).filename().string());
}

TEST_F(StoreViewsGui, ClosingTheStoreEmptiesItsSearchBar)
{
    Build(true);
    auto& bar = Find<SmartSearchBar>("SearchBar SoundStore");
    auto& grid = Find<PurchasablePacksFilter>("Store All Packs");
    mStore->OnStoreShown(true);
    bar.SetText("Neon");
    CallSlot<const std::string&>(Find<SoundStore>("Sound Store"), "FilterBanks", "Neon");
    ASSERT_EQ(mStore->GetSearchText(), "Neon");
    PumpMessages(100);
    Screenshot("store-search-bar-typed.png");

    mStore->OnStoreShown(false);
    mStore->GetTimers().Advance(SoundStoreController::kCloseMs);
    ASSERT_FALSE(mStore->IsStoreOpen());
    EXPECT_EQ(mStore->GetSearchText(), "");
    EXPECT_EQ(bar.GetText(), "") << "the bar says what the store searches";
    // Reopened, the store lists every pack, as its empty bar says.
    mStore->OnStoreShown(true);
    EXPECT_EQ(grid.GetNames().size(), 2u);
    PumpMessages(100);
    Screenshot("store-search-bar-cleared.png");
}

TEST_F(StoreViewsGui, TheHeadlineSignalsFollowTheSearch)
{
    Build(true);
    auto& panel = Find<SoundStore>("Sound Store");
    auto& collection = Listen<int>(panel, "ShowCollection");
    auto& titles = Listen<const std::string&>(panel, "CollectionTitle");
    auto& noResults = Listen<int>(panel, "ShowNoResults");
    auto& messages = Listen<const std::string&>(panel, "NoResultsMessage");
    mStore->OnStoreShown(true);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(std::get<0>(titles.back()), "LATEST BANKS");
    EXPECT_EQ(std::get<0>(noResults.back()), 0);

    CallSlot<const std::string&>(panel, "FilterBanks", "nothing like it");
    EXPECT_EQ(std::get<0>(titles.back()), "SEARCH RESULTS");
    EXPECT_EQ(std::get<0>(collection.back()), 0);
    EXPECT_EQ(std::get<0>(noResults.back()), 1);
    EXPECT_EQ(std::get<0>(messages.back()), "No results found for \"nothing like it\"");

    CallSlot<const std::string&>(panel, "FilterBanks", "Neon");
    EXPECT_EQ(std::get<0>(collection.back()), 1);
    EXPECT_EQ(std::get<0>(noResults.back()), 0);
    EXPECT_EQ(std::get<0>(messages.back()), "");

    panel.ShowCollectionTitle(true, false);
    EXPECT_EQ(std::get<0>(titles.back()), "LATEST BANKS");
}

TEST_F(StoreViewsGui, WhileThePresetDatabaseFillsTheStoreHidesItsPromotionsAndTitle)
{
    // Another instance is filling the database: this one's filling waits for it.
    PresetBrowserModel otherInstance(DatabasePath(), {});
    ASSERT_TRUE(otherInstance.TryTakeUpdateLock("other instance"));
    mManager.SetPresetBrowserController(nullptr);
    MakeStore(true);
    mManager.SetPresetBrowserController(mStore);
    ASSERT_TRUE(mStore->IsPopulating());
    Build(true);
    auto& panel = Find<SoundStore>("Sound Store");
    auto& promos = Listen<int>(panel, "ShowPromos");
    auto& collection = Listen<int>(panel, "ShowCollection");
    auto& titles = Listen<const std::string&>(panel, "CollectionTitle");

    mStore->OnStoreShown(true);
    ASSERT_TRUE(mStore->IsPopulating());
    ASSERT_FALSE(promos.empty());
    EXPECT_EQ(std::get<0>(promos.back()), 0);
    ASSERT_FALSE(collection.empty());
    EXPECT_EQ(std::get<0>(collection.back()), 0);
    EXPECT_EQ(std::get<0>(titles.back()), "LATEST BANKS");
    mStore->OnStoreShown(false);
}

TEST_F(StoreViewsGui, ThePriceAreaStrikesTheOldPriceAndLeavesOwnedPacksBare)
{
    Build();
    auto& all = Find<PurchasablePacksFilter>("Store All Packs");
    PurchasablePacksFilter free("Free Packs", SimpleFilledComponent::Style{}, *mStore, StoreList::FreePacks,
                                PurchasablePacksFilter::PackLook{});
    using Area = PurchasablePacksFilter::PriceArea;
    const auto pack = [](const char* price, const char* base, bool isFree, bool currentlyFree)
    {
        PresetPackShortInfo info;
        info.mProductId = 7001;
        info.mPrice = price;
        info.mBasePrice = base;
        info.mIsFree = isFree;
        info.mIsCurrentlyFree = currentlyFree;
        return info;
    };
    const struct
    {
        const char* mWhat;
        PresetPackShortInfo mPack;
        Area mAll;
        Area mFree;
    } cases[] = {
        {"full price", pack("$ 9.99", "$ 9.99", false, false), {"$ 9.99", "", false}, {"$ 9.99", "", false}},
        {"discount",
         pack("$ 4.99", "$ 9.99", false, false),
         {"$ 4.99", "$ 9.99", true},
         {"$ 4.99", "$ 9.99", true}},
        {"free for now",
         pack("$ 9.99", "$ 9.99", false, true),
         {"Free", "$ 9.99", true},
         {"Free", "$ 9.99", true}},
        {"always free", pack("$ 0", "$ 0", true, false), {"Free", "", false}, {"", "", false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        EXPECT_TRUE(all.GetPriceArea(c.mPack) == c.mAll) << all.GetPriceArea(c.mPack).mPrice;
        EXPECT_TRUE(free.GetPriceArea(c.mPack) == c.mFree) << free.GetPriceArea(c.mPack).mPrice;
    }
    // An owned pack shows no price at all, whatever its record says.
    mStore->SetOwnedProducts({7001});
    EXPECT_TRUE(all.GetPriceArea(pack("$ 4.99", "$ 9.99", false, false)) == Area{});
    EXPECT_TRUE(all.GetPriceArea(pack("$ 0", "$ 0", true, false)) == Area{});
    EXPECT_EQ(all.GetPackLook().mNotificationColour, juce::Colour(0xFFFF4040));
    EXPECT_FALSE(all.GetPackLook().mCountColourAsBaseline);
}

// The grid's own attributes are read as every widget's: on the element, else
// on its predefined style, and a GUI constant stands for its value.
TEST_F(StoreViewsGui, TheGridsOwnAttributesComeFromTheElementOrItsStyleWithTheGuisConstants)
{
    struct Parsed
    {
        std::string mText;
        rapidxml::xml_document<> mDocument;
    };
    std::list<Parsed> documents;
    const auto parse = [&documents](const std::string& text) -> rapidxml::xml_node<>&
    {
        Parsed& parsed = documents.emplace_back();
        parsed.mText = text;
        parsed.mDocument.parse<0>(parsed.mText.data());
        return *parsed.mDocument.first_node();
    };
    mRegistry.GetStyles()["store-grid-style"] = &parse(
        R"(<style notification-color="0xFF20C040" preset-count-color-as-baseline="1" pack-list="cart"/>)");
    mRegistry.SetDoubleConstant("COUNT_LIKE_BASELINE", 1.0);
    mRegistry.SetColourConstant("STORE_NEW_COLOUR", 0xFF4060E0);
    const struct
    {
        const char* mWhat;
        const char* mAttributes;
        juce::uint32 mNotification;
        bool mCountAsBaseline;
        StoreList mList;
    } cases[] = {
        {"neither attribute nor style", "", 0x00000000, false, StoreList::AllPacks},
        {"the element alone", R"(notification-color="0xFFE03030" preset-count-color-as-baseline="true")",
         0xFFE03030, true, StoreList::AllPacks},
        {"from the style", R"(predefined-style="store-grid-style")", 0xFF20C040, true, StoreList::Cart},
        {"the element before its style",
         R"(predefined-style="store-grid-style" preset-count-color-as-baseline="0" pack-list="free")",
         0xFF20C040, false, StoreList::FreePacks},
        {"GUI constants",
         R"(notification-color="STORE_NEW_COLOUR" preset-count-color-as-baseline="COUNT_LIKE_BASELINE")",
         0xFF4060E0, true, StoreList::AllPacks},
    };
    int built = 0;
    const auto build = [&](const std::string& attributes)
    {
        const std::string title = "Styled Packs " + std::to_string(++built);
        rapidxml::xml_node<>& node =
            parse("<components><purchasablepacksfilter title=\"" + title +
                  R"(" x="0" y="0" w="200" h="90" item-h="90" )" + attributes + "/></components>");
        std::unique_ptr<SmartComponent> tree;
        try
        {
            tree = mBuilder->BuildComponentTree(node, "styled", 200, 90);
        }
        catch (...)
        {
            mRegistry.GetComponents().erase(title);
            throw;
        }
        // The trees go before the fixture's registry.
        mRegistry.GetComponents().erase(title);
        return std::make_pair(title, std::move(tree));
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        const auto [title, tree] = build(c.mAttributes);
        auto* grid = dynamic_cast<PurchasablePacksFilter*>(tree->FindChild(title, true));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetPackLook().mNotificationColour, juce::Colour(c.mNotification));
        EXPECT_EQ(grid->GetPackLook().mCountColourAsBaseline, c.mCountAsBaseline);
        EXPECT_EQ(grid->GetList(), c.mList);
    }
    // A flag that is neither a boolean nor a constant is refused, not read as off.
    EXPECT_THROW(build(R"(preset-count-color-as-baseline="maybe")"), CException);
}

/// Pixels of an area of a component's snapshot within a small distance of a colour (text is anti-aliased).
int PixelsNear(juce::Component& component, juce::Rectangle<int> area, juce::Colour colour)
{
    constexpr int kTolerance = 24;
    const juce::Image image = component.createComponentSnapshot(area);
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const juce::Colour pixel = image.getPixelAt(x, y);
            count += std::abs(pixel.getRed() - colour.getRed()) +
                                 std::abs(pixel.getGreen() - colour.getGreen()) +
                                 std::abs(pixel.getBlue() - colour.getBlue()) <=
                             kTolerance
                         ? 1
                         : 0;
        }
    return count;
}

/// A grid whose cells are drawn from declared parts, over a discounted "Neon Pads" whose old price is struck.
class StoreGridPartColours : public StoreViewsGui
{
protected:
    /// Builds the grid with or without the parts' colours and checks the colours it reads and paints.
    void CheckColours(bool declared)
    {
        PurchasableContent neon = Item(kNeon, "Neon Pads", "$ 4.99");
        neon.mBasePrice = "$ 9.99";
        neon.mMetadata.mPresetCount = "2";
        neon.mParents = {{SoundStoreTest::kInstrument, ""}};
        PurchasableCatalogue catalogue(SoundStoreTest::kProductText,
                                       SoundStoreTest::StoreFixture::InstrumentName);
        catalogue.OnContentReply(true, {neon});
        mStore->SyncPurchasablePacks(catalogue.ConvertContent());
        mCellParts = CellParts(declared);
        Build();
        auto& grid = Find<PurchasablePacksFilter>("Store All Packs");
        ASSERT_TRUE(grid.UsesCellParts());
        const juce::Colour text(0xFFE0E0E0);
        EXPECT_EQ(grid.GetPriceColour(), declared ? juce::Colour(kDeclaredPriceColour) : text);
        // A part without a colour of its own takes the grid's.
        EXPECT_EQ(grid.GetBaselineColour(), declared ? juce::Colour(kDeclaredBaselineColour) : text);
        mStore->OnStoreShown(true);
        grid.RefreshFromStore();
        ASSERT_EQ(grid.GetNames(), (std::vector<std::string>{"Neon Pads"}));
        grid.repaint();
        PumpMessages(100);
        const juce::Rectangle<int> cell = grid.GetItemBounds(0);
        const juce::Rectangle<int> nameRow = cell.withTrimmedTop(6).withHeight(20);
        const juce::Rectangle<int> baselineRow = cell.withTrimmedTop(28).withHeight(20);
        const juce::Rectangle<int> priceRow = cell.withTrimmedTop(60).withHeight(20);
        const juce::Colour green(kDeclaredBaselineColour);
        const juce::Colour red(kDeclaredPriceColour);
        EXPECT_GT(PixelsNear(grid, nameRow, text), 20) << "the name is drawn";
        if (!declared)
        {
            EXPECT_EQ(PixelsNear(grid, baselineRow, green), 0);
            EXPECT_GT(PixelsNear(grid, baselineRow, text), 20) << "the baseline takes the text colour";
            EXPECT_EQ(PixelsNear(grid, priceRow, red), 0);
            EXPECT_GT(PixelsNear(grid, priceRow, text), 20) << "the old price takes the text colour";
            return;
        }
        EXPECT_GT(PixelsNear(grid, baselineRow, green), 20) << "the baseline is drawn in its colour";
        // The old price and its strike line, two pixels thick over the old price's width.
        const PackCellParts::Cell filled =
            grid.FillCell("Neon Pads", mStore->GetPresetPackShortInfo("Neon Pads"), false, 0);
        const int width = PartTextWidth(*filled.Get(PackCellParts::kPrice2), "$ 9.99");
        EXPECT_GT(PixelsNear(grid, priceRow, red), width * 2) << "old price and strike line";
        Screenshot("store-grid-cell-parts.png");
    }
};

TEST_F(StoreGridPartColours, DeclaredCellPartsGiveTheBaselineAndTheStruckOldPriceTheirColours)
{
    CheckColours(true);
}

TEST_F(StoreGridPartColours, PartsWithoutColoursTakeTheGridsTextColour)
{
    CheckColours(false);
}

TEST_F(StoreViewsGui, AGridWithoutPartsHasATransparentBaselineAndItsTextColourForPrices)
{
    SimpleFilledComponent::Style style;
    style.mTextColour = juce::Colour(0xFFC0C0C0);
    PurchasablePacksFilter bare("Bare Packs", style, *mStore, StoreList::AllPacks, {});
    bare.UpdateAfterChildrenLoading();
    EXPECT_FALSE(bare.UsesCellParts());
    EXPECT_EQ(bare.GetPriceColour(), juce::Colour(0xFFC0C0C0));
    EXPECT_EQ(bare.GetBaselineColour(), juce::Colour(PurchasablePacksFilter::kDefaultBaselineColour));
}

TEST_F(StoreViewsGui, CellPartsLineUpThePriceTheDelimiterAndTheCount)
{
    mCellParts = CellParts(true);
    Build();
    auto& grid = Find<PurchasablePacksFilter>("Store All Packs");
    mStore->OnStoreShown(true);
    grid.RefreshFromStore();
    ASSERT_EQ(grid.GetNames().size(), 2u);
    const auto pack = [](const char* price, const char* base, bool isFree, bool currentlyFree)
    {
        PresetPackShortInfo info;
        info.mProductId = 7001;
        info.mPrice = price;
        info.mBasePrice = base;
        info.mIsFree = isFree;
        info.mIsCurrentlyFree = currentlyFree;
        info.mPresetCount = 12;
        info.mBaseline = "Warm pads";
        return info;
    };
    const juce::Colour text(0xFFE0E0E0);
    const juce::Colour red(kDeclaredPriceColour);
    const juce::Colour hidden(PurchasablePacksFilter::kHiddenStrikeColour);
    const struct
    {
        const char* mWhat;
        PresetPackShortInfo mPack;
        bool mOwned;
        const char* mFirst;  ///< price 1 after its leading blanks
        const char* mSecond; ///< price 2
        bool mStruck;
    } cases[] = {
        {"full price", pack("$ 9.99", "$ 9.99", false, false), false, "", "$ 9.99", false},
        {"discount", pack("$ 4.99", "$ 9.99", false, false), false, "$ 4.99", "$ 9.99", true},
        {"free for now", pack("$ 9.99", "$ 9.99", false, true), false, "Free", "$ 9.99", true},
        {"always free", pack("$ 0", "$ 0", true, false), false, "", "Free", false},
        {"owned", pack("$ 4.99", "$ 9.99", false, false), true, "", "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        mStore->SetOwnedProducts(c.mOwned ? std::vector<std::int32_t>{7001} : std::vector<std::int32_t>{});
        const PackCellParts::Cell cell = grid.FillCell("Warm Pack", c.mPack, false, 0);
        ADrawable& first = *cell.Get(PackCellParts::kPrice1);
        ADrawable& second = *cell.Get(PackCellParts::kPrice2);
        ADrawable& delimiter = *cell.Get(PackCellParts::kDelimiter);
        ADrawable& count = *cell.Get(PackCellParts::kCount);
        DrawableLine& strike = *cell.GetStrikethrough();
        const std::string firstText = first.GetText();
        const std::size_t blanks = firstText.find_first_not_of(' ');
        EXPECT_EQ(firstText.substr(blanks == std::string::npos ? firstText.size() : blanks), c.mFirst);
        EXPECT_EQ(second.GetText(), c.mSecond);
        EXPECT_EQ(first.GetTextPart().GetColour(), text);
        EXPECT_EQ(second.GetTextPart().GetColour(), c.mStruck ? red : text);
        EXPECT_EQ(strike.GetColour(), c.mStruck ? red : hidden);
        const int oldWidth = PartTextWidth(second, c.mSecond);
        if (c.mStruck)
        {
            // The new price starts after the old one, which the line covers at its text's middle.
            EXPECT_GT(PartTextWidth(first, firstText.substr(0, blanks)), oldWidth);
            const int blankWidth = PartTextWidth(first, " ");
            ASSERT_GT(blankWidth, 0);
            EXPECT_EQ(blanks, static_cast<std::size_t>(oldWidth / blankWidth + 2));
            const DrawableLine::Line line = strike.GetLine();
            const float cellWidth = strike.GetReferenceArea().getWidth();
            EXPECT_NEAR((line[2] - line[0]) * cellWidth, static_cast<float>(oldWidth), 0.01f);
            EXPECT_EQ(line[1], line[3]);
            EXPECT_NEAR(line[1] * strike.GetReferenceArea().getHeight(),
                        second.GetBounds().getY() + second.GetTextPart().GetScaledFont().getHeight() / 2.0f,
                        0.01f);
        }
        // The delimiter follows the price's text; with no price it is empty at 0.
        // (The parts' places are fractions of the cell's width: a pixel's
        // millionths may differ after the round trip.)
        const std::string shown = !firstText.empty() ? firstText : second.GetText();
        EXPECT_NEAR(delimiter.GetBounds().getX(),
                    static_cast<float>(PartTextWidth(
                        shown.empty() ? delimiter : (!firstText.empty() ? first : second), shown)),
                    0.01f);
        EXPECT_EQ(delimiter.GetText(), shown.empty() ? "" : " | ");
        EXPECT_EQ(delimiter.GetBounds().getY(), 60.0f) << "only x moves";
        EXPECT_NEAR(count.GetBounds().getX(),
                    delimiter.GetBounds().getX() +
                        static_cast<float>(PartTextWidth(delimiter, delimiter.GetText())),
                    0.01f);
        EXPECT_EQ(count.GetText(), "12 presets");
    }
    mStore->SetOwnedProducts({});

    // Name, count and baseline colours of an unselected and of a selected cell; the "new" marker.
    PresetPackShortInfo fresh = pack("$ 9.99", "$ 9.99", false, false);
    fresh.mIsNew = true;
    const struct
    {
        bool mSelected;
        juce::Colour mName;
        juce::Colour mBaseline;
    } looks[] = {
        {false, text, juce::Colour(kDeclaredBaselineColour)},
        {true, juce::Colour(0xFFFFFFFF), juce::Colour(0xFFFFFFFF)},
    };
    for (const auto& look : looks)
    {
        SCOPED_TRACE(look.mSelected ? "selected" : "not selected");
        const PackCellParts::Cell cell = grid.FillCell("Warm Pack", fresh, look.mSelected, 0);
        EXPECT_EQ(cell.Get(PackCellParts::kName)->GetText(), "Warm Pack");
        EXPECT_EQ(cell.Get(PackCellParts::kName)->GetTextPart().GetColour(), look.mName);
        EXPECT_EQ(cell.Get(PackCellParts::kCount)->GetTextPart().GetColour(), look.mName);
        EXPECT_EQ(cell.Get(PackCellParts::kBaseline)->GetText(), "Warm pads");
        EXPECT_EQ(cell.Get(PackCellParts::kBaseline)->GetTextPart().GetColour(), look.mBaseline);
        EXPECT_EQ(cell.Get(PackCellParts::kNewIcon)->GetTextPart().GetColour(), juce::Colour(0xFFFF4040));
    }
    fresh.mIsNew = false;
    EXPECT_EQ(
        grid.FillCell("Warm Pack", fresh, false, 0).Get(PackCellParts::kNewIcon)->GetTextPart().GetColour(),
        juce::Colour(PurchasablePacksFilter::kHiddenNewIconColour));
}

TEST_F(StoreViewsGui, TheCornerDownloadsAnOwnedPackAndTheCartsDeleteEmptiesIt)
{
    Build(true);
    auto& grid = Find<PurchasablePacksFilter>("Store All Packs");
    auto& cart = Find<PurchasablePacksFilter>("Store Cart List");
    using Mark = PurchasablePacksFilter::DownloadMark;
    mStore->OnStoreShown(true);
    ASSERT_EQ(grid.GetNames().size(), 2u);
    const int neon = grid.GetNames()[0] == "Neon Pads" ? 0 : 1;
    EXPECT_EQ(grid.GetDownloadMark(mStore->GetPresetPackShortInfo("Neon Pads")), Mark::None);
    // A click on the corner of a pack not owned picks the pack and downloads nothing.
    Click(grid, grid.GetCornerBounds(neon).getCentre());
    const std::size_t previews = mService.mDownloads.size();
    EXPECT_EQ(mStore->GetCurrentPack().mName, "Neon Pads");
    EXPECT_EQ(grid.GetDownloadMark(mStore->GetPresetPackShortInfo("Neon Pads")), Mark::Downloading)
        << "its preview is on its way";
    mStore->OnPackDownloadDone(kNeon, true, "presets");

    mStore->SetOwnedProducts({kNeon});
    EXPECT_EQ(grid.GetDownloadMark(mStore->GetPresetPackShortInfo("Neon Pads")), Mark::Download);
    Click(grid, grid.GetCornerBounds(neon).getCentre());
    ASSERT_EQ(mService.mDownloads.size(), previews + 1) << "the owned pack is fetched to be installed";
    EXPECT_EQ(mService.mDownloads.back().mProductId, kNeon);
    EXPECT_EQ(grid.GetDownloadMark(mStore->GetPresetPackShortInfo("Neon Pads")), Mark::Downloading);
    mStore->SetPackDownloadProgress(kNeon, 0.4f);
    grid.repaint();
    PumpMessages(100);
    Screenshot("store-grid-downloading.png");
    // A second click on a running download does nothing more.
    Click(grid, grid.GetCornerBounds(neon).getCentre());
    EXPECT_EQ(mService.mDownloads.size(), previews + 1);

    // The cart's cells carry a delete button instead.
    mStore->SetOwnedProducts({});
    mStore->AddToCart(kNeon);
    cart.RefreshFromStore();
    ASSERT_EQ(cart.GetNames(), (std::vector<std::string>{"Neon Pads"}));
    PumpMessages(100);
    Screenshot("store-cart-list.png");
    Click(cart, cart.GetCornerBounds(0).getCentre());
    EXPECT_FALSE(mStore->PackIsInCart(kNeon));
}

// The panel binds the grids it knows: the cart pop-up's, which lies outside it in the shared
// registry, and those named after the store's lists, which need no list of their own declared.
TEST_F(StoreViewsGui, ThePanelBindsTheCartPopUpsGridAndTheGridsItKnowsByName)
{
    std::string grids;
    int y = 0;
    for (const char* name :
         {"Free Banks List", "My Library List", "Sound Banks Promos List", "Sound Banks List"})
    {
        grids += std::string(R"(<purchasablepacksfilter title=")") + name + R"(" x="0" y=")" +
                 std::to_string(y) +
                 R"(" w="420" h="90" elem-by-row="2" item-h="90" padding="6" item-bg-color="0xFF303848"
        text-color="0xFFE0E0E0" text-color-active="0xFFFFFFFF" not-matching="show"/>)";
        y += 92;
    }
    const std::string text =
        R"(<components><soundstore title="Sound Store" x="0" y="0" w="910" h="380">)" + grids +
        R"(<smartcomponent title="Store Home Page" x="902" y="0" w="8" h="8"/></soundstore>)" +
        SharedWidgets(false) + "</components>";
    mText.assign(text.begin(), text.end());
    mText.push_back('\0');
    mDocument.clear();
    mDocument.parse<0>(mText.data());
    Build();
    mStore->OnStoreShown(true);
    mStore->AddToCart(kNeon);

    const struct
    {
        const char* mGrid;
        StoreList mList;
        std::vector<std::string> mNames;
    } cases[] = {
        {"Store Cart List", StoreList::Cart, {"Neon Pads"}},
        {"Free Banks List", StoreList::FreePacks, {"Dust"}},
        {"My Library List", StoreList::Library, mStore->GetList(StoreList::Library).GetNames()},
        {"Sound Banks Promos List", StoreList::Promotions, mStore->GetList(StoreList::Promotions).GetNames()},
        {"Sound Banks List", StoreList::AllPacks, mStore->GetList(StoreList::AllPacks).GetNames()},
    };
    ASSERT_EQ(mStore->GetList(StoreList::AllPacks).GetNames().size(), 2u);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mGrid);
        auto& shown = Find<PurchasablePacksFilter>(c.mGrid);
        EXPECT_EQ(shown.GetList(), c.mList);
        EXPECT_EQ(shown.GetNames(), c.mNames) << "the panel shows the list without being asked";
        EXPECT_EQ(shown.GetFilterController(), &mStore->GetPackList(c.mList));
    }
    PumpMessages(100);
    Screenshot("store-grids-bound-by-name.png");

    // The cart pop-up's grid takes the pack out of the cart, and shows that it went.
    auto& cart = Find<PurchasablePacksFilter>("Store Cart List");
    Click(cart, cart.GetCornerBounds(0).getCentre());
    EXPECT_FALSE(mStore->PackIsInCart(kNeon));
    EXPECT_TRUE(cart.GetNames().empty());
}

/// The preset browser's panel as the store sees it: the filter lists it holds, by name.
class BrowserPanelStandIn : public IdleBrowserPanel
{
public:
    ISmartFilledView* FindFilterView(const std::string& name) override
    {
        const auto found = mViews.find(name);
        return found == mViews.end() ? nullptr : found->second;
    }
    std::map<std::string, ISmartFilledView*> mViews;
};

// The home page's preview of the newest packs lies in the preset browser's view, outside the
// store panel: the panel binds it to the all-packs list.
TEST_F(StoreViewsGui, TheBrowsersHomePreviewGridListsAllPacks)
{
    const std::string list = R"(" x="0" y="0" w="420" h="90" elem-by-row="2" item-h="90" padding="6"
        item-bg-color="0xFF303848" text-color="0xFFE0E0E0" text-color-active="0xFFFFFFFF" not-matching="show"/>)";
    std::string text = Description(true, false, "");
    text.insert(text.rfind("</components>"),
                R"(<smartcomponent title="Browser View" x="480" y="220" w="420" h="150">)"
                R"(<smartfilledcomponent title="List Packs Filter)" +
                    list + R"(<smartfilledcomponent title="List Types Filter)" + list +
                    R"(<purchasablepacksfilter title="Home Store Preview Banks List)" + list +
                    "</smartcomponent>");
    mText.assign(text.begin(), text.end());
    mText.push_back('\0');
    mDocument.clear();
    mDocument.parse<0>(mText.data());
    mRoot = mBuilder->BuildComponentTree(*mDocument.first_node(), "root", kWidth, kHeight);
    mRoot->SetBackgroundColour(juce::Colour(0xFF101214));
    BrowserPanelStandIn browser;
    for (const char* name : {"List Packs Filter", "List Types Filter", "Home Store Preview Banks List"})
        browser.mViews[name] = &Find<SmartFilledComponent>(name);
    // The browser's panel is bound before the store's is set up, as the editor builds them.
    mStore->setBrowserComponent(&browser);
    struct Unbind
    {
        SoundStoreController& mStore;
        ~Unbind() { mStore.ClearBrowserComponent(); }
    } unbind{*mStore};
    for (const auto& entry : mRegistry.GetComponents())
        if (auto* component = dynamic_cast<SmartComponent*>(entry.second))
            component->InitAfterAllGUILoaded();
    mRoot->setTopLeftPosition(kScreenX, kScreenY);
    mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    mRoot->setVisible(true);

    mStore->OnStoreShown(true);
    auto& preview = Find<PurchasablePacksFilter>("Home Store Preview Banks List");
    EXPECT_EQ(preview.GetList(), StoreList::AllPacks);
    EXPECT_EQ(preview.GetFilterController(), &mStore->GetPackList(StoreList::AllPacks));
    ASSERT_EQ(mStore->GetList(StoreList::AllPacks).GetNames().size(), 2u);
    EXPECT_EQ(preview.GetNames(), mStore->GetList(StoreList::AllPacks).GetNames());
    const std::vector<PurchasablePacksFilter*> grids = Find<SoundStore>("Sound Store").GetGrids();
    EXPECT_NE(std::find(grids.begin(), grids.end(), &preview), grids.end());
    PumpMessages(100);
    Screenshot("store-home-preview-grid.png");
}

TEST_F(StoreViewsGui, TemplatesGiveEachCellItsOwnButtonsSpinnerAndProgress)
{
    Build(true, true);
    auto& grid = Find<PurchasablePacksFilter>("Store All Packs");
    auto& cart = Find<PurchasablePacksFilter>("Store Cart List");
    mStore->OnStoreShown(true);
    ASSERT_EQ(grid.GetNames().size(), 2u);
    const int neon = grid.GetNames()[0] == "Neon Pads" ? 0 : 1;
    const int dust = 1 - neon;
    for (const char* suffix :
         {PurchasablePacksFilter::kActionTemplate, PurchasablePacksFilter::kBusyTemplate,
          PurchasablePacksFilter::kDownloadTemplate, PurchasablePacksFilter::kStatusBarTemplate})
        EXPECT_FALSE(Find<SmartComponent>(std::string("Store All Packs") + suffix).isVisible()) << suffix;

    // Each cell has its own copies, named after its pack, where the templates lie in a cell.
    const auto clones = [&grid](int index) { return grid.GetCellClones(index); };
    ASSERT_NE(clones(neon).mAction, nullptr);
    ASSERT_NE(clones(dust).mAction, nullptr);
    ASSERT_NE(clones(neon).mAction, clones(dust).mAction);
    EXPECT_EQ(clones(neon).mAction->getName(), "Neon Pads action");
    EXPECT_EQ(clones(neon).mAction->getBounds(),
              Find<SmartComponent>("Store All Packs Action Template").getBounds() +
                  grid.GetItemBounds(neon).getTopLeft());
    EXPECT_EQ(clones(neon).mAction->getParentComponent(), &grid);
    struct Shown
    {
        int mIndex;
        const char* mLabel;
        bool mEnabled;
    };
    for (const Shown& c : {Shown{neon, "Add to Cart", true}, Shown{dust, "Get", true}})
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_TRUE(clones(c.mIndex).mAction->isVisible());
        EXPECT_EQ(clones(c.mIndex).mAction->GetText(), c.mLabel);
        EXPECT_EQ(clones(c.mIndex).mAction->isEnabled(), c.mEnabled);
        EXPECT_EQ(clones(c.mIndex).mAction->GetTextPart().GetColour(), juce::Colour(0xFFFFFFFF))
            << "as its template";
        EXPECT_FALSE(clones(c.mIndex).mBusy->isVisible());
        EXPECT_FALSE(clones(c.mIndex).mDownload->isVisible()) << "not owned";
        EXPECT_FALSE(clones(c.mIndex).mDownloaded->isVisible());
        EXPECT_FALSE(clones(c.mIndex).mProgress->isVisible());
    }
    PumpMessages(100);
    Screenshot("store-grid-template-copies.png");

    // The action copy acts on its own pack; the store's rebuilt lists keep the copies.
    Click(*clones(neon).mAction, {20, 12});
    ASSERT_TRUE(PumpMessagesUntil([&] { return mStore->PackIsInCart(kNeon); }, 2000));
    EXPECT_EQ(clones(neon).mAction->GetText(), "In Cart");
    EXPECT_FALSE(clones(neon).mAction->isEnabled());
    EXPECT_FALSE(mStore->PackIsInCart(kDust));

    // While a request runs the spinner stands in for the button; any later state brings it back.
    mStore->SetPackState(kDust, PackState::Busy);
    EXPECT_FALSE(clones(dust).mAction->isVisible());
    EXPECT_TRUE(clones(dust).mBusy->isVisible());
    EXPECT_TRUE(clones(dust).mBusy->IsTurning());
    PumpMessages(100);
    Screenshot("store-grid-template-busy.png");
    mStore->SetPackState(kDust, PackState::Retry);
    EXPECT_TRUE(clones(dust).mAction->isVisible());
    EXPECT_EQ(clones(dust).mAction->GetText(), "Retry");
    EXPECT_FALSE(clones(dust).mBusy->isVisible());

    // An owned pack offers its download; a click fetches it and shows the download running.
    mStore->SetOwnedProducts({kDust});
    mStore->RefreshStore(false);
    IndexedButtonCheck(clones(dust).mDownload, true, false, true);
    const std::size_t downloads = mService.mDownloads.size();
    Click(*clones(dust).mDownload, {12, 11});
    ASSERT_TRUE(PumpMessagesUntil([&] { return mService.mDownloads.size() == downloads + 1; }, 2000));
    EXPECT_EQ(mService.mDownloads.back().mProductId, kDust);
    IndexedButtonCheck(clones(dust).mDownload, true, true, false);
    mStore->SetPackDownloadProgress(kDust, 0.6f);
    EXPECT_TRUE(clones(dust).mProgress->isVisible());
    EXPECT_TRUE(clones(dust).mProgress->IsRunning());
    mStore->RefreshStore(false);
    PumpMessages(200);
    EXPECT_TRUE(clones(dust).mProgress->isVisible()) << "through the store's refreshes";
    Screenshot("store-grid-template-download.png");
    mStore->SetPackDownloadProgress(kDust, 0.0f);
    EXPECT_FALSE(clones(dust).mProgress->isVisible());
    EXPECT_FALSE(clones(dust).mProgress->IsRunning());

    // The cart's copies take a pack out of the cart, the copy itself going with its cell.
    cart.RefreshFromStore();
    ASSERT_EQ(cart.GetNames(), (std::vector<std::string>{"Neon Pads"}));
    IndexedButton* remove = cart.GetCellClones(0).mDelete;
    ASSERT_NE(remove, nullptr);
    EXPECT_TRUE(remove->isVisible());
    EXPECT_EQ(remove->GetKind(), IndexedButton::kDelete);
    // A cell laid out again keeps its one copy of each kind; a hidden delete copy shows again.
    remove->setVisible(false);
    cart.RefreshFromStore();
    grid.RefreshFromStore();
    EXPECT_EQ(cart.GetCellClones(0).mDelete, remove);
    EXPECT_TRUE(remove->isVisible());
    const auto named = [](juce::Component& parent, const std::string& name)
    {
        int count = 0;
        for (juce::Component* child : parent.getChildren())
            count += child->getName().toStdString() == name ? 1 : 0;
        return count;
    };
    EXPECT_EQ(named(cart, "Neon Pads delete"), 1);
    for (const char* kind : {" action", " busy", " download", " downloaded", " progress"})
        EXPECT_EQ(named(grid, std::string("Neon Pads") + kind), 1) << kind;
    PumpMessages(100);
    Screenshot("store-cart-template-delete.png");
    Click(*remove, {12, 10});
    ASSERT_TRUE(PumpMessagesUntil([&] { return !mStore->PackIsInCart(kNeon); }, 2000));
    cart.RefreshFromStore();
    PumpMessages(100);
    EXPECT_TRUE(cart.GetNames().empty());
    EXPECT_EQ(cart.GetCellClones(0).mDelete, nullptr);
}

TEST_F(StoreViewsGui, TheActionCopyShowsEveryStateAndOwnedWhileAnOwnedPackDownloads)
{
    Build(true, true);
    auto& grid = Find<PurchasablePacksFilter>("Store All Packs");
    mStore->OnStoreShown(true);
    ASSERT_EQ(grid.GetNames().size(), 2u);
    const int neon = grid.GetNames()[0] == "Neon Pads" ? 0 : 1;
    const auto clones = [&grid, neon] { return grid.GetCellClones(neon); };
    ASSERT_NE(clones().mAction, nullptr);
    ASSERT_NE(clones().mBusy, nullptr);
    // A disabled copy is covered as its template is, not with the button's default veil.
    EXPECT_EQ(clones().mAction->GetDisableColour(), juce::Colour(0x60101214));
    const struct
    {
        int mCode;
        const char* mLabel; ///< empty: the action copy is hidden
        bool mEnabled;
        bool mBusy;
    } cases[] = {
        {0, "Add to Cart", true, false}, {1, "Get", true, false},   {2, "Owned", false, false},
        {3, "Installed", false, false},  {4, "", false, true},      {5, "Owned", false, false},
        {6, "Syncing...", false, false}, {7, "Retry", true, false}, {8, "In Cart", false, false},
        {9, "", false, false},           {12, "", false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mCode);
        // From a state that shows the button, so that hiding it is seen.
        mStore->SetPackState(kNeon, PackState::Retry);
        mStore->SetPackState(kNeon, static_cast<PackState>(c.mCode));
        const bool shown = *c.mLabel != '\0';
        EXPECT_EQ(clones().mAction->isVisible(), shown);
        if (shown)
        {
            EXPECT_EQ(clones().mAction->GetText(), c.mLabel);
            EXPECT_EQ(clones().mAction->isEnabled(), c.mEnabled);
        }
        EXPECT_EQ(clones().mBusy->isVisible(), c.mBusy);
    }

    // "Installed" for a pack that is not here: the refilled cell says the store syncs it.
    mStore->SetPackState(kNeon, PackState::Installed);
    EXPECT_EQ(clones().mAction->GetText(), "Installed");
    EXPECT_EQ(grid.ShownState(mStore->GetPresetPackShortInfo("Neon Pads")), PackState::Syncing);
    grid.RefreshFromStore();
    EXPECT_EQ(clones().mAction->GetText(), "Syncing...");
    EXPECT_FALSE(clones().mAction->isEnabled());

    // An owned pack fetched through its download copy reads "Owned" while the download runs,
    // through the store's refreshes too, and "Installed" once it is in.
    mStore->SetOwnedProducts({kNeon});
    mStore->RefreshStore(false);
    ASSERT_EQ(clones().mAction->GetText(), "Owned");
    IndexedButtonCheck(clones().mDownload, true, false, true);
    const std::size_t downloads = mService.mDownloads.size();
    Click(*clones().mDownload, {12, 11});
    ASSERT_TRUE(PumpMessagesUntil([&] { return mService.mDownloads.size() == downloads + 1; }, 2000));
    EXPECT_EQ(mService.mDownloads.back().mKind, "");
    EXPECT_EQ(mStore->GetPackState(kNeon), PackState::InProgress);
    for (const char* moment : {"requested", "refreshed"})
    {
        SCOPED_TRACE(moment);
        EXPECT_TRUE(clones().mAction->isVisible());
        EXPECT_EQ(clones().mAction->GetText(), "Owned");
        EXPECT_FALSE(clones().mAction->isEnabled());
        EXPECT_FALSE(clones().mBusy->isVisible());
        IndexedButtonCheck(clones().mDownload, true, true, false);
        mStore->SetPackDownloadProgress(kNeon, 0.5f);
        mStore->RefreshStore(false);
    }
    PumpMessages(100);
    Screenshot("store-grid-template-owned-downloading.png");

    // A failed download gives the pack back its download button, still owned.
    mStore->OnPackDownloadDone(kNeon, false, "");
    EXPECT_EQ(clones().mAction->GetText(), "Owned");
    IndexedButtonCheck(clones().mDownload, true, false, true);
}

TEST_F(StoreViewsGui, ADownloadThatCannotStartLeavesItsButtonUnpressed)
{
    // A plain file where the store's folders go: no download can start.
    {
        std::ofstream blocker((fs::path(mFolder.String()) / "work").string());
        blocker << "not a folder";
    }
    Build(true, true);
    auto& grid = Find<PurchasablePacksFilter>("Store All Packs");
    mStore->OnStoreShown(true);
    ASSERT_EQ(grid.GetNames().size(), 2u);
    const int dust = grid.GetNames()[0] == "Dust" ? 0 : 1;
    mStore->SetOwnedProducts({kDust});
    mStore->RefreshStore(false);
    IndexedButton* download = grid.GetCellClones(dust).mDownload;
    IndexedButtonCheck(download, true, false, true);
    Click(*download, {12, 11});
    // The click acts once it is over.
    PumpMessages(200);
    EXPECT_TRUE(mService.mDownloads.empty());
    EXPECT_FALSE(mStore->IsPackDownloading(kDust));
    ASSERT_EQ(grid.GetCellClones(dust).mDownload, download);
    // Nothing runs: the button offers the download again instead of showing one under way.
    IndexedButtonCheck(download, true, false, true);
    PumpMessages(100);
    Screenshot("store-grid-download-not-started.png");
}

TEST_F(StoreViewsGui, HoveringACellShowsItsPlayIconAndLeavingHidesIt)
{
    Build(true, true);
    auto& grid = Find<PurchasablePacksFilter>("Store All Packs");
    mStore->OnStoreShown(true);
    ASSERT_EQ(grid.GetNames().size(), 2u);
    // The pointer moves through the window's peer, as the system's own moves arrive.
    juce::int64 time = juce::Time::currentTimeMillis();
    const auto moveTo = [&](juce::Point<int> screen, int expected)
    {
        SendPeerMouse(*mRoot, mRoot->getLocalPoint(nullptr, screen).toFloat(), {}, time += 30);
        return PumpMessagesUntil([&] { return grid.GetHoveredIndex() == expected; }, 2000);
    };
    /// Pure white pixels in the cell's play area: the icon is drawn.
    const auto whitePixels = [&](int index)
    {
        const juce::Image image = grid.createComponentSnapshot(grid.GetPlayBounds(index));
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt(x, y).getARGB() == PurchasablePacksFilter::kPlayShown ? 1 : 0;
        return count;
    };
    // A corner of the window clear of every widget.
    const juce::Point<int> off = mRoot->localPointToGlobal(juce::Point<int>(kWidth - 4, kHeight - 4));
    ASSERT_TRUE(moveTo(off, -1));
    for (int index : {0, 1})
    {
        EXPECT_FALSE(grid.GetPlayBounds(index).isEmpty());
        EXPECT_EQ(grid.GetPlayIconColour(index), juce::Colour(PurchasablePacksFilter::kPlayHidden));
        EXPECT_EQ(whitePixels(index), 0) << index;
    }
    // Over a cell's text, clear of its copies: that cell's icon alone is white.
    const auto over = [&grid](int index)
    { return grid.localPointToGlobal(grid.GetItemBounds(index).getTopLeft() + juce::Point<int>(20, 30)); };
    for (int index : {0, 1, 0})
    {
        SCOPED_TRACE(index);
        ASSERT_TRUE(moveTo(over(index), index));
        PumpMessages(50);
        EXPECT_EQ(grid.GetPlayIconColour(index), juce::Colour(PurchasablePacksFilter::kPlayShown));
        EXPECT_EQ(grid.GetPlayIconColour(1 - index), juce::Colour(PurchasablePacksFilter::kPlayHidden));
        EXPECT_GT(whitePixels(index), 10);
        EXPECT_EQ(whitePixels(1 - index), 0);
    }
    Screenshot("store-grid-hover-play.png");
    // Leaving the grid takes the icon away again.
    ASSERT_TRUE(moveTo(off, -1));
    PumpMessages(50);
    EXPECT_EQ(whitePixels(0), 0);
    EXPECT_EQ(grid.GetPlayIconColour(0), juce::Colour(PurchasablePacksFilter::kPlayHidden));
}

/// A square picture of one colour.
void WriteIcon(const fs::path& path, juce::Colour colour)
{
    fs::create_directories(path.parent_path());
    juce::Image image(juce::Image::ARGB, 16, 16, true);
    image.clear(image.getBounds(), colour);
    const juce::File file(path.string());
    file.deleteFile();
    juce::FileOutputStream stream(file);
    ASSERT_TRUE(stream.openedOk());
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, stream));
}

TEST_F(StoreViewsGui, ACellShowsItsPacksPictureOrTheFoldersDefault)
{
    Build();
    auto& grid = Find<PurchasablePacksFilter>("Store All Packs");
    mStore->OnStoreShown(true);
    grid.RefreshFromStore();
    ASSERT_EQ(grid.GetNames().size(), 2u);
    const int neon = grid.GetNames()[0] == "Neon Pads" ? 0 : 1;
    const fs::path icons = fs::path(mFolder.String()) / "Shared" / "icons";
    const auto pixels = [&](int index, juce::Colour colour)
    {
        const juce::Image image = grid.createComponentSnapshot(grid.GetIconBounds(index));
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt(x, y) == colour ? 1 : 0;
        return count;
    };
    const juce::Colour own(0xFFE03020);
    const juce::Colour fallback(0xFF2040E0);
    const int area = grid.GetIconBounds(neon).getWidth() * grid.GetIconBounds(neon).getHeight();
    ASSERT_GT(area, 0);
    const struct
    {
        const char* mWhat;
        const char* mFile; ///< written before the look; empty: none
        juce::Colour mColour;
        const char* mPath; ///< the picture's file name, empty: none
    } cases[] = {
        {"no picture", "", own, ""},
        {"the folder's default", "default.png", fallback, "default.png"},
        {"its own before the default", "1001.png", own, "1001.png"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        if (*c.mFile != '\0')
            WriteIcon(icons / c.mFile, c.mFile == std::string("default.png") ? fallback : own);
        const std::string path = mStore->GetPresetPackShortInfo("Neon Pads").GetImagePath();
        EXPECT_EQ(path, *c.mPath == '\0' ? std::string() : (icons / c.mPath).string());
        grid.repaint();
        PumpMessages(50);
        if (*c.mPath == '\0')
        {
            EXPECT_EQ(pixels(neon, own) + pixels(neon, fallback), 0);
        }
        else
        {
            EXPECT_GT(pixels(neon, c.mColour), area / 2) << "the picture fills its place";
        }
    }
    // A pack without an icons folder has no picture, whatever the folder of another holds.
    EXPECT_EQ(mStore->GetPresetPackShortInfo("Dust").GetImagePath(), "");
    EXPECT_EQ(pixels(1 - neon, own) + pixels(1 - neon, fallback), 0);
    Screenshot("store-grid-pictures.png");
}

TEST(PurchasablePacksFilterTest, ActionLabelsFollowTheStateCodes)
{
    const struct
    {
        PackState mState;
        const char* mText;
        bool mEnabled;
    } cases[] = {
        {PackState::Buy, "Add to Cart", true},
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

TEST_F(StoreViewsGui, TheListsColumnsKeepTheirSharesWhenTheListWidens)
{
    Build();
    auto& list = Find<StoreResultList>("Store PRL Body");
    const auto usable = [&list]
    {
        const std::vector<ColumnDescription>& columns = list.GetColumns();
        return columns.back().x + columns.back().width - columns.front().x;
    };
    const int narrow = list.getWidth();
    ASSERT_EQ(list.GetColumns().size(), 4u);
    const std::vector<ColumnDescription> before = list.GetColumns();
    const int usableBefore = usable();
    list.setSize(narrow * 2, list.getHeight());
    const std::vector<ColumnDescription>& after = list.GetColumns();
    ASSERT_EQ(after.size(), 4u);
    const float shares[] = {0.28f, 0.24f, 0.24f, 0.24f};
    for (std::size_t column = 0; column < 4; ++column)
    {
        SCOPED_TRACE(column);
        EXPECT_NEAR(after[column].width, 2 * before[column].width, 1);
        EXPECT_NEAR(static_cast<float>(after[column].width), shares[column] * static_cast<float>(usable()),
                    1.0f);
    }
    // The widths fill the usable width; the name's text starts 0.5 % of it into its column.
    EXPECT_NEAR(usable(), 2 * usableBefore, 4);
    EXPECT_NEAR(after[0].textX - after[0].x, 0.005f * static_cast<float>(usable()), 1.0f);
    EXPECT_GT(after[0].textX, after[0].x);
    for (std::size_t column = 1; column < 4; ++column)
        EXPECT_EQ(after[column].textX, after[column].x) << column;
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

TEST_F(StoreViewsGui, ThePackPageTakesItsStylesFromTheDescriptionsConstants)
{
    Build();
    auto& viewer = Find<PackInfoViewer>("Pack Info Viewer");
    EXPECT_EQ(viewer.GetTextStyles(),
              (PackInfoViewer::TextStyles{{"STORE_FONT", "DejaVuSans.ttf"},
                                          {"STORE_BOLD_FONT", "DejaVuSans-Bold.ttf"}}));
    EXPECT_EQ(viewer.GetColourStyles(),
              (PackInfoViewer::ColourStyles{{"STORE_TEXT_COLOR", juce::Colour(0xFFC0C8D0)},
                                            {"STORE_BRIGHT_TEXT_COLOR", juce::Colour(0xFFFFFFFF)}}));
    mBuilder.reset();
    mRoot->DeleteAllSmartChildren();
    mRoot.reset();

    // Without any one of the four constants the page is not built.
    for (const char* key : {PackInfoViewer::kFontKey, PackInfoViewer::kBoldFontKey})
    {
        SCOPED_TRACE(key);
        DeclarativeUI::SShared registry;
        registry.SetPresetManager(&mManager);
        registry.GetStringConstants() = mRegistry.GetStringConstants();
        registry.GetStringConstants().erase(key);
        for (const auto& [name, argb] : mRegistry.GetColourConstants())
            registry.SetColourConstant(name, argb);
        DeclarativeUI::NodeBuilder builder(registry, DeclarativeUI::ComposedTagTable());
        EXPECT_THROW(builder.BuildComponentTree(*mDocument.first_node(), "root", kWidth, kHeight),
                     CException);
    }
    for (const char* key : {PackInfoViewer::kTextColourKey, PackInfoViewer::kBrightTextColourKey})
    {
        SCOPED_TRACE(key);
        DeclarativeUI::SShared registry;
        registry.SetPresetManager(&mManager);
        registry.GetStringConstants() = mRegistry.GetStringConstants();
        for (const auto& [name, argb] : mRegistry.GetColourConstants())
            if (name != key)
                registry.SetColourConstant(name, argb);
        DeclarativeUI::NodeBuilder builder(registry, DeclarativeUI::ComposedTagTable());
        EXPECT_THROW(builder.BuildComponentTree(*mDocument.first_node(), "root", kWidth, kHeight),
                     CException);
    }
}

TEST_F(StoreViewsGui, ThePackPageNeedsTheStoreController)
{
    // A plain browser controller: the page cannot be built.
    mManager.SetPresetBrowserController(std::make_shared<PresetBrowserController>(
        (fs::path(mFolder.String()) / "plain.db3").string(), &mManager, std::vector<std::string>{"Tarvex3"}));
    EXPECT_THROW(mBuilder->BuildComponentTree(*mDocument.first_node(), "root", kWidth, kHeight), CException);
}

TEST_F(StoreViewsGui, ThePanelNeedsTheMessagePopup)
{
    std::string text = Description(true, false, {});
    const std::size_t start = text.find("<message-popup");
    const std::string end = "</message-popup>";
    ASSERT_NE(start, std::string::npos);
    text.erase(start, text.find(end) + end.size() - start);
    std::vector<char> chars(text.begin(), text.end());
    chars.push_back('\0');
    rapidxml::xml_document<> document;
    document.parse<0>(chars.data());
    mRoot = mBuilder->BuildComponentTree(*document.first_node(), "root", kWidth, kHeight);
    try
    {
        Find<SoundStore>("Sound Store").InitAfterAllGUILoaded();
        ADD_FAILURE() << "the store was set up without its message pop-up";
    }
    catch (const CException& error)
    {
        EXPECT_THAT(error.what(),
                    ::testing::HasSubstr("[SoundStore] Mandatory component MessagePopup not found."));
    }
    // The failed build goes, and the store forgets the panel with it.
    mBuilder.reset();
    mRoot->DeleteAllSmartChildren();
    mRoot.reset();
    EXPECT_EQ(mStore->GetDisplay(), nullptr);
}

TEST_F(StoreViewsGui, CommittingTheSignInTextsSignsIn)
{
    Build(true);
    auto& panel = Find<SoundStore>("Sound Store");
    auto& email = Find<SmartComponent>("Login Email");
    auto& password = Find<SmartComponent>("Login Password");
    email.SetText("ana@example.org");
    password.SetText("secret");
    // What the text boxes report when editing ends: only an accepted text of the two boxes signs in.
    panel.onSmartComponentEditingFinished(&email, false);
    panel.onSmartComponentEditingFinished(&Find<SmartComponent>("Login Message"), true);
    EXPECT_TRUE(mService.mSignIns.empty());
    panel.onSmartComponentEditingFinished(&password, true);
    panel.onSmartComponentEditingFinished(&email, true);
    ASSERT_EQ(mService.mSignIns.size(), 2u);
    EXPECT_EQ(mService.mSignIns[0], (std::pair<std::string, std::string>{"ana@example.org", "secret"}));
}

TEST_F(StoreViewsGui, OpenPackPageOpensTheStoreOnThePack)
{
    Build(true);
    auto& panel = Find<SoundStore>("Sound Store");
    auto& opens = Listen<>(panel, "OpenStore");
    mStore->OnStoreShown(true);
    CallSlot<const std::string&>(panel, "OpenPackPage", "Dust");
    EXPECT_EQ(opens.size(), 1u);
    EXPECT_EQ(mStore->GetList(StoreList::AllPacks).GetSelectedNames(), (std::vector<std::string>{"Dust"}));
    EXPECT_EQ(mStore->GetCurrentPack().mName, "Dust");
    PumpMessages(100);
    Screenshot("store-panel-open-pack-page.png");

    // A pack no list has opens the store and chooses nothing.
    CallSlot<const std::string&>(panel, "OpenPackPage", "' OR 1=1 --");
    EXPECT_EQ(opens.size(), 2u);
    EXPECT_EQ(mStore->GetCurrentPack().mName, "Dust");
    // Without a front end stopping the demo does nothing, and fails nothing.
    CallSlot(panel, "StopPlayingAudioDemo");
}

TEST_F(StoreViewsGui, ThePresetCommentFollowsTheSelectedRow)
{
    Build(true);
    auto& panel = Find<SoundStore>("Sound Store");
    auto& list = Find<StoreResultList>("Store PRL Body");
    auto& container = Find<SmartComponent>("Sound Store Comments Container");
    mStore->OnStoreShown(true);
    mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
    mStore->OnPackDownloadDone(kNeon, true, "presets");
    ASSERT_EQ(list.GetRowRecords().size(), 2u);
    Database& database = mStore->GetModel().GetDatabase();
    const std::string breathy = "Breathy, with a slow swell";
    for (const StoreResultListRow& row : list.GetRowRecords())
        database.Execute({"UPDATE Preset_Id SET comment=? WHERE key_id=?",
                          {row.mName == "Mist" ? breathy : std::string(), std::int64_t{row.mPresetKey}}});
    const int mist = list.GetRowRecords()[0].mName == "Mist" ? 0 : 1;

    struct Case
    {
        std::vector<int> mRows;
        std::string mComment;
    };
    const Case cases[] = {
        {{mist}, breathy},
        {{1 - mist}, ""},
        {{mist, 1 - mist}, breathy},
        {{}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mRows.size());
        panel.OnSelectionChanged(c.mRows);
        EXPECT_EQ(TextOf("Sound Store Preset Comments"), c.mComment);
        EXPECT_EQ(container.isVisible(), !c.mComment.empty());
    }
    // A clicked row shows its comment too.
    panel.OnRowClicked(mist, 0);
    EXPECT_EQ(TextOf("Sound Store Preset Comments"), breathy);
    PumpMessages(100);
    Screenshot("store-panel-preset-comment.png");

    // A preset chosen by name (the search dialog) or as the first one (a pack's page) is
    // chosen as a clicked row is: its comment shows, or the empty comment hides the box.
    ASSERT_TRUE(panel.SelectPresetByName(list.GetRowRecords()[1 - mist].mName));
    EXPECT_EQ(TextOf("Sound Store Preset Comments"), "");
    EXPECT_FALSE(container.isVisible());
    ASSERT_TRUE(panel.SelectPresetByName("Mist"));
    EXPECT_EQ(TextOf("Sound Store Preset Comments"), breathy);
    EXPECT_TRUE(container.isVisible());
    PumpMessages(100);
    Screenshot("store-panel-comment-by-name.png");
    panel.SelectFirstPreset();
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{0}));
    EXPECT_EQ(TextOf("Sound Store Preset Comments"), mist == 0 ? breathy : "");
}

TEST_F(StoreViewsGui, SteppingPresetsWhileTheStoreIsOpenWalksItsPresetListWithoutWrapping)
{
    Build(true);
    auto& list = Find<StoreResultList>("Store PRL Body");
    mStore->OnStoreShown(true);
    mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
    mStore->OnPackDownloadDone(kNeon, true, "presets");
    ASSERT_EQ(list.GetRowRecords().size(), 2u);
    mStore->GetTimers().Advance(SoundStoreController::kPresetSelectionMs);
    list.ClearSelection();
    mLoads.clear();
    const auto fileOf = [&list](int row)
    { return fs::path(list.GetRowRecords()[static_cast<std::size_t>(row)].mFilePath).filename().string(); };

    // What the toolbar's arrows, its keys and the keyboard controller call.
    PresetBrowserController& browser = *mStore;
    enum class Call
    {
        SelectNext,
        SelectPrevious,
        LoadNext,
        LoadPrevious
    };
    struct Step
    {
        Call mCall;
        std::vector<int> mSelected;
        bool mTried;
    };
    const Step steps[] = {
        {Call::SelectPrevious, {}, false}, // back from no selection goes nowhere
        {Call::SelectNext, {0}, true},     // on from no selection takes the first row
        {Call::LoadNext, {1}, true},
        {Call::SelectNext, {1}, false}, // on from the last row stays there
        {Call::LoadPrevious, {0}, true},
        {Call::LoadPrevious, {0}, false}, // back from the first row stays there
    };
    for (std::size_t i = 0; i < std::size(steps); ++i)
    {
        const Step& step = steps[i];
        SCOPED_TRACE(i);
        const std::size_t loads = mLoads.size();
        switch (step.mCall)
        {
        case Call::SelectNext:
            EXPECT_EQ(browser.SelectNextPreset(true), -1);
            break;
        case Call::SelectPrevious:
            EXPECT_EQ(browser.SelectPreviousPreset(true), -1);
            break;
        case Call::LoadNext:
            browser.LoadNextPreset(false);
            break;
        case Call::LoadPrevious:
            browser.LoadPreviousPreset(false);
            break;
        }
        EXPECT_EQ(list.GetSelectedRows(), step.mSelected);
        EXPECT_EQ(mStore->GetTimers().IsRunning(SoundStoreController::kTimerPresetSelection), step.mTried);
        if (i == 2)
        {
            PumpMessages(100);
            Screenshot("store-preset-list-stepped.png");
        }
        // The preset of the new row is tried once the selection has rested.
        mStore->GetTimers().Advance(SoundStoreController::kPresetSelectionMs);
        ASSERT_EQ(mLoads.size(), loads + (step.mTried ? 1u : 0u));
        if (step.mTried)
        {
            EXPECT_EQ(mLoads.back(), fileOf(step.mSelected.front()));
        }
    }

    // Once the store is closed the browser steps its own result list; the store's stays as it was.
    mStore->OnStoreShown(false);
    mStore->GetTimers().Advance(SoundStoreController::kCloseMs);
    ASSERT_FALSE(mStore->IsStoreOpen());
    list.SetSelectedRows({1}, false);
    browser.SelectPreviousPreset(true);
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{1}));
    EXPECT_FALSE(mStore->GetTimers().IsRunning(SoundStoreController::kTimerPresetSelection));
}

TEST_F(StoreViewsGui, APurchaseTheServiceNeverConfirmsShowsTheErrorPopUp)
{
    Build(true);
    auto& popup = Find<SmartComponent>("MessagePopup");
    popup.setVisible(false);
    mStore->OnStoreShown(true);
    mStore->OnPurchaseRequestDone({kNeon});
    for (int poll = 0; poll <= SoundStoreController::kPurchasePolls; ++poll)
        mStore->ConfirmPendingPurchases(true);
    ASSERT_TRUE(PumpMessagesUntil([&] { return popup.isVisible(); }, 2000));
    EXPECT_EQ(TextOf("MessagePopup Title"), SoundStoreController::kPurchaseErrorTitle);
    EXPECT_EQ(TextOf("MessagePopup Message"), SoundStoreController::kPurchaseErrorText);
    EXPECT_EQ(TextOf("MessagePopup Buttons 1"), "Ok");
    PumpMessages(100);
    Screenshot("store-panel-error-popup.png");
    Click(Find<Button>("MessagePopup Buttons 1"), {20, 10});
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(StoreViewsGui, TheHeaderSortsThePacksPresets)
{
    Build(true);
    auto& list = Find<StoreResultList>("Store PRL Body");
    auto& header = Find<StoreResultListHeader>("Store PRL Header");
    mStore->OnStoreShown(true);
    mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
    mStore->OnPackDownloadDone(kNeon, true, "presets");
    const auto names = [&list]
    {
        std::vector<std::string> shown;
        for (const StoreResultListRow& row : list.GetRowRecords())
            shown.push_back(row.mName);
        return shown;
    };
    using V = std::vector<std::string>;
    struct Case
    {
        int mColumn;
        bool mAscending;
        V mExpected;
    };
    // Glass is a pad, Mist a lead; both have the same designer and instrument.
    const Case cases[] = {
        {0, true, {"Glass", "Mist"}},  {0, false, {"Mist", "Glass"}}, {3, true, {"Mist", "Glass"}},
        {3, false, {"Glass", "Mist"}}, {1, true, {"Glass", "Mist"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mColumn) + (c.mAscending ? " up" : " down"));
        header.NotifySortRequested(c.mColumn, 0, c.mAscending);
        EXPECT_EQ(names(), c.mExpected);
    }
    header.NotifySortRequested(0, 0, false);
    PumpMessages(100);
    Screenshot("store-panel-presets-sorted.png");

    // Another pack starts in name order again.
    header.SetSortedColumn(3);
    header.NotifySortRequested(3, 0, true);
    mStore->SelectPack(StoreList::AllPacks, "Dust");
    EXPECT_EQ(mStore->GetPresetSortColumn(), 0);
    EXPECT_TRUE(mStore->IsPresetSortAscending());
    EXPECT_EQ(header.GetSortedColumn(), 0);

    // The name column sorted downwards by its button: the next pack's header
    // shows the upward marker again, as its list is in upward order.
    const std::string up = juce::String::charToString(ResultListHeader::kAscendingGlyph).toStdString();
    const std::string down = juce::String::charToString(ResultListHeader::kDescendingGlyph).toStdString();
    mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
    auto& nameSort = Find<Button>("Store PRL Header Sort Button 1");
    Click(nameSort, {10, 10});
    ASSERT_EQ(TextOf("Store PRL Header Sort Button 1"), down);
    ASSERT_FALSE(mStore->IsPresetSortAscending());
    mStore->SelectPack(StoreList::AllPacks, "Dust");
    EXPECT_TRUE(mStore->IsPresetSortAscending());
    EXPECT_EQ(TextOf("Store PRL Header Sort Button 1"), up);
    EXPECT_TRUE(header.GetColumns()[0].ascending);
    // A click now sorts downwards, as the marker promises.
    Click(nameSort, {10, 10});
    EXPECT_FALSE(mStore->IsPresetSortAscending());
    EXPECT_EQ(TextOf("Store PRL Header Sort Button 1"), down);
}

TEST_F(StoreViewsGui, TheGridsFilterBanksSlotListsMatchingPacks)
{
    Build(true);
    auto& grid = Find<PurchasablePacksFilter>("Store All Packs");
    mStore->OnStoreShown(true);
    ASSERT_EQ(grid.GetNames().size(), 2u);
    CallSlot<const std::string&>(grid, "FilterBanks", "dUs");
    EXPECT_EQ(grid.GetNames(), (std::vector<std::string>{"Dust"}));
    PumpMessages(100);
    Screenshot("store-grid-filtered.png");
    CallSlot<const std::string&>(grid, "FilterBanks", "");
    EXPECT_EQ(grid.GetNames(), (std::vector<std::string>{"Dust", "Neon Pads"})) << "highest product id first";
}

/// Points the image manager's shared folder at a test's own for the life of the object.
class SharedImagesFolder
{
public:
    explicit SharedImagesFolder(const fs::path& folder) { mImages.SetSharedFolder(folder.string()); }
    ~SharedImagesFolder() { mImages.SetSharedFolder(mPrevious); }
    SharedImagesFolder(const SharedImagesFolder&) = delete;
    SharedImagesFolder& operator=(const SharedImagesFolder&) = delete;

private:
    QuenmarImageManager& mImages = QuenmarImageManager::GetInstance();
    const std::string mPrevious = mImages.GetSharedFolder();
};

TEST_F(StoreViewsGui, ThePackPageShowsTheIconsOfItsProducts)
{
    // The product's icon, drawn here as the catalogue's icons folder in the
    // shared folder would hold it (pictures come only from the shared and resource folders).
    const fs::path shared = fs::path(mFolder.String()) / "Shared";
    const SharedImagesFolder scope(shared);
    const fs::path icons = shared / "icons";
    fs::create_directories(icons);
    const fs::path icon = icons / (std::to_string(SoundStoreTest::kInstrument) + ".png");
    {
        juce::Image image(juce::Image::ARGB, 28, 28, true);
        juce::Graphics g(image);
        g.setColour(juce::Colour(0xFFE06020));
        g.fillRoundedRectangle(0.0f, 0.0f, 28.0f, 28.0f, 5.0f);
        g.setColour(juce::Colours::white);
        g.fillEllipse(7.0f, 7.0f, 14.0f, 14.0f);
        juce::FileOutputStream out{juce::File(icon.string())};
        ASSERT_TRUE(out.openedOk());
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    }
    Build();
    auto& viewer = Find<PackInfoViewer>("Pack Info Viewer");
    auto& strip = Find<SmartFilledIcon>(PackInfoViewer::kProductIcons);
    const auto& busy = Find<SmartComponent>(PackInfoViewer::kBusyMarker);
    mStore->OnStoreShown(true);
    mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
    EXPECT_EQ(strip.GetNames(), (std::vector<std::string>{icon.string()}));
    PumpMessages(100);
    EXPECT_GT(ColourCount(strip.getBoundsInParent() + viewer.getPosition()), 2) << "the icon is drawn";
    EXPECT_EQ(strip.getPosition(), juce::Point<int>(busy.getX(), busy.getY() - strip.getHeight() - 10))
        << "the icons sit above the busy marker";
    Screenshot("store-pack-page-product-icons.png");

    // A pack of no product shows no icon; a missing file keeps its item.
    mStore->SelectPack(StoreList::AllPacks, "Dust");
    EXPECT_TRUE(strip.GetNames().empty());
    fs::remove(icon);
    mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
    EXPECT_EQ(strip.GetNames(), (std::vector<std::string>{icon.string()}));

    // A special product of the preset manager keeps its name but shows no icon.
    mManager.mSpecial = {SoundStoreTest::kInstrument};
    mStore->SelectPack(StoreList::AllPacks, "Dust");
    mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
    EXPECT_TRUE(strip.GetNames().empty());
    EXPECT_EQ(TextOf("Pack Info Instruments"), "Tarvex3");
}

TEST_F(StoreViewsGui, ThePackPagesPictureIsItsOwnTheFoldersDefaultOrNone)
{
    const fs::path shared = fs::path(mFolder.String()) / "Shared";
    const SharedImagesFolder scope(shared);
    std::string text = Description(false, false, mCellParts);
    const std::string end = "</pack-info-viewer>";
    ASSERT_NE(text.find(end), std::string::npos);
    text.insert(text.find(end), R"(<smartcomponent title="Pack Info Icon" x="420" y="0" w="20" h="20"/>)");
    mText.assign(text.begin(), text.end());
    mText.push_back('\0');
    mDocument.clear();
    mDocument.parse<0>(mText.data());
    Build();
    auto& picture = Find<SmartComponent>("Pack Info Icon");
    const fs::path icons = shared / "icons";
    const juce::Colour own(0xFFE03020);
    const juce::Colour fallback(0xFF2040E0);
    const auto pictureName = [&] { return fs::path(picture.GetImagePath("bg-image")).filename().string(); };
    const auto drawn = [&](juce::Colour colour)
    {
        picture.repaint();
        PumpMessages(50);
        return PixelsOf(picture, colour.getARGB());
    };
    mStore->OnStoreShown(true);
    const struct
    {
        const char* mWhat;
        const char* mWritten; ///< written before the pack is shown again; empty: none
        const char* mRemoved; ///< removed before the pack is shown again; empty: none
        const char* mShown;   ///< the picture's file name; empty: no picture
        juce::Colour mColour;
    } cases[] = {
        {"no file: no picture", "", "", "", own},
        {"the folder's default", "default.png", "", "default.png", fallback},
        {"its own before the default", "1001.png", "", "1001.png", own},
        {"the default once its own goes", "", "1001.png", "default.png", fallback},
        {"no picture once both go", "", "default.png", "", fallback},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        if (*c.mWritten != '\0')
            WriteIcon(icons / c.mWritten, c.mWritten == std::string("default.png") ? fallback : own);
        if (*c.mRemoved != '\0')
            fs::remove(icons / c.mRemoved);
        mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
        ASSERT_EQ(TextOf("Pack Info Name"), "Neon Pads");
        EXPECT_EQ(pictureName(), c.mShown);
        EXPECT_EQ(picture.HasImage("bg-image"), *c.mShown != '\0');
        if (*c.mShown != '\0')
        {
            EXPECT_GT(drawn(c.mColour), 150) << "the picture is drawn";
        }
        else
        {
            EXPECT_EQ(drawn(own) + drawn(fallback), 0) << "no picture is drawn";
        }
        if (std::string(c.mWhat) == "its own before the default")
            Screenshot("store-pack-page-picture.png");

        // A pack without an icons folder leaves the page's picture as it was.
        mStore->SelectPack(StoreList::AllPacks, "Dust");
        ASSERT_EQ(TextOf("Pack Info Name"), "Dust");
        EXPECT_EQ(pictureName(), c.mShown);
    }
}

TEST_F(StoreViewsGui, TheCountFollowsThePriceByItsWidthOrStandsAloneWithoutIt)
{
    Build();
    auto& price = Find<SmartComponent>("Pack Info Price");
    auto& count = Find<SmartComponent>("Pack Info Count");
    mStore->OnStoreShown(true);
    mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
    ASSERT_EQ(TextOf("Pack Info Price"), "$ 9.99");
    const float priceWidth = price.GetTextPart().GetScaledFont().getStringWidthFloat("$ 9.99");
    EXPECT_EQ(count.getX(), price.getX() + static_cast<int>(std::ceil(priceWidth)) + 8);
    PumpMessages(100);
    EXPECT_GT(ColourCount(count.getBoundsInParent() + Find<PackInfoViewer>("Pack Info Viewer").getPosition()),
              2)
        << "the count is drawn";
    Screenshot("store-pack-page-count.png");

    // Owned: no price, so the count sits the gap away from the price's edge, without its bullet.
    mStore->SetOwnedProducts({kNeon});
    mStore->RefreshStore(false);
    ASSERT_EQ(TextOf("Pack Info Price"), "");
    EXPECT_EQ(TextOf("Pack Info Count"), "2 Sounds");
    EXPECT_EQ(count.getX(), price.getX() + 8);
    // The moved label keeps its place when the page is laid out again.
    Find<PackInfoViewer>("Pack Info Viewer").LayoutChildren();
    EXPECT_EQ(count.getX(), price.getX() + 8);
}

TEST_F(StoreViewsGui, APageWithoutAPriceShowsTheCountAloneWhereItWasDeclared)
{
    std::string text = Description(false, false, mCellParts);
    const std::string priceLabel = R"(<smartcomponent title="Pack Info Price")";
    ASSERT_NE(text.find(priceLabel), std::string::npos);
    text.replace(text.find(priceLabel), priceLabel.size(), R"(<smartcomponent title="Pack Info Other")");
    mText.assign(text.begin(), text.end());
    mText.push_back('\0');
    mDocument.clear();
    mDocument.parse<0>(mText.data());
    Build();
    auto& count = Find<SmartComponent>("Pack Info Count");
    const int declared = count.getX();
    mStore->OnStoreShown(true);
    for (const char* pack : {"Neon Pads", "Dust"})
    {
        SCOPED_TRACE(pack);
        mStore->SelectPack(StoreList::AllPacks, pack);
        EXPECT_EQ(TextOf("Pack Info Count"), pack == std::string("Dust") ? "1 Sound" : "2 Sounds");
        EXPECT_EQ(count.getX(), declared);
    }
}

TEST_F(StoreViewsGui, ThePagesSlotsAndShowingItFollowTheCurrentPack)
{
    Build();
    auto& viewer = Find<PackInfoViewer>("Pack Info Viewer");
    mStore->OnStoreShown(true);
    mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
    mStore->OnPackDownloadDone(kNeon, true, "presets");
    PurchasablePack other;
    other.mName = "Elsewhere";
    other.mPrice = "$ 1";
    other.mPresetCount = 5;

    // Each way of refreshing the page puts the store's current pack back.
    const struct
    {
        const char* mWhat;
        std::function<void()> mRefresh;
    } refreshes[] = {
        {"UpdatePackInfo", [&] { CallSlot(viewer, "UpdatePackInfo", 7); }},
        {"showing the page",
         [&]
         {
             viewer.setVisible(false);
             viewer.Show();
             EXPECT_TRUE(viewer.isVisible());
         }},
    };
    for (const auto& r : refreshes)
    {
        SCOPED_TRACE(r.mWhat);
        viewer.SetPack(other);
        ASSERT_EQ(TextOf("Pack Info Name"), "Elsewhere");
        r.mRefresh();
        EXPECT_EQ(TextOf("Pack Info Name"), "Neon Pads");
        EXPECT_EQ(TextOf("Pack Info Price"), "$ 9.99");
        EXPECT_EQ(TextOf("Pack Info Count"), "\xE2\x80\xA2 2 Sounds");
    }

    // Owned without the store telling the page: "PackStateChanged" drops the price.
    mStore->SetOwnedProducts({kNeon});
    ASSERT_EQ(TextOf("Pack Info Price"), "$ 9.99");
    CallSlot(viewer, "PackStateChanged");
    EXPECT_EQ(TextOf("Pack Info Price"), "");
    EXPECT_EQ(TextOf("Pack Info Count"), "2 Sounds");
}

TEST_F(StoreViewsGui, ProductIconsOfAnotherKindThanAFilterListCountAsMissing)
{
    const std::string list = "<smartfilledicon title=\"Pack Info Inst Icons\"";
    std::string text = Description(false, false, mCellParts);
    ASSERT_NE(text.find(list), std::string::npos);
    text.replace(text.find(list), list.size(), "<smartcomponent title=\"Pack Info Inst Icons\"");
    mText.assign(text.begin(), text.end());
    mText.push_back('\0');
    mDocument.clear();
    mDocument.parse<0>(mText.data());
    Build();
    auto& strip = Find<SmartComponent>(PackInfoViewer::kProductIcons);
    const juce::Point<int> declared = strip.getPosition();
    mStore->OnStoreShown(true);
    mStore->SelectPack(StoreList::AllPacks, "Neon Pads");
    PumpMessages(50);
    EXPECT_EQ(strip.getNumChildComponents(), 0) << "no icon is drawn in it";
    EXPECT_EQ(strip.getPosition(), declared) << "it is not moved above the busy marker";
    EXPECT_EQ(TextOf("Pack Info Instruments"), "Tarvex3");
}

TEST(PackInfoViewerIcons, TheManagersSpecialProductsHaveNoIcon)
{
    struct Manager : PresetManager
    {
        bool IsSpecialProduct(std::int32_t productId) const override
        {
            return productId == 7 || productId == 9;
        }
    } manager;
    PurchasablePack pack;
    pack.mIconsFolder = "icons";
    using V = std::vector<std::string>;
    struct Case
    {
        std::vector<std::int32_t> mParents;
        const IPresetManager* mManager;
        V mExpected;
    };
    const Case cases[] = {
        {{7, 8, 9}, &manager, {"icons/8.png"}},
        {{7, 9}, &manager, {}},
        {{9, 8}, nullptr, {"icons/9.png", "icons/8.png"}},
    };
    for (const Case& c : cases)
    {
        pack.mParents.clear();
        for (const std::int32_t code : c.mParents)
            pack.mParents.push_back({code, "Product " + std::to_string(code)});
        EXPECT_EQ(PackInfoViewer::ProductIconPaths(pack, c.mManager), c.mExpected);
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
