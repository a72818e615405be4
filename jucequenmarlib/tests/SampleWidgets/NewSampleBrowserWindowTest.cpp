// The sample browser panel in a real window (Xvfb): the user presses the
// import-sample button, the file chooser the description connects to it
// hands over a WAV the test wrote, the sample shows in the list, and the
// row's remove button with the confirmation's "Ok" deletes it again.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "SampleWidgetsTestSupport.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/samples/SampleBrowser.h"
#include "widgets/samples/SampleBrowserFolders.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

namespace fs = std::filesystem;
namespace Folders = SampleBrowserFolders;

constexpr int kPathId = 7;
constexpr int kWindowWidth = 520;
constexpr int kWindowHeight = 320;
/// A picture taken again until the rows show: at most this many, this far apart.
constexpr int kScreenshotTries = 20;
constexpr int kScreenshotRetryMs = 100;
const juce::Colour kRowText{0xFFE0E0E0u};
const juce::Colour kChosenText{0xFF40E0FFu};
/// "bg-color-selected" of the lists.
const juce::Colour kChosenRow{0xFF30343Au};

class NewSampleBrowserWindowTest : public ButtonFixture
{
protected:
    NewSampleBrowserWindowTest()
    {
        fs::remove_all(mSamples);
        fs::create_directories(mSamples / "Factory" / "Basic");
        WriteWav(mSamples / "Factory" / "Basic" / "pad.wav", 400, 8000);
        // The icon font the rows draw their glyphs with.
        fs::copy_file(fs::path(TARVEX_GENERATED_FONTS_DIR) / "Quenmar.ttf",
                      mResources / "fonts" / "Quenmar.ttf", fs::copy_options::overwrite_existing);
        mRegistry.SetParamControllerGenerator(&mParamModel);
        mRegistry.SetSamplesManager(&mManager);
        mParamModel.mParams[kPathId].isData = true;
    }
    ~NewSampleBrowserWindowTest() override
    {
        mRoot->DeleteAllSmartChildren();
        mRegistry.SetSamplesManager(nullptr);
    }

    static std::string ListLook()
    {
        return R"( text-color="0xFFE0E0E0" text-color-selected="0xFF40E0FF" bg-color="0xFF202428")"
               R"( bg-color-selected="0xFF30343A" border="1" border-color="0xFF505860")";
    }

    NewSampleBrowser& BuildPanel()
    {
        const std::string text =
            R"(<components>)"
            R"(<newsamplebrowser title="nb" x="0" y="0" w="520" h="320" bg-color="0xFF101214")"
            R"( default-bank="Basic" default-sample="Init" default-user-bank="My Samples">)"
            R"(<multiple_params param="7" title="sample-path"/>)"
            R"(<zoomablecomponent title="nbzf" x="10" y="10" w="180" h="130" attached_comp="nb_FactoryBankList" zooming="false">)"
            R"(<newsamplebanklist title="nb_FactoryBankList" x="0" y="0" w="180" h="100" item-height="30" item-padding-y="4")" +
            ListLook() +
            R"(/></zoomablecomponent>)"
            R"(<zoomablecomponent title="nbzu" x="10" y="150" w="180" h="120" attached_comp="nb_UserBankList" zooming="false">)"
            R"(<newsamplebanklist title="nb_UserBankList" x="0" y="0" w="180" h="10" item-height="30" item-padding-y="4")" +
            ListLook() +
            R"(/>)"
            R"(</zoomablecomponent>)"
            R"(<zoomablecomponent title="nbzs" x="210" y="10" w="300" h="260" attached_comp="nb_SampleList" zooming="false">)"
            R"(<samplefolderexplorer title="nb_SampleList" x="0" y="0" w="300" h="100" item-height="30" folder-item-offsetx="24")" +
            ListLook() +
            R"(/></zoomablecomponent>)"
            R"(<button title="nb_Close" x="490" y="285" w="20" h="20" bg-color="0xFF803030"/>)"
            R"(<button title="nb_ImportFolder" x="10" y="285" w="90" h="26" bg-color="0xFF305080" text-color="0xFFFFFFFF" text="Add folder"/>)"
            R"(<button title="nb_ImportSample" x="110" y="285" w="90" h="26" bg-color="0xFF305080" text-color="0xFFFFFFFF" text="Add sample"/>)"
            R"(</newsamplebrowser>)"
            R"(<message-popup title="MessagePopup" x="110" y="80" w="300" h="160" bg-color="0xFF303030">)"
            R"(<smartcomponent title="MessagePopup Title" x="10" y="5" w="280" h="24" text-color="0xFFFFFFFF"/>)"
            R"(<smartcomponent title="MessagePopup Message" x="10" y="30" w="280" h="80" text-color="0xFFFFFFFF" text-multiline="1" text-fontsize="12"/>)"
            R"(<button title="MessagePopup Buttons 1" x="20" y="120" w="80" h="26" bg-color="0xFF406040" text-color="0xFFFFFFFF"/>)"
            R"(<button title="MessagePopup Buttons 2" x="200" y="120" w="80" h="26" bg-color="0xFF604040" text-color="0xFFFFFFFF"/>)"
            R"(</message-popup>)"
            R"(</components>)";
        mRoot->setSize(kWindowWidth, kWindowHeight);
        mBuilder.BuildComponentsNode(Parse(text), *mRoot, 0);
        auto* panel = dynamic_cast<NewSampleBrowser*>(mRoot->FindChild("nb", false));
        if (panel == nullptr)
            throw std::runtime_error("no panel");
        mPopup = dynamic_cast<MessagePopup*>(mRoot->FindChild("MessagePopup", false));
        if (mPopup == nullptr)
            throw std::runtime_error("no popup");
        mPopup->setVisible(false);
        mRoot->setOpaque(true);
        EXPECT_TRUE(DeclarativeUI::Testing::ShowFocused(*mRoot, juce::ComponentPeer::windowIsTemporary));
        for (DeclarativeUI::SmartComponent* list :
             {static_cast<DeclarativeUI::SmartComponent*>(panel->GetFactoryBankList()),
              static_cast<DeclarativeUI::SmartComponent*>(panel->GetUserBankList()),
              static_cast<DeclarativeUI::SmartComponent*>(panel->GetSampleList())})
            list->InitAfterAllGUILoaded();
        panel->InitAfterAllGUILoaded();
        return *panel;
    }

    juce::Image Screenshot(const std::string& name)
    {
        mRoot->repaint();
        DeclarativeUI::Testing::PumpMessages(200);
        const fs::path file = PictureFolder() / name;
        fs::remove(file);
        const std::string command = "import -window root -crop " + std::to_string(kWindowWidth) + "x" +
                                    std::to_string(kWindowHeight) + "+0+0 " + file.string() + " 2>/dev/null";
        if (std::getenv("DISPLAY") == nullptr || std::system(command.c_str()) != 0)
            return {};
        std::cout << "screenshot: " << file.string() << "\n";
        return juce::ImageFileFormat::loadFrom(juce::File(juce::String(file.string())));
    }

    /// Pixels of the colour inside the component's area of the screenshot.
    static int CountColour(const juce::Image& shot, const juce::Component& area, juce::Colour colour,
                           int tolerance = 40)
    {
        const juce::Rectangle<int> box = area.getScreenBounds().getIntersection(shot.getBounds());
        int count = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                count += NearColour(shot.getPixelAt(x, y), colour, tolerance) ? 1 : 0;
        return count;
    }

    static bool NearColour(juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs(a.getRed() - b.getRed()) <= tolerance &&
               std::abs(a.getGreen() - b.getGreen()) <= tolerance &&
               std::abs(a.getBlue() - b.getBlue()) <= tolerance;
    }

    fs::path mSamples = mResources / "window-new-sample-browser";
    fs::path mOutside = mResources / "window-new-sample-browser-outside";
    FolderOnlySamples mManager{mSamples.string()};
    NotifyingDataModel mParamModel;
    MessagePopup* mPopup = nullptr;
};

TEST_F(NewSampleBrowserWindowTest, AUserImportsAWavSeesItAndRemovesIt)
{
    fs::create_directories(mOutside);
    const std::string wav = WriteWav(mOutside / "my kick.wav", 800, 8000, Shape::kImpulse);
    NewSampleBrowser& panel = BuildPanel();
    // What the description connects to the import-sample button: a file
    // chooser whose answer goes to the panel's "AddSample" slot.
    DeclarativeUI::SignalSlotEntry opened;
    ASSERT_TRUE(panel.GetSignal("OpenFileNavigator", opened));
    DeclarativeUI::SignalSlotEntry addSample;
    ASSERT_TRUE(panel.GetSlot("AddSample", addSample));
    const auto chooser = boost::any_cast<std::function<void(const std::string&)>>(addSample.mValue);
    boost::any_cast<boost::signals2::signal<void()>*>(opened.mValue)->connect([&] { chooser(wav); });
    panel.Show();
    ASSERT_TRUE(panel.isShowing());
    Screenshot("new-sample-browser-before.png");

    Click(*panel.FindChild("nb_ImportSample", true));
    const fs::path copy = mSamples / "User" / "My Samples" / "my kick.wav";
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(mParamModel.Text(kPathId), Folders::ToUtf8(copy));
    SampleList& list = *panel.GetSampleList();
    ASSERT_EQ(list.GetRows().size(), 1u);
    SampleBrowserItem& row = *list.GetRows()[0];
    EXPECT_EQ(row.GetLabel(), "my kick");
    EXPECT_EQ(list.GetSelectedIndex(true), 0);
    EXPECT_EQ(panel.GetShownBank(), "My Samples");
    const juce::Image imported = Screenshot("new-sample-browser-imported.png");
    ASSERT_TRUE(imported.isValid()) << "no screenshot";
    EXPECT_GT(CountColour(imported, row, kChosenText), 10) << "the imported row in the chosen colour";
    EXPECT_GT(CountColour(imported, *panel.GetFactoryBankList(), kRowText), 10) << "the bank names";

    // Hovering shows the remove button; pressing it asks for confirmation.
    DeclarativeUI::Testing::MoveMouseInWindow(
        *mRoot, mRoot->getLocalPoint(&row, row.getLocalBounds().getCentre()).toFloat());
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return row.IsMouseOverGroup(); }, 5000));
    ASSERT_NE(row.GetRemoveButton(), nullptr);
    EXPECT_TRUE(row.GetRemoveButton()->isVisible());
    const juce::Image hovered = Screenshot("new-sample-browser-hover.png");
    ASSERT_TRUE(hovered.isValid()) << "no screenshot";
    EXPECT_GT(CountColour(hovered, *row.GetRemoveButton(), kChosenText), 5) << "the remove glyph";
    // The selected row's colours give the remove button a strong backdrop
    // of the text colour (alpha 178), not the style's faint one (alpha 26).
    const juce::Colour backdrop = kChosenRow.overlaidWith(kChosenText.withAlpha(std::uint8_t{178}));
    const int area = row.GetRemoveButton()->getWidth() * row.GetRemoveButton()->getHeight();
    EXPECT_GT(CountColour(hovered, *row.GetRemoveButton(), backdrop, 12), area / 3)
        << "the remove button's backdrop";
    Click(*row.GetRemoveButton());
    ASSERT_TRUE(mPopup->isVisible());
    EXPECT_EQ(
        mPopup->GetMessagePart()->GetText(),
        "Are you sure you want to delete sample my kick? This will affect all presets using this sample.\n"
        "If this sample was used in the current preset, it will be removed as well.");
    Screenshot("new-sample-browser-confirm.png");
    Click(*mPopup->GetButtonSlot(0).mButton);
    EXPECT_FALSE(fs::exists(copy));
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return list.GetRows().empty(); }, 5000));
    const juce::Image removed = Screenshot("new-sample-browser-removed.png");
    ASSERT_TRUE(removed.isValid()) << "no screenshot";
    EXPECT_EQ(CountColour(removed, list, kChosenText), 0) << "no sample row left";
}

TEST_F(NewSampleBrowserWindowTest, ASampleThatCannotBeChosenIsToldInTheMessagePopup)
{
    NewSampleBrowser& panel = BuildPanel();
    panel.Show();
    // The description's "LoadingFailed" slot, with no reason, then an
    // imported copy whose full path is longer than the parameter takes.
    fs::create_directories(mOutside);
    const std::string longName = std::string(240, 'k') + ".wav";
    const std::string wav = WriteWav(mOutside / longName, 400, 8000);
    DeclarativeUI::SignalSlotEntry failed;
    ASSERT_TRUE(panel.GetSlot("LoadingFailed", failed));
    DeclarativeUI::SignalSlotEntry addSample;
    ASSERT_TRUE(panel.GetSlot("AddSample", addSample));
    const struct
    {
        std::function<void()> cause;
        const char* message;
    } cases[] = {
        {[&] { boost::any_cast<std::function<void()>>(failed.mValue)(); }, "Failed to load sample."},
        {[&] { boost::any_cast<std::function<void(const std::string&)>>(addSample.mValue)(wav); },
         "Failed to load sample: Sample path is too long."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        // A confirmation asked before leaves its second button shown.
        mPopup->GetButtonSlot(1).mButton->setVisible(true);
        c.cause();
        ASSERT_TRUE(mPopup->isVisible());
        EXPECT_EQ(mPopup->GetTitlePart()->GetText(), "Loading failed");
        EXPECT_EQ(mPopup->GetMessagePart()->GetText(), c.message);
        EXPECT_TRUE(mPopup->GetMessagePart()->isVisible());
        ButtonBase* ok = mPopup->GetButtonSlot(0).mButton;
        EXPECT_EQ(ok->GetText(), "Ok");
        EXPECT_TRUE(ok->isVisible());
        EXPECT_FALSE(mPopup->GetButtonSlot(1).mButton->isVisible()) << "one button in use";
        const juce::Image shot = Screenshot("new-sample-browser-loading-failed.png");
        ASSERT_TRUE(shot.isValid()) << "no screenshot";
        EXPECT_GT(CountColour(shot, *mPopup->GetMessagePart(), juce::Colours::white), 10) << "the message";
        Click(*ok);
        EXPECT_FALSE(mPopup->isVisible());
    }
    // The copy was made; the parameter kept its value.
    EXPECT_TRUE(fs::exists(mSamples / "User" / "My Samples" / longName));
    EXPECT_EQ(mParamModel.Text(kPathId), "");
}

TEST_F(NewSampleBrowserWindowTest, TheExplorerShowsAnAddedFolderAsATree)
{
    const fs::path tree = mOutside / "Field Recordings";
    fs::create_directories(tree / "Birds");
    fs::create_directories(tree / "Rain");
    WriteWav(tree / "Birds" / "robin.wav", 800, 8000);
    WriteWav(tree / "wind.wav", 800, 8000, Shape::kNoise);
    NewSampleBrowser& panel = BuildPanel();
    panel.Show();
    DeclarativeUI::SignalSlotEntry view;
    ASSERT_TRUE(panel.GetSlot("ViewFactoryBankList", view));
    boost::any_cast<std::function<void(int)>>(view.mValue)(0);
    DeclarativeUI::SignalSlotEntry addFolder;
    ASSERT_TRUE(panel.GetSlot("AddFolder", addFolder));
    boost::any_cast<std::function<void(const std::string&)>>(addFolder.mValue)(Folders::ToUtf8(tree));
    EXPECT_FALSE(fs::exists(mSamples / "User" / "Field Recordings")) << "referenced, not copied";

    SampleBankList& banks = *panel.GetUserBankList();
    ASSERT_EQ(banks.GetRows().size(), 1u);
    EXPECT_EQ(banks.GetRows()[0]->GetLabel(), "Field Recordings");
    Click(*banks.GetRows()[0]);
    SampleList& list = *panel.GetSampleList();
    ASSERT_EQ(list.GetRows().size(), 3u);
    Click(*list.GetRows()[0]); // opens "Birds"
    ASSERT_EQ(list.GetRows().size(), 4u);
    EXPECT_EQ(list.GetRows()[1]->GetLabel(), "robin");
    EXPECT_GT(list.GetRows()[1]->getX(), list.GetRows()[0]->getX()) << "one level in";
    // On a loaded machine the window system may show the new rows a little
    // later than the messages that painted them: the picture is taken again
    // until they are there, for a few seconds at most.
    juce::Image shot;
    const auto drawn = [&]
    {
        return CountColour(shot, *list.GetRows()[1], kRowText) > 10 &&
               CountColour(shot, *banks.GetRows()[0], kChosenText) > 10;
    };
    for (int tries = 0; tries < kScreenshotTries; ++tries)
    {
        shot = Screenshot("new-sample-browser-explorer.png");
        if (!shot.isValid() || drawn())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kScreenshotRetryMs));
    }
    ASSERT_TRUE(shot.isValid()) << "no screenshot";
    EXPECT_GT(CountColour(shot, *list.GetRows()[1], kRowText), 10) << "the nested sample's name";
    EXPECT_GT(CountColour(shot, *banks.GetRows()[0], kChosenText), 10) << "the chosen explorer folder";
}

TEST_F(NewSampleBrowserWindowTest, TheChosenBankTakesTheSelectedColoursTheDescriptionSends)
{
    NewSampleBrowser& panel = BuildPanel();
    panel.Show();
    SampleBankList& banks = *panel.GetFactoryBankList();
    ASSERT_EQ(banks.GetSelectedIndex(true), 0);
    ASSERT_GE(banks.GetRows().size(), 2u) << "the factory bank and the default user bank";
    const SampleBrowserItem& chosen = *banks.GetRows()[0];
    const juce::Colour background(0xFF803020u);
    const juce::Colour text(0xFF40FF40u);
    for (const auto& [slot, colour] :
         {std::pair{"SetBgColorSelected", background}, std::pair{"SetTextColorSelected", text}})
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(banks.GetSlot(slot, entry));
        boost::any_cast<std::function<void(const std::string&)>>(entry.mValue)(
            colour.toDisplayString(true).toStdString());
    }
    const int area = chosen.getWidth() * chosen.getHeight();
    juce::Image shot;
    const auto drawn = [&]
    { return CountColour(shot, chosen, background, 12) > area / 3 && CountColour(shot, chosen, text) > 10; };
    for (int tries = 0; tries < kScreenshotTries; ++tries)
    {
        shot = Screenshot("new-sample-browser-recoloured.png");
        if (!shot.isValid() || drawn())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kScreenshotRetryMs));
    }
    ASSERT_TRUE(shot.isValid()) << "no screenshot";
    EXPECT_GT(CountColour(shot, chosen, background, 12), area / 3) << "the chosen bank's new fill";
    EXPECT_GT(CountColour(shot, chosen, text), 10) << "its name in the new colour";
    EXPECT_EQ(CountColour(shot, chosen, kChosenText, 12), 0) << "nothing left of the old colours";
    EXPECT_GT(CountColour(shot, *banks.GetRows()[1], kRowText), 10) << "the other bank as it was";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
