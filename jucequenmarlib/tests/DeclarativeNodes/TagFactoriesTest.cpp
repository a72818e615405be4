// The component and action tag factories: the tag hash, and every tag of
// both tables reaching its own row and making an object (a stand-in, with
// its warning, where the class is not in this build).

#include <set>

#include <gmock/gmock.h>

#include "NodeTestSupport.h"
#include "../DeclarativeBinding/FakeParameterController.h"
#include "DeclarativeUI/Builder/Nodes/ActionTagTable.h"
#include "DeclarativeUI/Builder/Nodes/ComponentTagTable.h"
#include "DeclarativeUI/Builder/Nodes/StandIns.h"
#include "DeclarativeUI/Builder/Nodes/TagHash.h"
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
    const std::vector<ComponentTagRow>& rows = GetComponentTagRows();
    EXPECT_EQ(rows.size(), 236u);
    std::set<std::uint64_t> hashes;
    for (const ComponentTagRow& row : rows)
    {
        EXPECT_EQ(FindComponentTagRow(row.mTag), &row) << row.mTag;
        EXPECT_TRUE(hashes.insert(TagHash(row.mTag)).second) << row.mTag;
    }
    EXPECT_EQ(FindComponentTagRow(""), nullptr);
    EXPECT_EQ(FindComponentTagRow("LED"), nullptr);
    EXPECT_EQ(FindComponentTagRow("mcbfilebrowser"), nullptr);
}

TEST(ActionTagTable, EveryTagHasItsOwnRowAndNoTwoTagsShareAHash)
{
    const std::vector<ActionTagRow>& rows = GetActionTagRows();
    EXPECT_EQ(rows.size(), 46u);
    std::set<std::uint64_t> hashes;
    for (const ActionTagRow& row : rows)
    {
        EXPECT_EQ(FindActionTagRow(row.mTag), &row) << row.mTag;
        EXPECT_TRUE(hashes.insert(TagHash(row.mTag)).second) << row.mTag;
    }
    EXPECT_EQ(FindActionTagRow(""), nullptr);
    EXPECT_EQ(FindActionTagRow("Layout"), nullptr);
}

/// The tags whose widgets read their child elements themselves.
const std::set<std::string> kChildlessTags = {"knob",
                                              "fader",
                                              "double_knob",
                                              "double_fader",
                                              "hoverable_knob",
                                              "opengl_knob",
                                              "multibandeq",
                                              "softvumeter",
                                              "envelopeeditor",
                                              "modulation-curve",
                                              "mini_file_browser",
                                              "tuto-list",
                                              "tuto_text_display",
                                              "tuto_zones_selection"};

/// The tags whose classes this build has.
const std::set<std::string> kBuiltTags = {"label",
                                          "autoscroll-label",
                                          "toolbar_midiconfig",
                                          "smartcomponent",
                                          "tuto_title",
                                          "flex-horizontal",
                                          "flex-vertical",
                                          "dropcomponentmousegroup",
                                          "smartcomponentmousegroup",
                                          "smartcomponentover",
                                          "opengl-smartcomponent",
                                          "button",
                                          "icon-button",
                                          "buttoncontrolled",
                                          "icon-buttoncontrolled",
                                          "circularbutton",
                                          "windowresizerbutton",
                                          "windowresizerbuttoncontrolled",
                                          "ibutton",
                                          "codebox",
                                          "textbox",
                                          "text-box",
                                          "toplevel",
                                          "message-popup",
                                          "progressbar-popup",
                                          "text-input-popup",
                                          "combobox-popup",
                                          "browsercombobox",
                                          "editablebutton",
                                          "simplefilledcomponent",
                                          "smartfilledcomponent",
                                          "editablesmartfilledcomponent",
                                          "smartfilledwithimage",
                                          "smartfilledbankimage",
                                          "smartfilledtypes",
                                          "browser_toolbar_preset",
                                          "presetbrowserresultlist",
                                          "smartsearchbarpresetbrowser",
                                          "statusbar",
                                          "progressbar",
                                          "scalecornercomponent",
                                          "resizablecornercomponent",
                                          "cableinput",
                                          "stackable_cableinput",
                                          "stomps",
                                          "waveformdisplay",
                                          "localpresetcombobrowser",
                                          "zoomruler",
                                          "curve-editor",
                                          "msegpresetbrowser",
                                          "draggable_modulation_container",
                                          "modulation_drag_source_display",
                                          "modulation-drag-target",
                                          "voicemodulator"};

/// The tags whose widgets refuse an element without their required
/// attributes (a bound parameter, a custom component).
const std::set<std::string> kNeedsAttributesTags = {"combobox",
                                                    "combobox-custom",
                                                    "knob",
                                                    "fader",
                                                    "double_knob",
                                                    "double_fader",
                                                    "hoverable_knob",
                                                    "joystick",
                                                    "joystick-path",
                                                    "window",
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
                                                    "streamfeedbacktracer"};

/// The actions that refuse an element without their required attributes.
const std::set<std::string> kActionsNeedingAttributes = {"expression", "localpresetmanager",
                                                         "modulationmanager"};

TEST_F(NodeBuilderTest, EveryComponentTagMakesAWidgetAndStandInsSayWhichClassIsMissing)
{
    Node& element = Parse("<any/>");
    for (const ComponentTagRow& row : GetComponentTagRows())
    {
        const std::string name = std::string("w_") + row.mTag;
        std::uint8_t buildChildren = 1;
        if (kNeedsAttributesTags.count(row.mTag) != 0)
        {
            EXPECT_THROW(mBuilder.CreateComponent(element, row.mTag, name, buildChildren), CException)
                << row.mTag;
            continue;
        }
        std::unique_ptr<SmartComponent> widget =
            mBuilder.CreateComponent(element, row.mTag, name, buildChildren);
        ASSERT_NE(widget, nullptr) << row.mTag;
        EXPECT_EQ(widget->getName().toStdString(), name);
        EXPECT_EQ(buildChildren, kChildlessTags.count(row.mTag) != 0 ? 0 : 1) << row.mTag;
        EXPECT_EQ(Logged(std::string("component tag ") + row.mTag + ": " + row.mClassName +
                         " not available in this build; \"" + name + "\""),
                  kBuiltTags.count(row.mTag) == 0)
            << row.mTag;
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
    for (const ActionTagRow& row : GetActionTagRows())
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
        if (row.mCreate == nullptr || std::string(row.mTag) == "animation" ||
            std::string(row.mTag) == "knob-mover")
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

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
