// The widget editor window built from its generated GUI in a real window
// under Xvfb: the catalog's pages and categories, a template opened in the
// advanced panel, an instrument's component loaded, edited and saved into
// the GUI file it came from, and the failures of a broken GUI file.
// Screenshots are left in pictures/ for a person to look at.

#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../DeclarativeBuilder/BuilderTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeCore/IParameterController.h"
#include "Editor/Builder/UIBuilder.h"
#include "Editor/Tags/ComposedTags.h"
#include "Preset/IPresetManager.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "debug/WidgetEditor/WidgetEditor.h"
#include "debug/WidgetEditor/WidgetEditorWindow.h"
#include "debug/WidgetEditorPanel/WidgetCatalog.h"
#include "debug/WidgetEditorPanel/WidgetEditorAdvancedPanel.h"
#include "debug/WidgetEditorPanel/WidgetEditorCatalogPanel.h"
#include "debug/WidgetEditorPanel/WidgetTemplateComponent.h"
#include "graphics/AFont.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"
#include "widgets/buttons/Button.h"
#include "widgets/textbox/CodeBox.h"
#include "xml/xml_tools.h"
#include "../Preset/QuietPresetManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

namespace fs = std::filesystem;
using namespace Quenmar::JuceQuenmarLib::Debug;
using DeclarativeUI::SmartComponent;
using DeclarativeUI::Testing::PumpMessages;
using DeclarativeUI::Testing::PumpMessagesUntil;

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

constexpr const char* kLogConfiguration = "LogInRelease 1\ngui debug\ninternal debug\ndescription debug\n";

/// A GUI builder with the composed tags; every parameter name it meets
/// becomes a parameter of its own.
class PlainBuilder : public DeclarativeUI::UIBuilder
{
public:
    explicit PlainBuilder(SmartComponent* root)
        : UIBuilder(DeclarativeUI::ComposedTagTable(), nullptr, root, 0)
    {
    }
    int ResolveParamId(const std::string&, const std::string& parameterText, bool& internal) override
    {
        internal = false;
        const auto found = mIds.emplace(parameterText, static_cast<int>(mIds.size())).first;
        return found->second;
    }
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled*) override
    {
        return std::make_unique<FakeDiscreteController>(id, std::vector<std::string>(128, "v"), &mValues[id]);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }

private:
    std::map<std::string, int> mIds;
    std::map<int, float> mValues;
};

/// Builds the component with its styles into the target through a GUI file
/// of its own, centred, as the instrument's previewer would; records every call.
class FilePreviewer : public IComponentPreviewer
{
public:
    FilePreviewer(SmartComponent& target, const fs::path& folder, std::vector<std::string>& calls)
        : mTarget(target), mFolder(folder), mCalls(calls)
    {
    }
    /// A component text holding this builds, then fails with an exception.
    static constexpr const char* kBreakOff = "break-off";

    ~FilePreviewer() override { Clear(); }
    void Clear() override
    {
        // The builder before the widgets it made, as the instrument's previewer.
        mBuilder.reset();
        mTarget.DeleteAllSmartChildren();
    }
    /// Whether the builder of the preview on show still lists a widget of
    /// that name (without touching the widget).
    bool Holds(const std::string& name) const
    {
        return mBuilder != nullptr && mBuilder->GetShared().GetComponents().count(name) != 0;
    }
    /// The widget of that name as the builder of the preview on show knows it.
    SmartComponent* Lookup(const std::string& name) const
    {
        return mBuilder != nullptr ? mBuilder->FindComponentByName(name) : nullptr;
    }
    void Preview(const std::string& component, const std::vector<std::string>& styles,
                 const AliasMap&) override
    {
        std::string joined = component;
        for (const std::string& style : styles)
            joined += "|" + style;
        mCalls.push_back(joined);
        Clear();
        mTarget.SetText({});
        std::string centred = component;
        const std::string origin = "x=\"0\" y=\"0\"";
        if (const std::size_t at = centred.find(origin); at != std::string::npos)
            centred.replace(at, origin.size(), "center-x=\"PW/2\" center-y=\"PH/2\"");
        // The builder wants a parent style before the styles that inherit it.
        std::string text = "<gui><predefined-styles>";
        for (auto style = styles.rbegin(); style != styles.rend(); ++style)
            text += *style;
        text += "</predefined-styles><components>" + centred + "</components></gui>";
        const fs::path file =
            mFolder / ("preview-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".xml");
        WriteFile(file, text);
        mBuilder = std::make_unique<PlainBuilder>(&mTarget);
        if (!mBuilder->BuildUIFromXML(file.string(), nullptr))
        {
            Clear();
            mTarget.SetText("Preview not available");
            ++mFailures;
        }
        if (component.find(kBreakOff) != std::string::npos)
            throw std::runtime_error("The preview broke off");
    }
    static int mFailures;

private:
    SmartComponent& mTarget;
    fs::path mFolder;
    std::vector<std::string>& mCalls;
    std::unique_ptr<PlainBuilder> mBuilder;
};
int FilePreviewer::mFailures = 0;

/// The instrument as the widget editor sees it: its main GUI builder.
class InstrumentPresetManager : public Testing::QuietPresetManager
{
public:
    DeclarativeUI::UIBuilder* GetUIBuilder() const override { return mBuilder; }
    DeclarativeUI::UIBuilder* mBuilder = nullptr;
};

class WidgetEditorWindowTest : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    WidgetEditorWindowTest()
    {
        const fs::path source = fs::path(TARVEX_SOURCE_DIR) / "resources" / "gui_xml";
        fs::create_directories(mResources / "gui_xml");
        fs::copy_file(source / WidgetEditorWindow::kGuiFileName,
                      mResources / "gui_xml" / WidgetEditorWindow::kGuiFileName);
        fs::copy(source / "widgetEditorTemplatesGenerated",
                 mResources / "gui_xml" / "widgetEditorTemplatesGenerated", fs::copy_options::recursive);
        mInstrumentRoot.setSize(400, 300);
        mPresetManager.mBuilder = &mInstrumentBuilder;
        FilePreviewer::mFailures = 0;
    }
    ~WidgetEditorWindowTest() override
    {
        // What the build and the panels logged tells why a case failed.
        if (HasFailure())
            for (const std::string& line : mLog.Lines())
                if (line.find("rror") != std::string::npos || line.find("ailed") != std::string::npos)
                    std::cerr << line << "\n";
        mWindow.reset();
        AFont::Destroy();
    }

    WidgetEditorServices Services()
    {
        WidgetEditorServices services;
        services.mMakeBuilder = [](SmartComponent& root) { return std::make_unique<PlainBuilder>(&root); };
        services.mMakePreviewer = [this](IPresetManager*, SmartComponent& target)
        {
            auto previewer = std::make_unique<FilePreviewer>(target, mFolder.Path(), mPreviews);
            if (target.getName() == WidgetEditorAdvancedPanel::kPreviewArea)
                mAreaPreviewer = previewer.get();
            return previewer;
        };
        return services;
    }

    void Open()
    {
        mWindow = std::make_unique<WidgetEditorWindow>(&mPresetManager, Services());
        mWindow->SetCloseCallback([this] { ++mCloseRequests; });
        ASSERT_TRUE(mWindow->IsGuiBuilt());
        mWindow->setTopLeftPosition(20, 20);
        PumpMessages(200);
    }

    WidgetEditor& Editor() { return *mWindow->GetEditor(); }
    WidgetEditorCatalogPanel& Catalog() { return *Editor().GetCatalogPanel(); }
    WidgetEditorAdvancedPanel& Advanced() { return *Editor().GetAdvancedPanel(); }
    template <class T = SmartComponent> T& Find(const std::string& name)
    {
        return dynamic_cast<T&>(*Editor().FindChild(name, true));
    }
    std::string ModuleGuiFile() const
    {
        return RemoveExtension(GetFileNameFromPath(Resources::GetInstance().GetModulePath())) + "_gui.xml";
    }

    /// A click as the mouse would make it, in the middle of the component.
    static void Click(juce::Component& component)
    {
        const juce::Point<float> at = component.getLocalBounds().getCentre().toFloat();
        juce::MouseInputSource source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent down(source, at, juce::ModifierKeys::leftButtonModifier,
                                    juce::MouseInputSource::defaultPressure, 0, 0, 0, 0, &component,
                                    &component, now, at, now, 1, false);
        component.mouseDown(down);
        const juce::MouseEvent up(source, at, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                                  0, 0, 0, 0, &component, &component, now, at, now, 1, false);
        component.mouseUp(up);
    }

    /// The tiles the grid shows, in order.
    std::vector<WidgetTemplateComponent*> ShownTiles()
    {
        std::vector<WidgetTemplateComponent*> tiles;
        SmartComponent& grid = *Catalog().GetGrid();
        for (std::size_t i = 0; i < grid.GetSmartChildCount(); ++i)
            if (auto* tile = dynamic_cast<WidgetTemplateComponent*>(grid.GetSmartChildAt(i)))
                tiles.push_back(tile);
        return tiles;
    }
    WidgetTemplateComponent& ShownTile(const std::string& name)
    {
        for (WidgetTemplateComponent* tile : ShownTiles())
            if (tile->GetEntry().mName == name)
                return *tile;
        ADD_FAILURE() << "no tile " << name;
        return *ShownTiles().front();
    }
    std::vector<std::string> ShownNames()
    {
        std::vector<std::string> names;
        for (WidgetTemplateComponent* tile : ShownTiles())
            names.push_back(tile->GetEntry().mName);
        return names;
    }

    void Screenshot(const std::string& name)
    {
        PumpMessages(150);
        const juce::Image image = mWindow->createComponentSnapshot(mWindow->getLocalBounds());
        SavePng(image, name);
    }

    static std::string EditorText(CodeBox& box) { return box.GetEditor().getText().toStdString(); }
    static void PressReturn(CodeBox& box)
    {
        box.GetEditor().keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    }

    Quenmar::Testing::SingletonLogCapture mLog{kLogConfiguration};
    SmartComponent mInstrumentRoot{"instrument"};
    PlainBuilder mInstrumentBuilder{&mInstrumentRoot};
    InstrumentPresetManager mPresetManager;
    std::vector<std::string> mPreviews;
    /// The advanced panel's previewer, while the window lives.
    FilePreviewer* mAreaPreviewer = nullptr;
    int mCloseRequests = 0;
    std::unique_ptr<WidgetEditorWindow> mWindow;
};

TEST_F(WidgetEditorWindowTest, CatalogShowsCategoriesThenTemplatesAndOpensOne)
{
    Open();
    EXPECT_EQ(mWindow->getName(), "Widget Editor");
    EXPECT_TRUE(Find("catalog-panel").isVisible());
    EXPECT_FALSE(Find("advanced-editor-panel").isVisible());
    EXPECT_FALSE(Find("side-panel").isVisible());

    // Categories in folder order, one tile each, all the size of a full row.
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Buttons", "Faders", "Knobs", "Labels", "Panels"}));
    const int gridWidth = Catalog().GetGrid()->getWidth();
    for (WidgetTemplateComponent* tile : ShownTiles())
    {
        EXPECT_EQ(tile->getWidth(), gridWidth / 4 - WidgetEditorCatalogPanel::kSpacing);
        EXPECT_EQ(tile->getHeight(), tile->getWidth());
        // Placed by the grid inside it, clear of each other.
        EXPECT_TRUE(Catalog().GetGrid()->getLocalBounds().contains(tile->getBounds()))
            << tile->GetEntry().mName;
        EXPECT_TRUE(tile->isShowing());
    }
    EXPECT_FALSE(ShownTiles()[0]->getBounds().intersects(ShownTiles()[1]->getBounds()));
    EXPECT_FALSE(Find("catalog-templates-previous-button").isVisible());
    EXPECT_FALSE(Find("catalog-templates-next-button").isVisible());
    EXPECT_FALSE(Find("catalog-templates-back-button").isVisible());
    EXPECT_EQ(FilePreviewer::mFailures, 0);
    // The title shows the name upper-cased, over a live preview.
    WidgetTemplateComponent& buttons = ShownTile("Buttons");
    EXPECT_EQ(buttons.GetTitle()->GetText(), "Buttons");
    EXPECT_EQ(buttons.GetTitle()->GetTextPart().GetCaseMode(), TextDrawable::kCaseUpper);
    EXPECT_GT(buttons.GetPreview()->GetSmartChildCount(), 0u);
    Screenshot("widget_editor_categories.png");

    // A category: its templates, the tiles grown to three a row.
    Click(ShownTile("Labels"));
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Caption", "SectionTitle", "ValueBox"}));
    for (WidgetTemplateComponent* tile : ShownTiles())
        EXPECT_EQ(tile->getWidth(), gridWidth / 3 - WidgetEditorCatalogPanel::kSpacing);
    EXPECT_TRUE(Find("catalog-templates-back-button").isVisible());
    Screenshot("widget_editor_labels.png");
    Click(Find("catalog-templates-back-button"));
    EXPECT_EQ(Catalog().GetCategory(), 0u);
    EXPECT_EQ(Catalog().GetPage(), 0u);
    EXPECT_EQ(ShownTiles().size(), 5u);

    // A template opens in the advanced panel with its styles.
    Click(ShownTile("Buttons"));
    mPreviews.clear();
    Click(ShownTile("Toggle"));
    EXPECT_FALSE(Find("catalog-panel").isVisible());
    EXPECT_TRUE(Find("advanced-editor-panel").isVisible());
    const WidgetTemplate& toggle = ShownTile("Toggle").GetEntry();
    EXPECT_EQ(Advanced().GetComponentText(), toggle.mComponentText);
    ASSERT_EQ(Advanced().GetStyleTexts().size(), 3u);
    auto& componentEditor = Find<CodeBox>("component-editor");
    auto& styleEditor = Find<CodeBox>("style-editor");
    EXPECT_EQ(EditorText(componentEditor), toggle.mComponentText);
    EXPECT_EQ(EditorText(styleEditor), toggle.mStyleTexts[0]);
    EXPECT_EQ(Find("style-editor-button-notifications").GetText(), "3");
    EXPECT_TRUE(Find("style-editor-button-notifications").isVisible());
    EXPECT_TRUE(Find("style-editor-previous").isVisible());
    EXPECT_TRUE(Find("style-editor-next").isVisible());
    EXPECT_TRUE(Find("erase-all-button").isVisible());
    // No GUI file behind a template: nothing to save into.
    EXPECT_FALSE(Find("component-editor-save").isVisible());
    EXPECT_FALSE(Find("style-editor-save").isVisible());
    std::string opened = toggle.mComponentText;
    for (const std::string& style : toggle.mStyleTexts)
        opened += "|" + style;
    EXPECT_NE(std::find(mPreviews.begin(), mPreviews.end(), opened), mPreviews.end());
    EXPECT_GT(Find("widget-previewer").GetSmartChildCount(), 0u);
    Screenshot("widget_editor_advanced.png");

    // Paging through the styles stops at both ends.
    for (int i = 0; i < 3; ++i)
        Click(Find("style-editor-next"));
    EXPECT_EQ(Advanced().GetStyleIndex(), 2u);
    EXPECT_EQ(EditorText(styleEditor), toggle.mStyleTexts[2]);
    for (int i = 0; i < 3; ++i)
        Click(Find("style-editor-previous"));
    EXPECT_EQ(Advanced().GetStyleIndex(), 0u);

    // Return takes the edited texts into the preview, without saving.
    const std::string editedStyle =
        R"(<predefined-style title="TemplateToggle:TemplateButtonBase" text-active="Locked"/>)";
    styleEditor.GetEditor().setText(editedStyle);
    mPreviews.clear();
    PressReturn(styleEditor);
    // The editor tells its listeners through a message of its own.
    ASSERT_TRUE(PumpMessagesUntil([this] { return !mPreviews.empty(); }));
    ASSERT_EQ(mPreviews.size(), 1u);
    EXPECT_NE(mPreviews.back().find("Locked"), std::string::npos);
    Click(Find("style-editor-next"));
    Click(Find("style-editor-previous"));
    EXPECT_EQ(EditorText(styleEditor), editedStyle);
    EXPECT_FALSE(Advanced().Save(true));

    // Erase all: the preview area is empty and says so.
    Click(Find("erase-all-button"));
    EXPECT_EQ(Find("widget-previewer").GetSmartChildCount(), 0u);
    EXPECT_EQ(Find("widget-previewer").GetText(), "No widget to show");
    EXPECT_EQ(EditorText(componentEditor), "");
    EXPECT_FALSE(Find("erase-all-button").isVisible());
    EXPECT_FALSE(Find("style-editor-button-notifications").isVisible());
    Screenshot("widget_editor_erased.png");

    // The tabs switch between the panels; the catalog keeps its category.
    Click(Find("open-templates-panel-button"));
    EXPECT_TRUE(Find("catalog-panel").isVisible());
    EXPECT_FALSE(Find("advanced-editor-panel").isVisible());
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Momentary", "Tab", "Toggle"}));
    Click(Find("open-advanced-editor-panel-button"));
    EXPECT_TRUE(Find("advanced-editor-panel").isVisible());
    EXPECT_EQ(mCloseRequests, 0);
}

// Erase all, and a preview that breaks off with an error, empty the preview
// area through its previewer: the builder of the preview goes with its
// widgets, so nothing reaches a deleted widget through it (ASan tells a
// lookup of a freed one), and closing the editor afterwards is clean.
TEST_F(WidgetEditorWindowTest, EmptiedPreviewAreaLeavesNoBuilderOnItsWidgets)
{
    Open();
    ASSERT_NE(mAreaPreviewer, nullptr);
    Click(Find(WidgetEditor::kAdvancedTab));
    SmartComponent& area = Find(WidgetEditorAdvancedPanel::kPreviewArea);
    const std::string shown = R"(<smartcomponent title="Shown" x="0" y="0" w="40" h="20"/>)";
    const std::string broken =
        std::string(R"(<smartcomponent title="Shown" x="0" y="0" w="40" h="20" text=")") +
        FilePreviewer::kBreakOff + R"("/>)";
    struct EmptyCase
    {
        const char* mName;
        std::function<void()> mEmpty;
        const char* mShown;
    };
    const EmptyCase cases[] = {
        {"erase all", [this] { Click(Find(WidgetEditorAdvancedPanel::kEraseAll)); }, "No widget to show"},
        {"broken preview",
         [this, &broken]
         {
             Advanced().SetTemplateTexts(broken, {});
             Advanced().Preview({});
         },
         "The preview broke off"},
    };
    for (const EmptyCase& c : cases)
    {
        Advanced().SetTemplateTexts(shown, {});
        Advanced().ShowComponent();
        Advanced().Preview({});
        ASSERT_NE(area.FindChild("Shown", true), nullptr) << c.mName;
        ASSERT_EQ(mAreaPreviewer->Lookup("Shown"), area.FindChild("Shown", true)) << c.mName;
        c.mEmpty();
        EXPECT_EQ(area.GetSmartChildCount(), 0u) << c.mName;
        // A builder left over would hand out the freed widget.
        ASSERT_FALSE(mAreaPreviewer->Holds("Shown")) << c.mName;
        EXPECT_EQ(mAreaPreviewer->Lookup("Shown"), nullptr) << c.mName;
        EXPECT_EQ(area.GetText(), c.mShown) << c.mName;
    }
    EXPECT_EQ(mLog.LinesWith("preview failed: The preview broke off"), 1);
    mWindow.reset();
}

// The generated catalog on measured figures: every template builds, and its
// widget lies inside its tile, clear of the title strip, with a title that
// reads whole in the strip.
TEST_F(WidgetEditorWindowTest, EveryGeneratedTemplateBuildsInsideItsTile)
{
    Open();
    std::vector<std::string> categories = ShownNames();
    ASSERT_GE(categories.size(), 2u);
    std::size_t checked = 0;
    for (const std::string& category : categories)
    {
        Click(ShownTile(category));
        ASSERT_FALSE(ShownTiles().empty()) << category;
        for (WidgetTemplateComponent* tile : ShownTiles())
        {
            const std::string& name = tile->GetEntry().mName;
            SmartComponent& preview = *tile->GetPreview();
            ASSERT_GT(preview.GetSmartChildCount(), 0u) << category << "/" << name;
            const juce::Rectangle<int> widget = preview.GetSmartChildAt(0)->getBounds();
            EXPECT_FALSE(widget.isEmpty()) << name;
            EXPECT_TRUE(tile->getLocalBounds().contains(widget)) << name << " " << widget.toString();
            EXPECT_GE(widget.getY(), WidgetTemplateComponent::kTitleHeight) << name;
            EXPECT_LE(widget.getBottom(), tile->getHeight() - WidgetTemplateComponent::kTitleHeight) << name;
            const juce::Font font =
                tile->GetTitle()->GetTextPart().GetFont().withHeight(WidgetTemplateComponent::kTitleFontSize);
            EXPECT_LE(font.getStringWidthFloat(juce::String(name).toUpperCase()),
                      static_cast<float>(WidgetTemplateComponent::kTitleWidth))
                << name;
            ++checked;
        }
        Click(Find("catalog-templates-back-button"));
    }
    EXPECT_EQ(FilePreviewer::mFailures, 0);
    EXPECT_GE(checked, 2 * categories.size());
    Click(ShownTile("Knobs"));
    Screenshot("widget_editor_knobs.png");
}

TEST_F(WidgetEditorWindowTest, TileBrightensUnderThePointerAndComesBack)
{
    struct BrightCase
    {
        std::uint32_t mColour;
        std::uint32_t mBrighter;
    };
    // Each channel keeps 5/7 of its distance to white; alpha stays.
    for (const BrightCase& c : {BrightCase{0x553C3A45, 0x5573727A}, BrightCase{0x22FFFFFF, 0x22FFFFFF},
                                BrightCase{0x33CCCCCC, 0x33DADADA}, BrightCase{0xFF000000, 0xFF484848}})
        EXPECT_EQ(WidgetTemplateComponent::Brighter(juce::Colour(c.mColour)).getARGB(), c.mBrighter)
            << std::hex << c.mColour;

    Open();
    WidgetTemplateComponent& tile = *ShownTiles().front();
    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0,
                                 &tile, &tile, juce::Time(), {}, juce::Time(), 1, false);
    EXPECT_EQ(tile.GetBackground().GetColour().getARGB(), WidgetTemplateComponent::kBackground);
    tile.onSmartComponentMouseEnter(&tile, event);
    EXPECT_EQ(tile.GetBackground().GetColour().getARGB(), 0x5573727Au);
    EXPECT_EQ(tile.GetBorderPart().GetColour().getARGB(), 0x33DADADAu);
    tile.onSmartComponentMouseExit(&tile, event);
    EXPECT_EQ(tile.GetBackground().GetColour().getARGB(), WidgetTemplateComponent::kBackground);
    EXPECT_EQ(tile.GetBorderPart().GetColour().getARGB(), WidgetTemplateComponent::kBorderColour);
}

TEST_F(WidgetEditorWindowTest, NineTemplatesMakeTwoPagesOfEqualTiles)
{
    const fs::path folder = mResources / "gui_xml" / "widgetEditorTemplatesGenerated";
    fs::remove_all(folder);
    for (int i = 1; i <= 9; ++i)
        WriteFile(folder / "Many" / ("T" + std::to_string(i) + ".xml"),
                  "<button title=\"B\" x=\"0\" y=\"0\" w=\"40\" h=\"20\"/>");
    WriteFile(folder / "Other" / "Only.xml", "<button title=\"O\" x=\"0\" y=\"0\" w=\"40\" h=\"20\"/>");
    Open();
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Many", "Other"}));
    Click(ShownTile("Many"));
    EXPECT_EQ(Catalog().GetPageCount(), 2u);
    EXPECT_EQ(ShownTiles().size(), 8u);
    const int size = ShownTiles().front()->getWidth();
    EXPECT_FALSE(Find("catalog-templates-previous-button").isVisible());
    EXPECT_TRUE(Find("catalog-templates-next-button").isVisible());
    Click(Find("catalog-templates-next-button"));
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"T9"}));
    EXPECT_EQ(ShownTiles().front()->getWidth(), size);
    EXPECT_TRUE(Find("catalog-templates-previous-button").isVisible());
    EXPECT_FALSE(Find("catalog-templates-next-button").isVisible());
    // Next on the last page stays there.
    Catalog().onSmartComponentClicked(&Find("catalog-templates-next-button"),
                                      juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {},
                                                       {}, 0, 0, 0, 0, 0, nullptr, nullptr, juce::Time(), {},
                                                       juce::Time(), 1, false));
    EXPECT_EQ(Catalog().GetPage(), 1u);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"T9"}));
    Click(Find("catalog-templates-back-button"));
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Many", "Other"}));
}

TEST_F(WidgetEditorWindowTest, EmptyTemplateFolderShowsNoTilesAndNoButtons)
{
    fs::remove_all(mResources / "gui_xml" / "widgetEditorTemplatesGenerated");
    Open();
    EXPECT_TRUE(ShownTiles().empty());
    EXPECT_FALSE(Find("catalog-templates-previous-button").isVisible());
    EXPECT_FALSE(Find("catalog-templates-next-button").isVisible());
    EXPECT_FALSE(Find("catalog-templates-back-button").isVisible());
}

// The instrument's GUI: a main file with the styles and a sub-file with a
// component; the component's child uses a style that inherits another. The
// element search reads files under a "rootnode" root.
constexpr const char* kInstrumentMain = R"(<rootnode>
  <predefined-styles>
    <predefined-style title="Big:Base" bg-color="FF303030"/>
    <predefined-style title="Base" text-color="FFE0E0E0"/>
  </predefined-styles>
  <components x="0" y="0" w="400" h="300">
    <smartcomponent title="Plain" x="0" y="0" w="10" h="10"/>
    <smartcomponent title="Single" x="0" y="0" w="10" h="10" predefined-style="Base"/>
    <xmlfile_component filename="gui_xml/section.xml"/>
  </components>
</rootnode>
)";
constexpr const char* kInstrumentSection = R"(<rootnode>
  <components>
    <smartcomponent title="Section" x="0"  y="0" w="200" h="100">
      <button title="Section_Button" x="10" y="10" w="60" h="20" predefined-style="Big" text="Go"/>
    </smartcomponent>
  </components>
</rootnode>
)";

TEST_F(WidgetEditorWindowTest, InstrumentComponentIsLoadedEditedAndSavedIntoItsOwnFile)
{
    const std::string mainPath = (mResources / ModuleGuiFile()).string();
    WriteFile(mainPath, kInstrumentMain);
    const std::string sectionPath = (mResources / "gui_xml" / "section.xml").string();
    WriteFile(sectionPath, kInstrumentSection);
    Open();
    Click(Find("open-advanced-editor-panel-button"));

    Advanced().Clear();
    Advanced().LoadComponent("Section");
    Advanced().ShowComponent();
    EXPECT_EQ(Advanced().GetComponentRecord().mFileName, "gui_xml/section.xml");
    EXPECT_EQ(Find("component-editor-filename").GetText(), "gui_xml/section.xml");
    ASSERT_EQ(Advanced().GetStyleTexts().size(), 2u);
    EXPECT_NE(Advanced().GetStyleTexts()[0].find("Big:Base"), std::string::npos);
    EXPECT_NE(Advanced().GetStyleTexts()[1].find("title=\"Base\""), std::string::npos);
    EXPECT_EQ(Find("style-editor-button-notifications").GetText(), "2");
    EXPECT_EQ(Find("style-editor-filename").GetText(), ModuleGuiFile());
    for (const char* shown : {"component-editor-save", "style-editor-save", "style-editor-previous",
                              "style-editor-next", "erase-all-button"})
        EXPECT_TRUE(Find(shown).isVisible()) << shown;
    Advanced().Preview(Advanced().GetComponentRecord().mAliases);
    EXPECT_EQ(FilePreviewer::mFailures, 0);
    EXPECT_GT(Find("widget-previewer").GetSmartChildCount(), 0u);
    Screenshot("widget_editor_instrument_component.png");

    // Saving the unchanged texts keeps both files byte for byte.
    const std::string mainBefore = xml_tools::ReadFileToString(mainPath);
    EXPECT_TRUE(Advanced().Save(true));
    EXPECT_TRUE(Advanced().Save(false));
    EXPECT_EQ(xml_tools::ReadFileToString(sectionPath), kInstrumentSection);
    EXPECT_EQ(xml_tools::ReadFileToString(mainPath), mainBefore);

    // An edited component goes into the section file, the main file stays.
    auto& componentEditor = Find<CodeBox>("component-editor");
    std::string edited = EditorText(componentEditor);
    edited.replace(edited.find("text=\"Go\""), 9, "text=\"Stop\"");
    componentEditor.GetEditor().setText(edited);
    EXPECT_TRUE(Advanced().Save(true));
    EXPECT_NE(xml_tools::ReadFileToString(sectionPath).find("text=\"Stop\""), std::string::npos);
    EXPECT_EQ(xml_tools::ReadFileToString(mainPath), mainBefore);
    // The stored text is what was loaded; saving does not change it.
    EXPECT_NE(Advanced().GetComponentText().find("text=\"Go\""), std::string::npos);

    // The second style saves into the main file.
    Click(Find("style-editor-next"));
    Find<CodeBox>("style-editor")
        .GetEditor()
        .setText(R"(<predefined-style title="Base" text-color="FF00FF00"/>)");
    EXPECT_TRUE(Advanced().Save(false));
    EXPECT_NE(xml_tools::ReadFileToString(mainPath).find("FF00FF00"), std::string::npos);

    // Broken text: refused, the file stays.
    const std::string sectionBefore = xml_tools::ReadFileToString(sectionPath);
    componentEditor.GetEditor().setText("<smartcomponent title=\"Section\"");
    Click(Find("component-editor-save"));
    EXPECT_EQ(xml_tools::ReadFileToString(sectionPath), sectionBefore);
    EXPECT_GE(mLog.LinesWith("Widget editor: not saved into gui_xml/section.xml"), 1);

    // A catalog template shown over the component: saving is refused.
    Advanced().SetTemplateTexts(R"(<button title="Section" x="0" y="0" w="1" h="1"/>)", {});
    Advanced().ShowComponent();
    componentEditor.GetEditor().setText(R"(<button title="Section" x="0" y="0" w="1" h="1"/>)");
    EXPECT_FALSE(Advanced().Save(true));
    EXPECT_EQ(xml_tools::ReadFileToString(sectionPath), sectionBefore);
}

TEST_F(WidgetEditorWindowTest, StyleButtonsFollowTheNumberOfStyles)
{
    WriteFile(mResources / ModuleGuiFile(), kInstrumentMain);
    WriteFile(mResources / "gui_xml" / "section.xml", kInstrumentSection);
    Open();
    struct StyleCase
    {
        const char* mComponent;
        bool mCountShown;
        const char* mCount;
        bool mPagesShown;
    };
    for (const StyleCase& c : {StyleCase{"Plain", false, "", false}, StyleCase{"Single", true, "1", false},
                               StyleCase{"Section", true, "2", true}})
    {
        Advanced().Clear();
        Advanced().LoadComponent(c.mComponent);
        Advanced().ShowComponent();
        EXPECT_EQ(Find("style-editor-button-notifications").isVisible(), c.mCountShown) << c.mComponent;
        EXPECT_EQ(Find("style-editor-button-notifications").GetText(), c.mCount) << c.mComponent;
        EXPECT_EQ(Find("style-editor-previous").isVisible(), c.mPagesShown) << c.mComponent;
        EXPECT_EQ(Find("style-editor-next").isVisible(), c.mPagesShown) << c.mComponent;
        EXPECT_EQ(Find("style-editor-save").isVisible(), c.mCountShown) << c.mComponent;
        EXPECT_TRUE(Find("component-editor-save").isVisible()) << c.mComponent;
    }
    // A template with fewer styles opened over the last style of a component:
    // paging starts again at its first style and stays within its styles.
    Click(Find("style-editor-next"));
    EXPECT_EQ(Advanced().GetStyleIndex(), 1u);
    const std::string style = R"(<predefined-style title="Only" bg-color="FF000000"/>)";
    Advanced().SetTemplateTexts(R"(<button title="T" x="0" y="0" w="40" h="20"/>)", {style});
    Advanced().ShowComponent();
    EXPECT_EQ(Advanced().GetStyleIndex(), 0u);
    Click(Find("style-editor-previous"));
    Click(Find("style-editor-next"));
    EXPECT_EQ(Advanced().GetStyleIndex(), 0u);
    EXPECT_EQ(EditorText(Find<CodeBox>("style-editor")), style);
    // The kept records cannot be saved into from a template: the style save is refused.
    EXPECT_FALSE(Advanced().Save(false));

    // A name that is in no GUI file loads nothing and is logged.
    Advanced().Clear();
    Advanced().LoadComponent("Absent");
    Advanced().ShowComponent();
    EXPECT_FALSE(Find("component-editor-save").isVisible());
    EXPECT_EQ(mLog.LinesWith("no component Absent"), 1);
}

TEST_F(WidgetEditorWindowTest, BrokenGuiFileIsLoggedAndTheWindowAsksToClose)
{
    const fs::path gui = mResources / "gui_xml" / WidgetEditorWindow::kGuiFileName;
    const std::string generated = xml_tools::ReadFileToString(gui.string());
    struct BrokenCase
    {
        const char* mName;
        std::string mText;
    };
    std::string missing = generated;
    missing.replace(missing.find("title=\"style-editor\""), 20, "title=\"other-editor\"");
    std::string wrongType = generated;
    wrongType.replace(wrongType.find("<button title=\"erase-all-button\""), 7, "<smartcomponent");
    const std::vector<BrokenCase> cases = {
        {"no file", ""},
        {"not XML", "<gui><components>"},
        {"a component missing", missing},
        {"a button of another kind", wrongType},
    };
    for (const BrokenCase& c : cases)
    {
        if (c.mText.empty())
            fs::remove(gui);
        else
            WriteFile(gui, c.mText);
        mCloseRequests = 0;
        mWindow = std::make_unique<WidgetEditorWindow>(&mPresetManager, Services());
        EXPECT_FALSE(mWindow->IsGuiBuilt()) << c.mName;
        EXPECT_EQ(mWindow->GetEditor(), nullptr) << c.mName;
        // The owner is asked after the construction, never inside it.
        mWindow->SetCloseCallback([this] { ++mCloseRequests; });
        EXPECT_EQ(mCloseRequests, 0) << c.mName;
        EXPECT_TRUE(PumpMessagesUntil([this] { return mCloseRequests == 1; })) << c.mName;
        mWindow.reset();
    }
    EXPECT_EQ(mLog.LinesWith("Build ui failed for file " + gui.string()), 4);
    EXPECT_GE(mLog.LinesWith("Component \"style-editor\" not found."), 1);
    EXPECT_GE(mLog.LinesWith("Component \"erase-all-button\" not found."), 1);
    // The request of a window that went first is dropped.
    fs::remove(gui);
    mCloseRequests = 0;
    mWindow = std::make_unique<WidgetEditorWindow>(&mPresetManager, Services());
    mWindow->SetCloseCallback([this] { ++mCloseRequests; });
    mWindow.reset();
    PumpMessages(100);
    EXPECT_EQ(mCloseRequests, 0);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
