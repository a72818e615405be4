// The controller definitions of the output MIDI manager as the controller
// files give them: devices, options, actions and flags, the default
// controller and the stand-alone settings, included and shared files, the
// controller names offered to the user, and the refusals that stop a load.
#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>

#include "basictools/tests/ExceptionTestSupport.h"

#include <map>
#include <string>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;

namespace
{

/// Parameters by name; "Mode" has three value texts.
OutputMidiManager::ParamResolver Resolver()
{
    static const std::map<std::string, int32_t> kIds = {{"Cutoff", 10}, {"Resonance", 11}, {"Mode", 12}};
    OutputMidiManager::ParamResolver resolver;
    resolver.mFindParam = [](const std::string& name)
    {
        const auto found = kIds.find(name);
        return found == kIds.end() ? -1 : found->second;
    };
    resolver.mValueCount = [](int32_t id) -> size_t { return id == 12 ? 3 : 0; };
    return resolver;
}

std::string File(const std::string& body,
                 const std::string& defaultController = "<defaultcontroller name=\"A\"/>")
{
    return "<?xml version=\"1.0\"?><rootnode>" + defaultController + body + "</rootnode>";
}

/// One device controller named name, with extra attributes and children.
std::string Controller(const std::string& name, const std::string& children = "",
                       const std::string& attributes = "")
{
    return "<controller name=\"" + name + "\" midiname=\"" + name + " Port\"" + attributes + ">" + children +
           "</controller>";
}

class OutputControllers : public ::testing::Test
{
protected:
    /// Loads the text as the controllers file; the refusal's text without its source place, or "".
    std::string Load(const std::string& text)
    {
        const std::string path = mFolder.Write("controllers.prefmidi.xml", text);
        try
        {
            mManager.LoadMIDIControllers(path, Resolver());
        }
        catch (const std::exception& e)
        {
            return Quenmar::Testing::MessageOf(e);
        }
        return {};
    }
    std::string PathPrefix() const { return mFolder.String() + "/controllers.prefmidi.xml: "; }

    Quenmar::Testing::TempFolder mFolder;
    OutputMidiManager mManager;
};

} // namespace

TEST_F(OutputControllers, DevicesAndOptionsOfAController)
{
    ASSERT_EQ(
        Load(File(Controller("A") +
                  "<controller name=\"B\" midiname=\"B1\" midiname=\"B2\" inputname=\"B1 in\" "
                  "inputname=\"B2 in\" substr=\"1\" patchid_setvalues=\"7\" patchid_global=\"9\" "
                  "openoutput=\"0\" synth=\"1\" sleep_between_messages=\"0\" midiforward=\"parts\">"
                  "<device inputname=\"C in\" outputname=\"C out\"/><device midiname=\"D\"/></controller>" +
                  Controller("A", "", " midiforward=\"all\"") + Controller("E", "", " midiforward=\"0\"") +
                  Controller("F", "", " midiforward=\"1\""))),
        "");
    const auto& definitions = mManager.GetControllers();
    ASSERT_EQ(definitions.size(), 5u) << "a repeated name is a definition of its own";
    const ControllerDefinition& a = definitions[0];
    EXPECT_EQ(a.mOutputNames, std::vector<std::string>{"A Port"});
    EXPECT_EQ(a.mInputNames, std::vector<std::string>{"A Port"}) << "input names copy the output names";
    EXPECT_TRUE(a.mOpenOutput);
    EXPECT_FALSE(a.mSynth);
    EXPECT_TRUE(a.mSleepBetweenMessages);
    EXPECT_FALSE(a.mSubstringMatch);
    EXPECT_EQ(a.mMidiForwardMode, MidiForwardMode::kNone);

    const ControllerDefinition& b = definitions[1];
    EXPECT_EQ(b.mOutputNames, (std::vector<std::string>{"B1", "B2", "C out", "D"}));
    EXPECT_EQ(b.mInputNames, (std::vector<std::string>{"B1 in", "B2 in", "C in", "D"}));
    EXPECT_TRUE(b.mSubstringMatch);
    EXPECT_EQ(b.mSetValuesPatchId, 7);
    EXPECT_EQ(b.mGlobalPatchId, 9);
    EXPECT_FALSE(b.mOpenOutput);
    EXPECT_TRUE(b.mSynth);
    EXPECT_FALSE(b.mSleepBetweenMessages);
    EXPECT_EQ(b.mMidiForwardMode, MidiForwardMode::kParts);
    EXPECT_EQ(definitions[2].mMidiForwardMode, MidiForwardMode::kAll);
    EXPECT_EQ(definitions[3].mMidiForwardMode, MidiForwardMode::kNone);
    EXPECT_EQ(definitions[4].mMidiForwardMode, MidiForwardMode::kAll);

    EXPECT_EQ(&mManager.FindController("A"), &definitions[0]) << "the first of that name";
    EXPECT_TRUE(mManager.FindController("Nobody").mName.empty());
    EXPECT_EQ(mManager.GetCurrentControllerName(), "A") << "the default controller is selected";
}

TEST_F(OutputControllers, ActionsAndFlags)
{
    ASSERT_EQ(
        Load(File(Controller(
            "A", "<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"5\" onvalue=\"100\" "
                 "onlyifchanged=\"1\" async=\"1\" subcommandid=\"3\"/>"
                 "<action type=\"set_led\" version=\"2\" init=\"1\" param=\"Resonance\" itemid=\"1\" "
                 "subcommandid=\"1\"/>"
                 "<action type=\"rpn\" on_close=\"1\" itemid=\"2\"/>"
                 "<action type=\"set_led\" version=\"1\" param=\"Mode\" senddiscreteval=\"1\" "
                 "onlyfromcc=\"1\" subcommandid=\"1\">"
                 "<item itemid=\"4\"/><item all_items_off=\"1\"/><item itemid=\"6\"/></action>"
                 "<action type=\"set_property\" version=\"3\" param=\"Resonance\" itemid=\"8\" index=\"4\" "
                 "transmitfromrpn=\"1\" transmitfromother=\"0\" subcommandid=\"2\"/>"
                 "<actions type=\"set_value\" version=\"2\" index=\"3\" subcommandid=\"4\">"
                 "<control control=\"21\" itemid=\"30\"/><control control=\"22\" itemid=\"31\"/>"
                 "<init itemid=\"32\"/><on_close itemid=\"33\"/></actions>"
                 "<actions type=\"lcd\" version=\"3\" subcommandid=\"5\"><on_close/></actions>"
                 "<flags display_values=\"1\" lock_in_category=\"1\" singleinstance_link=\"1\"/>"
                 "<flags lock_in_category=\"0\"/>"))),
        "");
    const ControllerDefinition& a = mManager.GetControllers().at(0);
    ASSERT_EQ(a.mParamActions.size(), 3u);
    const OutputAction& cutoff = a.mParamActions.at(10);
    EXPECT_EQ(cutoff.mKind, OutputActionKind::SetValue);
    EXPECT_EQ(cutoff.mItemId, 5);
    EXPECT_EQ(cutoff.mOnValue, 100);
    EXPECT_EQ(cutoff.mSubCommandId, 3);
    EXPECT_TRUE(cutoff.mOnlyIfChanged);
    EXPECT_TRUE(cutoff.mAsync);
    EXPECT_EQ(cutoff.mIndex, 0);
    EXPECT_TRUE(cutoff.mTransmitFromOther);
    EXPECT_FALSE(cutoff.mTransmitFromCC);

    const OutputAction& mode = a.mParamActions.at(12);
    EXPECT_EQ(mode.mItems, (std::vector<uint32_t>{4, 0, 6}));
    EXPECT_EQ(mode.mDiscreteSteps, 3);
    EXPECT_TRUE(mode.mTransmitFromCC);
    EXPECT_FALSE(mode.mTransmitFromOther);
    const OutputAction& resonance = a.mParamActions.at(11);
    EXPECT_EQ(resonance.mIndex, 4);
    EXPECT_TRUE(resonance.mTransmitFromRpn);
    EXPECT_FALSE(resonance.mTransmitFromOther);

    ASSERT_EQ(a.mInitActions.size(), 2u) << "init wins over param";
    EXPECT_EQ(a.mInitActions[0].mParamId, -1);
    EXPECT_EQ(a.mInitActions[0].mProtocolVersion, 2);
    EXPECT_EQ(a.mInitActions[1].mItemId, 32);
    EXPECT_EQ(a.mInitActions[1].mIndex, 0) << "a group's init child keeps index 0";
    ASSERT_EQ(a.mCloseActions.size(), 3u);
    EXPECT_EQ(a.mCloseActions[0].mKind, OutputActionKind::Rpn);
    EXPECT_EQ(a.mCloseActions[0].mProtocolVersion, 1) << "rpn needs no version";
    EXPECT_EQ(a.mCloseActions[1].mIndex, 0);
    EXPECT_EQ(a.mCloseActions[2].mKind, OutputActionKind::Lcd);

    ASSERT_EQ(a.mControlActions.size(), 2u);
    EXPECT_EQ(a.mControlActions.at(21).mIndex, 3) << "a group's index";
    EXPECT_EQ(a.mControlActions.at(21).mControlNumber, 21);
    EXPECT_TRUE(a.mControlActions.at(22).mOnlyIfChanged) << "control children only send changes";

    EXPECT_EQ(a.mFlags, ControllerFlags::kDisplayValues | ControllerFlags::kSingleInstanceLink);
}

TEST_F(OutputControllers, StandaloneSettingsAndTheDefaultController)
{
    ASSERT_EQ(
        Load(File(Controller("A") + Controller("B") +
                      "<standalone openalloutputs=\"1\" midiinputs=\"in 1,in 2\" excludedmidioutputs=\"x\"/>",
                  "<defaultcontroller name=\"B\" standaloneopenallinputs=\"1\"/>")),
        "");
    const OutputMidiManager::StandaloneSettings& settings = mManager.GetStandaloneSettings();
    EXPECT_TRUE(settings.mOpenAllInputs);
    EXPECT_TRUE(settings.mOpenAllOutputs);
    EXPECT_TRUE(settings.mEnableMidiOutput) << "opening every output enables the output";
    EXPECT_EQ(settings.mMidiInputs, (std::vector<std::string>{"in 1", "in 2"}));
    EXPECT_EQ(settings.mExcludedMidiOutputs, std::vector<std::string>{"x"});
    EXPECT_EQ(mManager.GetCurrentControllerName(), "B");

    ASSERT_EQ(Load(File(Controller("A") + "<standalone openallports=\"1\"/>")), "");
    EXPECT_TRUE(mManager.GetStandaloneSettings().mOpenAllInputs);
    EXPECT_TRUE(mManager.GetStandaloneSettings().mOpenAllOutputs);
    EXPECT_FALSE(mManager.GetStandaloneSettings().mEnableMidiOutput);

    // A default controller that no node defines is added, empty, and selected.
    ASSERT_EQ(Load(File(Controller("A"), "<defaultcontroller name=\"Z\"/>")), "");
    ASSERT_EQ(mManager.GetControllers().size(), 2u);
    EXPECT_EQ(mManager.GetControllers()[1].mName, "Z");
    EXPECT_TRUE(mManager.GetControllers()[1].mOutputNames.empty());
    EXPECT_EQ(mManager.GetCurrentControllerName(), "Z");

    // The user's choice of controller replaces the file's default.
    OutputMidiManager::FrontEnd frontEnd;
    std::vector<std::string> selected;
    frontEnd.mControllerSetting = [] { return std::string("A"); };
    frontEnd.mControllerSelected = [&selected](const ControllerDefinition& d)
    { selected.push_back(d.mName); };
    mManager.SetFrontEnd(frontEnd);
    ASSERT_EQ(Load(File(Controller("A") + Controller("B"), "<defaultcontroller name=\"B\"/>")), "");
    EXPECT_EQ(mManager.GetCurrentControllerName(), "A");
    EXPECT_EQ(selected, std::vector<std::string>{"A"});

    // No controller node: nothing to read, not even a default controller.
    ASSERT_EQ(Load("<rootnode><midiconfig name=\"x\"/></rootnode>"), "");
    EXPECT_TRUE(mManager.GetControllers().empty());
    EXPECT_TRUE(mManager.GetCurrentControllerName().empty());
    // An unreadable file: nothing either, and no exception.
    ASSERT_EQ(Load("<rootnode><controller"), "");
    EXPECT_TRUE(mManager.GetControllers().empty());
}

// The included files' controllers, then the shared file's, each file's in order.
TEST_F(OutputControllers, IncludedAndSharedFilesAddTheirControllers)
{
    mFolder.Write("more.xml", "<rootnode>" + Controller("C") + Controller("A") + "</rootnode>");
    const std::string shared = mFolder.Write(
        "shared/Tarvex3.xml", "<rootnode><defaultcontroller name=\"S\"/>" + Controller("S") + "</rootnode>");
    mManager.SetSharedControllerFile(shared);
    const std::string main = File(Controller("A") + Controller("B") + "<include controllers=\"more.xml\"/>");
    ASSERT_EQ(Load(main), "");
    std::vector<std::string> names;
    for (const ControllerDefinition& definition : mManager.GetControllers())
        names.push_back(definition.mName);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "A", "S"}));

    // The names offered to the user: each once.
    const std::string path = mFolder.String() + "/controllers.prefmidi.xml";
    mFolder.Write("more.xml", "<rootnode><defaultcontroller name=\"C\"/>" + Controller("C") +
                                  Controller("A") + "</rootnode>");
    EXPECT_EQ(OutputMidiManager::ParseControllerNames(path, shared),
              (std::vector<std::string>{"A", "B", "C", "S"}));
    EXPECT_EQ(OutputMidiManager::ParseControllerNames(path, ""), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(OutputMidiManager::ParseControllerNames(mFolder.String() + "/none.xml", "").empty());
}

// Files that include each other, directly or through a third, are refused instead of being read
// for ever; a file included twice side by side is no cycle.
TEST_F(OutputControllers, IncludeCyclesAreRefused)
{
    const auto names = [this](const std::string& main)
    {
        const std::string path = mFolder.Write("controllers.prefmidi.xml", main);
        try
        {
            return OutputMidiManager::ParseControllerNames(path, "").size();
        }
        catch (const std::exception& e)
        {
            EXPECT_NE(Quenmar::Testing::MessageOf(e).find("include cycle"), std::string::npos)
                << Quenmar::Testing::MessageOf(e);
        }
        return size_t{0};
    };
    mFolder.Write("b.xml", "<rootnode><defaultcontroller name=\"B\"/>" + Controller("B") +
                               "<include controllers=\"c.xml\"/></rootnode>");
    mFolder.Write("c.xml", "<rootnode><defaultcontroller name=\"C\"/>" + Controller("C") +
                               "<include controllers=\"./b.xml\"/></rootnode>");
    mFolder.Write("d.xml", "<rootnode><defaultcontroller name=\"D\"/>" + Controller("D") + "</rootnode>");

    EXPECT_EQ(names(File(Controller("A") + "<include controllers=\"controllers.prefmidi.xml\"/>")), 0u)
        << "a file that includes itself";
    EXPECT_EQ(names(File(Controller("A") + "<include controllers=\"b.xml\"/>")), 0u) << "b and c";
    EXPECT_EQ(
        names(File(Controller("A") + "<include controllers=\"d.xml\"/><include controllers=\"d.xml\"/>")),
        2u);
    // Loading the definitions follows no include of an included file: no cycle to refuse there.
    EXPECT_EQ(Load(File(Controller("A") + "<include controllers=\"b.xml\"/>")), "");
}

// Every refusal stops the load with its text; what was read before stays.
TEST_F(OutputControllers, RefusedNodes)
{
    struct Case
    {
        const char* mName;
        std::string mText;
        std::string mError;
        size_t mKept; // definitions read before the refusal
    };
    const std::string p = PathPrefix();
    auto action = [](const std::string& body) { return File(Controller("A", body)); };
    const std::vector<Case> cases = {
        {"no default controller", "<rootnode>" + Controller("A") + "</rootnode>",
         "Node (defaultcontroller) required not defined ", 0},
        {"a controller without a name", File("<controller midiname=\"x\"/>"),
         "Attribute (name) required not defined", 0},
        {"outputname on the controller node",
         File(Controller("A") + Controller("B", "", " outputname=\"o\"")),
         p + "B : outputname is not supported on the main <controller> node. Please use one <device> node "
             "per "
             "inputname/outputname pair.",
         1},
        {"fewer input names", File("<controller name=\"A\" midiname=\"1\" midiname=\"2\" inputname=\"1\"/>"),
         p + "A : there must be as much midi input names as output names.(or don't give any input name to "
             "use the "
             "same as output).",
         0},
        {"a device with an output name alone",
         File("<controller name=\"A\"><device outputname=\"o\"/></controller>"),
         p + "A : In device nodes, you must give both outputname and inputname, or just midiname by itself.",
         0},
        {"a device with every name",
         File(
             "<controller name=\"A\"><device outputname=\"o\" inputname=\"i\" midiname=\"m\"/></controller>"),
         p + "A : In device nodes, you must give both outputname and inputname, or just midiname by itself.",
         0},
        {"an empty device name", File("<controller name=\"A\"><device midiname=\"\"/></controller>"),
         p + "A : output name required in device node.", 0},
        {"two output names on a device",
         File("<controller name=\"A\"><device outputname=\"o\" outputname=\"p\" "
              "inputname=\"i\"/></controller>"),
         p + "A : device node can have only 1 input name and 1 output name.", 0},
        {"no output name", File("<controller name=\"A\"/>"),
         p + "A : You must give at least 1 output name (the prefered way is to have a <device> node for each "
             "outputname + inputname).",
         0},
        {"an unknown forward mode", File(Controller("A", "", " midiforward=\"none\"")),
         p + "midiforward: expected (0/1/all/parts), got 'none'.", 0},
        {"a patch id that is no number", File(Controller("A", "", " patchid_global=\"x\"")),
         "invalid stoi argument", 0},
        {"an unknown type", action("<action type=\"Set_Value\" version=\"1\" init=\"1\" itemid=\"1\"/>"),
         "A: Unknown midi message type 'Set_Value'", 1},
        {"no version", action("<action type=\"set_value\" init=\"1\" itemid=\"1\"/>"),
         "Attribute (version) required not defined", 1},
        {"version 4", action("<action type=\"set_value\" version=\"4\" init=\"1\" itemid=\"1\"/>"),
         "A: Bad version for action node: '4'. Max version is 3", 1},
        {"no sender for the version",
         action("<action type=\"connect\" version=\"2\" init=\"1\" itemid=\"1\"/>"),
         "A: Action 'connect' not supported by protocol version 2", 1},
        {"lcd at init", action("<action type=\"lcd\" version=\"2\" init=\"1\"/>"),
         "A: lcd or soft_connect action can't be done at init.", 1},
        {"a group's lcd at init", action("<actions type=\"soft_connect\" version=\"3\"><init/></actions>"),
         "A: lcd, display_value or soft_connect action can't be done at init.", 1},
        {"an unknown parameter",
         action("<action type=\"set_value\" version=\"1\" param=\"Nope\" itemid=\"1\"/>"),
         "A: bad parameter name: Nope", 1},
        {"a parameter twice",
         action("<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"1\" subcommandid=\"1\"/>"
                "<action type=\"set_led\" version=\"1\" param=\"Cutoff\" itemid=\"2\"/>"),
         "A: param Cutoff has been assigned twice.", 1},
        {"a group's parameter twice",
         action("<actions type=\"set_value\" version=\"1\" subcommandid=\"1\"><param param=\"Cutoff\" "
                "itemid=\"1\"/>"
                "<param param=\"Cutoff\" itemid=\"2\"/></actions>"),
         "A: paramid 10 have been assigned two times.", 1},
        {"an action for nothing", action("<action type=\"set_value\" version=\"1\" itemid=\"1\"/>"),
         "  A: single action node requires \"init\" \"on_close\" or \"param\" attribute.\n  Did you mean "
         "\"actions\" instead of \"action\" ?\n",
         1},
        {"a group with a parameter", action("<actions type=\"set_value\" version=\"1\" param=\"Cutoff\"/>"),
         "  A: actions node can't have \"init\" \"on_close\" or \"param\" attribute (must be child nodes).\n "
         " Did "
         "you mean \"action\" instead of \"actions\" ?\n",
         1},
        {"a control twice",
         action("<actions type=\"set_value\" version=\"1\" subcommandid=\"1\"><control control=\"7\" "
                "itemid=\"1\"/>"
                "<control control=\"7\" itemid=\"2\"/></actions>"),
         "A: cc 7 has been assigned twice.", 1},
        {"a control number beyond 32 bits",
         action("<actions type=\"set_value\" version=\"1\" subcommandid=\"1\"><control "
                "control=\"3000000000\" itemid=\"1\"/></actions>"),
         ": attribute control too big: 3000000000 (max 2147483647)", 1},
        {"onvalue out of range",
         action("<action type=\"set_value\" version=\"1\" init=\"1\" itemid=\"1\" onvalue=\"128\"/>"),
         "A: onvalue must be between 0 and 127.", 1},
        {"onvalue on a kind without values",
         action("<action type=\"lcd\" version=\"2\" on_close=\"1\" onvalue=\"1\"/>"),
         "A: lcd: can't have 'onvalue' attribute.", 1},
        {"discrete values without a parameter",
         action("<action type=\"set_value\" version=\"1\" init=\"1\" itemid=\"1\" senddiscreteval=\"1\"/>"),
         "A: 'senddiscreteval' needs a param.", 1},
        {"discrete values and onvalue",
         action("<action type=\"set_value\" version=\"1\" param=\"Mode\" itemid=\"1\" senddiscreteval=\"1\" "
                "onvalue=\"3\"/>"),
         "A: can't have both 'onvalue' and 'senddiscreteval'.", 1},
        {"onlyfromcc with transmitfromcc",
         action("<action type=\"set_value\" version=\"1\" init=\"1\" itemid=\"1\" onlyfromcc=\"1\" "
                "transmitfromcc=\"1\"/>"),
         "A: onlyfromcc can't be used with transmitfromcc, transmitfromrpn or transmitfromother.", 1},
        {"items on an lcd action", action("<action type=\"lcd\" version=\"2\" on_close=\"1\" itemid=\"1\"/>"),
         "A: lcd action can't have an itemid attribute or a list of items.'", 1},
        {"itemid and items",
         action("<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"1\"><item itemid=\"2\"/>"
                "</action>"),
         "A: action on param Cutoff: can't have an itemid attribute and a list of items'", 1},
        {"no item", action("<action type=\"set_value\" version=\"1\" init=\"1\"/>"),
         "A: action on init must have either an itemid attribute or a list of items'", 1},
        {"item 0",
         action("<action type=\"set_value\" version=\"1\" init=\"1\"><item itemid=\"0\"/></action>"),
         "A: cannot have itemid=0. You must use all_items_off='1' (all others items are off)", 1},
        {"an item with both",
         action("<action type=\"set_value\" version=\"1\" init=\"1\"><item itemid=\"1\" all_items_off=\"1\"/>"
                "</action>"),
         "A: must have EITHER an itemid=Item HW or all_items_off='1' (all others items are off)", 1},
        {"fewer items than the parameter's values",
         action("<action type=\"set_value\" version=\"1\" param=\"Mode\"><item itemid=\"1\"/></action>"),
         "A: nb items (1) MUST BE EQUAL to param nb items (3)", 1},
        {"index on another kind",
         action("<action type=\"set_value\" version=\"1\" init=\"1\" itemid=\"1\" index=\"2\"/>"),
         "A: action set_value does not support 'index' attribute", 1},
        {"values on another kind",
         action("<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"1\"><value string=\"a\"/>"
                "</action>"),
         "A: action set_value don't support group values.", 1},
        {"values without a parameter",
         action("<action type=\"set_led_color_string\" version=\"2\" init=\"1\" itemid=\"1\"><value "
                "string=\"a\"/>"
                "</action>"),
         "A: action set_led_color_string on param - missing parameter attribute.", 1},
        {"fewer values than the parameter's",
         action("<action type=\"set_led_color_string\" version=\"2\" param=\"Mode\"><item itemid=\"1\"/>"
                "<item itemid=\"2\"/><item itemid=\"3\"/><value string=\"0x0102\"/></action>"),
         "A: Param values nb items (1) MUST BE EQUAL to param (id=12, itemid=-1) nb items (3)", 1},
        {"all outputs without output",
         File(Controller("A") + "<standalone openalloutputs=\"1\" enablemidioutput=\"0\"/>"),
         "<standalone> node : openalloutputs=\"1\" and enablemidioutput=\"0\" are incompatible.", 0},
        {"every port and every output",
         File(Controller("A") + "<standalone openallports=\"1\" openalloutputs=\"1\"/>"),
         "<standalone> node : Can't use both openallports and (openallinputs or openalloutputs)", 0},
        {"a system-exclusive action without a sub-command",
         action("<action type=\"set_value\" version=\"1\" init=\"1\" itemid=\"1\"/>"),
         "A: action set_value needs a 'subcommandid' attribute between 0 and 127.", 1},
        {"a sub-command that is no data byte",
         action(
             "<actions type=\"set_led\" version=\"1\" subcommandid=\"255\"><init itemid=\"1\"/></actions>"),
         "A: action set_led needs a 'subcommandid' attribute between 0 and 127.", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(Load(c.mText), c.mError);
        EXPECT_EQ(mManager.GetControllers().size(), c.mKept);
    }
}

// Byte values of colour strings, and a colour list of the parameter's size.
TEST_F(OutputControllers, ColourStringValues)
{
    ASSERT_EQ(
        Load(File(Controller(
            "A", "<action type=\"set_led_color_string\" version=\"3\" param=\"Mode\" itemid=\"1\" "
                 "subcommandid=\"6\">"
                 "<value string=\"0x0aFF10\"/><value string=\"red\"/><value string=\"0x123\"/></action>"))),
        "");
    const OutputAction& action = mManager.GetControllers().at(0).mParamActions.at(12);
    ASSERT_EQ(action.mValues.size(), 3u);
    EXPECT_EQ(action.mValues[0], std::string("\x0a\xff\x10"));
    EXPECT_EQ(action.mValues[1], "red");
    EXPECT_EQ(action.mValues[2], "") << "an odd number of digits gives no bytes";

    // Items given as "multiple_item" when there is no "item".
    ASSERT_EQ(Load(File(Controller(
                  "A", "<action type=\"set_led_color\" version=\"2\" init=\"1\" subcommandid=\"7\">"
                       "<multiple_item itemid=\"7\"/><multiple_item all_items_off=\"1\"/>"
                       "</action>"))),
              "");
    const OutputAction& multiple = mManager.GetControllers().at(0).mInitActions.at(0);
    EXPECT_TRUE(multiple.mUseMultipleItems);
    EXPECT_EQ(multiple.mItems, (std::vector<uint32_t>{7, 0}));
}

// Selecting a controller among the machine's devices: the last matching
// device is the output; nothing to open gives 2; a device that cannot be
// opened gives 0 (no device of this name can be opened here).
TEST_F(OutputControllers, SelectionAmongTheMachinesDevices)
{
    ASSERT_EQ(
        Load(File(Controller("A", "", " openoutput=\"0\"") +
                  "<controller name=\"K\" substr=\"1\"><device outputname=\"Keys\" inputname=\"Keys In\"/>"
                  "</controller>" +
                  Controller("L"))),
        "");
    std::vector<std::string> devices = {"Midi Through", "Keys 49 (1)", "Keys 49 (2)"};
    OutputMidiManager::FrontEnd frontEnd;
    frontEnd.mOutputDevices = [&devices] { return devices; };
    mManager.SetFrontEnd(frontEnd);

    EXPECT_EQ(mManager.FindControllersWithConnectedOutput(), (std::vector<std::string>{"K", "K"}));
    EXPECT_EQ(mManager.SetCurrentController(mManager.FindController("A"), devices, "", ""), 2) << "no output";
    EXPECT_EQ(mManager.SetCurrentController(mManager.FindController("L"), devices, "", ""), 2) << "no device";
    EXPECT_EQ(mManager.SetCurrentController(mManager.FindController("K"), devices, "", ""), 0);
    EXPECT_EQ(mManager.GetRequestedOutputName(), "Keys 49 (2)") << "the last matching device";
    EXPECT_EQ(mManager.GetCurrentControllerName(), "K");
    EXPECT_FALSE(mManager.SelectControllerByName("K"));
    EXPECT_TRUE(mManager.SelectControllerByName("A"));
    EXPECT_EQ(mManager.GetCurrentControllerName(), "A");
}

// The machine's devices are asked for only when a controller has a port to open: with generic
// controllers alone, choosing and matching ask nothing.
TEST_F(OutputControllers, DevicesAreAskedForOnlyWhenAPortIsToBeOpened)
{
    ASSERT_EQ(Load(File(Controller("A", "", " openoutput=\"0\"") + Controller("B", "", " openoutput=\"0\""))),
              "");
    int asked = 0;
    OutputMidiManager::FrontEnd frontEnd;
    frontEnd.mOutputDevices = [&asked]
    {
        ++asked;
        return std::vector<std::string>{"A Port", "B Port"};
    };
    mManager.SetFrontEnd(frontEnd);
    EXPECT_TRUE(mManager.FindControllersWithConnectedOutput().empty()) << "no device name recognises them";
    EXPECT_TRUE(mManager.SelectControllerByName("B"));
    EXPECT_EQ(mManager.GetCurrentControllerName(), "B");
    EXPECT_EQ(asked, 0);

    ASSERT_EQ(Load(File(Controller("A", "", " openoutput=\"0\"") + Controller("L"))), "");
    mManager.SetFrontEnd(frontEnd);
    mManager.FindControllersWithConnectedOutput();
    EXPECT_EQ(asked, 1);
    mManager.SelectControllerByName("L");
    EXPECT_EQ(asked, 2);
}

TEST_F(OutputControllers, ControllerNumberActionsFollowTheAssignments)
{
    ASSERT_EQ(Load(File(Controller("A", "<actions type=\"set_value\" version=\"2\" subcommandid=\"4\">"
                                        "<control control=\"21\" itemid=\"30\"/><control control=\"22\" "
                                        "itemid=\"31\"/></actions>"))),
              "");
    std::map<int32_t, std::vector<int>> takeovers;
    std::vector<int32_t> listened;
    OutputMidiManager::FrontEnd frontEnd;
    frontEnd.mSetTakeover = [&](int32_t controller, int32_t channel, JuceQuenmarLib::TakeoverMode mode)
    {
        auto& modes = takeovers[controller];
        modes.resize(16, -1);
        modes[static_cast<size_t>(channel)] = static_cast<int>(mode);
    };
    frontEnd.mListenToParam = [&](int32_t id) { listened.push_back(id); };
    mManager.SetFrontEnd(std::move(frontEnd));
    JuceQuenmarLib::MidiAssignmentConfig assignments;
    assignments.AssignCC(21, 0, 10, false, false);
    const auto& actions = mManager.GetControllers().at(0).mControlActions;
    const std::vector<int> none(16, 0);
    const std::vector<int> knob(16, 4);

    // One number: only its action follows.
    mManager.UpdateCCActionsFromAssignments(assignments, 22);
    EXPECT_EQ(actions.at(22).mParamId, -1);
    EXPECT_EQ(takeovers, (std::map<int32_t, std::vector<int>>{{22, none}}));
    EXPECT_EQ(actions.at(21).mParamId, -1) << "another number is left alone";
    // Every number; a parameter is listened to once however often it is assigned.
    mManager.UpdateCCActionsFromAssignments(assignments, -1);
    mManager.UpdateCCActionsFromAssignments(assignments, -1);
    EXPECT_EQ(actions.at(21).mParamId, 10);
    EXPECT_EQ(takeovers, (std::map<int32_t, std::vector<int>>{{21, knob}, {22, none}}));
    EXPECT_EQ(listened, std::vector<int32_t>{10});
    // A number no action declares changes nothing; an unassigned one sends nothing again.
    takeovers.clear();
    mManager.UpdateCCActionsFromAssignments(assignments, 40);
    EXPECT_TRUE(takeovers.empty());
    assignments.UnassignCC(21, 0);
    mManager.UpdateCCActionsFromAssignments(assignments, 21);
    EXPECT_EQ(actions.at(21).mParamId, -1);
    EXPECT_EQ(takeovers, (std::map<int32_t, std::vector<int>>{{21, none}}));
}
