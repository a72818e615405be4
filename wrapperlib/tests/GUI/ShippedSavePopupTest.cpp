// The shipped editor's "Save As" on a 1280x800 screen: the pop-up asks for
// the new preset's name, author, bank, type and comment; a user's copy of a
// factory preset is offered the factory's designer and credits whoever the
// user names instead.

#include <filesystem>
#include <string>

#include <boost/filesystem.hpp>

#include "Preset/PresetData.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/Views/BrowserCombobox.h"
#include "PresetBrowser/Views/PresetSavePopup.h"
#include "widgets/textbox/TextBox.h"

// Last: it brings in Xlib.
#include "wrapperlib/tests/GUI/ShippedEditorFixture.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using JuceQuenmarLib::PresetSavePopup;

constexpr const char* kPopup = "PresetSavePopup";
constexpr const char* kSavedName = "Night Owl Copy";
constexpr const char* kFactoryName = "Glass Organ";
constexpr const char* kFactoryBank = "Voltage Garden";
constexpr const char* kFactoryDesigner = "Factory Designer";
constexpr const char* kAuthor = "Night Owl";
constexpr const char* kComment = "A darker copy";
constexpr float kBrightText = 0.6f;
constexpr int kLegibleTextPixels = 250;

class ShippedSavePopupTest : public ShippedEditorTest
{
protected:
    std::filesystem::path UserFile(const std::string& name)
    {
        JuceQuenmarLib::PresetBrowserController& browser =
            mController->GetPresetManager()->RequirePresetBrowserController();
        return std::filesystem::path(browser.GetModel().GetPresetsFolder().string()) / "Tarvex3" / "User" /
               JuceQuenmarLib::PresetBrowserController::kSaveAsBank / name;
    }
    static std::string Text(JuceQuenmarLib::TextBox* box)
    {
        return box != nullptr ? box->GetEditorConst().getText().toStdString() : std::string("(none)");
    }
};

TEST_F(ShippedSavePopupTest, SaveAsOfAFactoryPresetAsksForItsDetailsAndCreditsTheUser)
{
    std::filesystem::remove(UserFile(kSavedName));
    JuceQuenmarLib::PresetManager& presets = *mController->GetPresetManager();
    // A factory preset loaded from the browser's list.
    const std::filesystem::path factoryFile = WritePreset(kFactoryName, kFactoryBank, true, kFactoryDesigner);
    Click("ToolbarPreset Browser");
    ClickResultRow(kFactoryName);
    ASSERT_TRUE(WaitFor([&] { return presets.GetCurrentPreset().mId.mIsFactory; }))
        << "a factory preset loads";
    Click("ToolbarPreset Browser");

    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu("Save Preset As..."));
    auto* popup = Find<PresetSavePopup>(kPopup);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(WaitFor([&] { return popup->isShowing(); })) << "save as opens the save pop-up";
    EXPECT_FALSE(Showing("TextInputPopup")) << "not the name-only question";
    std::string author;
    std::string bank;
    RunOnMessageThread(
        [&]
        {
            author = Text(popup->GetAuthorField());
            bank = popup->GetBankSelector()->GetEnteredText();
        });
    EXPECT_EQ(author, kFactoryDesigner) << "the preset's designer is offered";
    EXPECT_EQ(bank, "User") << "a factory preset's copy goes to a user bank";
    ExpectInsideEditor(ScreenBounds(kPopup), "the pop-up");
    const juce::Image shot = Picture("save-as-popup.png");
    EXPECT_GT(
        Count(shot, ScreenBounds(kPopup), [](juce::Colour c) { return c.getBrightness() > kBrightText; }),
        kLegibleTextPixels)
        << "its captions and fields are drawn";

    // Without an author the save is refused and the pop-up stays.
    RunOnMessageThread(
        [&]
        {
            popup->GetNameField()->GetEditor().setText(kSavedName);
            popup->GetAuthorField()->GetEditor().setText("");
        });
    Click("PresetSavePopup Save Buttons Ok");
    EXPECT_TRUE(WaitFor([&] { return Showing("MessagePopup"); })) << "an author is asked for";
    EXPECT_FALSE(std::filesystem::exists(UserFile(kSavedName)));
    RunOnMessageThread([&] { Find<JuceQuenmarLib::DeclarativeUI::SmartComponent>("MessagePopup")->Hide(); });
    ASSERT_TRUE(popup->isShowing());

    RunOnMessageThread(
        [&]
        {
            popup->GetAuthorField()->GetEditor().setText(kAuthor);
            popup->GetCommentField()->GetEditor().setText(kComment);
        });
    Click("PresetSavePopup Save Buttons Ok");
    ASSERT_TRUE(WaitFor([&] { return !popup->isShowing(); }));
    ASSERT_TRUE(std::filesystem::exists(UserFile(kSavedName))) << UserFile(kSavedName);
    JuceQuenmarLib::PresetData read;
    ASSERT_TRUE(
        JuceQuenmarLib::PresetData::ReadPresetFile(boost::filesystem::path(UserFile(kSavedName).string()),
                                                   read, JuceQuenmarLib::PresetData::eReadDefault));
    EXPECT_EQ(read.mId.mSoundDesigner, kAuthor);
    EXPECT_EQ(read.mId.mComment, kComment);
    EXPECT_EQ(read.mId.mPack, "User");
    EXPECT_FALSE(read.mId.mIsFactory);
    EXPECT_EQ(presets.GetCurrentPreset().mId.mName, kSavedName);
    std::filesystem::remove(UserFile(kSavedName));
    std::filesystem::remove(factoryFile);
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
