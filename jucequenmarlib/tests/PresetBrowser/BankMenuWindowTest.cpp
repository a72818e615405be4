// The bank lists' right-click menu on a browser controller over a temporary
// preset tree: which banks offer which items, the menu opened by a right
// click through the window's peer, the deletion asked in the message pop-up,
// the renaming asked in the text input pop-up, and the bank pictures written
// and removed in the bank pictures folder.

#include <gtest/gtest.h>

#include "../SmartComponent/ServerPointer.h"
#include "IdleBrowserPanel.h"
#include "../Buttons/ButtonTestSupport.h"
#include "BrowserControllerFixture.h"
#include "PresetBrowser/Views/SmartFilledBank.h"
#include "dialogs/TextInputPopup.h"
#include "graphics/QuenmarImageManager.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/textbox/TextBox.h"
#include "../Preset/QuietPresetManager.h"
#include "basictools/tests/SingletonLogCapture.h"

#include <fstream>
#include <set>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kWidth = 420;
constexpr int kHeight = 330;

/// A preset manager whose bank pictures live in a folder of the test.
class ImagesFolderManager : public Testing::QuietPresetManager
{
public:
    boost::filesystem::path GetPackImagesFolder() const override { return mFolder; }
    boost::filesystem::path mFolder;
};

class WindowPanel : public IdleBrowserPanel
{
public:
    explicit WindowPanel(DeclarativeUI::SmartComponent& window) : mWindow(window) {}
    ISmartFilledView* FindFilterView(const std::string& name) override
    {
        return dynamic_cast<ISmartFilledView*>(mWindow.FindChild(name, true));
    }

    DeclarativeUI::SmartComponent& mWindow;
};

std::string PopupParts(const std::string& name)
{
    return "<smartcomponent title=\"" + name +
           " Title\" x=\"10\" y=\"5\" w=\"280\" h=\"24\" text-color=\"0xFFFFFFFF\"/>"
           "<smartcomponent title=\"" +
           name + " Message\" x=\"10\" y=\"34\" w=\"280\" h=\"50\" text-color=\"0xFFE0E0E0\"/>" +
           "<button title=\"" + name +
           " Buttons 1\" x=\"20\" y=\"120\" w=\"80\" h=\"26\" bg-color=\"0xFF6060A0\" "
           "text-color=\"0xFFFFFFFF\"/>"
           "<button title=\"" +
           name +
           " Buttons 2\" x=\"120\" y=\"120\" w=\"80\" h=\"26\" bg-color=\"0xFF6060A0\" "
           "text-color=\"0xFFFFFFFF\"/>";
}

/// The bank list looks for its pictures where the bank menu writes them; the
/// tiles look in a folder of the GUI's own, as the shipped tiles do.
std::string Description(const std::string& imageFolder, bool tiles)
{
    return "<components><" + std::string(tiles ? "smartfilledbankimage" : "smartfilledbanklist") +
           " title=\"List Packs Filter\" x=\"10\" y=\"10\" w=\"160\" h=\"150\" "
           "elem-by-row=\"" +
           (tiles ? "3\" item-h=\"48" : "1\" item-h=\"30") +
           "\" padding=\"6\" item-bg-color=\"0xFF3A3A44\" "
           "item-active-color=\"0xFF2E8B57\" image-path=\"" +
           imageFolder +
           "\"/>"
           // The browser controller binds a types list in every browser.
           "<smartfilledcomponent title=\"List Types Filter\" x=\"10\" y=\"170\" w=\"90\" h=\"150\" "
           "elem-by-row=\"1\" item-h=\"30\"/>"
           "<message-popup title=\"MessagePopup\" x=\"110\" y=\"0\" w=\"300\" h=\"160\" "
           "bg-color=\"0xFF404048\">" +
           PopupParts("MessagePopup") +
           "</message-popup>"
           "<text-input-popup title=\"TextInputPopup\" x=\"110\" y=\"165\" w=\"300\" h=\"160\" "
           "bg-color=\"0xFF404048\">" +
           PopupParts("TextInputPopup") +
           "<textbox title=\"TextInputPopup Text Entry\" x=\"10\" y=\"70\" w=\"280\" h=\"30\" editable=\"1\" "
           "bg-color=\"0xFF202020\" text-color=\"0xFFFFFFFF\"/></text-input-popup></components>";
}

class BankMenuWindowTest : public ButtonFixture
{
protected:
    BankMenuWindowTest() : BankMenuWindowTest(false) {}
    explicit BankMenuWindowTest(bool tiles)
    {
        mManager.mFolder = boost::filesystem::path(mFile.Path()).parent_path() / "bank_images";
        mTilesFolder = mManager.mFolder.parent_path() / "gui_tiles";
        if (tiles)
            boost::filesystem::create_directories(mTilesFolder);
        for (const PresetDatabaseTest::FixturePreset& entry : PresetDatabaseTest::kPresets)
            PresetDatabaseTest::WriteFixturePreset(mController.GetModel().GetPresetsFolder(), entry);
        mController.Init(false);
        mController.ActivateList();
        mWindow = mBuilder.BuildComponentTree(
            Parse(Description((tiles ? mTilesFolder : mManager.mFolder).string(), tiles)), "window", kWidth,
            kHeight);
        mWindow->SetBackgroundColour(juce::Colour(0xFF181818u));
        mPanel = std::make_unique<WindowPanel>(*mWindow);
        mController.setBrowserComponent(mPanel.get());
        Message().Hide();
        Input().Hide();
        mDesktop.setBounds(40, 30, kWidth, kHeight);
        mDesktop.addAndMakeVisible(mWindow.get());
        DeclarativeUI::Testing::ShowFocused(mDesktop, juce::ComponentPeer::windowIsTemporary);
        DeclarativeUI::Testing::PumpMessages(200);
    }

    ~BankMenuWindowTest() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        mWindow.reset();
        mDesktop.removeFromDesktop();
    }

    SmartFilledBankList& Banks()
    {
        return dynamic_cast<SmartFilledBankList&>(*mWindow->FindChild("List Packs Filter", true));
    }
    MessagePopup& Message() { return dynamic_cast<MessagePopup&>(*mWindow->FindChild("MessagePopup", true)); }
    TextInputPopup& Input()
    {
        return dynamic_cast<TextInputPopup&>(*mWindow->FindChild("TextInputPopup", true));
    }

    std::vector<std::string> UserBanks() { return mController.GetBankNamesByKey(1); }

    void SendMouse(juce::Point<float> position, juce::ModifierKeys mods)
    {
        ::Quenmar::JuceQuenmarLib::Testing::SendPeerMouse(mDesktop, position, mods, mTime += 50);
    }

    void ClickBank(const std::string& bank, juce::ModifierKeys button)
    {
        SimpleFilledComponent& list = Banks();
        const auto& names = list.GetNames();
        const auto found = std::find(names.begin(), names.end(), bank);
        ASSERT_NE(found, names.end()) << bank;
        const juce::Rectangle<int> item = list.GetItemBounds(static_cast<int>(found - names.begin()));
        const juce::Point<float> at = mDesktop.getLocalPoint(&list, item.getCentre()).toFloat();
        SendMouse(at, {});
        SendMouse(at, button);
        SendMouse(at, {});
        DeclarativeUI::Testing::PumpMessages(50);
    }

    juce::Image WrittenImage(const std::string& bank)
    {
        return juce::ImageFileFormat::loadFrom(
            juce::File(juce::String((mManager.mFolder / (bank + ".png")).string())));
    }

    PresetDatabaseTest::TempDatabase mFile;
    ImagesFolderManager mManager;
    boost::filesystem::path mTilesFolder;
    PresetBrowserController mController{mFile.Path(), &mManager, {"Tarvex3"}};
    std::unique_ptr<DeclarativeUI::SmartComponent> mWindow;
    std::unique_ptr<WindowPanel> mPanel;
    juce::Component mDesktop;
    std::int64_t mTime = 1000;
};

/// The bank tiles, whose picture folder is the GUI's own.
class BankTilesWindowTest : public BankMenuWindowTest
{
protected:
    BankTilesWindowTest() : BankMenuWindowTest(true) {}

    SmartFilledBankImage& Tiles()
    {
        return dynamic_cast<SmartFilledBankImage&>(*mWindow->FindChild("List Packs Filter", true));
    }

    /// The colour in the middle of the picture part of a bank's tile as drawn.
    juce::Colour TileColour(const std::string& bank, const std::string& shot)
    {
        SmartFilledBankImage& tiles = Tiles();
        tiles.repaint();
        DeclarativeUI::Testing::PumpMessages(50);
        const auto& names = tiles.GetNames();
        const auto found = std::find(names.begin(), names.end(), bank);
        if (found == names.end())
            return {};
        const juce::Rectangle<int> item = tiles.GetItemBounds(static_cast<int>(found - names.begin()));
        const juce::Image image = tiles.createComponentSnapshot(tiles.getLocalBounds());
        SavePng(image, shot);
        return image.getPixelAt(item.getCentreX(), item.getY() + item.getHeight() / 3);
    }
};

void WritePicture(const boost::filesystem::path& file, juce::Colour colour)
{
    juce::Image picture(juce::Image::ARGB, 40, 40, true);
    picture.clear(picture.getBounds(), colour);
    juce::File target(juce::String(file.string()));
    target.deleteFile();
    juce::FileOutputStream stream(target);
    ASSERT_TRUE(stream.openedOk());
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, stream));
}

std::vector<std::string> Texts(const std::vector<BankMenu::Item>& items)
{
    std::vector<std::string> out;
    for (const BankMenu::Item& item : items)
        out.push_back(std::to_string(item.mId) + " " + item.mText);
    return out;
}

TEST(BankMenuItems, ProtectedBanksOfferNothingAndOthersOfferWhatTheirKindAllows)
{
    using V = std::vector<std::string>;
    struct Case
    {
        std::string mBank;
        bool mUser, mEffects, mImage;
        V mItems;
    };
    const V all = {"1 Delete bank B", "2 Rename bank B", "3 Export bank B", "4 Import image",
                   "5 Delete image"};
    const std::vector<Case> cases = {
        {"Factory", true, false, true, {}},
        {"Factory", true, true, true, {}},
        {"Vintage Factory", true, false, true, {}},
        {"Vintage Factory", false, true, false, {"1 Delete bank Vintage Factory"}},
        {"Mono", true, true, false, {}},
        {"Stereo", true, true, false, {}},
        {"MonoToStereo", true, true, false, {}},
        {"Mono", false, false, false, {"1 Delete bank Mono"}},
        {"Corvane Factory", true, false, false, {}},
        {"Voltage Garden", false, false, true, {"1 Delete bank Voltage Garden"}},
        {"B", true, false, true, all},
        {"B", true, false, false, V(all.begin(), all.end() - 1)},
        {"B", true, true, true, V(all.begin(), all.begin() + 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(BankMenu::GetItems(c.mBank, c.mUser, c.mEffects, c.mImage)), c.mItems)
            << c.mBank << " user " << c.mUser << " effects " << c.mEffects;
}

TEST(BankMenuItems, TheSquareIsCutFromTheMiddleOfThePicture)
{
    struct Case
    {
        int mWidth, mHeight;
        juce::Rectangle<int> mSquare;
    };
    for (const Case& c : {Case{300, 200, {50, 0, 200, 200}}, Case{200, 300, {0, 50, 200, 200}},
                          Case{1, 1, {0, 0, 1, 1}}, Case{301, 200, {50, 0, 200, 200}}})
    {
        juce::Image picture(juce::Image::ARGB, c.mWidth, c.mHeight, true);
        picture.clear(c.mSquare, juce::Colours::red);
        const juce::Image square = BankMenu::CentredSquare(picture);
        ASSERT_EQ(square.getBounds(), c.mSquare.withZeroOrigin()) << c.mWidth << "x" << c.mHeight;
        // Every pixel of the cut is one of the painted middle.
        juce::Image::BitmapData pixels(square, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < square.getHeight(); y += std::max(1, square.getHeight() - 1))
            for (int x = 0; x < square.getWidth(); x += std::max(1, square.getWidth() - 1))
                EXPECT_EQ(pixels.getPixelColour(x, y), juce::Colours::red) << x << "," << y;
    }
    EXPECT_FALSE(BankMenu::CentredSquare(juce::Image()).isValid());
}

TEST_F(BankMenuWindowTest, ARightClickOpensTheMenuOfAUserBankAndALeftClickStillSelects)
{
    SmartFilledBankList& list = Banks();
    ASSERT_EQ(list.GetFilterController(), &mController.GetPacksFilter());
    EXPECT_EQ(Texts(list.GetItemsFor("My Bank")),
              (std::vector<std::string>{"1 Delete bank My Bank", "2 Rename bank My Bank",
                                        "3 Export bank My Bank", "4 Import image"}));
    EXPECT_EQ(Texts(list.GetItemsFor("Voltage Garden")),
              std::vector<std::string>{"1 Delete bank Voltage Garden"});
    EXPECT_EQ(Texts(list.GetItemsFor("../My Bank")), std::vector<std::string>{"1 Delete bank ../My Bank"});

    juce::Desktop& desktop = juce::Desktop::getInstance();
    const int before = desktop.getNumComponents();
    ClickBank("My Bank", juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE(
        DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.getNumComponents() > before; }));
    juce::Component* menu = desktop.getComponent(desktop.getNumComponents() - 1);
    ASSERT_NE(menu, &mDesktop);
    const juce::Image shot = menu->createComponentSnapshot(menu->getLocalBounds());
    SavePng(shot, "bank_right_click_menu.png");
    EXPECT_GE(shot.getWidth(), list.GetItemBounds(0).getWidth());
    EXPECT_TRUE(mController.GetPacksFilter().GetSelectedNames().empty()) << "a right click selects nothing";
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    ASSERT_TRUE(
        DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.getNumComponents() == before; }));

    ClickBank("My Bank", juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ(mController.GetPacksFilter().GetSelectedNames(), std::vector<std::string>{"My Bank"});
    EXPECT_EQ(desktop.getNumComponents(), before) << "a left click opens no menu";
}

// The choice made in the menu a right click opened is logged with the name
// of the item widget that was clicked, not the bank's nor the list's.
TEST_F(BankMenuWindowTest, AChoiceFromTheMenuIsLoggedWithTheClickedItemsName)
{
    Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\ngui info\n");
    SmartFilledBankList& list = Banks();
    const auto& names = list.GetNames();
    const auto found = std::find(names.begin(), names.end(), "My Bank");
    ASSERT_NE(found, names.end());
    const EditableButton* item = list.GetItem(static_cast<int>(found - names.begin()));
    ASSERT_NE(item, nullptr);
    const std::string itemName = item->getName().toStdString();
    ASSERT_NE(itemName, list.getName().toStdString());

    juce::Desktop& desktop = juce::Desktop::getInstance();
    const int before = desktop.getNumComponents();
    ClickBank("My Bank", juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE(
        DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.getNumComponents() > before; }));
    juce::Component* menu = desktop.getComponent(desktop.getNumComponents() - 1);
    ASSERT_NE(menu, &mDesktop);
    // The first item, "Delete bank My Bank", chosen with the keys.
    menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    menu->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return Message().isVisible(); }));
    EXPECT_EQ(list.GetBankPendingDeletion(), "My Bank");
    EXPECT_EQ(log.Count("gui", "info", "Right-Click - Delete " + itemName), 1)
        << testing::PrintToString(log.Messages());
    EXPECT_EQ(log.LinesWith("Right-Click - Delete " + list.getName().toStdString() + "\n"), 0);
    Message().OnButtonClicked(Message().GetButtonSlot(1).mButton);
    EXPECT_FALSE(Message().isVisible());
}

TEST_F(BankMenuWindowTest, DeletingABankIsAskedFirstAndDoneOnlyOnOk)
{
    SmartFilledBankList& list = Banks();
    list.OnChoice(BankMenu::kDeleteBank, "My Bank");
    MessagePopup& message = Message();
    ASSERT_TRUE(message.isVisible());
    ASSERT_NE(message.GetMessagePart(), nullptr);
    EXPECT_EQ(message.GetMessagePart()->GetText(),
              "Are you sure you want to delete bank My Bank ? This will delete any presets it contains. "
              "This process cannot be undone.");
    EXPECT_EQ(list.GetBankPendingDeletion(), "My Bank");
    DeclarativeUI::Testing::PumpMessages(50);
    SavePng(mDesktop.createComponentSnapshot(mDesktop.getLocalBounds()), "bank_delete_question.png");
    ASSERT_NE(message.GetButtonSlot(1).mButton, nullptr);
    EXPECT_EQ(message.GetButtonSlot(1).mButton->GetText(), "Cancel");

    // Cancel closes and keeps the bank.
    message.OnButtonClicked(message.GetButtonSlot(1).mButton);
    EXPECT_FALSE(message.isVisible());
    EXPECT_NE(std::find(UserBanks().begin(), UserBanks().end(), "My Bank"), UserBanks().end());

    // The bank's picture was shown, so the image cache holds it.
    juce::Image picture(juce::Image::ARGB, 30, 30, true);
    ASSERT_TRUE(list.ReplaceBankImage("My Bank", picture));
    const std::string image = list.GetBankImagePath("My Bank").string();
    QuenmarImageManager& images = QuenmarImageManager::GetInstance();
    const std::size_t cached = images.GetCachedImageCount();
    images.ReloadImage(image);
    ASSERT_EQ(images.GetCachedImageCount(), cached + 1);

    list.OnChoice(BankMenu::kDeleteBank, "My Bank");
    ASSERT_TRUE(message.isVisible());
    message.OnButtonClicked(message.GetButtonSlot(0).mButton);
    EXPECT_FALSE(message.isVisible());
    const std::vector<std::string> banks = UserBanks();
    EXPECT_EQ(std::find(banks.begin(), banks.end(), "My Bank"), banks.end());
    EXPECT_EQ(images.GetCachedImageCount(), cached)
        << "a later bank of that name must not show the deleted one's picture";
    EXPECT_FALSE(boost::filesystem::exists(image)) << "the picture goes with its bank";

    // Without a browser controller "Ok" deletes nothing and the question stays.
    list.SetFilterController(nullptr);
    EXPECT_FALSE(list.ConfirmDeleteBank());
    // Bound again: the category still lists the view and unbinds it when it goes.
    list.SetFilterController(&mController.GetPacksFilter());
}

TEST_F(BankMenuWindowTest, RenamingABankAsksTheNewNameAndReportsARefusal)
{
    SmartFilledBankList& list = Banks();
    list.OnChoice(BankMenu::kRenameBank, "My Bank");
    TextInputPopup& input = Input();
    ASSERT_TRUE(input.isVisible());
    ASSERT_NE(input.GetTextBox(), nullptr);
    EXPECT_EQ(input.GetTextBox()->GetEditor().getText().toStdString(), "My Bank");
    DeclarativeUI::Testing::PumpMessages(50);
    SavePng(mDesktop.createComponentSnapshot(mDesktop.getLocalBounds()), "bank_rename_dialog.png");

    input.GetTextBox()->GetEditor().setText("CON");
    input.onSmartComponentReturnKey(input.GetTextBox());
    EXPECT_FALSE(input.isVisible());
    ASSERT_TRUE(Message().isVisible());
    ASSERT_NE(Message().GetTitlePart(), nullptr);
    EXPECT_EQ(Message().GetTitlePart()->GetText(), "Operation canceled");
    EXPECT_FALSE(Message().GetMessagePart()->GetText().empty());
    std::vector<std::string> banks = UserBanks();
    EXPECT_NE(std::find(banks.begin(), banks.end(), "My Bank"), banks.end());
    Message().Hide();

    // The bank's picture follows its new name.
    ASSERT_TRUE(list.ReplaceBankImage("My Bank", juce::Image(juce::Image::ARGB, 30, 30, true)));
    list.OnChoice(BankMenu::kRenameBank, "My Bank");
    input.GetTextBox()->GetEditor().setText("Live Set");
    input.onSmartComponentReturnKey(input.GetTextBox());
    EXPECT_FALSE(input.isVisible());
    EXPECT_FALSE(Message().isVisible());
    banks = UserBanks();
    EXPECT_NE(std::find(banks.begin(), banks.end(), "Live Set"), banks.end());
    EXPECT_EQ(std::find(banks.begin(), banks.end(), "My Bank"), banks.end());
    EXPECT_FALSE(boost::filesystem::exists(mManager.mFolder / "My Bank.png"));
    EXPECT_TRUE(WrittenImage("Live Set").isValid());
}

TEST_F(BankMenuWindowTest, TheBankActionsAnswerWhetherABrowserControllerWasThereToAct)
{
    SmartFilledBankList& list = Banks();
    const auto has = [this](const std::string& bank)
    {
        const std::vector<std::string> banks = UserBanks();
        return std::find(banks.begin(), banks.end(), bank) != banks.end();
    };
    list.OnChoice(BankMenu::kDeleteBank, "My Bank");
    Message().Hide();

    // A list whose browser controller has gone ignores both actions.
    list.SetFilterController(nullptr);
    EXPECT_FALSE(list.DeleteBankAction());
    EXPECT_FALSE(list.RenameBankAction("My Bank", "Live Set"));
    EXPECT_FALSE(Message().isVisible());
    EXPECT_TRUE(has("My Bank"));
    EXPECT_FALSE(has("Live Set"));
    list.SetFilterController(&mController.GetPacksFilter());

    // A refused name is reported, yet the action was carried out.
    EXPECT_TRUE(list.RenameBankAction("My Bank", "CON"));
    ASSERT_TRUE(Message().isVisible());
    EXPECT_EQ(Message().GetTitlePart()->GetText(), "Operation canceled");
    EXPECT_TRUE(has("My Bank"));
    // The notice after the delete question keeps only its "Ok", which closes it.
    ASSERT_NE(Message().GetButtonSlot(1).mButton, nullptr);
    EXPECT_FALSE(Message().GetButtonSlot(1).mButton->isVisible()) << "no Cancel left from the question";
    EXPECT_EQ(Message().GetButtonSlot(0).mButton->GetText(), "Ok");
    Message().OnButtonClicked(Message().GetButtonSlot(0).mButton);
    EXPECT_FALSE(Message().isVisible());
    // The controller's reason is the message.
    EXPECT_TRUE(list.RenameBankAction("My Bank", "Factory"));
    EXPECT_EQ(Message().GetMessagePart()->GetText(), "This bank name is not allowed.");
    EXPECT_TRUE(has("My Bank"));
    Message().Hide();

    // Presets selected in the results do not let a bank take a name no folder can have.
    mController.SetSelectionCount(2);
    for (const char* refused : {"Factory", "", "CON", "Mine."})
    {
        SCOPED_TRACE(refused);
        EXPECT_TRUE(list.RenameBankAction("My Bank", refused));
        EXPECT_TRUE(Message().isVisible());
        EXPECT_TRUE(has("My Bank"));
        Message().Hide();
    }

    EXPECT_TRUE(list.RenameBankAction("My Bank", "Live Set"));
    EXPECT_FALSE(Message().isVisible());
    EXPECT_TRUE(has("Live Set"));
    EXPECT_FALSE(has("My Bank"));

    list.OnChoice(BankMenu::kDeleteBank, "Live Set");
    Message().Hide();
    EXPECT_TRUE(list.DeleteBankAction());
    EXPECT_FALSE(has("Live Set"));
}

// A folder of the new name left with other files in it keeps the bank as it was.
TEST_F(BankMenuWindowTest, ARenameOntoAFolderHoldingOtherFilesChangesNothing)
{
    SmartFilledBankList& list = Banks();
    const boost::filesystem::path user = mController.GetModel().GetPresetsFolder() / "Tarvex3" / "User";
    const std::size_t presets = std::distance(boost::filesystem::directory_iterator(user / "My Bank"),
                                              boost::filesystem::directory_iterator());
    boost::filesystem::create_directories(user / "Live Set");
    std::ofstream(user / "Live Set" / "notes.txt") << "mine";
    EXPECT_NO_THROW(list.RenameBankAction("My Bank", "Live Set"));
    const std::vector<std::string> banks = UserBanks();
    EXPECT_NE(std::find(banks.begin(), banks.end(), "My Bank"), banks.end());
    EXPECT_EQ(std::find(banks.begin(), banks.end(), "Live Set"), banks.end());
    EXPECT_EQ(std::distance(boost::filesystem::directory_iterator(user / "My Bank"),
                            boost::filesystem::directory_iterator()),
              static_cast<std::ptrdiff_t>(presets));
    EXPECT_TRUE(boost::filesystem::exists(user / "Live Set" / "notes.txt"));
}

TEST_F(BankMenuWindowTest, ABankPictureIsWrittenAsItsSquareAndRemovedInThePicturesFolderOnly)
{
    SmartFilledBankList& list = Banks();
    juce::Image picture(juce::Image::ARGB, 300, 200, true);
    picture.clear({50, 0, 200, 200}, juce::Colours::blue);
    ASSERT_TRUE(list.ReplaceBankImage("My Bank", BankMenu::CentredSquare(picture)));
    const juce::Image written = WrittenImage("My Bank");
    ASSERT_TRUE(written.isValid());
    EXPECT_EQ(written.getBounds(), juce::Rectangle<int>(0, 0, 200, 200));
    EXPECT_EQ(written.getPixelAt(0, 0), juce::Colours::blue);
    EXPECT_EQ(Texts(list.GetItemsFor("My Bank")).back(), "5 Delete image");

    juce::Image tiny(juce::Image::ARGB, 1, 1, true);
    ASSERT_TRUE(list.ReplaceBankImage("My Bank", BankMenu::CentredSquare(tiny)));
    EXPECT_EQ(WrittenImage("My Bank").getBounds(), juce::Rectangle<int>(0, 0, 1, 1));
    EXPECT_EQ(list.GetImagePathForName("My Bank"), (mManager.mFolder / "My Bank.png").string());

    list.OnChoice(BankMenu::kDeleteImage, "My Bank");
    EXPECT_FALSE(boost::filesystem::exists(mManager.mFolder / "My Bank.png"));
    EXPECT_EQ(list.GetImagePathForName("My Bank"), "") << "the list forgot the removed picture";
    EXPECT_EQ(Texts(list.GetItemsFor("My Bank")).back(), "4 Import image");

    // A bank name from an imported file that is no single file name writes nothing anywhere.
    const boost::filesystem::path outside = mManager.mFolder.parent_path() / "escaped.png";
    for (const std::string& bank : {std::string("../escaped"), std::string("a/b"), std::string("..")})
    {
        EXPECT_TRUE(list.GetBankImagePath(bank).empty()) << bank;
        EXPECT_FALSE(list.ReplaceBankImage(bank, BankMenu::CentredSquare(picture))) << bank;
    }
    EXPECT_FALSE(boost::filesystem::exists(outside));
    EXPECT_FALSE(boost::filesystem::exists(mManager.mFolder / "a"));
}

// The shipped tiles are a folder of the GUI's; a bank's own picture is
// written to the bank pictures folder, and it is that picture the tile shows.
TEST_F(BankTilesWindowTest, ABanksOwnPictureShowsOnItsTileAndItsRemovalBringsBackTheGUIsTile)
{
    WritePicture(mTilesFolder / "My Bank.png", juce::Colours::green);
    SmartFilledBankImage& tiles = Tiles();
    ASSERT_EQ(tiles.GetFilterController(), &mController.GetPacksFilter());
    EXPECT_EQ(tiles.GetImagePathForName("My Bank"), (mTilesFolder / "My Bank.png").string());
    EXPECT_EQ(TileColour("My Bank", "bank_tile_gui_picture.png"), juce::Colours::green);

    juce::Image picture(juce::Image::ARGB, 300, 200, true);
    picture.clear(picture.getBounds(), juce::Colours::blue);
    ASSERT_TRUE(tiles.ReplaceBankImage("My Bank", BankMenu::CentredSquare(picture)));
    EXPECT_EQ(tiles.GetImagePathForName("My Bank"), (mManager.mFolder / "My Bank.png").string());
    EXPECT_EQ(TileColour("My Bank", "bank_tile_own_picture.png"), juce::Colours::blue);

    tiles.OnChoice(BankMenu::kDeleteImage, "My Bank");
    EXPECT_FALSE(boost::filesystem::exists(mManager.mFolder / "My Bank.png"));
    EXPECT_EQ(tiles.GetImagePathForName("My Bank"), (mTilesFolder / "My Bank.png").string());
    EXPECT_EQ(TileColour("My Bank", "bank_tile_picture_removed.png"), juce::Colours::green);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
