// The tutorials inside a GUI built by the real node builder in a window
// (Xvfb): the list of tutorials with its categories, a walk through the
// instrument's first-patch tutorial from its list button to its last Next,
// the warning before a launch over unsaved changes, and the welcome and
// update offers of a first start.

#include "../PresetBrowser/ToolbarButtonsSupport.h"
#include "../Panels/PanelsTestSupport.h"

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "DeclarativeCore/GuiScaleSource.h"
#include "Preset/IPresetManager.h"
#include "../Preset/QuietPresetManager.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "DeclarativeCore/ISignalSlotHolder.h"
#include "DeclarativeCore/SignalConnector.h"
#include "Tutorials/Action/TutorialAction.h"
#include "actions/MultipleStepComponentAnimator.h"
#include "Tutorials/TutorialFiles.h"
#include "Tutorials/Views/TutoFocusComponent.h"
#include "Tutorials/Views/TutoListComponent.h"
#include "Tutorials/Views/TutoTextDisplay.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/MessagePopup.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::ElementsAre;

constexpr int kHost = 1;
constexpr int kCableSource = 2;
constexpr int kCutoff = 3;
constexpr int kResonance = 4;
constexpr int kAttack = 5;
constexpr int kRelease = 6;
constexpr int kRootWidth = 1840;
constexpr int kRootHeight = 780;
/// The list's design: 300 pixels wide, indents of the three styles it uses.
constexpr int kListWidth = 300;
constexpr int kTitleIndent = 4;
constexpr int kHeaderIndent = 8;
constexpr int kBodyIndent = 20;
const juce::Colour kSectionColour(0xFF3A4A6Au);
/// The first-patch tutorial's starting patch, as its first screen names it.
constexpr const char* kStartingPatch = " preset=\"/Tarvex3/Factory/Factory/Default\"";

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The preferences of slot 0 and the current preset's unsaved changes.
class TutorialPresets : public Testing::QuietPresetManager
{
public:
    bool GetSlotSettingIndex(const std::string& key, int& out, unsigned slot) const override
    {
        const auto found = mValues.find(key);
        if (slot != 0 || found == mValues.end())
            return false;
        out = static_cast<int>(std::lround(found->second));
        return true;
    }
    void SetSlotParamValue(const std::string& key, float value, bool notify, unsigned slot) override
    {
        if (slot != 0)
            return;
        mValues[key] = value;
        mSaves += notify ? 1 : 0;
    }
    void SetEdited(bool edited) { mIsCurrentPresetEdited = edited; }

    std::map<std::string, float> mValues;
    int mSaves = 0;
};

std::string Section(const std::string& name, int x, int y, int w, int h)
{
    return "<smartcomponent title=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" w=\"" + std::to_string(w) + "\" h=\"" + std::to_string(h) +
           "\" bg-color=\"0xFF3A4A6A\" text=\"" + name + "\" text-color=\"0xFFE0E0E0\" font-size=\"18\"/>";
}

std::string Popup(const std::string& name)
{
    const auto part = [&](const std::string& suffix, const std::string& geometry, const std::string& tag)
    {
        return "<" + tag + " title=\"" + name + " " + suffix + "\" " + geometry +
               " bg-color=\"0xFF6060A0\" text-color=\"0xFFFFFFFF\" font=\"DejaVuSans.ttf\" "
               "font-size=\"14\"/>";
    };
    return "<message-popup title=\"" + name +
           "\" x=\"700\" y=\"200\" w=\"360\" h=\"170\" bg-color=\"0xFF404048\">" +
           part("Title", R"(x="40" y="5" w="300" h="24")", "smartcomponent") +
           part("Title Icon", R"(x="10" y="5" w="24" h="24")", "smartcomponent") +
           part("Message", R"(x="10" y="34" w="340" h="60" text-multiline="1")", "smartcomponent") +
           part("Buttons 1", R"(x="60" y="130" w="100" h="26")", "button") +
           part("Buttons 2", R"(x="200" y="130" w="100" h="26")", "button") + "</message-popup>";
}

/// A tag's style: DejaVu at that size, colour and spacing.
std::string Style(const char* tag, int size, const char* colour, int spacing, int indent = -1,
                  bool uppercase = false)
{
    return std::string("<") + tag + " font=\"DejaVuSans.ttf\" fontsize=\"" + std::to_string(size) +
           "\" text-color=\"" + colour + "\" text-y=\"" + std::to_string(spacing) + "\"" +
           (indent >= 0 ? " text-x=\"" + std::to_string(indent) + "\"" : std::string()) +
           (uppercase ? " uppercase=\"1\"" : "") + "/>";
}

/// The panel's sections where the instrument has them, the tutorial's parts,
/// the list, the focus overlay and the editor's message pop-ups.
/// uppercaseList: every style of the list asks for capitals.
std::string Description(bool uppercaseList = false)
{
    return "<components>" + Section("Osc 1 Section bg", 6, 40, 450, 198) +
           Section("Filter Section bg", 1374, 40, 450, 198) + Section("Env 1 Section bg", 6, 244, 202, 198) +
           R"(<browser_toolbar_preset title="ToolbarPreset" x="1400" y="4" w="280" h="26" bg-color="0xFF303840">
                <smartcomponent title="Drawer" x="0" y="0" w="70" h="26" bg-color="0xFF607080"/>)" +
           HiddenToolbarButtons() +
           R"(</browser_toolbar_preset>)"
           R"(<button title="Toolbar_Preset_Lib" x="1700" y="4" w="120" h="26" bistable="1" text="Library"
                bg-color="0xFF505868" text-color="0xFFFFFFFF"/>)"
           R"(<smartcomponent title="Tutorial_Main" x="560" y="250" w="640" h="520" bg-color="0xFF26303C" hide="1">
                <smartcomponent title="Tutorial_Title" x="12" y="8" w="616" h="32" text-color="0xFFFFD040"
                    font="DejaVuSans.ttf" font-size="24"/>
                <smartcomponent title="tuto_TextBox" x="0" y="44" w="640" h="476">
                  <zoomablecomponent title="Tuto Text Viewport" x="12" y="0" w="616" h="420"
                      attached_comp="Tutorial_TextDisplay" zooming="false">
                    <tuto_text_display title="Tutorial_TextDisplay" x="0" y="0" w="596" h="10">)" +
           Style("title", 22, "0xFFFFFFFF", 10) + Style("maintitle", 26, "0xFFFFD040", 8) +
           Style("header", 20, "0xFFFFD040", 6) + Style("body", 15, "0xFFFFFFFF", 8) +
           Style("body2", 14, "0xFFB0C4DE", 8) + Style("tips", 14, "0xFF90E090", 8) +
           R"(</tuto_text_display>
                  </zoomablecomponent>
                  <smartcomponent title="tuto_TextBox_Steps" x="12" y="434" w="80" h="30" text-color="0xFFFFFFFF"
                      font="DejaVuSans.ttf" font-size="16"/>
                  <button title="tuto_TextBox_Prev" x="300" y="434" w="100" h="30" text="Prev"
                      bg-color="0xFF505868" text-color="0xFFFFFFFF"/>
                  <button title="tuto_TextBox_Next" x="410" y="434" w="100" h="30" text="Next"
                      bg-color="0xFF3070C0" text-color="0xFFFFFFFF"/>
                  <button title="tuto_TextBox_Close" x="520" y="434" w="100" h="30" text="Quit"
                      bg-color="0xFF505868" text-color="0xFFFFFFFF"/>
                </smartcomponent>
              </smartcomponent>)"
           R"(<tuto-list title="Tuto_List" x="1220" y="250" w="300" h="10" bg-color="0xFF202830">)" +
           Style("maintitle", 22, "0xFFFFD040", 10, kTitleIndent, uppercaseList) +
           Style("header", 16, "0xFFFFD040", 6, kHeaderIndent, uppercaseList) +
           Style("body", 15, "0xFFFFFFFF", 4, kBodyIndent, uppercaseList) + "</tuto-list>" +
           // After the viewport it follows; brought under the tutorial's panels once built.
           R"(<tuto_focus_component title="Tutorial_Focus" x="0" y="0" w="1840" h="780" hide="1"
                viewport="Tuto Text Viewport"/>)" +
           Popup("MessagePopup") + Popup("First Start MessagePopup") + "</components>";
}

/// The tutorial action, and an animator of the GUI that jumps while a tutorial runs.
constexpr const char* kActions =
    R"(<actions><tuto_action title="Tutorial" launch-first-time="1" param="Host"/>
         <ms-component-animator title="Slide" component="ToolbarPreset"><smartcomponent title="Drawer">
           <step time-ms="200" initial-pos-x="0" initial-pos-y="0" initial-width="0.25" initial-height="1"
                 final-pos-x="0.75" final-pos-y="0" final-width="0.25" final-height="1"/>
         </smartcomponent></ms-component-animator></actions>)";

class TutorialGuiTest : public PanelsTest
{
protected:
    TutorialGuiTest()
    {
        // The instrument's own tutorial and pictures.
        const std::filesystem::path source = std::filesystem::path(TARVEX_SOURCE_DIR) / "resources";
        std::filesystem::create_directories(mResources / "gui_xml/tutorials");
        // Without its starting patch: this GUI has no preset store to load it from.
        std::string tutorial = ReadText(source / "gui_xml/tutorials/01_First Patch.xml");
        const std::size_t preset = tutorial.find(kStartingPatch);
        if (preset != std::string::npos)
            tutorial.erase(preset, std::string(kStartingPatch).size());
        WriteBytes(mResources / "gui_xml/tutorials/01_First Patch.xml", tutorial);
        std::filesystem::create_directories(mResources / "bitmap");
        std::filesystem::copy(source / "bitmap/tutorials", mResources / "bitmap/tutorials");
        mModel.Discrete(kHost, {"Ableton Live 11 Suite", "Cakewalk by BandLab", "Reaper"}, "Host");
        mModel.Discrete(kCableSource, {"Off", "Osc1 Sine", "Osc1 Triangle", "Osc1 Saw", "Osc1 Square"},
                        "Patch_FilterAudioIn1");
        for (const auto& [id, name] : std::map<int, std::string>{{kCutoff, "Filter_Cutoff"},
                                                                 {kResonance, "Filter_Resonance"},
                                                                 {kAttack, "Env1_Attack"},
                                                                 {kRelease, "Env1_Release"}})
            mModel.mParameters[id].name = name;
        // A second start: no welcome unless a case asks for it.
        mPresets.mValues[TutorialAction::kStartOnLaunch] = 0.0f;
    }
    ~TutorialGuiTest() override { mGui.reset(); }

    void WriteTutorial(const std::string& file, const std::string& children)
    {
        WriteBytes(mResources / "gui_xml/tutorials" / file,
                   "<?xml version=\"1.0\"?>\n<rootnode>" + children + "</rootnode>");
    }

    void Build(bool uppercaseList = false)
    {
        mGui.reset();
        mGui = std::make_unique<BuiltGui>(mModel);
        DeclarativeUI::SShared& registry = mGui->mRegistry;
        registry.SetPresetManager(&mPresets);
        registry.SetParamIdResolver(
            [this](const std::string&, const std::string& name, bool&)
            {
                for (const auto& [id, parameter] : mModel.mParameters)
                    if (parameter.name == name)
                        return id;
                return -1;
            });
        mGui->Build(Description(uppercaseList), kActions, kRootWidth, kRootHeight);
        // The tutorial's own panels and the pop-ups stay above the darkening.
        for (const char* name : {"Tutorial_Main", "Tuto_List", "MessagePopup", "First Start MessagePopup"})
            Find<SmartComponent>(name).toFront(false);
        mGui->FinishBuild();
        PumpMessages(50);
    }

    template <class T> T& Find(const std::string& name) { return mGui->Find<T>(name); }
    TutorialAction& Action()
    {
        return *dynamic_cast<TutorialAction*>(mGui->mRegistry.GetActions().at("Tutorial")->GetSlotsPart());
    }
    TutoListComponent& List() { return Find<TutoListComponent>("Tuto_List"); }
    MessagePopup& MessageBox() { return Find<MessagePopup>("MessagePopup"); }
    ButtonBase& PopupButton(MessagePopup& popup, int index) { return *popup.GetButtonSlot(index).mButton; }
    Button* ListButton(const std::string& name)
    {
        for (const TutoListComponent::Group& group : List().GetGroups())
            for (const auto& button : group.mButtons)
                if (button->getName().toStdString() == name)
                    return button.get();
        return nullptr;
    }
    std::vector<std::string> Groups()
    {
        std::vector<std::string> groups;
        for (const TutoListComponent::Group& group : List().GetGroups())
        {
            std::string line = group.mHeader->getName().toStdString() + ":";
            for (const auto& button : group.mButtons)
                line += " " + button->getName().toStdString();
            groups.push_back(line);
        }
        return groups;
    }

    juce::Image Shot(const std::string& file)
    {
        PumpMessages(150);
        juce::Image shot = mGui->mRoot->createComponentSnapshot(mGui->mRoot->getLocalBounds());
        SavePng(shot, file);
        return shot;
    }

    static int Count(const juce::Image& shot, juce::Rectangle<int> area, bool (*match)(juce::Colour))
    {
        int n = 0;
        for (int y = std::max(0, area.getY()); y < std::min(shot.getHeight(), area.getBottom()); ++y)
            for (int x = std::max(0, area.getX()); x < std::min(shot.getWidth(), area.getRight()); ++x)
                n += match(shot.getPixelAt(x, y)) ? 1 : 0;
        return n;
    }
    static bool Bright(juce::Colour c) { return c == kSectionColour; }
    /// The tutorial pictures' yellow (audio) and blue (control) strokes.
    static bool PictureInk(juce::Colour c)
    {
        return (c.getRed() > 220 && c.getGreen() > 160 && c.getBlue() < 110) ||
               (c.getRed() < 130 && c.getGreen() > 170 && c.getBlue() > 220);
    }

    TutorialPresets mPresets;
    std::unique_ptr<BuiltGui> mGui;
};

TEST_F(TutorialGuiTest, TheListShowsEachCategoryWithItsTutorialsAndOnlyTheHostsRoutingHelp)
{
    WriteTutorial("Ableton Live.xml",
                  R"(<category title="Routing Help"/><screen cond="next" title="Live"/>)");
    WriteTutorial("Unknown Host.xml", R"(<screen cond="next" title="Any host"/>)");
    Build();
    ASSERT_TRUE(List().HasOwner());
    // No host known yet: the routing help for any host.
    EXPECT_THAT(Groups(), ElementsAre("Getting Started: 01_First Patch", "Routing Help: Unknown Host"));

    struct HostCase
    {
        int index;
        const char* shown;
    };
    for (const HostCase& host : {HostCase{0, "Ableton Live"}, HostCase{2, "Unknown Host"}})
    {
        mModel.ChangeFromModel(kHost, static_cast<float>(host.index) / 2.0f);
        EXPECT_THAT(Groups(), ElementsAre("Getting Started: 01_First Patch",
                                          std::string("Routing Help: ") + host.shown))
            << host.index << " host " << Action().GetHostName();
    }
    // Without a variant for the host nor for any host, the category goes.
    List().SetCategory(TutoListComponent::kRoutingHelp, {"Cakewalk"});
    EXPECT_THAT(Groups(), ElementsAre("Getting Started: 01_First Patch"));
    // Refilling a category keeps its place.
    List().SetCategory("Extra", {"Unknown Host"});
    List().SetCategory("Getting Started", {"01_First Patch", "Ableton Live"});
    EXPECT_THAT(Groups(), ElementsAre("Getting Started: 01_First Patch Ableton Live", "Extra: Unknown Host"));
    List().LayoutList();

    // Title, header, then the buttons, each at its style's indent, stacked.
    SmartComponent& title = *List().GetTitleComponent();
    EXPECT_EQ(title.GetText(), "Explore The Instrument");
    EXPECT_EQ(title.getBounds().getTopLeft(), juce::Point<int>(kTitleIndent, 0));
    const TutoListComponent::Group& first = List().GetGroups()[0];
    EXPECT_EQ(first.mHeader->getX(), kHeaderIndent);
    EXPECT_GT(first.mHeader->getY(), title.getBottom());
    Button& button = *first.mButtons[0];
    EXPECT_EQ(button.GetText(), GetTutoDisplayName("01_First Patch"));
    EXPECT_EQ(button.getX(), kBodyIndent);
    EXPECT_GT(button.getY(), first.mHeader->getBottom());
    EXPECT_GT(first.mButtons[1]->getY(), button.getBottom());
    EXPECT_GT(List().GetGroups()[1].mHeader->getY(), first.mButtons[1]->getBottom());
    EXPECT_GT(List().getHeight(), List().GetGroups()[1].mButtons[0]->getBottom());
    EXPECT_EQ(List().getWidth(), kListWidth);
    Shot("tuto_list.png");

    // At GUI scale 1.5 the 300 pixels are 200 design units: the title wraps
    // there, and every indent scales.
    const int titleHeight = title.getHeight();
    DeclarativeUI::GuiScaleSource scale;
    scale.SetGuiScale(1.5f);
    List().ShareGuiScale(&scale);
    List().LayoutList();
    EXPECT_EQ(List().GetTitleComponent()->getX(), 6);
    EXPECT_EQ(List().GetGroups()[0].mHeader->getX(), 12);
    EXPECT_EQ(List().GetGroups()[0].mButtons[0]->getX(), 30);
    EXPECT_GT(List().GetTitleComponent()->getHeight(), 2 * titleHeight)
        << "two lines, each 1.5 times as high";
    List().ShareGuiScale(nullptr);
    List().LayoutList();

    // A click on a tutorial's button launches it.
    Click(*ListButton("01_First Patch"), {5, 5});
    EXPECT_EQ(Action().GetCurrentIndex(), 0);
    EXPECT_TRUE(Find<SmartComponent>("Tutorial_Main").isVisible());
    EXPECT_EQ(Find<SmartComponent>("Tutorial_Title").GetText(), GetTutoDisplayName("01_First Patch"));
}

/// The list's title and headers take their styles' capitals; a tutorial's
/// button takes only the font and size of "body" and shows its name as written.
TEST_F(TutorialGuiTest, OnlyTheTitleAndTheHeadersOfTheListTakeTheirStylesCapitals)
{
    WriteTutorial("02_Routing Basics.xml", R"(<category title="Patching"/><screen cond="next" title="R"/>)");
    Build(true);
    ASSERT_TRUE(List().HasOwner());
    ASSERT_THAT(Groups(), ElementsAre("Getting Started: 01_First Patch", "Patching: 02_Routing Basics"));
    const SmartComponent& title = *List().GetTitleComponent();
    EXPECT_EQ(title.GetTextPart().GetDisplayText(), "EXPLORE THE INSTRUMENT");
    for (const TutoListComponent::Group& group : List().GetGroups())
    {
        const std::string category = group.mHeader->getName().toStdString();
        EXPECT_EQ(group.mHeader->GetTextPart().GetDisplayText(),
                  juce::String(category).toUpperCase().toStdString())
            << category;
        for (const auto& button : group.mButtons)
        {
            const std::string shown = GetTutoDisplayName(button->getName().toStdString());
            EXPECT_EQ(button->GetTextPart().GetDisplayText(), shown) << "as written: " << shown;
            EXPECT_EQ(button->GetHoverDrawable().GetTextPart().GetDisplayText(), shown) << shown;
        }
    }
    // In the window: the buttons' lower-case letters are drawn.
    const juce::Image shot = Shot("tuto_list_capitals.png");
    const juce::Rectangle<int> routing =
        List().GetGroups()[1].mButtons[0]->getBounds() + List().getPosition();
    EXPECT_GT(Count(shot, routing, [](juce::Colour c) { return c.getBrightness() > 0.8f; }), 20);
}

TEST_F(TutorialGuiTest, AWalkThroughTheFirstPatchTutorialFromItsButtonToItsLastNext)
{
    Build();
    TutoListComponent& list = List();
    auto& focus = Find<TutoFocusComponent>("Tutorial_Focus");
    auto& display = Find<TutoTextDisplay>("Tutorial_TextDisplay");
    ASSERT_NE(ListButton("01_First Patch"), nullptr);
    auto& slide = *dynamic_cast<MultipleStepComponentAnimator*>(
        mGui->mRegistry.GetActions().at("Slide")->GetSlotsPart());
    EXPECT_FALSE(slide.GetNoAnimation());
    Click(*ListButton("01_First Patch"), {5, 5});
    ASSERT_TRUE(focus.isVisible());
    EXPECT_TRUE(slide.GetNoAnimation()) << "the GUI's animations jump during the tour";

    struct StepCase
    {
        const char* counter;
        const char* title; ///< the screen's title, its first text item
        std::vector<std::string> focused;
        bool picture;
    };
    const std::vector<StepCase> steps = {
        {"1/5", "Your first patch", {"Osc 1 Section bg", "Filter Section bg", "Env 1 Section bg"}, true},
        {"2/5", "The oscillator", {"Osc 1 Section bg"}, false},
        {"3/5", "A patch cable", {"Osc 1 Section bg", "Filter Section bg"}, true},
        {"4/5", "The filter", {"Filter Section bg"}, false},
        {"5/5", "The envelope", {"Env 1 Section bg"}, true},
    };
    for (std::size_t index = 0; index < steps.size(); ++index)
    {
        const StepCase& step = steps[index];
        SCOPED_TRACE(step.counter);
        EXPECT_EQ(list.GetStepsLabel()->GetText(), step.counter);
        EXPECT_EQ(list.GetPrevButton()->isVisible(), index != 0);
        EXPECT_TRUE(list.GetNextButton()->isVisible());
        EXPECT_EQ(list.GetNextButton()->GetText(), index + 1 == steps.size() ? "Close" : "Next");
        ASSERT_GT(display.GetSmartChildCount(), 1u);
        EXPECT_EQ(display.GetSmartChildAt(0)->GetText(), step.title);
        const juce::Image shot = Shot("tuto_walk_step" + std::to_string(index + 1) + ".png");
        for (const std::string& name : step.focused)
        {
            const juce::Rectangle<int> area = Find<SmartComponent>(name).getBounds().reduced(8);
            EXPECT_TRUE(focus.GetHoles().containsRectangle(area)) << name;
            EXPECT_GT(Count(shot, area, Bright), area.getWidth() * area.getHeight() / 2)
                << name << " undimmed";
        }
        bool hasPicture = false;
        for (std::size_t child = 0; child < display.GetSmartChildCount(); ++child)
        {
            SmartComponent& item = *display.GetSmartChildAt(child);
            if (item.getName().startsWith("TutoTextDisplay_image_"))
            {
                hasPicture = true;
                EXPECT_EQ(item.getHeight(), display.getWidth() / 3)
                    << "a 480 x 160 picture at the display's width";
                const juce::Rectangle<int> onScreen =
                    mGui->mRoot->getLocalArea(&item, item.getLocalBounds())
                        .getIntersection(mGui->mRoot->getLocalArea(
                            &Find<SmartComponent>("Tuto Text Viewport"),
                            Find<SmartComponent>("Tuto Text Viewport").getLocalBounds()));
                EXPECT_GT(Count(shot, onScreen, PictureInk), 200) << "the picture is drawn";
            }
        }
        EXPECT_EQ(hasPicture, step.picture);
        if (index == 1)
            EXPECT_FLOAT_EQ(mModel.mParameters[kCableSource].value, 0.0f) << "the cable comes with step 3";
        if (index == 2)
            EXPECT_FLOAT_EQ(mModel.mParameters[kCableSource].value, 3.0f / 4.0f) << "the saw into the filter";
        if (index == 3)
        {
            EXPECT_FLOAT_EQ(mModel.mParameters[kCutoff].value, 0.45f);
            EXPECT_FLOAT_EQ(mModel.mParameters[kResonance].value, 0.35f);
        }
        Click(*dynamic_cast<Button*>(list.GetNextButton()), {5, 5});
    }
    EXPECT_FLOAT_EQ(mModel.mParameters[kAttack].value, 0.2f);
    EXPECT_FLOAT_EQ(mModel.mParameters[kRelease].value, 0.4f);
    // Next on the last step closed the tutorial.
    EXPECT_EQ(Action().GetCurrentIndex(), -1);
    EXPECT_FALSE(focus.isVisible());
    EXPECT_FALSE(Find<SmartComponent>("Tutorial_Main").isVisible());
    EXPECT_EQ(list.GetNextButton()->GetText(), "Close");
    EXPECT_FALSE(slide.GetNoAnimation());

    // Prev goes back a step; the close button ends the tutorial at once.
    Click(*ListButton("01_First Patch"), {5, 5});
    Click(*dynamic_cast<Button*>(list.GetNextButton()), {5, 5});
    Click(*dynamic_cast<Button*>(list.GetPrevButton()), {5, 5});
    EXPECT_EQ(list.GetStepsLabel()->GetText(), "1/5");
    EXPECT_EQ(list.GetNextButton()->GetText(), "Next");
    Click(*dynamic_cast<Button*>(list.GetCloseButton()), {5, 5});
    EXPECT_EQ(Action().GetCurrentIndex(), -1);
}

TEST_F(TutorialGuiTest, ALaunchOverUnsavedChangesAsksFirstAndAnUnknownTutorialIsReported)
{
    Build();
    auto& library = Find<Button>("Toolbar_Preset_Lib");
    library.SetToggleState(true);
    mPresets.SetEdited(true);
    Click(*ListButton("01_First Patch"), {5, 5});
    EXPECT_EQ(Action().GetCurrentIndex(), -1) << "nothing before the answer";
    ASSERT_TRUE(MessageBox().isVisible());
    EXPECT_EQ(MessageBox().GetTitlePart()->GetText(), "Warning");
    EXPECT_EQ(MessageBox().GetMessagePart()->GetText(),
              "Launching tutorial will override your current preset. Make sure you have saved your "
              "modifications before continuing.");
    Shot("tuto_modified_warning.png");
    EXPECT_EQ(PopupButton(MessageBox(), 1).GetText(), "Cancel");
    Click(PopupButton(MessageBox(), 1), {5, 5});
    EXPECT_FALSE(MessageBox().isVisible());
    EXPECT_EQ(Action().GetCurrentIndex(), -1);
    EXPECT_TRUE(library.GetToggleState());

    Click(*ListButton("01_First Patch"), {5, 5});
    Click(PopupButton(MessageBox(), 0), {5, 5});
    EXPECT_EQ(Action().GetCurrentIndex(), 0);
    EXPECT_FALSE(library.GetToggleState()) << "the preset library closes for the tour";

    library.SetToggleState(true);
    EXPECT_FALSE(Action().LaunchTutoByName("02_Nope"));
    ASSERT_TRUE(MessageBox().isVisible());
    EXPECT_EQ(MessageBox().GetTitlePart()->GetText(), "Error");
    EXPECT_EQ(MessageBox().GetMessagePart()->GetText(), "Error while loading Tutorial: 02_Nope");
    Click(PopupButton(MessageBox(), 0), {5, 5});
    EXPECT_FALSE(MessageBox().isVisible());
    EXPECT_FALSE(library.GetToggleState());
    EXPECT_EQ(Action().GetCurrentIndex(), 0) << "the running tutorial goes on";
}

TEST_F(TutorialGuiTest, TheWelcomeOrUpdateOfferShowsOnceCentredAndIsRememberedInThePreferences)
{
    struct OfferCase
    {
        const char* name;
        bool firstStart; ///< "StartTutoOnLaunch" missing: the action's default 1 applies
        bool restoredState;
        bool news;
        const char* title; ///< empty: no offer
    };
    const OfferCase cases[] = {
        {"first start", true, false, false, "Welcome"},
        {"first start on a host project", true, true, false, ""},
        {"first start with news", true, false, true, "Welcome"},
        {"news after an update", false, false, true, "Thank You For Updating!"},
        {"news on a host project", false, true, true, "Thank You For Updating!"},
        {"nothing new", false, false, false, ""},
    };
    for (const OfferCase& offer : cases)
    {
        SCOPED_TRACE(offer.name);
        mPresets.mValues.clear();
        mPresets.mSaves = 0;
        if (!offer.firstStart)
            mPresets.mValues[TutorialAction::kStartOnLaunch] = 0.0f;
        mPresets.GetCurrentPreset().mId.mIsReadFromState = offer.restoredState;
        std::filesystem::remove(mResources / "gui_xml/tutorials/02_News.xml");
        if (offer.news)
            WriteTutorial("02_News.xml", R"(<screen cond="next" title="New" is-news-tuto="true"/>)");
        Build();
        auto& popup = Find<MessagePopup>("First Start MessagePopup");
        ASSERT_EQ(popup.isVisible(), *offer.title != '\0');
        if (!popup.isVisible())
        {
            EXPECT_EQ(mPresets.mSaves, 0) << "nothing remembered";
            continue;
        }
        EXPECT_EQ(popup.GetTitlePart()->GetText(), offer.title);
        EXPECT_EQ(popup.GetTitleIconPart()->GetText(), "\xEE\xA4\x80");
        EXPECT_EQ(PopupButton(popup, 0).GetText(), "Yes");
        EXPECT_EQ(PopupButton(popup, 1).GetText(), "No");
        EXPECT_EQ(popup.getBounds().getCentre().getX(), kRootWidth / 2);
        EXPECT_FLOAT_EQ(mPresets.mValues.at(TutorialAction::kStartOnLaunch), 0.0f);
        EXPECT_FLOAT_EQ(mPresets.mValues.at(TutorialAction::kStartNews), 3.0f);
        EXPECT_EQ(mPresets.mSaves, 2);
        if (std::string(offer.name) == "news after an update")
        {
            Shot("tuto_update_offer.png");
            // Yes runs the news tutorial.
            Click(PopupButton(popup, 0), {5, 5});
            EXPECT_FALSE(popup.isVisible());
            EXPECT_EQ(Action().GetCurrentIndex(), Action().GetTutoIdFromName("02_News"));
        }
        else
        {
            Click(PopupButton(popup, 1), {5, 5});
            EXPECT_FALSE(popup.isVisible());
            EXPECT_EQ(Action().GetCurrentIndex(), -1);
        }
        // The next start offers nothing.
        Build();
        EXPECT_FALSE(Find<MessagePopup>("First Start MessagePopup").isVisible());
    }
}

/// Hears the preset toolbar's tutorial entry.
class TutorialEntryProbe : public DeclarativeUI::Slots, public DeclarativeUI::ISignalSlotHolder
{
public:
    TutorialEntryProbe()
    {
        RegisterSlot<>("Heard", std::function<void()>([this] { ++mClicks; }));
    }
    ~TutorialEntryProbe() override { EndConnections(); }
    DeclarativeUI::Signals* GetSignalsPart() override { return nullptr; }
    DeclarativeUI::Slots* GetSlotsPart() override { return this; }
    int mClicks = 0;
};

TEST_F(TutorialGuiTest, YesOnTheOfferActsAsTheToolbarsTutorialEntryThenRunsTheNews)
{
    struct YesCase
    {
        const char* name;
        bool realToolbar; ///< false: another kind of component holds the toolbar's name
        int clicks;
        bool newsRuns;
    };
    const YesCase cases[] = {
        {"the preset toolbar", true, 1, true},
        {"a component that is no preset toolbar", false, 0, false},
    };
    mPresets.mValues[TutorialAction::kStartOnLaunch] = 0.0f;
    WriteTutorial("02_News.xml", R"(<screen cond="next" title="New" is-news-tuto="true"/>)");
    for (const YesCase& yes : cases)
    {
        SCOPED_TRACE(yes.name);
        mPresets.mValues.erase(TutorialAction::kStartNews);
        Build();
        auto& toolbar = Find<BrowserToolbarPreset>("ToolbarPreset");
        TutorialEntryProbe probe;
        ASSERT_TRUE(DeclarativeUI::SignalConnector(toolbar, probe).Connect("TutoClicked", "Heard"));
        DeclarativeUI::SmartComponent impostor("ToolbarPreset");
        auto& components = mGui->mRegistry.GetComponents();
        if (!yes.realToolbar)
            components["ToolbarPreset"] = &impostor;
        auto& popup = Find<MessagePopup>("First Start MessagePopup");
        ASSERT_TRUE(popup.isVisible());
        Click(PopupButton(popup, 0), {5, 5});
        components["ToolbarPreset"] = &toolbar;
        EXPECT_FALSE(popup.isVisible());
        EXPECT_EQ(probe.mClicks, yes.clicks);
        EXPECT_EQ(Action().GetCurrentIndex(), yes.newsRuns ? Action().GetTutoIdFromName("02_News") : -1);
        mGui.reset();
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
