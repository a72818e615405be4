// The mini file browser over real folders: the menu's files and commands,
// stepping through the file set, the name signals, saving (never outside a
// writable folder, whatever the current path says), removal, the creation
// errors and the parameter-bound variant.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../Actions/ActionTestSupport.h"
#include "../DeclarativeNodes/NodeTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "basictools/tests/LocaleTestSupport.h"
#include "DeclarativeCore/SignalSlotEntry.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/textbox/TextBox.h"
#include "widgets/filebrowser/MiniFileBrowser.h"
#include "jucequenmarlib/tests/SmartComponent/MessagePump.h"

using Quenmar::JuceQuenmarLib::DeclarativeUI::Testing::PumpMessagesUntil;
using Quenmar::Testing::ScopedTurkishLocale;

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using NameSignal = boost::signals2::signal<void(const std::string&)>;

constexpr int kPathParam = 20;
constexpr int kNameParam = 21;
constexpr int kFloatParam = 22;
// Internal parameters' ids have their top bit set: as ints they are negative.
constexpr int kInternalBit = static_cast<int>(0x80000000u);
constexpr int kInternalPathParam = kInternalBit | 30;
constexpr int kInternalNameParam = kInternalBit | 31;
constexpr int kInternalFloatParam = kInternalBit | 32;
constexpr std::size_t kNameSize = 16;

/// A shared pop-up of that tag and name, at the top left of the window, its message part holding message.
std::string PopupXml(const std::string& tag, const std::string& name, const std::string& message)
{
    std::string xml =
        "<" + tag + " title=\"" + name + "\" x=\"0\" y=\"40\" w=\"300\" h=\"160\" bg-color=\"0xFF404048\">";
    xml += "<smartcomponent title=\"" + name +
           " Title\" x=\"10\" y=\"5\" w=\"280\" h=\"24\" text-color=\"0xFFFFFFFF\"/>";
    xml += "<smartcomponent title=\"" + name + " Message\" x=\"10\" y=\"34\" w=\"280\" h=\"30\" text=\"" +
           message + "\" text-color=\"0xFFE0E0E0\"/>";
    for (const auto& [suffix, x] :
         {std::pair<const char*, const char*>{" Buttons 1", "20"}, {" Buttons 2", "110"}})
        xml += "<button title=\"" + name + suffix + "\" x=\"" + x +
               "\" y=\"120\" w=\"80\" h=\"26\" bg-color=\"0xFF6060A0\" text-color=\"0xFFFFFFFF\"/>";
    if (tag == "text-input-popup")
        xml += R"(<textbox title="TextInputPopup Text Entry" x="10" y="70" w="280" h="30" editable="1" )"
               R"(bg-color="0xFF202020" text-color="0xFFFFFFFF"/>)";
    return xml + "</" + tag + ">";
}

class MiniFileBrowserTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    MiniFileBrowserTest()
    {
        mFolder = fs::temp_directory_path() / ("minifilebrowser-" + std::to_string(::getpid()));
        fs::remove_all(mFolder);
        fs::create_directories(mFolder / "user");
        fs::create_directories(mFolder / "factory");
        fs::create_directories(mFolder / "hidden");
        mRegistry.SetResourceFolder(mFolder.generic_string());
        mModel.Data(kPathParam, "FilePath", {});
        mModel.Data(kNameParam, "FileName", std::vector<std::uint8_t>(kNameSize, 0));
        mModel.Float(kFloatParam, "Level", 0.0f);
        mModel.Data(kInternalPathParam, "InternalPath", {});
        mModel.Data(kInternalNameParam, "InternalName", std::vector<std::uint8_t>(kNameSize, 0));
        mModel.Float(kInternalFloatParam, "InternalLevel", 0.0f);
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
    }
    ~MiniFileBrowserTest() override
    {
        mWidget.reset();
        fs::remove_all(mFolder);
    }

    std::string Touch(const std::string& relative)
    {
        std::ofstream(mFolder / relative) << "x";
        return (mFolder / relative).generic_string();
    }
    std::string PathOf(const std::string& relative) const { return (mFolder / relative).generic_string(); }

    MiniFileBrowser& Make(const std::string& attributes, const std::string& children)
    {
        std::uint8_t buildChildren = 1;
        mWidget = mBuilder.CreateComponent(
            Parse("<mini_file_browser " + attributes + ">" + children + "</mini_file_browser>"),
            "mini_file_browser", "files", buildChildren);
        auto* browser = dynamic_cast<MiniFileBrowser*>(mWidget.get());
        if (browser == nullptr)
            throw std::runtime_error("not a mini file browser");
        for (const char* name :
             {"FilePathChanged", "FileNameWithExtensionChanged", "FileNameChanged", "SaveFile"})
        {
            DeclarativeUI::SignalSlotEntry entry;
            if (!browser->GetSignal(name, entry))
                throw std::runtime_error("no signal");
            boost::any_cast<NameSignal*>(entry.mValue)
                ->connect([this, name = std::string(name)](const std::string& text)
                          { mHeard.push_back(name + "=" + text); });
        }
        browser->InitAfterAllGUILoaded();
        return *browser;
    }
    std::string CreationError(const std::string& attributes, const std::string& children)
    {
        try
        {
            Make(attributes, children);
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return {};
    }
    static std::vector<std::string> MenuTexts(const juce::PopupMenu& menu)
    {
        std::vector<std::string> texts;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            texts.push_back(it.getItem().isSeparator ? "-" : it.getItem().text.toStdString());
        return texts;
    }
    static void Choose(const juce::PopupMenu& menu, const std::string& text)
    {
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            if (it.getItem().text.toStdString() == text)
                return it.getItem().action();
        FAIL() << "no item " << text;
    }
    /// A press and release of the left button at the centre of a component, the pointer over it.
    static void Click(juce::Component& component)
    {
        auto* smart = dynamic_cast<DeclarativeUI::SmartComponent*>(&component);
        if (smart != nullptr)
            smart->SetSimulatedHover(true);
        const juce::Point<float> at = component.getLocalBounds().getCentre().toFloat();
        juce::MouseInputSource source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Component::SafePointer<juce::Component> alive(&component);
        const auto event = [&](juce::ModifierKeys mods)
        {
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent(source, at, mods, juce::MouseInputSource::defaultPressure, 0, 0, 0, 0,
                                    &component, &component, now, at, now, 1, false);
        };
        component.mouseDown(event(juce::ModifierKeys::leftButtonModifier));
        if (alive != nullptr)
            component.mouseUp(event(juce::ModifierKeys()));
        if (alive != nullptr && smart != nullptr)
            smart->SetSimulatedHover(false);
    }
    void ShowWindow(juce::Component& browser)
    {
        mRoot->setSize(320, 220);
        mRoot->addAndMakeVisible(browser);
        browser.setBounds(10, 10, 160, 24);
        mRoot->addToDesktop(juce::ComponentPeer::windowHasDropShadow);
        mRoot->setVisible(true);
    }
    /// The path the browser last announced as its current file (empty before any).
    std::string AnnouncedPath() const
    {
        const std::string prefix = "FilePathChanged=";
        for (auto heard = mHeard.rbegin(); heard != mHeard.rend(); ++heard)
            if (heard->rfind(prefix, 0) == 0)
                return heard->substr(prefix.size());
        return {};
    }
    std::vector<std::string> Saves() const
    {
        std::vector<std::string> saves;
        for (const std::string& heard : mHeard)
            if (heard.rfind("SaveFile=", 0) == 0)
                saves.push_back(heard.substr(9));
        return saves;
    }

    const std::string kFolders = R"(<folder path="factory" is-read-only="1"/><folder path="user"/>)"
                                 R"(<folder path="hidden" dont-show-in-list="1" is-read-only="1"/>)";
    const std::string kCommands = R"(<separator/><save/><open text="Find..."/>)";

    fs::path mFolder;
    ParamModel mModel;
    std::unique_ptr<DeclarativeUI::SmartComponent> mWidget;
    std::vector<std::string> mHeard;
};

TEST_F(MiniFileBrowserTest, TheMenuListsAcceptedFilesDefaultFirstAndCommandsNeedACurrentFile)
{
    Touch("factory/b.xml");
    Touch("factory/Default.xml");
    Touch("factory/a.XML");
    Touch("factory/notes.txt");
    fs::create_directories(mFolder / "factory/sub.xml");
    Touch("user/mine.xml");
    Touch("hidden/secret.xml");
    auto& browser = Make(R"x(extension=".xml" empty-selection-text="(none)")x",
                         kFolders + R"(<separator/><save/><open/>)");
    EXPECT_EQ(browser.GetText(), "(none)");
    EXPECT_THAT(MenuTexts(browser.BuildMenu()), ElementsAre("Default", "a", "b", "mine", "-", "Open..."))
        << "no save without a current file; hidden folder left out; case-blind extensions";

    Choose(browser.BuildMenu(), "mine");
    EXPECT_EQ(AnnouncedPath(), PathOf("user/mine.xml"));
    EXPECT_EQ(browser.GetText(), "mine");
    EXPECT_THAT(mHeard, ElementsAre("FilePathChanged=" + PathOf("user/mine.xml"),
                                    "FileNameWithExtensionChanged=mine.xml", "FileNameChanged=mine"));
    EXPECT_THAT(MenuTexts(browser.BuildMenu()),
                ElementsAre("Default", "a", "b", "mine", "-", "Save", "Open..."));
}

TEST_F(MiniFileBrowserTest, ExtensionsInCapitalsAreListedInASingleByteLocale)
{
    // A host may set a Turkish locale, where the wide-character lower case of 'I' is the dotless i.
    const ScopedTurkishLocale turkish;
    if (!turkish.Available())
        GTEST_SKIP() << "the tr_TR.ISO-8859-9 locale cannot be generated here";
    Touch("factory/Kick.AIF");
    Touch("factory/snare.aif");
    Touch("factory/notes.txt");
    auto& browser = Make(R"(extension=".AIF")", kFolders);
    EXPECT_THAT(MenuTexts(browser.BuildMenu()), ElementsAre("Kick", "snare"));
}

TEST_F(MiniFileBrowserTest, PrevAndNextWalkEveryFolderInPathOrderAndWrap)
{
    Touch("factory/Default.xml");
    Touch("factory/a.xml");
    Touch("hidden/z.xml");
    Touch("factory/b.txt");
    Touch("factory/c.xml.bak");
    // The extension of the text's last element, lower case: only ".xml" files are listed and stepped through.
    auto& browser = Make(R"(extension="Presets/Any.XML")", kFolders);
    ASSERT_THAT(MenuTexts(browser.BuildMenu()), ElementsAre("Default", "a"));

    struct Step
    {
        const char* command;
        const char* expected;
    };
    // The file set's byte order: "Default" has no special place there.
    const Step steps[] = {{"next", "factory/Default.xml"}, {"next", "factory/a.xml"},
                          {"next", "hidden/z.xml"},        {"next", "factory/Default.xml"},
                          {"prev", "hidden/z.xml"},        {"prev", "factory/a.xml"}};
    for (const Step& step : steps)
    {
        browser.SetFile(step.command);
        EXPECT_EQ(AnnouncedPath(), PathOf(step.expected)) << step.command;
    }
    browser.SetFile("z.xml");
    EXPECT_EQ(AnnouncedPath(), PathOf("hidden/z.xml")) << "a name is looked for in every folder";
    browser.SetFile("missing.xml");
    EXPECT_EQ(AnnouncedPath(), PathOf("hidden/z.xml"));

    fs::remove(mFolder / "factory/a.xml");
    fs::remove(mFolder / "factory/Default.xml");
    browser.SetFile("prev");
    EXPECT_EQ(AnnouncedPath(), PathOf("hidden/z.xml")) << "one file: no move";
}

TEST_F(MiniFileBrowserTest, SaveIsOfferedAndEmitsOnlyForAFileInsideAWritableFolder)
{
    Touch("user/mine.xml");
    Touch("factory/preset.xml");
    fs::create_directories(mFolder / "elsewhere");
    fs::create_symlink(mFolder / "elsewhere", mFolder / "user/link");
    auto& browser = Make(R"(extension=".xml")", kFolders + kCommands);

    struct Case
    {
        std::string path;
        bool saved;
    };
    const Case cases[] = {
        {PathOf("user/mine.xml"), true},
        {PathOf("user/new.xml"), true},
        {PathOf("factory/preset.xml"), false},
        {PathOf("user/../factory/preset.xml"), false},
        {PathOf("user/../../outside.xml"), false},
        {PathOf("user/link/escaped.xml"), false},
        {"/tmp/other.xml", false},
    };
    for (const Case& c : cases)
    {
        mHeard.clear();
        browser.SetFilePath(PathOf("user/mine.xml"));
        browser.SetCurrentFile(c.path);
        const std::vector<std::string> menu = MenuTexts(browser.BuildMenu());
        EXPECT_EQ(std::count(menu.begin(), menu.end(), "Save"), c.saved ? 1 : 0)
            << c.path << ": the menu offers no save that would do nothing";
        browser.SaveCurrentFile();
        EXPECT_EQ(Saves().size(), c.saved ? 1u : 0u) << c.path;
        if (!c.saved)
            EXPECT_TRUE(Logged("Not saving outside the writable folders")) << c.path;
    }
}

TEST_F(MiniFileBrowserTest, SaveAsNamesAreCheckedAndAnExistingFileIsWrittenWithoutAMessagePopup)
{
    Touch("user/mine.xml");
    auto& browser = Make(R"(extension=".xml")", kFolders);
    const std::string target = PathOf("user");
    for (const char* refused : {"", " lead", "trail.", "CON"})
        EXPECT_FALSE(browser.OnSaveAsValidated(refused, ".xml", target)) << refused;
    EXPECT_TRUE(Saves().empty());

    EXPECT_TRUE(browser.OnSaveAsValidated("mine", ".xml", target));
    EXPECT_THAT(Saves(), ElementsAre(PathOf("user/mine.xml")));
    EXPECT_EQ(AnnouncedPath(), PathOf("user/mine.xml"));
}

TEST_F(MiniFileBrowserTest, CreationErrorsNameTheFault)
{
    Touch("plain.xml");
    struct Case
    {
        std::string attributes;
        std::string children;
        std::string error;
    };
    const Case cases[] = {
        {"", "<file/>", "MiniFileBrowser : invalid sub-node file"},
        {"", R"(<folder path="absent"/>)", "doesn't exist. Add create-if-doesnt-exist=\"1\" to this node"},
        {"", R"(<folder path="plain.xml"/>)", "plain.xml is not a directory."},
        {R"(extension=".a;.b")", R"(<folder path="user"/><save_as/>)", "extension"},
        {R"(param="Level")", R"(<folder path="user"/>)", "MiniFileBrowser : file path param must be a data."},
        {R"(param="InternalLevel")", R"(<folder path="user"/>)",
         "MiniFileBrowser : file path param must be a data."},
        {R"(extension=".xml")", R"(<folder path="user" is-read-only="1"/><save_as/>)",
         "Mandatory component TextInputPopup not found"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(CreationError(c.attributes, c.children), HasSubstr(c.error)) << c.children;

    EXPECT_EQ(CreationError("", R"(<folder path="made/deep" create-if-doesnt-exist="1"/>)"), "");
    auto& browser = dynamic_cast<MiniFileBrowser&>(*mWidget);
    browser.BuildMenu();
    EXPECT_TRUE(fs::is_directory(mFolder / "made/deep")) << "created when the menu first opens";
}

TEST_F(MiniFileBrowserTest, ABoundPathParameterDrivesTheFaceAndTheSignals)
{
    Touch("user/mine.xml");
    auto& browser = Make("", R"(<multiple_params param="FilePath" title="file-path"/>)"
                             R"(<multiple_params param="FileName" title="file-name"/><folder path="user"/>)");
    ASSERT_NE(dynamic_cast<MiniFileBrowserControlled*>(&browser), nullptr);
    mModel.ClearWrites();
    browser.SelectFile(PathOf("user/mine.xml"));
    const auto& path = mModel.mParams.at(kPathParam).data;
    EXPECT_EQ(std::string(path.begin(), path.end()), PathOf("user/mine.xml"));
    // The parameter's notice sets the current file; the shown name goes to its parameter, padded.
    EXPECT_EQ(AnnouncedPath(), PathOf("user/mine.xml"));
    const auto& name = mModel.mParams.at(kNameParam).data;
    ASSERT_EQ(name.size(), kNameSize);
    EXPECT_EQ(std::string(name.begin(), name.begin() + 4), "mine");
    EXPECT_EQ(name[4], 0);
    EXPECT_THAT(mHeard, ElementsAre("FilePathChanged=" + PathOf("user/mine.xml"),
                                    "FileNameWithExtensionChanged=mine.xml", "FileNameChanged=mine"));

    // A preset's path that leads outside is never saved to.
    mModel.ChangeData(kPathParam, {'/', 't', 'm', 'p', '/', 'x'});
    EXPECT_EQ(AnnouncedPath(), "/tmp/x");
    mHeard.clear();
    browser.SaveCurrentFile();
    EXPECT_TRUE(Saves().empty());
}

TEST_F(MiniFileBrowserTest, AChosenFileIsWrittenToItsParametersWhateverTheirKind)
{
    Touch("user/mine.xml");
    struct Case
    {
        const char* binding;
        int pathParam;
        int nameParam;
    };
    const Case cases[] = {
        {R"(param="FilePath")", kPathParam, MiniFileBrowserControlled::kNoParam},
        {R"(param="InternalPath")", kInternalPathParam, MiniFileBrowserControlled::kNoParam},
        {R"(<multiple_params param="InternalPath" title="file-path"/>)"
         R"(<multiple_params param="InternalName" title="file-name"/>)",
         kInternalPathParam, kInternalNameParam},
    };
    for (const Case& c : cases)
    {
        const std::string binding = c.binding;
        const bool children = binding.front() == '<';
        auto& browser =
            Make(children ? "" : binding, (children ? binding : std::string()) + R"(<folder path="user"/>)");
        ASSERT_NE(dynamic_cast<MiniFileBrowserControlled*>(&browser), nullptr) << binding;
        browser.SelectFile(PathOf("user/mine.xml"));
        const auto& path = mModel.mParams.at(c.pathParam).data;
        EXPECT_EQ(std::string(path.begin(), path.end()), PathOf("user/mine.xml")) << binding;
        EXPECT_EQ(browser.GetText(), "mine") << binding;
        if (c.nameParam != MiniFileBrowserControlled::kNoParam)
        {
            const auto& name = mModel.mParams.at(c.nameParam).data;
            EXPECT_EQ(std::string(name.begin(), name.begin() + 4), "mine") << binding;
        }
        mModel.mParams.at(c.pathParam).data.clear();
    }
}

TEST_F(MiniFileBrowserTest, ANameGivenToSetFileNeverLeadsOutOfItsFolder)
{
    Touch("user/mine.xml");
    Touch("outside.xml");
    Touch("factory/other.xml");
    fs::create_directories(mFolder / "user/sub");
    std::error_code linkError;
    fs::create_directory_symlink(mFolder / "factory", mFolder / "user/link", linkError);
    ASSERT_FALSE(linkError) << linkError.message();
    auto& browser = Make(R"(param="FilePath")", R"(<folder path="user"/>)");
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(browser.GetSlot("SetFile", slot));
    const auto setFile = boost::any_cast<std::function<void(const std::string&)>>(slot.mValue);

    struct Case
    {
        std::string name;
        std::string written; // empty: the parameter is left alone
    };
    const Case cases[] = {
        {"mine.xml", PathOf("user/mine.xml")},
        {"sub/../mine.xml", PathOf("user/sub/../mine.xml")},
        {"../outside.xml", ""},
        {"sub/../../outside.xml", ""},
        {"../factory/other.xml", ""},
        {"link/other.xml", ""},
        {PathOf("outside.xml"), ""},
    };
    for (const Case& c : cases)
    {
        mModel.mParams.at(kPathParam).data.clear();
        setFile(c.name);
        const auto& path = mModel.mParams.at(kPathParam).data;
        EXPECT_EQ(std::string(path.begin(), path.end()), c.written) << c.name;
    }
}

/// "SetFilePath" takes an existing file as the current one without writing the
/// path parameter; "ResetFileName" clears the names and the face but keeps the path.
TEST_F(MiniFileBrowserTest, SetFilePathLeavesThePathParameterAndResetFileNameKeepsThePath)
{
    Touch("user/mine.xml");
    auto& browser =
        Make(R"x(empty-selection-text="(none)")x",
             R"(<multiple_params param="FilePath" title="file-path"/>)"
             R"(<multiple_params param="FileName" title="file-name"/><folder path="user"/><save/>)");
    const auto slot = [&browser](const std::string& name)
    {
        DeclarativeUI::SignalSlotEntry entry;
        if (!browser.GetSlot(name, entry))
            throw std::runtime_error("no slot " + name);
        return entry;
    };
    const auto setFilePath =
        boost::any_cast<std::function<void(const std::string&)>>(slot("SetFilePath").mValue);
    const auto resetFileName = boost::any_cast<std::function<void()>>(slot("ResetFileName").mValue);
    const auto nameParam = [this]
    {
        const auto& data = mModel.mParams.at(kNameParam).data;
        return std::string(data.begin(), std::find(data.begin(), data.end(), std::uint8_t{0}));
    };

    setFilePath(PathOf("user/missing.xml"));
    EXPECT_TRUE(mHeard.empty()) << "a path that does not exist is ignored";

    setFilePath(PathOf("user/mine.xml"));
    EXPECT_TRUE(mModel.mParams.at(kPathParam).data.empty()) << "the path parameter is not written";
    EXPECT_THAT(mHeard, ElementsAre("FilePathChanged=" + PathOf("user/mine.xml"),
                                    "FileNameWithExtensionChanged=mine.xml", "FileNameChanged=mine"));
    EXPECT_EQ(nameParam(), "mine");
    EXPECT_EQ(browser.GetText(), "mine");

    mHeard.clear();
    resetFileName();
    EXPECT_THAT(mHeard, ElementsAre("FileNameWithExtensionChanged=", "FileNameChanged="));
    EXPECT_EQ(nameParam(), "");
    EXPECT_EQ(browser.GetText(), "(none)");
    EXPECT_THAT(MenuTexts(browser.BuildMenu()), ElementsAre("mine", "Save")) << "the current path stays";
}

/// A folder gone after the browser was built is logged when the menu opens, and left out.
TEST_F(MiniFileBrowserTest, AFolderGoneSinceCreationIsLoggedWhenTheMenuOpens)
{
    Touch("user/mine.xml");
    fs::create_directories(mFolder / "gone");
    auto& browser = Make("", R"(<folder path="gone"/><folder path="user"/>)");
    fs::remove_all(mFolder / "gone");
    EXPECT_THAT(MenuTexts(browser.BuildMenu()), ElementsAre("mine"));
    EXPECT_TRUE(Logged("[MiniFileBroswer] Trying to read in an invalid path " + PathOf("gone")));
}

/// A press in a real window opens the menu of the folder's files; the face shows the chosen one.
TEST_F(MiniFileBrowserTest, APressInAWindowShowsTheMenu)
{
    Touch("user/Default.xml");
    Touch("user/Warm pad.xml");
    auto& browser = Make(R"(extension=".xml" empty-selection-text="No file" bg-color="0xFF303038" )"
                         R"(text-color="0xFFFFFFFF")",
                         R"(<folder path="user"/><separator/><save/><open/>)");
    browser.setBounds(10, 10, 160, 24);
    mRoot->addAndMakeVisible(browser);
    mRoot->addToDesktop(juce::ComponentPeer::windowHasDropShadow);
    mRoot->setVisible(true);
    browser.SetFile("Warm pad.xml");
    // A menu shows only while its process has the focus.
    mRoot->toFront(true);
    ASSERT_TRUE(
        PumpMessagesUntil([&] { return mRoot->isShowing() && juce::Process::isForegroundProcess(); }));

    const int windows = juce::Desktop::getInstance().getNumComponents();
    const juce::Point<float> onBox = browser.getBounds().getCentre().toFloat();
    std::int64_t time = 1000;
    for (const juce::ModifierKeys mods :
         {juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys()})
        mRoot->getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, onBox, mods,
                                           juce::MouseInputSource::defaultPressure,
                                           juce::MouseInputSource::defaultOrientation, time += 40);
    juce::Component* menuWindow = nullptr;
    ASSERT_TRUE(PumpMessagesUntil(
        [&]
        {
            juce::Desktop& desktop = juce::Desktop::getInstance();
            menuWindow = desktop.getNumComponents() > windows
                             ? desktop.getComponent(desktop.getNumComponents() - 1)
                             : nullptr;
            return menuWindow != nullptr && menuWindow->isShowing() && menuWindow->getHeight() > 0;
        }));
    SavePng(menuWindow->createComponentSnapshot(menuWindow->getLocalBounds()), "mini_file_browser_menu.png");
    EXPECT_EQ(browser.GetText(), "Warm pad");
    juce::PopupMenu::dismissAllActiveMenus();
    PumpMessagesUntil([&] { return juce::Desktop::getInstance().getNumComponents() == windows; });
    mRoot->removeFromDesktop();
}

/// The first component of type T at or below the component; null when none.
template <class T> T* FindBelow(juce::Component& component)
{
    if (auto* found = dynamic_cast<T*>(&component))
        return found;
    for (juce::Component* child : component.getChildren())
        if (T* found = FindBelow<T>(*child))
            return found;
    return nullptr;
}

/// "Save as..." in a real window: the shared name pop-up comes up titled
/// "Save As", without a message, holding the current name; its "Ok" saves
/// into the writable folder.
TEST_F(MiniFileBrowserTest, SaveAsAsksForTheNameInTheSharedPopupAndSavesOnOk)
{
    Touch("user/mine.xml");
    BuildComponents("<components>" + PopupXml("text-input-popup", "TextInputPopup", "") + "</components>");
    auto* popup = dynamic_cast<TextInputPopup*>(mRoot->FindChild("TextInputPopup", true));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetMessagePart(), nullptr);

    auto& browser = Make(R"(extension=".xml")", kFolders + R"(<save_as text="Save as..."/>)");
    ShowWindow(browser);
    browser.SetFile("mine.xml");
    Choose(browser.BuildMenu(), "Save as...");
    ASSERT_TRUE(PumpMessagesUntil([&] { return popup->isShowing(); }));
    EXPECT_EQ(popup->GetTitlePart()->GetText(), "Save As");
    EXPECT_EQ(popup->GetMessagePart()->GetText(), "");
    EXPECT_FALSE(popup->GetMessagePart()->isVisible());
    EXPECT_EQ(popup->GetTextBox()->GetText(), "mine");
    PumpMessagesUntil([] { return false; }, 100);
    SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), "mini_file_browser_save_as.png");

    // "Ok" with the name of an existing file and no message pop-up saves at once.
    Click(*popup->GetButtonSlot(0).mButton);
    EXPECT_THAT(Saves(), ElementsAre(PathOf("user/mine.xml")));
    EXPECT_FALSE(popup->isVisible());
    mRoot->removeFromDesktop();
}

/// The name pop-up is shared: a message another user of it left (through
/// the pop-up's own interface) is not shown under "Save As".
TEST_F(MiniFileBrowserTest, SaveAsClearsAMessageLeftInTheSharedPopup)
{
    BuildComponents("<components>" + PopupXml("text-input-popup", "TextInputPopup", "") + "</components>");
    auto* popup = dynamic_cast<TextInputPopup*>(mRoot->FindChild("TextInputPopup", true));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetMessagePart(), nullptr);
    static_cast<ITextInputPopup&>(*popup).SetMessage("Name the new bank");
    ASSERT_TRUE(popup->GetMessagePart()->isVisible());

    auto& browser = Make(R"(extension=".xml")", kFolders + R"(<save_as/>)");
    ShowWindow(browser);
    Choose(browser.BuildMenu(), "Save as...");
    ASSERT_TRUE(PumpMessagesUntil([&] { return popup->isShowing(); }));
    EXPECT_EQ(popup->GetTitlePart()->GetText(), "Save As");
    EXPECT_EQ(popup->GetMessagePart()->GetText(), "");
    EXPECT_FALSE(popup->GetMessagePart()->isVisible());
    PumpMessagesUntil([] { return false; }, 100);
    SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()),
            "mini_file_browser_save_as_no_message.png");
    mRoot->removeFromDesktop();
}

/// "Delete" asks first; "Ok" removes the current file only while it still
/// lies in a writable folder (a preset's path may move it meanwhile), then
/// empties the face and the three name signals.
TEST_F(MiniFileBrowserTest, DeleteRemovesOnlyAFileThatIsStillInAWritableFolder)
{
    const std::string mine = Touch("user/mine.xml");
    const std::string outside = Touch("outside.xml");
    BuildComponents("<components>" + PopupXml("message-popup", "MessagePopup", "") + "</components>");
    auto* popup = dynamic_cast<MessagePopup*>(mRoot->FindChild("MessagePopup", true));
    ASSERT_NE(popup, nullptr);
    auto& browser = Make(R"x(param="FilePath" extension=".xml" empty-selection-text="(none)")x",
                         R"(<folder path="user"/><delete/>)");
    ShowWindow(browser);

    browser.SelectFile(mine);
    Choose(browser.BuildMenu(), "Delete");
    ASSERT_TRUE(PumpMessagesUntil([&] { return popup->isShowing(); }));
    EXPECT_EQ(popup->GetMessagePart()->GetText(), "Are you sure you want to remove this file?");
    mModel.ChangeData(kPathParam, std::vector<std::uint8_t>(outside.begin(), outside.end()));
    Click(*popup->GetButtonSlot(0).mButton);
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_TRUE(Logged("Not removing a file outside the writable folders"));

    browser.SelectFile(mine);
    Choose(browser.BuildMenu(), "Delete");
    ASSERT_TRUE(PumpMessagesUntil([&] { return popup->isShowing(); }));
    mHeard.clear();
    Click(*popup->GetButtonSlot(0).mButton);
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_EQ(browser.GetText(), "(none)");
    EXPECT_THAT(mHeard, ElementsAre("FilePathChanged=", "FileNameWithExtensionChanged=", "FileNameChanged="));
    EXPECT_FALSE(popup->isVisible());
    mRoot->removeFromDesktop();
}

/// A current file that went away while the question was open cannot be
/// removed: that is logged, and the browser still lets go of it.
TEST_F(MiniFileBrowserTest, ACurrentFileGoneBeforeTheRemovalIsLoggedAndLetGo)
{
    const std::string mine = Touch("user/mine.xml");
    BuildComponents("<components>" + PopupXml("message-popup", "MessagePopup", "") + "</components>");
    auto* popup = dynamic_cast<MessagePopup*>(mRoot->FindChild("MessagePopup", true));
    ASSERT_NE(popup, nullptr);
    auto& browser =
        Make(R"x(extension=".xml" empty-selection-text="(none)")x", R"(<folder path="user"/><delete/>)");
    ShowWindow(browser);

    browser.SelectFile(mine);
    Choose(browser.BuildMenu(), "Delete");
    ASSERT_TRUE(PumpMessagesUntil([&] { return popup->isShowing(); }));
    fs::remove(mine);
    mHeard.clear();
    Click(*popup->GetButtonSlot(0).mButton);
    EXPECT_TRUE(Logged("Failed to remove file" + mine + "Error code:"));
    EXPECT_EQ(AnnouncedPath(), "");
    EXPECT_EQ(browser.GetText(), "(none)");
    EXPECT_THAT(mHeard, ElementsAre("FilePathChanged=", "FileNameWithExtensionChanged=", "FileNameChanged="));
    mRoot->removeFromDesktop();
}

/// "Open..." shows the file chooser filtered by the browser's extensions: of
/// the files where it starts, only those with one of them are listed.
TEST_F(MiniFileBrowserTest, TheFileChooserListsOnlyTheAcceptedExtensions)
{
    for (const char* name : {"user/kick.wav", "user/snare.aif", "user/notes.txt", "user/take.wav.bak"})
        Touch(name);
    // The chooser starts in the working folder.
    const fs::path before = fs::current_path();
    fs::current_path(mFolder / "user");
    auto& browser = Make(R"(extension=".wav;.aif")", R"(<folder path="user"/><separator/><open/>)");
    Choose(browser.BuildMenu(), "Open...");
    juce::DirectoryContentsDisplayComponent* list = nullptr;
    juce::FileChooserDialogBox* dialog = nullptr;
    const bool shown = PumpMessagesUntil(
        [&]
        {
            juce::Desktop& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents() && dialog == nullptr; ++i)
                dialog = dynamic_cast<juce::FileChooserDialogBox*>(desktop.getComponent(i));
            list = dialog != nullptr ? FindBelow<juce::DirectoryContentsDisplayComponent>(*dialog) : nullptr;
            return list != nullptr && !list->directoryContentsList.isStillLoading();
        });
    fs::current_path(before);
    ASSERT_TRUE(shown) << "no file chooser showed";
    std::vector<std::string> files;
    for (int i = 0; i < list->directoryContentsList.getNumFiles(); ++i)
        if (const juce::File file = list->directoryContentsList.getFile(i); !file.isDirectory())
            files.push_back(file.getFileName().toStdString());
    std::sort(files.begin(), files.end());
    EXPECT_THAT(files, ElementsAre("kick.wav", "snare.aif"));
    SavePng(dialog->createComponentSnapshot(dialog->getLocalBounds()), "mini_file_browser_chooser.png");
    const juce::Component::SafePointer<juce::Component> open(dialog);
    dialog->exitModalState(0);
    PumpMessagesUntil([&] { return open == nullptr || !open->isShowing(); }, 1000);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
