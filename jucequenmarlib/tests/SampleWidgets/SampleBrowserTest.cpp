// The pop-up sample browser and its lists built by the real node builder over
// a sample folder the tests lay out: what the lists show, where a stored path
// is shown, choosing, stepping, importing by copy and removing, and the paths
// that must never reach outside the sample folder.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SampleWidgetsTestSupport.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/samples/SampleBrowser.h"
#include "widgets/samples/SampleBrowserFolders.h"
#include "widgets/samples/SampleBrowserList.h"
#include "widgets/samples/SampleBrowserRoles.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

namespace fs = std::filesystem;
namespace Folders = SampleBrowserFolders;

constexpr int kSlotId = 10;
constexpr int kPathId = 11;
constexpr int kSecondPathId = 12;
constexpr const char* kTwoSlots = R"(param="10")";

/// Value writes with refresh tell the view too, as the plug-in's
/// controllers do.
class BrowserController : public NotifyingDataController
{
public:
    using NotifyingDataController::NotifyingDataController;
    void SetValue(float value, bool refresh) override
    {
        mParam.value = value;
        if (refresh && mParam.view != nullptr)
            mParam.view->UpdateViewFromModel(GetParamId());
    }
};

using BrowserModel = NotifyingModel<BrowserController>;

std::vector<std::string> Labels(const SampleBrowserList& list)
{
    std::vector<std::string> labels;
    for (const SampleBrowserItem* row : list.GetRows())
        labels.push_back(row->GetLabel());
    return labels;
}

/// The look of a list for its snapshots: the selection drawn blue, the
/// other labels light grey; set before the rows are selected.
void UseSnapshotLook(SampleList& list)
{
    list.GetStyle().mBorderThickness = 1.0f;
    list.GetStyle().mTextColour = juce::Colour(0xFFD0D4DAu);
    list.GetStyle().mSelectedTextColour = juce::Colour(0xFF3A6EA5u);
}

/// The list painted over a dark background, kept after the run for a look
/// as "screenshots/<file>" in the working folder.
juce::Image Snapshot(SampleList& list, const std::string& file)
{
    juce::Image image(juce::Image::ARGB, list.getWidth(), list.getHeight(), true);
    {
        juce::Graphics g(image);
        g.fillAll(juce::Colour(0xFF1C1E22u));
        list.paintEntireComponent(g, true);
    }
    fs::create_directories("screenshots");
    const fs::path shot = fs::absolute("screenshots") / file;
    fs::remove(shot);
    juce::PNGImageFormat png;
    juce::FileOutputStream out(juce::File(shot.string()));
    EXPECT_TRUE(out.openedOk());
    png.writeImageToStream(image, out);
    out.flush();
    std::cout << "snapshot: " << shot.string() << "\n";
    return image;
}

/// The pixels of the rows from `top` to `bottom` that pass the test.
template <class Test> int CountWhere(const juce::Image& image, int top, int bottom, Test&& test)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += test(image.getPixelAt(x, y)) ? 1 : 0;
    return count;
}

bool Bluish(juce::Colour c)
{
    return c.getBlue() > c.getRed() + 40;
}

bool Greyish(juce::Colour c)
{
    return c.getRed() > 80 && std::abs(int(c.getRed()) - int(c.getBlue())) < 30;
}

class SampleBrowserTest : public ButtonFixture
{
protected:
    SampleBrowserTest()
    {
        fs::remove_all(mSamples);
        fs::remove_all(mOutside);
        for (const char* bank : {"Basic", "Drums", "Empty", "Hidden"})
            fs::create_directories(mSamples / "Factory" / bank);
        fs::create_directories(mOutside / "Loops" / "nested");
        WriteWav(mSamples / "Factory" / "Basic" / "b.wav", 400, 8000);
        WriteWav(mSamples / "Factory" / "Basic" / "a.wav", 400, 8000, Shape::kNoise);
        WriteWav(mSamples / "Factory" / "Drums" / "kick.wav", 400, 8000, Shape::kImpulse);
        WriteWav(mOutside / "Loops" / "loop.wav", 400, 8000);
        WriteWav(mOutside / "Loops" / "LOUD.WAV", 400, 8000, Shape::kNoise);
        WriteWav(mOutside / "Loops" / "nested" / "deep.wav", 400, 8000);
        std::ofstream(mOutside / "Loops" / "notes.txt") << "not a sample";
        WriteWav(mOutside / "single.wav", 400, 8000, Shape::kImpulse);
        mRegistry.SetParamControllerGenerator(&mParamModel);
        mRegistry.SetSamplesManager(&mManager);
        mParamModel.mParams[kPathId].isData = true;
        mParamModel.mParams[kSecondPathId].isData = true;
    }
    ~SampleBrowserTest() override { mRegistry.SetSamplesManager(nullptr); }

    std::string Children(bool user) const
    {
        std::string text =
            R"(<zoomablecomponent title="sbzf" x="0" y="0" w="200" h="200" attached_comp="sb_FactoryBankList" zooming="false">)"
            R"(<samplebanklist title="sb_FactoryBankList" x="0" y="0" w="200" h="100" ignore-banks="Hidden,Nope" )" +
            mFactoryListLook +
            "/>"
            R"(</zoomablecomponent>)"
            R"(<zoomablecomponent title="sbzs" x="200" y="0" w="200" h="200" attached_comp="sb_SampleList" zooming="false">)"
            R"(<samplelist title="sb_SampleList" x="0" y="0" w="200" h="100" item-height="20" wildcard="*.WAV;*.AIF" )" +
            mSampleListLook +
            "/>"
            R"(</zoomablecomponent>)"
            R"(<smartcomponent title="sb_Close" x="380" y="0" w="20" h="20"/>)";
        if (user)
            text +=
                R"(<zoomablecomponent title="sbzu" x="0" y="200" w="200" h="100" attached_comp="sb_UserBankList" zooming="false">)"
                R"(<samplebanklist title="sb_UserBankList" x="0" y="0" w="200" h="100"/>)"
                R"(</zoomablecomponent>)"
                R"(<smartcomponent title="sb_ImportFolder" x="220" y="270" w="20" h="20"/>)"
                R"(<smartcomponent title="sb_ImportSample" x="250" y="270" w="20" h="20"/>)";
        return text;
    }

    SampleBrowser& Browser(const std::string& params = R"(param="11")", const std::string& extra = {},
                           bool user = true)
    {
        std::string slots;
        if (params == kTwoSlots)
            slots = R"(<multiple_params param="11"/><multiple_params param="12"/>)";
        const std::string text = R"(<components><samplebrowser title="sb" x="0" y="0" w="400" h="300" )" +
                                 params + R"( default-bank="Basic" default-sample=")" + mDefaultSample +
                                 R"(" default-user-bank="My Samples" )" + extra + ">" + slots +
                                 Children(user) + "</samplebrowser></components>";
        mBuilder.BuildComponentsNode(Parse(text), *mRoot, 0);
        auto* browser = dynamic_cast<SampleBrowser*>(mRoot->FindChild("sb", false));
        if (browser == nullptr)
            throw std::runtime_error("no browser");
        browser->UpdateViewFromModel(browser->GetCurrentPathParamId());
        browser->mFileNameChanged.connect([this](const std::string& name) { mNames.push_back(name); });
        browser->mRemovedFolder.connect([this](const std::string& path) { mRemoved.push_back(path); });
        browser->mRemovedSample.connect([this](const std::string& path) { mRemoved.push_back(path); });
        return *browser;
    }

    std::string BrowserError(const std::string& params, const std::string& extra = {})
    {
        return ErrorOf([&] { Browser(params, extra); });
    }

    /// The shared message pop-up the lists ask their questions in, found by
    /// the lists and the browser as the finished GUI hands it to them.
    MessagePopup& AddMessagePopup(SampleBrowser& browser)
    {
        const std::string text =
            R"(<components><message-popup title="MessagePopup" x="50" y="50" w="300" h="160">)"
            R"(<smartcomponent title="MessagePopup Title" x="10" y="5" w="280" h="24"/>)"
            R"(<smartcomponent title="MessagePopup Message" x="10" y="30" w="280" h="80" text-multiline="1"/>)"
            R"(<button title="MessagePopup Buttons 1" x="20" y="120" w="80" h="26"/>)"
            R"(<button title="MessagePopup Buttons 2" x="200" y="120" w="80" h="26"/>)"
            R"(</message-popup></components>)";
        mBuilder.BuildComponentsNode(Parse(text), *mRoot, 0);
        auto* popup = dynamic_cast<MessagePopup*>(mRoot->FindChild("MessagePopup", false));
        if (popup == nullptr)
            throw std::runtime_error("no message popup");
        popup->setVisible(false);
        for (SampleBrowserList* list : {static_cast<SampleBrowserList*>(browser.GetFactoryBankList()),
                                        static_cast<SampleBrowserList*>(browser.GetUserBankList()),
                                        static_cast<SampleBrowserList*>(browser.GetSampleList())})
            list->InitAfterAllGUILoaded();
        browser.InitAfterAllGUILoaded();
        return *popup;
    }

    std::string InFactory(const std::string& bank, const std::string& file) const
    {
        return Folders::ToUtf8(mSamples / "Factory" / bank / file);
    }

    std::string mDefaultSample = "Init";
    fs::path mSamples = mResources / "sample-browser";
    fs::path mOutside = mResources / "sample-browser-outside";
    FolderOnlySamples mManager{mSamples.string()};
    BrowserModel mParamModel;
    std::vector<std::string> mNames;
    std::vector<std::string> mRemoved;
    /// More attributes of the factory bank list's node.
    std::string mFactoryListLook;
    /// More attributes of the sample list's node.
    std::string mSampleListLook;
};

TEST_F(SampleBrowserTest, PathHelpersCompareWholeComponentsAndNeverOverwrite)
{
    const fs::path kick = mSamples / "User" / "Kick";
    fs::create_directories(kick);
    fs::create_directories(mSamples / "User" / "Kick 2");
    // A bank linked in from outside lies under the root as written, not once resolved.
    const fs::path linked = mSamples / "User" / "Linked";
    fs::create_directory_symlink(mOutside / "Loops", linked);
    const struct
    {
        fs::path path;
        fs::path root;
        bool under;
        bool asWritten; // NamesPlaceUnder
    } cases[] = {
        {kick / "a.wav", kick, true, true},
        {kick, kick, true, true},
        {kick / "a.wav", mSamples.string() + "/", true, true},
        {mSamples / "User" / "Kick 2" / "a.wav", kick, false, false},
        {kick / ".." / ".." / ".." / "x.wav", mSamples, false, false},
        {linked / "loop.wav", mSamples, false, true},
        {mOutside / "Loops" / "loop.wav", mSamples, false, false},
        {fs::path(), mSamples, false, false},
        {kick, fs::path(), false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path.string() + " in " + c.root.string());
        EXPECT_EQ(Folders::LiesUnder(c.path, c.root), c.under);
        EXPECT_EQ(Folders::NamesPlaceUnder(c.path, c.root), c.asWritten);
    }
    for (const char* name : {"", ".", "..", "a/b", "a\\b"})
        EXPECT_FALSE(Folders::IsSingleName(name)) << name;
    EXPECT_TRUE(Folders::IsSingleName("My Samples"));
    EXPECT_TRUE(Folders::IsPlainRelative("Synth/Pads"));
    EXPECT_FALSE(Folders::IsPlainRelative("../Other"));
    EXPECT_FALSE(Folders::IsPlainRelative("/etc"));
    EXPECT_EQ(Folders::ExtensionsOf("*.WAV;*.aif"), (std::vector<std::string>{".wav", ".aif"}));

    WriteWav(kick / "take.wav", 10, 8000);
    EXPECT_EQ(Folders::FreeFilePath(kick, "take.wav"), kick / "take(1).wav");
    EXPECT_EQ(Folders::FreeFilePath(kick, "new.wav"), kick / "new.wav");
    EXPECT_EQ(Folders::FreeFolderPath(kick), mSamples / "User" / "Kick(1)");
    EXPECT_EQ(Folders::Quoted("/a/\"b\"&c"), "\"/a/&\"b&\"&&c\"");
}

TEST_F(SampleBrowserTest, TheListsShowBanksAndSamplesFromDisk)
{
    SampleBrowser& browser = Browser();
    SampleBankList& factory = *browser.GetFactoryBankList();
    EXPECT_EQ(Labels(factory), (std::vector<std::string>{"Basic", "Drums", "Empty"}));
    for (const SampleBrowserItem* row : factory.GetRows())
        EXPECT_EQ(row->GetRemoveButton(), nullptr) << row->GetLabel();
    // A bank list 200 pixels wide: rows 34 high, 183 wide, at a step of 40.
    ASSERT_EQ(factory.GetRows().size(), 3u);
    EXPECT_EQ(factory.GetRows()[1]->getBounds(), juce::Rectangle<int>(0, 40, 183, 34));
    EXPECT_EQ(factory.getHeight(), 40 * 4);

    // The empty path shows the default factory bank with the default row first, selected.
    EXPECT_EQ(browser.GetShownBank(), "Basic");
    SampleList& samples = *browser.GetSampleList();
    EXPECT_EQ(Labels(samples), (std::vector<std::string>{"Init", "a", "b"}));
    EXPECT_EQ(samples.GetSelectedIndex(true), 0);
    EXPECT_EQ(mNames.size(), 0u); // connected after the first display
    EXPECT_EQ(browser.GetLoadedSample(), "Init");

    // Upper-case patterns accept both extensions in any case.
    WriteWav(mSamples / "Factory" / "Drums" / "snare.Aif", 10, 8000);
    std::ofstream(mSamples / "Factory" / "Drums" / "readme.txt") << "x";
    browser.BankSelected("Drums", true);
    EXPECT_EQ(Labels(samples), (std::vector<std::string>{"kick", "snare"}));

    // The user list shows the default user bank first without a remove
    // button, creating it on first listing.
    fs::create_directories(mSamples / "User" / "Alpha");
    browser.ShowCategory(false);
    SampleBankList& user = *browser.GetUserBankList();
    EXPECT_TRUE(fs::is_directory(mSamples / "User" / "My Samples"));
    EXPECT_EQ(Labels(user), (std::vector<std::string>{"My Samples", "Alpha"}));
    EXPECT_EQ(user.GetRows()[0]->GetRemoveButton(), nullptr);
    EXPECT_NE(user.GetRows()[1]->GetRemoveButton(), nullptr);
}

// In the sound-design mode every row offers removal, the factory and default
// ones too, and a single file goes into the shown factory bank.
TEST_F(SampleBrowserTest, TheSoundDesignModeOpensTheFactoryBanks)
{
    SampleBrowser& browser = Browser();
    browser.SetSoundDesignMode(true);
    browser.ShowCategory(true);
    SampleBankList& factory = *browser.GetFactoryBankList();
    ASSERT_FALSE(factory.GetRows().empty());
    for (const SampleBrowserItem* row : factory.GetRows())
        EXPECT_NE(row->GetRemoveButton(), nullptr) << row->GetLabel();
    browser.BankSelected("Drums", true);
    SampleList& samples = *browser.GetSampleList();
    ASSERT_FALSE(samples.GetRows().empty());
    for (const SampleBrowserItem* row : samples.GetRows())
        EXPECT_NE(row->GetRemoveButton(), nullptr) << row->GetLabel();

    browser.ImportSample(Folders::ToUtf8(mOutside / "single.wav"), true, true);
    EXPECT_TRUE(fs::exists(mSamples / "Factory" / "Drums" / "single.wav"));
    EXPECT_EQ(browser.GetShownBank(), "Drums");

    browser.ShowCategory(false);
    SampleBankList& user = *browser.GetUserBankList();
    ASSERT_FALSE(user.GetRows().empty());
    EXPECT_EQ(user.GetRows()[0]->GetLabel(), "My Samples");
    EXPECT_NE(user.GetRows()[0]->GetRemoveButton(), nullptr);
}

TEST_F(SampleBrowserTest, RowLabelsStartAtTheListsTextPosition)
{
    // The list's text part places every row's label; a resize reads it again.
    mFactoryListLook = R"(text-x="12" text-y="0" text-w="100" text-h="20")";
    SampleBankList& factory = *Browser().GetFactoryBankList();
    EXPECT_EQ(factory.GetStyle().mTextInset, 12);
    factory.GetStyle().mTextInset = 0;
    factory.setSize(factory.getWidth() + 10, factory.getHeight());
    EXPECT_EQ(factory.GetStyle().mTextInset, 12);
}

TEST_F(SampleBrowserTest, TheAdditionalElementLeadsTheFactoryBanksAndTellsItsClicks)
{
    mFactoryListLook = R"(additional-element-name="Favourites")";
    SampleBankList& factory = *Browser().GetFactoryBankList();
    EXPECT_EQ(Labels(factory), (std::vector<std::string>{"Favourites", "Basic", "Drums", "Empty"}))
        << "first, without a folder of that name";
    std::vector<int> clicks;
    factory.mIsAdditionalElementClick.connect([&](int additional) { clicks.push_back(additional); });
    const auto click = [&](std::size_t row)
    {
        ASSERT_LT(row, factory.GetRows().size());
        factory.onSmartComponentClicked(factory.GetRows()[row], Event(*factory.GetRows()[row]));
    };
    click(0);
    click(2);
    click(2); // the selected row again
    EXPECT_EQ(clicks, (std::vector<int>{1, 0}));
}

TEST_F(SampleBrowserTest, ARowUnderThePointerTakesTheKeysAndGivesThemBack)
{
    SampleBrowser& browser = Browser();
    SampleBrowserItem& row = *browser.GetFactoryBankList()->GetRows().at(1);
    row.setWantsKeyboardFocus(false);
    // The browser shown in a window away from the X pointer, the mouse moved onto the row.
    mRoot->setTopLeftPosition(800, 450);
    mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    mRoot->setVisible(true);
    browser.setVisible(true);
    ASSERT_TRUE(row.isShowing());
    DeclarativeUI::Testing::MoveMouseInWindow(
        *mRoot, mRoot->getLocalPoint(&row, row.getLocalBounds().getCentre()).toFloat());
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return row.IsHovered(); }));
    EXPECT_TRUE(row.getWantsKeyboardFocus());
    row.focusLost(juce::Component::focusChangedByMouseClick);
    EXPECT_FALSE(row.getWantsKeyboardFocus());
    mRoot->removeFromDesktop();
}

TEST_F(SampleBrowserTest, APopUpListTakesTheKeysOnAChoiceAndStillWantsThemAfterLosingThem)
{
    SampleList& samples = *Browser().GetSampleList();
    ASSERT_FALSE(samples.GetRows().empty());
    samples.setWantsKeyboardFocus(false);
    samples.OnItemSelected(samples.GetRows().front(), true);
    EXPECT_TRUE(samples.getWantsKeyboardFocus());
    samples.focusLost(juce::Component::focusChangedByMouseClick);
    EXPECT_TRUE(samples.getWantsKeyboardFocus()) << "the pop-up's list keeps its wish for the keys";
}

TEST_F(SampleBrowserTest, TheStoredPathDecidesTheShownLocation)
{
    SampleBrowser& browser = Browser();
    const struct
    {
        std::string path;
        const char* name;
        const char* bank;
        std::int64_t selected;
    } cases[] = {
        {InFactory("Drums", "kick.wav"), "kick", "Drums", 0},
        {InFactory("Basic", "b.wav"), "b", "Basic", 2},
        {Folders::ToUtf8(mOutside / "single.wav"), "single", "Basic", -1},
        {Folders::ToUtf8(mOutside / "a.wav"), "a", "Basic", 1}, // outside, but the default bank holds an "a"
        {"", "Init", "Basic", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        mNames.clear();
        mParamModel.SetText(kPathId, c.path);
        EXPECT_EQ(mNames, std::vector<std::string>{c.name});
        EXPECT_EQ(browser.GetShownBank(), c.bank);
        EXPECT_EQ(browser.GetShownCategory(), "Factory");
        EXPECT_EQ(browser.GetSampleList()->GetSelectedIndex(true), c.selected);
    }
}

TEST_F(SampleBrowserTest, ParametersAndChildrenAreChecked)
{
    mParamModel.mParams[kSlotId].items = {"one", "two", "three"};
    EXPECT_NE(BrowserError(kTwoSlots).find("SampleBrowser : Invalid correspondance"), std::string::npos);
    mParamModel.mParams[kSecondPathId].isData = false;
    EXPECT_NE(BrowserError(R"(param="12")").find("SampleBrowser : Sample path param must be a data."),
              std::string::npos);
    EXPECT_NE(BrowserError(R"(param="11")", R"(bank-subfolder="../../elsewhere")").find("bank-subfolder"),
              std::string::npos);
}

TEST_F(SampleBrowserTest, ParametersTakeTheirRolesByPosition)
{
    const struct
    {
        std::vector<int> ids;
        bool additional;
        std::vector<int> paths;
        int slot;
        std::vector<int> flags;
    } cases[] = {
        {{11}, false, {11}, -1, {}},
        {{11}, true, {11}, -1, {}},
        {{11, 12}, false, {11}, -1, {}}, // one slot: no selector, 12 not used
        {{11, 31}, true, {11}, -1, {31}},
        {{11, 31, 12}, true, {11}, -1, {31}},
        {{10, 11, 12}, false, {11, 12}, 10, {}},
        {{10, 11, 12, 31, 32}, true, {11, 12}, 10, {31, 32}},
        {{10, 11, 12, 31}, true, {11, 12}, 10, {31}}, // the second slot's flag missing
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.ids.size()) + (c.additional ? " with flags" : ""));
        const SampleBrowserRoles roles = SampleBrowserRoles::FromPositions(c.ids, c.additional);
        EXPECT_EQ(roles.mSamplePaths, c.paths);
        EXPECT_EQ(roles.mSlot, c.slot);
        EXPECT_EQ(roles.mAdditional, c.flags);
        EXPECT_EQ(roles.mCue, -1);
    }
}

TEST_F(SampleBrowserTest, TwoParametersWithoutFlagsMakeOneSlot)
{
    // n - 1 slots: the first of two parameters is the only slot's path, with
    // no slot selector; the second is not used.
    const std::string text =
        R"(<components><samplebrowser title="sb" x="0" y="0" w="400" h="300" param="11" )"
        R"(default-bank="Basic" default-sample="Init" default-user-bank="My Samples">)"
        R"(<multiple_params param="11"/><multiple_params param="12"/>)" +
        Children(true) + "</samplebrowser></components>";
    mBuilder.BuildComponentsNode(Parse(text), *mRoot, 0);
    auto* browser = dynamic_cast<SampleBrowser*>(mRoot->FindChild("sb", false));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->GetSampleCount(), 1);
    EXPECT_EQ(browser->GetCurrentPathParamId(), kPathId);
    browser->SampleChosen(InFactory("Drums", "kick.wav"), false, 0);
    EXPECT_EQ(mParamModel.Text(kPathId), InFactory("Drums", "kick.wav"));
    EXPECT_EQ(mParamModel.Text(kSecondPathId), "");
    EXPECT_EQ(browser->GetLoadedBank(), "Drums");
}

TEST_F(SampleBrowserTest, TheUserChildrenAreAllThereOrNone)
{
    // Factory samples only: no user list, nothing to remove from.
    SampleBrowser& browser = Browser(R"(param="11")", {}, false);
    EXPECT_EQ(browser.GetUserBankList(), nullptr);
    browser.ShowCategory(false);
    EXPECT_EQ(browser.GetCurrentBankList(), browser.GetFactoryBankList());
    mRoot->DeleteAllSmartChildren();

    // One of the three user children without the others is refused.
    // (Another title: the names above stay registered.)
    std::string children =
        Children(false) + R"(<smartcomponent title="sb_ImportFolder" x="220" y="270" w="20" h="20"/>)";
    for (std::size_t at = children.find("\"sb"); at != std::string::npos; at = children.find("\"sb", at))
        children.replace(at, 3, "\"sp");
    const std::string partial =
        R"(<components><samplebrowser title="sp" x="0" y="0" w="400" h="300" param="11" default-bank="Basic" )"
        R"(default-sample="Init" default-user-bank="My Samples">)" +
        children + "</samplebrowser></components>";
    const std::string error = ErrorOf([&] { mBuilder.BuildComponentsNode(Parse(partial), *mRoot, 0); });
    EXPECT_NE(error.find("To support user sample, define all children sp_UserBankList"), std::string::npos)
        << error;
}

TEST_F(SampleBrowserTest, SeveralSlotsReportTheirOwnNames)
{
    mParamModel.mParams[kSlotId].items = {"one", "two"};
    SampleBrowser& browser = Browser(kTwoSlots);
    ASSERT_EQ(browser.GetSampleCount(), 2);
    std::vector<std::pair<std::string, int>> named;
    browser.mFileNameChangedOnIdx.connect([&](const std::string& name, int slot)
                                          { named.emplace_back(name, slot); });
    mParamModel.SetText(kSecondPathId, InFactory("Drums", "kick.wav"));
    EXPECT_EQ(named, (std::vector<std::pair<std::string, int>>{{"kick", 1}}));
    named.clear();
    mParamModel.mParams[kSlotId].value = 0.75f;
    browser.UpdateViewFromModel(kSlotId);
    EXPECT_EQ(browser.GetCurrentSlot(), 1);
    EXPECT_EQ(browser.GetLoadedBank(), "Drums");
    EXPECT_EQ(browser.GetLoadedSample(), "kick");
    EXPECT_EQ(named, (std::vector<std::pair<std::string, int>>{{"kick", 1}}));
}

TEST_F(SampleBrowserTest, ChoosingWritesThePathUpTo256Bytes)
{
    SampleBrowser& browser = Browser();
    browser.SampleChosen(InFactory("Drums", "kick.wav"), false, 0);
    EXPECT_EQ(mParamModel.Text(kPathId), InFactory("Drums", "kick.wav"));
    EXPECT_EQ(browser.GetSampleList()->GetSelectedName(), "kick");
    browser.SampleChosen("ignored", true, 0);
    EXPECT_EQ(mParamModel.Text(kPathId), "");

    const std::string exact = "/" + std::string(255, 'x');
    browser.SampleChosen(exact, false, 0);
    EXPECT_EQ(mParamModel.Text(kPathId), exact);
    const int writes = mParamModel.mParams[kPathId].writes;
    browser.SampleChosen(exact + "y", false, 0);
    EXPECT_EQ(mParamModel.mParams[kPathId].writes, writes);
    EXPECT_EQ(mParamModel.Text(kPathId), exact);
}

TEST_F(SampleBrowserTest, SteppingWrapsOverBanksAndSkipsEmptyOnes)
{
    SampleBrowser& browser = Browser();
    mParamModel.SetText(kPathId, InFactory("Drums", "kick.wav"));
    ASSERT_EQ(browser.GetSampleList()->GetSelectedIndex(true), 0);
    ASSERT_EQ(browser.GetCurrentBankList()->GetSelectedIndex(true), 1);
    browser.LoadRelative(1, true, true);      // past the last bank's last sample: the first non-empty bank
    EXPECT_EQ(mParamModel.Text(kPathId), ""); // its first row is the default sample
    browser.LoadRelative(1, true, true);
    EXPECT_EQ(mParamModel.Text(kPathId), InFactory("Basic", "a.wav"));
    browser.LoadRelative(-1, true, true);
    EXPECT_EQ(mParamModel.Text(kPathId), "");
    browser.LoadRelative(-1, true, true); // before bank 0: the last bank, empty, so back to the one before it
    EXPECT_EQ(mParamModel.Text(kPathId), InFactory("Drums", "kick.wav"));
    EXPECT_EQ(browser.GetCurrentBankList()->GetSelectedName(), "Drums");
}

TEST_F(SampleBrowserTest, SteppingBackIntoTheSameBankWrapsToItsFirstRow)
{
    // Basic is the only bank with samples: past its last row the steps go
    // round the banks, come back to Basic with that row still selected and
    // go on to its first row, the default sample.
    fs::remove_all(mSamples / "Factory" / "Drums");
    SampleBrowser& browser = Browser();
    mParamModel.SetText(kPathId, InFactory("Basic", "b.wav"));
    ASSERT_EQ(Labels(*browser.GetSampleList()), (std::vector<std::string>{"Init", "a", "b"}));
    ASSERT_EQ(browser.GetSampleList()->GetSelectedIndex(true), 2);
    UseSnapshotLook(*browser.GetSampleList());
    browser.LoadRelative(1, true, true);
    EXPECT_EQ(mParamModel.Text(kPathId), "");
    EXPECT_EQ(browser.GetSampleList()->GetSelectedIndex(true), 0);
    EXPECT_EQ(browser.GetCurrentBankList()->GetSelectedName(), "Basic");
    // The list shows it: the first row ("Init") drawn selected, "b" no more.
    const juce::Image image = Snapshot(*browser.GetSampleList(), "sample-list-wrapped.png");
    EXPECT_GT(CountWhere(image, 2, 20, Bluish), 5);
    EXPECT_EQ(CountWhere(image, 22, 60, Bluish), 0);
    EXPECT_GT(CountWhere(image, 42, 60, Greyish), 5);
    browser.LoadRelative(1, true, true);
    EXPECT_EQ(mParamModel.Text(kPathId), InFactory("Basic", "a.wav"));
}

TEST_F(SampleBrowserTest, TheArrowKeysStopAtTheFirstRowAndWrapPastTheLast)
{
    SampleBrowser& browser = Browser();
    SampleList& samples = *browser.GetSampleList();
    SampleBankList& banks = *browser.GetCurrentBankList();
    ASSERT_EQ(Labels(samples), (std::vector<std::string>{"Init", "a", "b"}));
    ASSERT_EQ(samples.GetSelectedIndex(true), 0);
    const juce::KeyPress up(juce::KeyPress::upKey);
    const juce::KeyPress down(juce::KeyPress::downKey);
    // Each key is taken; Up on the first row chooses nothing, Down past the
    // last row chooses the first (the default sample, the empty path).
    const struct
    {
        const juce::KeyPress* key;
        const char* path; // the chosen sample, in Basic; "" for the default one
        std::int64_t selected;
    } sampleKeys[] = {{&up, "", 0}, {&down, "a.wav", 1}, {&down, "b.wav", 2}, {&down, "", 0}, {&up, "", 0}};
    for (const auto& c : sampleKeys)
    {
        SCOPED_TRACE(::testing::Message() << (c.key == &up ? "up" : "down") << " to " << c.selected);
        EXPECT_TRUE(samples.keyPressed(*c.key));
        EXPECT_EQ(mParamModel.Text(kPathId), *c.path != 0 ? InFactory("Basic", c.path) : std::string());
        EXPECT_EQ(samples.GetSelectedIndex(true), c.selected);
    }
    // The bank list the same way: Basic, Drums, Empty.
    ASSERT_EQ(banks.GetSelectedIndex(true), 0);
    const struct
    {
        const juce::KeyPress* key;
        const char* bank;
    } bankKeys[] = {{&up, "Basic"}, {&down, "Drums"}, {&down, "Empty"}, {&down, "Basic"}};
    for (const auto& c : bankKeys)
    {
        SCOPED_TRACE(c.bank);
        EXPECT_TRUE(banks.keyPressed(*c.key));
        EXPECT_EQ(browser.GetShownBank(), c.bank);
        EXPECT_EQ(banks.GetSelectedName(), c.bank);
    }
}

TEST_F(SampleBrowserTest, ImportCopiesIntoUserBanksUnderFreeNames)
{
    SampleBrowser& browser = Browser();
    const std::string loops = Folders::ToUtf8(mOutside / "Loops");
    browser.ImportFolder(loops, true);
    browser.ImportFolder(loops, true);
    browser.ImportFolder(loops, true);
    const fs::path users = mSamples / "User";
    for (const char* bank : {"Loops", "Loops(1)", "Loops(2)"})
    {
        EXPECT_TRUE(fs::exists(users / bank / "loop.wav")) << bank;
        EXPECT_TRUE(fs::exists(users / bank / "LOUD.WAV")) << bank;
        EXPECT_FALSE(fs::exists(users / bank / "notes.txt")) << bank;
        EXPECT_FALSE(fs::exists(users / bank / "nested")) << bank;
    }
    EXPECT_EQ(browser.GetShownBank(), "Loops(2)");
    EXPECT_FALSE(browser.IsFactoryShown());
    EXPECT_TRUE(fs::exists(mOutside / "Loops" / "loop.wav")); // copied, not moved

    // A single file while a factory bank is shown goes to the default user
    // bank, under a free name, and is loaded.
    browser.ShowCategory(true);
    const std::string single = Folders::ToUtf8(mOutside / "single.wav");
    browser.ImportSample(single, true, true);
    browser.ShowCategory(true);
    browser.ImportSample(single, true, true);
    EXPECT_TRUE(fs::exists(users / "My Samples" / "single.wav"));
    EXPECT_EQ(mParamModel.Text(kPathId), Folders::ToUtf8(users / "My Samples" / "single(1).wav"));
    EXPECT_EQ(browser.GetShownBank(), "My Samples");

    // A list: the folder is imported, only the last file is loaded.
    browser.ImportMultiple(loops + ";" + Folders::ToUtf8(mOutside / "Loops" / "notes.txt") + ";" + single);
    EXPECT_TRUE(fs::exists(users / "Loops(3)"));
    EXPECT_EQ(mParamModel.Text(kPathId), Folders::ToUtf8(users / "Loops(3)" / "single.wav"));
    // A list ending in a folder copies the file it names but loads nothing.
    browser.ImportMultiple(single + ";" + loops);
    EXPECT_TRUE(fs::exists(users / "Loops(3)" / "single(1).wav"));
    EXPECT_TRUE(fs::exists(users / "Loops(4)" / "loop.wav"));
    EXPECT_EQ(mParamModel.Text(kPathId), Folders::ToUtf8(users / "Loops(3)" / "single.wav"));
    browser.ImportFolder(Folders::ToUtf8(mOutside / "single.wav"), true); // not a folder: ignored
    EXPECT_FALSE(fs::exists(users / "single.wav"));
}

TEST_F(SampleBrowserTest, AFileImportedWhileNoBankIsShownGoesToTheDefaultUserBank)
{
    // A slot with neither a sample nor a default one shows no bank.
    mDefaultSample = "";
    SampleBrowser& browser = Browser();
    browser.Show();
    ASSERT_EQ(browser.GetShownBank(), "");
    browser.ImportSample(Folders::ToUtf8(mOutside / "single.wav"), true, true);
    const std::string copy = Folders::ToUtf8(mSamples / "User" / "My Samples" / "single.wav");
    EXPECT_TRUE(fs::exists(Folders::FromUtf8(copy)));
    EXPECT_EQ(mParamModel.Text(kPathId), copy);
    EXPECT_EQ(browser.GetShownBank(), "My Samples");
    EXPECT_EQ(Labels(*browser.GetSampleList()), std::vector<std::string>{"single"});
}

TEST_F(SampleBrowserTest, AFolderWrittenWithATrailingSeparatorKeepsItsName)
{
    SampleBrowser& browser = Browser();
    const std::string loops = Folders::ToUtf8(mOutside / "Loops");
    for (const std::string& path : {loops + "/", loops + "//", loops + "/."})
        browser.ImportFolder(path, true);
    const fs::path users = mSamples / "User";
    for (const char* bank : {"Loops", "Loops(1)", "Loops(2)"})
        EXPECT_TRUE(fs::exists(users / bank / "loop.wav")) << bank;
    EXPECT_FALSE(fs::exists(users / "(1)"));
    EXPECT_EQ(browser.GetShownBank(), "Loops(2)");
}

TEST_F(SampleBrowserTest, RemovalDeletesOnlyInsideTheSampleFolder)
{
    SampleBrowser& browser = Browser();
    const fs::path users = mSamples / "User";
    browser.ImportFolder(Folders::ToUtf8(mOutside / "Loops"), true);
    const std::string loop = Folders::ToUtf8(users / "Loops" / "loop.wav");
    browser.SampleChosen(loop, false, 0);
    EXPECT_EQ(browser.GetLoadedBank(), "Loops");

    // With the factory list current nothing is removed.
    browser.ShowCategory(true);
    browser.RemoveBank("Loops");
    EXPECT_TRUE(fs::exists(users / "Loops"));

    // Names that climb out of the user category are refused.
    browser.ShowCategory(false);
    browser.RemoveBank("../Factory");
    browser.RemoveBank("..");
    EXPECT_TRUE(fs::exists(mSamples / "Factory" / "Basic" / "a.wav"));
    browser.DeleteSample(Folders::ToUtf8(mOutside / "single.wav"));
    EXPECT_TRUE(fs::exists(mOutside / "single.wav"));
    EXPECT_TRUE(mRemoved.empty());

    browser.BankSelected("Loops", false);
    browser.DeleteSample(Folders::ToUtf8(users / "Loops" / "LOUD.WAV"));
    EXPECT_FALSE(fs::exists(users / "Loops" / "LOUD.WAV"));
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [&] { return Labels(*browser.GetSampleList()) == std::vector<std::string>{"loop"}; }, 5000));

    browser.RemoveBank("Loops");
    EXPECT_FALSE(fs::exists(users / "Loops"));
    EXPECT_EQ(browser.GetShownBank(), "My Samples");
    EXPECT_EQ(browser.GetLoadedBank(), "Basic");
    EXPECT_EQ(browser.GetLoadedCategory(), "Factory");
    EXPECT_EQ(mRemoved, (std::vector<std::string>{Folders::ToUtf8(users / "Loops" / "LOUD.WAV"),
                                                  Folders::ToUtf8(users / "Loops")}));
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [&] { return Labels(*browser.GetUserBankList()) == std::vector<std::string>{"My Samples"}; }, 5000));
}

TEST_F(SampleBrowserTest, TheSampleListDrawsItsRowsAndTheSelection)
{
    SampleBrowser& browser = Browser();
    mParamModel.SetText(kPathId, InFactory("Basic", "a.wav"));
    SampleList& list = *browser.GetSampleList();
    UseSnapshotLook(list);
    list.SelectByName("a");
    const juce::Image image = Snapshot(list, "sample-list.png");
    // The selected row (1, "a", 20 pixels high) draws its label in the
    // selected blue, the next row ("b") in the light grey text colour.
    EXPECT_GT(CountWhere(image, 22, 40, Bluish), 5);
    EXPECT_EQ(CountWhere(image, 42, 60, Bluish), 0);
    EXPECT_GT(CountWhere(image, 42, 60, Greyish), 5);
    EXPECT_EQ(CountWhere(image, 22, 40, Greyish), 0);
}

TEST_F(SampleBrowserTest, TheSampleListsBackgroundFillsItsRowsOnly)
{
    mSampleListLook = R"(bg-color="0xFF2E8B57")";
    SampleBrowser& browser = Browser();
    mParamModel.SetText(kPathId, InFactory("Basic", "a.wav"));
    SampleList& list = *browser.GetSampleList();
    ASSERT_EQ(Labels(list), (std::vector<std::string>{"Init", "a", "b"}));
    ASSERT_EQ(list.GetSelectedIndex(true), 1);
    const juce::Image image = Snapshot(list, "sample-list-background.png");
    const auto green = [](juce::Colour c) { return c.getGreen() > c.getRed() + 60 && c.getGreen() > 100; };
    const int right = list.GetRows().front()->getRight();
    const int bottom = list.GetRows().back()->getBottom();
    ASSERT_LT(right, image.getWidth());
    ASSERT_LT(bottom, image.getHeight());
    // Every row, the selected one too, is filled with the list's background
    // at its left edge; beside and below the rows the list draws nothing.
    for (const SampleBrowserItem* row : list.GetRows())
        EXPECT_TRUE(green(image.getPixelAt(1, row->getY() + row->getHeight() / 2))) << row->GetLabel();
    int besideGreen = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = right; x < image.getWidth(); ++x)
            besideGreen += green(image.getPixelAt(x, y)) ? 1 : 0;
    EXPECT_EQ(besideGreen, 0);
    EXPECT_EQ(CountWhere(image, bottom, image.getHeight(), green), 0);
}

TEST_F(SampleBrowserTest, SlotsLogWhatTheyCannotDo)
{
    SampleBrowser& browser = Browser();
    // A receiver that throws stops at the browser and the list, never in the
    // model's notification or the toolkit's click.
    browser.mFileNameChanged.connect([](const std::string&) { throw std::runtime_error("receiver failed"); });
    EXPECT_NO_THROW(mParamModel.SetText(kPathId, InFactory("Basic", "b.wav")));
    SampleList& list = *browser.GetSampleList();
    ASSERT_GE(list.GetRows().size(), 2u);
    EXPECT_NO_THROW(list.onSmartComponentClicked(list.GetRows()[1], Event(*list.GetRows()[1])));
    EXPECT_EQ(mParamModel.Text(kPathId), InFactory("Basic", "a.wav"));
    EXPECT_NO_THROW(list.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));

    // A bank name with a separator never reaches the file system.
    browser.LoadInSampleRoot("../x/kick.wav");
    browser.LoadInSampleRoot("Drums/kick.wav");
    EXPECT_EQ(mParamModel.Text(kPathId), InFactory("Drums", "kick.wav"));
    browser.ShowCategory(false);
    browser.BankSelected("../../../elsewhere", false);
    browser.ImportSample(Folders::ToUtf8(mOutside / "single.wav"), true, true);
    EXPECT_FALSE(fs::exists(mSamples / ".." / ".." / "elsewhere"));
    EXPECT_EQ(mParamModel.Text(kPathId), InFactory("Drums", "kick.wav"));
}

TEST_F(SampleBrowserTest, ARowsRemoveButtonAsksFirstAndOnlyOkRemoves)
{
    fs::create_directories(mSamples / "User" / "Loops");
    const fs::path loop = mSamples / "User" / "Loops" / "loop.wav";
    WriteWav(loop, 400, 8000);
    mSampleListLook = R"(sample-type="loop")";
    SampleBrowser& browser = Browser();
    MessagePopup& popup = AddMessagePopup(browser);
    Button& cancel = *dynamic_cast<Button*>(popup.GetButtonSlot(1).mButton);
    Button& ok = *dynamic_cast<Button*>(popup.GetButtonSlot(0).mButton);

    // Factory rows and the default user bank keep no remove button.
    for (const SampleBrowserItem* row : browser.GetFactoryBankList()->GetRows())
        EXPECT_EQ(row->GetRemoveButton(), nullptr) << row->GetLabel();
    browser.ShowCategory(false);
    SampleBankList& banks = *browser.GetUserBankList();
    ASSERT_EQ(Labels(banks), (std::vector<std::string>{"My Samples", "Loops"}));
    EXPECT_EQ(banks.GetRows()[0]->GetRemoveButton(), nullptr);

    const struct
    {
        const char* what;
        std::function<SampleBrowserItem&()> row;
        fs::path removed;
        std::string question;
    } cases[] = {
        {"sample",
         [&]() -> SampleBrowserItem&
         {
             browser.BankSelected("Loops", false);
             return *browser.GetSampleList()->GetRows().at(0);
         },
         loop,
         "Are you sure you want to delete loop loop ? This will affect all presets using this loop.\n"
         "If this loop was used in the current preset, it will be removed as well."},
        {"bank", [&]() -> SampleBrowserItem& { return *banks.GetRows().at(1); }, mSamples / "User" / "Loops",
         "Are you sure you want to delete bank Loops ? All presets using samples coming from this bank will "
         "be affected.\nIf any samples of this bank were used in the current preset, they will be removed "
         "from their slots."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Cancel leaves the file; Ok (asked again, the rows may be new) removes it.
        for (Button* answer : {&cancel, &ok})
        {
            SampleBrowserItem& row = c.row();
            ASSERT_NE(row.GetRemoveButton(), nullptr);
            Click(*row.GetRemoveButton());
            ASSERT_TRUE(popup.isVisible());
            EXPECT_EQ(popup.GetTitlePart()->GetText(), "Delete");
            EXPECT_EQ(popup.GetMessagePart()->GetText(), c.question);
            EXPECT_EQ(ok.GetText(), "Ok");
            EXPECT_EQ(cancel.GetText(), "Cancel");
            EXPECT_TRUE(fs::exists(c.removed));
            Click(*answer);
            EXPECT_FALSE(popup.isVisible());
            EXPECT_EQ(fs::exists(c.removed), answer == &cancel);
            DeclarativeUI::Testing::PumpMessages(50);
        }
    }
}

TEST_F(SampleBrowserTest, EachSlotsUserSampleFlagDecidesWhereItsSampleIsShown)
{
    constexpr int kFirstFlag = 31;
    constexpr int kSecondFlag = 32;
    fs::create_directories(mSamples / "User" / "My Samples");
    const std::string mine = Folders::ToUtf8(mSamples / "User" / "My Samples" / "mine.wav");
    WriteWav(mine, 400, 8000);
    mParamModel.mParams[kSlotId].items = {"one", "two"};
    mParamModel.SetText(kPathId, InFactory("Drums", "kick.wav"));
    mParamModel.mParams[kFirstFlag].value = 1.0f;
    mParamModel.SetText(kSecondPathId, mine);
    const std::string text =
        R"(<components><samplebrowser title="sb" x="0" y="0" w="400" h="300" param="10" )"
        R"(default-bank="Basic" default-sample="Init" default-user-bank="My Samples" additional-parameters="1">)"
        R"(<multiple_params param="11"/><multiple_params param="12"/>)"
        R"(<multiple_params param="31"/><multiple_params param="32"/>)" +
        Children(true) + "</samplebrowser></components>";
    mBuilder.BuildComponentsNode(Parse(text), *mRoot, 0);
    auto* built = dynamic_cast<SampleBrowser*>(mRoot->FindChild("sb", false));
    ASSERT_NE(built, nullptr);
    SampleBrowser& browser = *built;
    ASSERT_EQ(browser.GetSampleCount(), 2);
    std::vector<int> displayed;
    std::vector<int> switched;
    std::vector<std::pair<std::string, int>> named;
    browser.mAdditionalDisplaySelected.connect([&](int on) { displayed.push_back(on); });
    browser.mSwitchedToFactoryBankList.connect([&](int factory) { switched.push_back(factory); });
    browser.mFileNameChangedOnIdx.connect([&](const std::string& name, int slot)
                                          { named.emplace_back(name, slot); });
    const auto toSlot = [&](int slot)
    {
        displayed.clear();
        switched.clear();
        named.clear();
        mParamModel.mParams[kSlotId].value = slot == 0 ? 0.25f : 0.75f;
        browser.UpdateViewFromModel(kSlotId);
        ASSERT_EQ(browser.GetCurrentSlot(), slot);
    };
    browser.UpdateViewFromModel(kPathId);
    EXPECT_EQ(browser.GetShownBank(), "Drums");
    EXPECT_EQ(browser.GetSampleList()->GetSelectedName(), "kick");

    // A slot whose flag is off shows the default factory bank, whatever it holds.
    toSlot(1);
    EXPECT_EQ(switched, std::vector<int>{1});
    EXPECT_EQ(displayed, std::vector<int>{0});
    EXPECT_EQ(browser.GetShownCategory(), "Factory");
    EXPECT_EQ(browser.GetShownBank(), "Basic");
    EXPECT_EQ(browser.GetLoadedBank(), "Basic");
    EXPECT_TRUE(named.empty());

    // The trigger turns the flag off on a factory bank and on elsewhere; the
    // factory button turns it on for any factory bank but the default one.
    struct Step
    {
        std::function<void()> act;
        float flag;
    };
    const Step steps[] = {
        {[&] { browser.AdditionalParamTrigger(1); }, 0.0f},
        {[&] { browser.AdditionalParamTrigger(0); }, 1.0f},
        {[&] { browser.FactoryButtonClicked(); }, 0.0f},
        {[&]
         {
             browser.BankSelected("Drums", true);
             browser.FactoryButtonClicked();
         },
         1.0f},
        {[&]
         {
             browser.ShowCategory(false);
             browser.AdditionalParamTrigger(1);
         },
         1.0f},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(i);
        mParamModel.mParams[kSecondFlag].value = 1.0f - steps[i].flag;
        steps[i].act();
        EXPECT_EQ(mParamModel.mParams[kSecondFlag].value, steps[i].flag);
        EXPECT_EQ(mParamModel.mParams[kFirstFlag].value, 1.0f);
    }

    // With its flag on, a slot's own sample is where it lies; the first
    // step goes there before it moves (the only user sample: it stays).
    mParamModel.mParams[kSecondFlag].value = 1.0f;
    toSlot(0);
    toSlot(1);
    EXPECT_EQ(displayed.back(), 1);
    EXPECT_EQ(browser.GetLoadedCategory(), "User");
    EXPECT_EQ(browser.GetLoadedBank(), "My Samples");
    EXPECT_EQ(named, (std::vector<std::pair<std::string, int>>{{"mine", 1}}));
    browser.LoadRelative(1, true, true);
    EXPECT_EQ(browser.GetCurrentBankList(), browser.GetUserBankList());
    EXPECT_EQ(browser.GetSampleList()->GetSelectedName(), "mine");
    EXPECT_EQ(mParamModel.Text(kSecondPathId), mine);
    EXPECT_EQ(mParamModel.Text(kPathId), InFactory("Drums", "kick.wav"));
}

// A receiver of the browser's signals may have the lists built again while
// the click on a row is still being handled: the row clicked is gone then,
// and the list carries on with its new rows.
TEST_F(SampleBrowserTest, AClickSurvivesAReceiverThatRebuildsTheLists)
{
    SampleBrowser& browser = Browser(R"(param="11")", R"(additional-parameters="1")");
    AddMessagePopup(browser); // the lists find the zoomable parents that scroll to a clicked row
    bool armed = false;
    const auto rebuild = [&]
    {
        if (!armed)
            return;
        armed = false;
        browser.ShowCategory(true);
    };
    browser.mFileNameChanged.connect([&](const std::string&) { rebuild(); });
    browser.mAdditionalDisplaySelected.connect([&](int) { rebuild(); });
    SampleList& samples = *browser.GetSampleList();
    ASSERT_EQ(Labels(samples), (std::vector<std::string>{"Init", "a", "b"}));
    armed = true;
    Click(*samples.GetRows()[1]);
    EXPECT_FALSE(armed);
    EXPECT_EQ(mParamModel.Text(kPathId), InFactory("Basic", "a.wav"));
    EXPECT_EQ(Labels(samples), (std::vector<std::string>{"Init", "a", "b"}));
    EXPECT_EQ(samples.GetSelectedIndex(true), 1);

    SampleBankList& banks = *browser.GetFactoryBankList();
    armed = true;
    Click(*banks.GetRows()[1]);
    EXPECT_FALSE(armed);
    EXPECT_EQ(Labels(banks), (std::vector<std::string>{"Basic", "Drums", "Empty"}));
}

// A bank the user links into the samples folder (their own library kept
// elsewhere), and banks below a deeper bank-subfolder: a sample clicked there
// is loaded from that bank, and the browser stays on it.
struct ClickedBankCase
{
    const char* subfolder;
    bool linked; // the bank folder is a link to a folder outside the samples folder
};

void PrintTo(const ClickedBankCase& c, std::ostream* out)
{
    *out << (c.linked ? "linked" : "plain") << " bank, bank-subfolder \"" << c.subfolder << "\"";
}

class SampleBrowserClickedBankTest : public SampleBrowserTest,
                                     public ::testing::WithParamInterface<ClickedBankCase>
{
};

TEST_P(SampleBrowserClickedBankTest, ASampleClickedInAUserBankStaysShownInIt)
{
    const ClickedBankCase& c = GetParam();
    const std::string suffix = *c.subfolder != 0 ? std::string("/") + c.subfolder : std::string();
    fs::path users = mSamples / "User";
    fs::path factory = mSamples / "Factory";
    if (*c.subfolder != 0)
    {
        users /= c.subfolder;
        factory /= c.subfolder;
        fs::create_directories(factory / "Basic");
        WriteWav(factory / "Basic" / "a.wav", 400, 8000);
    }
    fs::create_directories(users);
    if (c.linked)
        fs::create_directory_symlink(mOutside / "Loops", users / "Loops");
    else
        fs::copy(mOutside / "Loops", users / "Loops");
    const std::string extra =
        *c.subfolder != 0 ? std::string(R"(bank-subfolder=")") + c.subfolder + "\"" : std::string();
    SampleBrowser& browser = Browser(R"(param="11")", extra);
    browser.ViewFactoryBankList(0);
    SampleBankList& banks = *browser.GetUserBankList();
    ASSERT_EQ(Labels(banks), (std::vector<std::string>{"My Samples", "Loops"}));
    Click(*banks.GetRows()[1]);
    SampleList& samples = *browser.GetSampleList();
    ASSERT_EQ(Labels(samples), (std::vector<std::string>{"LOUD", "loop"}));

    mNames.clear();
    Click(*samples.GetRows()[1]);
    EXPECT_EQ(mParamModel.Text(kPathId), Folders::ToUtf8(users / "Loops" / "loop.wav"));
    EXPECT_EQ(mNames, std::vector<std::string>{"loop"});
    EXPECT_EQ(browser.GetLoadedCategory(), "User" + suffix);
    EXPECT_EQ(browser.GetLoadedBank(), "Loops");
    EXPECT_EQ(browser.GetShownCategory(), "User" + suffix);
    EXPECT_EQ(browser.GetShownBank(), "Loops");
    EXPECT_EQ(browser.GetCurrentBankList(), &banks);
    EXPECT_EQ(banks.GetSelectedName(), "Loops");
    EXPECT_EQ(Labels(samples), (std::vector<std::string>{"LOUD", "loop"}));
    EXPECT_EQ(samples.GetSelectedIndex(true), 1);
}

INSTANTIATE_TEST_SUITE_P(Banks, SampleBrowserClickedBankTest,
                         ::testing::Values(ClickedBankCase{"", true}, ClickedBankCase{"Synth", true},
                                           ClickedBankCase{"Synth/Pads", false}),
                         [](const ::testing::TestParamInfo<ClickedBankCase>& info)
                         {
                             const std::string sub =
                                 *info.param.subfolder != 0 ? info.param.subfolder : "Top";
                             std::string name = (info.param.linked ? "Linked" : "Plain") + sub;
                             name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
                             return name;
                         });

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
