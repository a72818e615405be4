// The component and action tag factories: the tag hash, every tag of both
// composed tables reaching its own row and making an object (a stand-in,
// with its warning, where the row names a class this build does not have),
// and a node builder that knows only the rows it is given.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "NodeTestSupport.h"
#include "../DeclarativeBinding/FakeParameterController.h"
#include "Editor/Tags/ComposedTags.h"
#include "Editor/Builder/Nodes/TagTable.h"
#include "DeclarativeUI/StandIns.h"
#include "Editor/Builder/Nodes/TagHash.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

TEST(TagHash, AddsBytesAsSignedValuesAndWrapsModulo64Bits)
{
    EXPECT_EQ(TagHash("led"), 193498042u);
    EXPECT_EQ(TagHash("knob"), 6385409711u);
    EXPECT_EQ(TagHash("layout"), 0x000006530AEBB323u);
    EXPECT_EQ(TagHash("tabbed_group"), 0xDB6F80A15F93A5D3u);
    EXPECT_EQ(TagHash("\xE9"), 177550u);
    EXPECT_EQ(TagHash("\xC8"), 5381u * 33u - 56u);
}

TEST(ComponentTagTable, EveryTagHasItsOwnRowAndNoTwoTagsShareAHash)
{
    const std::vector<ComponentTagRow>& rows = ComposedTagTable().GetComponentRows();
    EXPECT_EQ(rows.size(), 236u);
    std::set<std::uint64_t> hashes;
    for (const ComponentTagRow& row : rows)
    {
        EXPECT_EQ(ComposedTagTable().FindComponentRow(row.mTag), &row) << row.mTag;
        EXPECT_TRUE(hashes.insert(TagHash(row.mTag)).second) << row.mTag;
        if (row.mKnownHash == 0)
            continue;
        EXPECT_EQ(ComposedTagTable().FindComponentRowByHash(row.mKnownHash), &row) << row.mTag;
        EXPECT_TRUE(hashes.insert(row.mKnownHash).second) << row.mTag << " (known hash)";
    }
    EXPECT_EQ(ComposedTagTable().FindComponentRow(""), nullptr);
    EXPECT_EQ(ComposedTagTable().FindComponentRow("LED"), nullptr);
    EXPECT_EQ(ComposedTagTable().FindComponentRow("mcbfilebrowser"), nullptr);
}

TEST(ComponentTagTable, WidgetsKnownElsewhereOnlyByTagHashAreFoundByThatHashAndByOurTag)
{
    constexpr const char* kBasicRegen = "MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>";
    constexpr const char* kLoopableRegen = "MsegRegenDrawingFeature<LoopableMultipointEnvelopEditor>";
    constexpr const char* kRangeDisplay = "FreePianoRollRangeDisplay<1024>";
    struct ByHash
    {
        std::uint64_t mHash;
        const char* mClassName;
    };
    for (const ByHash& wanted :
         {ByHash{0x3259FD741BEAF1ECu, kBasicRegen}, ByHash{0xFC44418AFF73A1BAu, kLoopableRegen},
          ByHash{0x3DAF928D11527387u, kRangeDisplay}})
    {
        const ComponentTagRow* row = ComposedTagTable().FindComponentRowByHash(wanted.mHash);
        ASSERT_NE(row, nullptr) << wanted.mClassName;
        EXPECT_STREQ(row->mClassName, wanted.mClassName);
    }
    struct ByText
    {
        const char* mTag;
        const char* mClassName;
    };
    for (const ByText& wanted : {ByText{"mseg-regen-multisegment", kBasicRegen},
                                 ByText{"mseg-regen-loopablemultisegment", kLoopableRegen},
                                 // Our range display tag is a text of the hash others use.
                                 ByText{"freepianoroll-rangedisplay", kRangeDisplay},
                                 ByText{"multisegment", "BasicMultiPointEnvelopEditor"},
                                 ByText{"mseg-regen", nullptr}, ByText{"Mseg-regen-multisegment", nullptr}})
    {
        const ComponentTagRow* row = ComposedTagTable().FindComponentRow(wanted.mTag);
        if (wanted.mClassName == nullptr)
        {
            EXPECT_EQ(row, nullptr) << wanted.mTag;
            continue;
        }
        ASSERT_NE(row, nullptr) << wanted.mTag;
        EXPECT_STREQ(row->mClassName, wanted.mClassName) << wanted.mTag;
    }
    EXPECT_EQ(TagHash("freepianoroll-rangedisplay"), 0x3DAF928D11527387u);
    EXPECT_EQ(ComposedTagTable().FindComponentRowByHash(0), nullptr);
}

TEST(ActionTagTable, EveryTagHasItsOwnRowAndNoTwoTagsShareAHash)
{
    const std::vector<ActionTagRow>& rows = ComposedTagTable().GetActionRows();
    EXPECT_EQ(rows.size(), 46u);
    std::set<std::uint64_t> hashes;
    for (const ActionTagRow& row : rows)
    {
        EXPECT_EQ(ComposedTagTable().FindActionRow(row.mTag), &row) << row.mTag;
        EXPECT_TRUE(hashes.insert(TagHash(row.mTag)).second) << row.mTag;
    }
    EXPECT_EQ(ComposedTagTable().FindActionRow(""), nullptr);
    EXPECT_EQ(ComposedTagTable().FindActionRow("Layout"), nullptr);
}

/// The tags whose widgets refuse an element without their required
/// attributes (a bound parameter, a custom component) or, for the views that
/// always bind parameters, without the registry's parameter controllers.
const std::set<std::string> kNeedsAttributesTags = {"led",
                                                    "presetmultiloader",
                                                    "browsercombobox",
                                                    "pianoroll",
                                                    "velocityroll",
                                                    "modulation-curve",
                                                    "opengl_knob",
                                                    "opengl_oscilloscope",
                                                    "oscilloscope",
                                                    "partialselector",
                                                    "ribbon",
                                                    "trance-gate-sequencer-editor",
                                                    "MCBFileBrowser",
                                                    "MCBDispatcher",
                                                    "MCBToolbarPresetBrowser",
                                                    "copyblockcomp",
                                                    "sampleloader",
                                                    "samplebrowser",
                                                    "newsamplebrowser",
                                                    "samplewaveformviewer",
                                                    "samplemarker",
                                                    "dispersion_panel",
                                                    "scales",
                                                    "draggable_slot",
                                                    "draggable_slot_container",
                                                    "undosystemdisplaylist",
                                                    "simplefilledcomponent",
                                                    "smartfilledcomponent",
                                                    "editablesmartfilledcomponent",
                                                    "smartfilledtypes",
                                                    "smartfilledwithimage",
                                                    "smartfilledbankimage",
                                                    "smartfilledbanklist",
                                                    "smartfilledicon",
                                                    "activefilterscomponent",
                                                    "custom-shaped-component",
                                                    "presetbrowserresultlistheader",
                                                    "step-sequencer",
                                                    "multisegment",
                                                    "freepianoroll",
                                                    "freevelocityroll",
                                                    "mseg-regen-multisegment",
                                                    "mseg-regen-loopablemultisegment",
                                                    "adsrenvelope",
                                                    "envelopeeditor",
                                                    "envelopemixer",
                                                    "reverb-screen",
                                                    "param-eq",
                                                    "rhythmic-pattern-editor",
                                                    "paramdata-functioneditor",
                                                    "histogram",
                                                    "vumeter",
                                                    "imagevumeter",
                                                    "dynalist",
                                                    "file_navigator",
                                                    "paramtext",
                                                    "softvumeter",
                                                    "vumeterclip",
                                                    "vumeterpeak",
                                                    "combobox",
                                                    "combobox-custom",
                                                    "knob",
                                                    "fader",
                                                    "double_knob",
                                                    "double_fader",
                                                    "hoverable_knob",
                                                    "joystick",
                                                    "joystick-path",
                                                    "window",
                                                    "filterscreen_comb",
                                                    "eq_spectrum",
                                                    "filterscreen_lofi",
                                                    "dialog",
                                                    "okcanceldialog",
                                                    "circularstatusbar",
                                                    "cablemanager",
                                                    "cableoutput",
                                                    "effect-pedals",
                                                    "modulemanager",
                                                    "stackable_cableoutput",
                                                    "stomp-cable",
                                                    "stomps",
                                                    "soft-keyboard",
                                                    "rangeselector",
                                                    "param-label",
                                                    "liveclock",
                                                    "cpumeter",
                                                    "modbutton",
                                                    "spinner",
                                                    "velmora-wavedrawer",
                                                    "localpresetcombobrowser_controlled",
                                                    "velocitycurveeditor",
                                                    "notecurveeditor",
                                                    "keyboard",
                                                    "sample-missing-popup",
                                                    "keyboardselector",
                                                    "eight-positions-keyboard",
                                                    "highlightcontainer",
                                                    "highlight_overlay",
                                                    "timeruler",
                                                    "loopablemultisegment",
                                                    "modulation_drag_source",
                                                    "modulation_drag_dest",
                                                    "source-editor-with-slots",
                                                    "source-editor-with-matrix",
                                                    "destination-editor-with-slots",
                                                    "destination-editor-with-matrix",
                                                    "midiassignmentresultlist",
                                                    "midiassignmentresultlistheader",
                                                    "pack-info-viewer",
                                                    "purchasablepacksfilter",
                                                    "soundstore",
                                                    "presetbrowserresultlist",
                                                    "storeresultlist",
                                                    "storeresultlistheader",
                                                    "zoomablecomponent",
                                                    "zoomableheader",
                                                    "streamfeedbacktracer",
                                                    "spectrum",
                                                    "distortion-screen",
                                                    "glower",
                                                    "grainshapescreen",
                                                    "highlightmenu",
                                                    "matrixline",
                                                    "syncedtimeruler",
                                                    "trancegateshapescreen",
                                                    "vocalfilter",
                                                    "xypad",
                                                    "xyparameterpin",
                                                    "cursor",

                                                    "env-follower-visualizer",
                                                    "circular-bands-view",
                                                    "filterscreen_ovalis",
                                                    "filterscreen_zeta20",
                                                    "filterscreen_multimode",
                                                    "filterscreen_surgeon",
                                                    "filterscreen_cluster",
                                                    "filterscreen_formant",
                                                    "filterscreen_phaser",
                                                    "multibandeq",
                                                    "feedbacktracer"};

/// The tags whose widgets need the preset browser's controller, which this
/// builder has none of: they raise a runtime error.
const std::set<std::string> kNeedsBrowserTags = {"liveplaylistpanel", "tagslistcomponent",
                                                 "search-result-dialog", "smartsearchbarpresetbrowser",
                                                 "preset-viewer"};

/// The tags whose creators stand in for their widget without that controller,
/// so that the rest of a GUI still builds.
const std::set<std::string> kStandsInWithoutBrowserTags = {"presetbrowser", "newplaylistbutton",
                                                           "playlistcomponent", "playlistsmenu"};

/// Whether the builder makes the row's own class here: a row without a
/// creator names a class this build does not have.
bool MakesItsOwnClass(const ComponentTagRow& row)
{
    return row.mCreate != nullptr && kStandsInWithoutBrowserTags.count(row.mTag) == 0;
}

/// Whether the row's widget reads its child elements itself.
bool ReadsItsChildren(const ComponentTagRow& row)
{
    return (row.mFlags & ComponentTagFlags::kClearsChildren) != 0;
}

/// The actions that refuse an element without their required attributes.
const std::set<std::string> kActionsNeedingAttributes = {
    "expression", "localpresetmanager", "modulationmanager", "abcomparison", "function-generator",
    "unisonpolyconstrainer", "msegpanelmanager", "knob-mover", "animation",
    // A sliding group needs its parameter; the animators' layouts need their component's children.
    "sliding_tabbed_group",
    // The converters need their type.
    "discrete_signal_converter", "discrete_constant_converter", "discrete_param_converter",
    // The mouse dispatcher needs its mask.
    "mouse_dispatcher",
    // The block modifier needs its blocks.
    "param_block_modifier",
    // The data dispatcher needs its destination.
    "data_dispatcher", "linkedcompparamdispatcher", "param_copier", "env_tabbed_group",
    "envelopepanelmanager",
    // The drag auto-scroll needs its editor and ruler, the block selector its
    // blocks, the copy selector its parameters and icons.
    "mouseboundsscroll", "param_block_selector", "copyselector"};

TEST(ComposedTagTable, TheTestsTagListsNameRegisteredRows)
{
    // A renamed or dropped row must not leave a name here that no row checks.
    for (const std::set<std::string>* tags :
         {&kNeedsAttributesTags, &kNeedsBrowserTags, &kStandsInWithoutBrowserTags})
        for (const std::string& tag : *tags)
            EXPECT_NE(ComposedTagTable().FindComponentRow(tag), nullptr) << tag;
    for (const std::string& tag : kActionsNeedingAttributes)
        EXPECT_NE(ComposedTagTable().FindActionRow(tag), nullptr) << tag;
    // A stand-in by choice has a creator that makes the widget once the controller is there.
    for (const std::string& tag : kStandsInWithoutBrowserTags)
        EXPECT_NE(ComposedTagTable().FindComponentRow(tag)->mCreate, nullptr) << tag;
}

TEST_F(NodeBuilderTest, EveryComponentTagMakesAWidgetAndStandInsSayWhichClassIsMissing)
{
    Node& element = Parse("<any/>");
    for (const ComponentTagRow& row : ComposedTagTable().GetComponentRows())
    {
        const std::string name = std::string("w_") + row.mTag;
        std::uint8_t buildChildren = 1;
        if (kNeedsAttributesTags.count(row.mTag) != 0)
        {
            EXPECT_THROW(mBuilder.CreateComponent(element, row.mTag, name, buildChildren), CException)
                << row.mTag;
            continue;
        }
        if (kNeedsBrowserTags.count(row.mTag) != 0)
        {
            EXPECT_THROW(mBuilder.CreateComponent(element, row.mTag, name, buildChildren), std::runtime_error)
                << row.mTag;
            continue;
        }
        std::unique_ptr<SmartComponent> widget =
            mBuilder.CreateComponent(element, row.mTag, name, buildChildren);
        ASSERT_NE(widget, nullptr) << row.mTag;
        EXPECT_EQ(widget->getName().toStdString(), name);
        EXPECT_EQ(buildChildren, ReadsItsChildren(row) ? 0 : 1) << row.mTag;
        EXPECT_EQ(Logged(std::string("component tag ") + row.mTag + ": " + row.mClassName +
                         " not available in this build; \"" + name + "\""),
                  !MakesItsOwnClass(row))
            << row.mTag;
        // The log view becomes the log's output and leaves none when it goes: the capture comes back.
        widget.reset();
        CLog::GetInstance().SetOutput(&mLog);
    }
}

TEST_F(NodeBuilderTest, TheStoreViewsNameThemselvesWhenThereIsNoStoreController)
{
    Node& element = Parse("<any/>");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"soundstore", "Can't use the SoundStore if there's no SoundStoreController !"},
        {"purchasablepacksfilter", "Can't use PurchasablePacksFilter if there's no SoundStoreController !"}};
    for (const auto& [tag, message] : cases)
    {
        std::uint8_t buildChildren = 1;
        try
        {
            mBuilder.CreateComponent(element, tag, "store view", buildChildren);
            ADD_FAILURE() << tag << " was made without a store controller";
        }
        catch (const CException& error)
        {
            EXPECT_THAT(error.what(), ::testing::StartsWith(message + "(")) << tag;
        }
    }
}

TEST_F(NodeBuilderTest, ViewsLeftOutWithoutTheBrowserControllerSayWhy)
{
    // The builder has no preset manager: each view gets a stand-in, and the log names it and the cause.
    Node& element = Parse("<any/>");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"presetbrowser", "The preset browser left is left out: the preset Browser Controller hasn't "
                          "been created yet"},
        {"playlistcomponent", "[PlaylistComponent] left is left out: The preset Browser Controller "
                              "hasn't been created yet"}};
    for (const auto& [tag, message] : cases)
    {
        std::uint8_t buildChildren = 1;
        const std::unique_ptr<SmartComponent> standIn =
            mBuilder.CreateComponent(element, tag, "left", buildChildren);
        ASSERT_NE(standIn, nullptr) << tag;
        EXPECT_TRUE(Logged(message)) << tag;
    }
}

TEST_F(NodeBuilderTest, EveryActionTagMakesAnAction)
{
    mRegistry.GetComponents()["target"] = mRoot.get();
    // Enough attributes for the actions that read theirs at construction.
    Node& element = Parse(R"(<any component="target" slot_transfered="SignalAllVoid"/>)");
    // The positioning and selection actions name their components otherwise.
    Node& placing =
        Parse(R"(<any parent="target" parent-name="target" comp="target" nb-voices="1"><layouts/></any>)");
    Node& voices = Parse(R"(<any nb-voices="1" param="1"/>)");
    JuceQuenmarLib::Testing::FakeControllerGenerator generator;
    mRegistry.SetParamControllerGenerator(&generator);
    const std::set<std::string> placingTags = {"positionner", "relative-positionner", "groupvoicemanager",
                                               "click_and_drag_selector"};
    for (const ActionTagRow& row : ComposedTagTable().GetActionRows())
    {
        const std::string title = std::string("a_") + row.mTag;
        if (kActionsNeedingAttributes.count(row.mTag) != 0)
        {
            EXPECT_THROW(mBuilder.CreateAction(element, row.mTag, title), CException) << row.mTag;
            continue;
        }
        std::unique_ptr<ISmartComponentListener> action =
            mBuilder.CreateAction(std::string(row.mTag) == "groupvoicemanager" ? voices
                                  : placingTags.count(row.mTag) != 0           ? placing
                                                                               : element,
                                  row.mTag, title);
        ASSERT_NE(action, nullptr) << row.mTag;
        EXPECT_THAT(action->GetListenerName(), ::testing::StartsWith(title));
        if (row.mCreate == nullptr)
        {
            auto* standIn = dynamic_cast<StandInAction*>(action.get());
            ASSERT_NE(standIn, nullptr) << row.mTag;
            EXPECT_EQ(standIn->GetClassName(), row.mClassName);
            EXPECT_TRUE(Logged(std::string("action tag ") + row.mTag + ": " + row.mClassName +
                               " not available in this build"))
                << row.mTag;
        }
    }
    EXPECT_EQ(mBuilder.CreateAction(element, "Layout", "x"), nullptr);
    EXPECT_EQ(mBuilder.CreateAction(element, "", "x"), nullptr);
}

TEST_F(NodeBuilderTest, ActionsOnAComponentNeedThatComponent)
{
    EXPECT_THAT(ErrorOf([this] { mBuilder.CreateAction(Parse("<animation/>"), "animation", "anim"); }),
                ::testing::StartsWith("Attribute (component) required not defined"));
    EXPECT_THAT(
        ErrorOf(
            [this]
            { mBuilder.CreateAction(Parse(R"(<knob-mover component="ghost"/>)"), "knob-mover", "mover"); }),
        ::testing::StartsWith("Widget (ghost) not found on node knob-mover"));
}

/// What the fake rows' creators saw, in call order.
struct FakeCall
{
    std::string mTag;
    std::string mClassName;
    std::string mName;
    const ITagBuildContext* mContext;
    std::string mProductName;
};
std::vector<FakeCall> gFakeCalls;

std::unique_ptr<SmartComponent> FakeWidget(const ComponentCreation& creation)
{
    gFakeCalls.push_back({creation.mTag, creation.mRow.mClassName, creation.mName, &creation.mContext,
                          creation.mContext.GetProductName()});
    return std::make_unique<SmartComponent>(creation.mName);
}

std::unique_ptr<ISmartComponentListener> FakeAction(const ActionCreation& creation)
{
    gFakeCalls.push_back({creation.mTag, creation.mRow.mClassName, creation.mTitle, &creation.mContext,
                          creation.mContext.GetProductName()});
    return MakeStandInAction(creation.mTag, creation.mRow.mClassName, creation.mTitle);
}

/// Takes the tags that start with "fake_family_", as the sliders' folder takes its views.
bool FakeFamily(std::unique_ptr<SmartComponent>& widget, ITagBuildContext& context,
                const rapidxml::xml_node<>& /*element*/, const std::string& tag, const std::string& name,
                std::set<std::string>* usedNames)
{
    if (tag.rfind("fake_family_", 0) != 0)
        return false;
    gFakeCalls.push_back({tag, "FakeFamily", name, &context, context.GetProductName()});
    if (usedNames != nullptr)
        usedNames->insert("FakeFamily");
    widget = std::make_unique<SmartComponent>(name);
    return true;
}

const ComponentTagRow kFakeComponentRows[] = {
    {"fake_panel", "FakePanel", FakeWidget, 0},
    {"fake_reader", "FakeReader", FakeWidget, ComponentTagFlags::kClearsChildren},
    {"fake_missing", "FakeMissing", nullptr, 0},
    // Known elsewhere by the hash of "fake_written_elsewhere" only.
    {"fake_readable", "FakeByHash", FakeWidget, 0, TagHash("fake_written_elsewhere")},
};
const ActionTagRow kFakeActionRows[] = {
    {"fake_action", "FakeAction", FakeAction},
};

class FakeSpanBuilderTest : public NodeBuilderTest
{
protected:
    FakeSpanBuilderTest()
    {
        gFakeCalls.clear();
        mFakeBuilder.SetProductName("Fake Product");
    }
    ~FakeSpanBuilderTest() override { gFakeCalls.clear(); }

    TagTable mFakeTable{{TagSpans{kFakeComponentRows, kFakeActionRows, FakeFamily}}};
    NodeBuilder mFakeBuilder{mRegistry, mFakeTable};
};

TEST_F(FakeSpanBuilderTest, TheNodeBuilderBuildsTheRowsItIsGivenAndPassesItselfAsTheirContext)
{
    mFakeBuilder.BuildComponentsNode(Parse(R"(<components>
        <fake_panel x="0" y="0" w="100" h="100" title="panel">
          <fake_panel x="0" y="0" w="10" h="10" title="inner"/>
        </fake_panel>
        <fake_reader x="0" y="0" w="10" h="10" title="reader">
          <fake_panel x="0" y="0" w="10" h="10" title="unbuilt"/>
        </fake_reader>
        <fake_missing x="0" y="0" w="10" h="10" title="missing"/>
      </components>)"),
                                     *mRoot, 0);
    mFakeBuilder.BuildActionsNode(Parse(R"(<actions><fake_action title="act"/></actions>)"));

    // Document order; the reader's child is left to the reader.
    ASSERT_EQ(gFakeCalls.size(), 4u);
    const std::vector<std::string> names = {"panel", "inner", "reader", "act"};
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(gFakeCalls[i].mName, names[i]);
        EXPECT_EQ(gFakeCalls[i].mContext, &mFakeBuilder);
        EXPECT_EQ(gFakeCalls[i].mProductName, "Fake Product");
    }
    EXPECT_EQ(Component("inner")->getParentComponent(), Component("panel"));
    EXPECT_EQ(Component("unbuilt"), nullptr);
    // A row without a creator still makes its stand-in.
    ASSERT_NE(Component("missing"), nullptr);
    EXPECT_TRUE(Logged("component tag fake_missing: FakeMissing not available in this build"));
}

TEST_F(FakeSpanBuilderTest, TagsOfTheComposedTableAreUnknownToABuilderGivenOtherRows)
{
    EXPECT_NE(ComposedTagTable().FindComponentRow("label"), nullptr);
    EXPECT_THAT(ErrorOf(
                    [this]
                    {
                        mFakeBuilder.BuildComponentsNode(
                            Parse(R"(<components><label x="0" y="0" title="x"/></components>)"), *mRoot, 0);
                    }),
                ::testing::HasSubstr("Node not existing label"));
    EXPECT_EQ(mFakeBuilder.CreateAction(Parse("<signal_dispatcher/>"), "signal_dispatcher", "s"), nullptr);
    EXPECT_EQ(mFakeTable.FindComponentRow("fake_panel"), &mFakeTable.GetComponentRows()[0]);
    EXPECT_EQ(mFakeTable.FindActionRow("fake_action"), &mFakeTable.GetActionRows()[0]);
    EXPECT_TRUE(gFakeCalls.empty());
}

TEST_F(FakeSpanBuilderTest, ARowKnownByAHashIsBuiltFromAnyTagOfThatHashAndFromItsOwnTag)
{
    mFakeBuilder.BuildComponentsNode(Parse(R"(<components>
        <fake_written_elsewhere x="0" y="0" w="10" h="10" title="elsewhere"/>
        <fake_readable x="0" y="0" w="10" h="10" title="readable"/>
        <fake_panel x="0" y="0" w="10" h="10" title="panel"/>
      </components>)"),
                                     *mRoot, 0);
    struct Built
    {
        const char* mTag;
        const char* mClassName;
        const char* mName;
    };
    const std::vector<Built> built = {{"fake_written_elsewhere", "FakeByHash", "elsewhere"},
                                      {"fake_readable", "FakeByHash", "readable"},
                                      {"fake_panel", "FakePanel", "panel"}};
    ASSERT_EQ(gFakeCalls.size(), built.size());
    for (std::size_t i = 0; i < built.size(); ++i)
    {
        // The creator sees the element's own tag text.
        EXPECT_EQ(gFakeCalls[i].mTag, built[i].mTag);
        EXPECT_EQ(gFakeCalls[i].mClassName, built[i].mClassName) << built[i].mTag;
        EXPECT_NE(Component(built[i].mName), nullptr) << built[i].mTag;
    }
    EXPECT_EQ(mFakeTable.FindComponentRowByHash(TagHash("fake_written_elsewhere")),
              &mFakeTable.GetComponentRows()[3]);
    EXPECT_THAT(ErrorOf(
                    [this]
                    {
                        mFakeBuilder.BuildComponentsNode(Parse(R"(<components>
                            <fake_written_elsewherE x="0" y="0" title="near"/></components>)"),
                                                         *mRoot, 0);
                    }),
                ::testing::HasSubstr("Node not existing fake_written_elsewherE"));
    EXPECT_EQ(gFakeCalls.size(), built.size());
}

TEST_F(FakeSpanBuilderTest, ATagNoRowNamesGoesToTheSpansFallbackAndSlidersComeOnlyWithTheirSpan)
{
    mFakeBuilder.BuildComponentsNode(
        Parse(R"(<components><fake_family_one x="0" y="0" w="10" h="10" title="one"/></components>)"), *mRoot,
        0);
    ASSERT_EQ(gFakeCalls.size(), 1u);
    EXPECT_EQ(gFakeCalls[0].mTag, "fake_family_one");
    EXPECT_EQ(gFakeCalls[0].mContext, &mFakeBuilder);
    ASSERT_NE(Component("one"), nullptr);

    // The slider family is the sliders' folder's fallback, not the builder's:
    // a table without their span does not know "slider".
    EXPECT_THAT(
        ErrorOf(
            [this]
            {
                mFakeBuilder.BuildComponentsNode(
                    Parse(R"(<components><slider x="0" y="0" w="10" h="10" title="s"/></components>)"),
                    *mRoot, 0);
            }),
        ::testing::HasSubstr("Node not existing slider"));
    std::unique_ptr<SmartComponent> widget;
    EXPECT_FALSE(
        mFakeTable.CreateFallbackComponent(widget, mFakeBuilder, Parse("<label/>"), "label", "l", nullptr));
    EXPECT_EQ(widget, nullptr);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
