// Longer than 600 lines: one reader for every node and attribute of the controller files.
// Reading the controller definitions of the output MIDI manager from the
// controller files: the "controller" nodes with their devices, actions and
// flags, the default controller, the stand-alone host's port settings, and
// the files they include. A node that cannot be used stops the load with a
// CException naming the file and the controller.

#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"

#include "Utils/XMLRequiredIntAttribute.h"
#include "error/CException.h"
#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "stlutils/NumberText.h"
#include "stlutils/PathUtils.h"
#include "stlutils/utils.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace Quenmar::WrapperLib
{

namespace
{

using Node = xml_tools::Node;
using Attribute = xml_tools::Attribute;
/// The largest controller number a "control" action may name.
constexpr int32_t kMaxControlNumber = 2147483647;

constexpr const char* kMidi = "midi";
constexpr int32_t kMaxDataByte = 0x7F;

std::string_view ValueOf(const Attribute* attribute)
{
    return {attribute->value(), attribute->value_size()};
}

std::string Text(const Attribute* attribute)
{
    return std::string(ValueOf(attribute));
}

/// A C integer literal: decimal, "0x" hexadecimal or leading-0 octal; a text without one is
/// refused as the decimal numbers are.
int32_t ReadCInteger(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const long number = std::strtol(begin, &end, 0);
    if (end == begin)
        throw std::invalid_argument("invalid stoi argument");
    return static_cast<int32_t>(number);
}

size_t CountAttributes(const Node* node, const char* name)
{
    size_t count = 0;
    for (const Attribute* a = node->first_attribute(name); a != nullptr; a = a->next_attribute(name))
        ++count;
    return count;
}

bool ReadBool(const Node* node, const char* name, bool fallback)
{
    const Attribute* attribute = node->first_attribute(name);
    if (attribute == nullptr)
        return fallback;
    return xml_tools::ParseBool(ValueOf(attribute), std::string_view(node->name(), node->name_size()), name);
}

/// The standard conversion, with its standard texts whatever the library says.
uint32_t ToUnsigned(const std::string& text)
{
    try
    {
        const unsigned long value = std::stoul(text);
        if (value > 0xFFFFFFFFul)
            throw std::out_of_range("stoul");
        return static_cast<uint32_t>(value);
    }
    catch (const std::invalid_argument&)
    {
        throw std::invalid_argument("invalid stoul argument");
    }
    catch (const std::out_of_range&)
    {
        throw std::out_of_range("stoul argument out of range");
    }
}

std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (true)
    {
        const size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return items;
        start = comma + 1;
    }
}

/// "0x" followed by hexadecimal pairs gives those bytes (an odd count of
/// digits gives none); any other text is kept as it is.
std::string DecodeValueString(const std::string& text)
{
    if (text.rfind("0x", 0) != 0)
        return text;
    const std::string digits = text.substr(2);
    const bool hex =
        std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (digits.size() % 2 != 0 || !hex)
        return {};
    return HexToBytes(digits);
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

/// A parsed controller file kept alive while its nodes are read.
struct ControllerFile
{
    xml_tools::Document mDocument;
    std::string mText;
    Node* mRoot = nullptr;

    explicit ControllerFile(const std::string& path)
    {
        std::string normalised = path;
        std::replace(normalised.begin(), normalised.end(), '\\', '/');
        try
        {
            mRoot = xml_tools::LoadRootNode(normalised, mDocument, mText);
        }
        catch (const std::exception& e)
        {
            // A damaged file is as unreadable as a missing one.
            CLog::GetInstance().Log(kMidi, LogLevel::Error, e.what());
            mRoot = nullptr;
        }
    }
};

void LogUnreadable(const std::string& path)
{
    CLog::GetInstance().Log(kMidi, LogLevel::Error, QUENMAR_HERE, "Error on opening XML file : ", path);
}

/// Reads the controller nodes of one file into a definition list.
class DefinitionReader
{
public:
    DefinitionReader(std::vector<ControllerDefinition>& definitions,
                     const OutputMidiManager::ParamResolver& resolver)
        : mDefinitions(definitions), mResolver(resolver)
    {
    }

    void ReadControllers(const Node* root, const std::string& path)
    {
        for (const Node* node = root->first_node("controller"); node != nullptr;
             node = node->next_sibling("controller"))
            ReadController(node, path);
    }

private:
    void ReadController(const Node* node, const std::string& path)
    {
        ControllerDefinition definition;
        definition.mName = xml_tools::GetRequiredAttribute(node, "name");
        const std::string prefix = path + ": " + definition.mName;
        if (node->first_attribute("outputname") != nullptr)
            QUENMAR_THROW(prefix +
                          " : outputname is not supported on the main <controller> node. Please use one "
                          "<device> node per inputname/outputname pair.");
        definition.mSubstringMatch = ReadBool(node, "substr", false);
        if (const Attribute* a = node->first_attribute("patchid_setvalues"))
            definition.mSetValuesPatchId = ReadCInteger(Text(a));
        if (const Attribute* a = node->first_attribute("patchid_global"))
            definition.mGlobalPatchId = ReadCInteger(Text(a));

        for (const Attribute* a = node->first_attribute("midiname"); a != nullptr;
             a = a->next_attribute("midiname"))
            definition.mOutputNames.push_back(Text(a));
        for (const Attribute* a = node->first_attribute("inputname"); a != nullptr;
             a = a->next_attribute("inputname"))
            definition.mInputNames.push_back(Text(a));
        if (node->first_attribute("inputname") == nullptr)
            definition.mInputNames = definition.mOutputNames;
        if (definition.mInputNames.size() != definition.mOutputNames.size())
            QUENMAR_THROW(prefix +
                          " : there must be as much midi input names as output names.(or don't give any "
                          "input name to use the same as output).");

        for (const Node* device = node->first_node("device"); device != nullptr;
             device = device->next_sibling("device"))
            ReadDevice(device, prefix, definition);
        if (definition.mOutputNames.empty())
            QUENMAR_THROW(prefix +
                          " : You must give at least 1 output name (the prefered way is to have a <device> "
                          "node for each outputname + inputname).");

        definition.mOpenOutput = ReadBool(node, "openoutput", true);
        definition.mSynth = ReadBool(node, "synth", false);
        definition.mSleepBetweenMessages = ReadBool(node, "sleep_between_messages", true);
        if (const Attribute* a = node->first_attribute("midiforward"))
        {
            const std::string mode = Text(a);
            if (mode == "0")
                definition.mMidiForwardMode = MidiForwardMode::kNone;
            else if (mode == "1" || mode == "all")
                definition.mMidiForwardMode = MidiForwardMode::kAll;
            else if (mode == "parts")
                definition.mMidiForwardMode = MidiForwardMode::kParts;
            else
                QUENMAR_THROW(path + ": midiforward: expected (0/1/all/parts), got '" + mode + "'.");
        }

        mDefinitions.push_back(std::move(definition));
        ControllerDefinition& added = mDefinitions.back();
        mName = added.mName;
        for (const Node* action = node->first_node("action"); action != nullptr;
             action = action->next_sibling("action"))
            ReadActionNode(action, added);
        for (const Node* group = node->first_node("actions"); group != nullptr;
             group = group->next_sibling("actions"))
            ReadActionGroup(group, added);
        for (const Node* flags = node->first_node("flags"); flags != nullptr;
             flags = flags->next_sibling("flags"))
        {
            for (const ControllerFlags::FlagName& flag : ControllerFlags::kNames)
            {
                if (flags->first_attribute(flag.mAttribute) == nullptr)
                    continue;
                if (ReadBool(flags, flag.mAttribute, false))
                    added.mFlags |= flag.mBit;
                else
                    added.mFlags &= ~flag.mBit;
            }
        }
    }

    static void ReadDevice(const Node* device, const std::string& prefix, ControllerDefinition& definition)
    {
        const size_t outputs = CountAttributes(device, "outputname");
        const size_t inputs = CountAttributes(device, "inputname");
        const size_t midinames = CountAttributes(device, "midiname");
        const bool pair = outputs > 0 && inputs > 0 && midinames == 0;
        const bool single = midinames > 0 && outputs == 0 && inputs == 0;
        if (!pair && !single)
            QUENMAR_THROW(prefix + " : In device nodes, you must give both outputname and inputname, or just "
                                   "midiname by itself.");
        const std::string output = Text(device->first_attribute(pair ? "outputname" : "midiname"));
        if (output.empty())
            QUENMAR_THROW(prefix + " : output name required in device node.");
        if (outputs > 1 || inputs > 1 || midinames > 1)
            QUENMAR_THROW(prefix + " : device node can have only 1 input name and 1 output name.");
        definition.mOutputNames.push_back(output);
        definition.mInputNames.push_back(pair ? Text(device->first_attribute("inputname")) : output);
    }

    // ---- Actions --------------------------------------------------------------------------

    struct Header
    {
        OutputActionKind mKind = OutputActionKind::SetValue;
        int32_t mSubCommandId = -1;
        int32_t mVersion = 1;
    };

    Header ReadHeader(const Node* node) const
    {
        Header header;
        const std::string type = xml_tools::GetRequiredAttribute(node, "type");
        if (!OutputActionKinds::FromTypeText(type, header.mKind))
            QUENMAR_THROW(mName + ": Unknown midi message type '" + type + "'");
        if (const Attribute* a = node->first_attribute("subcommandid"))
            header.mSubCommandId = Stoi(Text(a));
        if (header.mKind == OutputActionKind::SendCurrentValues || header.mKind == OutputActionKind::Rpn ||
            header.mKind == OutputActionKind::Nrpn)
            return header;
        const std::string version = xml_tools::GetRequiredAttribute(node, "version");
        header.mVersion = Stoi(version);
        if (header.mVersion < 1 || header.mVersion > OutputActionKinds::kMaxProtocolVersion)
            QUENMAR_THROW(mName + ": Bad version for action node: '" + version + "'. Max version is " +
                          std::to_string(OutputActionKinds::kMaxProtocolVersion));
        if (!OutputActionKinds::HasSender(header.mKind, header.mVersion))
            QUENMAR_THROW(mName + ": Action '" + std::string(OutputActionKinds::TypeText(header.mKind)) +
                          "' not supported by protocol version " + std::to_string(header.mVersion));
        return header;
    }

    static OutputAction MakeAction(const Header& header)
    {
        OutputAction action;
        action.mKind = header.mKind;
        action.mSubCommandId = header.mSubCommandId;
        action.mProtocolVersion = header.mVersion;
        return action;
    }

    int32_t ResolveParam(const std::string& name) const
    {
        const int32_t id = mResolver.mFindParam ? mResolver.mFindParam(name) : -1;
        if (id == -1)
            QUENMAR_THROW(mName + ": bad parameter name: " + name);
        return id;
    }

    size_t ValueCount(int32_t id) const
    {
        return id >= 0 && mResolver.mValueCount ? mResolver.mValueCount(id) : 0;
    }

    void ReadActionNode(const Node* node, ControllerDefinition& definition)
    {
        const Header header = ReadHeader(node);
        OutputAction action = MakeAction(header);
        const bool lcdOrSoftConnect =
            header.mKind == OutputActionKind::Lcd || header.mKind == OutputActionKind::SoftConnect;
        if (node->first_attribute("init") != nullptr)
        {
            if (lcdOrSoftConnect)
                QUENMAR_THROW(mName + ": lcd or soft_connect action can't be done at init.");
            ReadActionAttributes(node, action);
            definition.mInitActions.push_back(std::move(action));
        }
        else if (node->first_attribute("on_close") != nullptr)
        {
            ReadActionAttributes(node, action);
            definition.mCloseActions.push_back(std::move(action));
        }
        else if (const Attribute* param = node->first_attribute("param"))
        {
            const std::string name = Text(param);
            action.mParamId = ResolveParam(name);
            if (definition.mParamActions.count(action.mParamId) != 0)
                QUENMAR_THROW(mName + ": param " + name + " has been assigned twice.");
            ReadActionAttributes(node, action);
            const int32_t id = action.mParamId;
            definition.mParamActions.emplace(id, std::move(action));
        }
        else
        {
            QUENMAR_THROW("  " + mName +
                          ": single action node requires \"init\" \"on_close\" or \"param\" "
                          "attribute.\n  Did you mean \"actions\" instead of \"action\" ?\n");
        }
    }

    void ReadActionGroup(const Node* group, ControllerDefinition& definition)
    {
        const Header header = ReadHeader(group);
        uint8_t index = 0xFF;
        if (const Attribute* a = group->first_attribute("index"))
            index = static_cast<uint8_t>(Stoi(Text(a)));
        if (group->first_attribute("init") != nullptr || group->first_attribute("param") != nullptr ||
            group->first_attribute("on_close") != nullptr)
            QUENMAR_THROW("  " + mName +
                          ": actions node can't have \"init\" \"on_close\" or \"param\" attribute "
                          "(must be child nodes).\n  Did you mean \"action\" instead of \"actions\" ?\n");

        for (const Node* child = group->first_node("param"); child != nullptr;
             child = child->next_sibling("param"))
        {
            OutputAction action = MakeAction(header);
            action.mParamId = ResolveParam(xml_tools::GetRequiredAttribute(child, "param"));
            if (definition.mParamActions.count(action.mParamId) != 0)
                QUENMAR_THROW(mName + ": paramid " + std::to_string(action.mParamId) +
                              " have been assigned two times.");
            action.mIndex = index;
            ReadActionAttributes(child, action);
            const int32_t id = action.mParamId;
            definition.mParamActions.emplace(id, std::move(action));
        }
        for (const Node* child = group->first_node("control"); child != nullptr;
             child = child->next_sibling("control"))
        {
            OutputAction action = MakeAction(header);
            action.mControlNumber =
                XMLUtils::GetRequiredIntAttributeWithMax("control", child, "", kMaxControlNumber);
            if (definition.mControlActions.count(action.mControlNumber) != 0)
                QUENMAR_THROW(mName + ": cc " + std::to_string(action.mControlNumber) +
                              " has been assigned twice.");
            action.mIndex = index;
            action.mOnlyIfChanged = true;
            ReadActionAttributes(child, action);
            const int32_t control = action.mControlNumber;
            definition.mControlActions.emplace(control, std::move(action));
        }
        for (const Node* child = group->first_node("init"); child != nullptr;
             child = child->next_sibling("init"))
        {
            if (header.mKind == OutputActionKind::Lcd || header.mKind == OutputActionKind::SoftConnect)
                QUENMAR_THROW(mName + ": lcd, display_value or soft_connect action can't be done at init.");
            OutputAction action = MakeAction(header);
            ReadActionAttributes(child, action);
            definition.mInitActions.push_back(std::move(action));
        }
        for (const Node* child = group->first_node("on_close"); child != nullptr;
             child = child->next_sibling("on_close"))
        {
            OutputAction action = MakeAction(header);
            ReadActionAttributes(child, action);
            definition.mCloseActions.push_back(std::move(action));
        }
    }

    void ReadActionAttributes(const Node* node, OutputAction& action) const
    {
        const std::string type(OutputActionKinds::TypeText(action.mKind));
        const bool valued = OutputActionKinds::AllowsValues(action.mKind);
        const Attribute* onValue = node->first_attribute("onvalue");
        if (onValue != nullptr)
        {
            if (!valued)
                QUENMAR_THROW(mName + ": " + type + ": can't have 'onvalue' attribute.");
            const int32_t value = Stoi(Text(onValue));
            if (value < 0 || value > 127)
                QUENMAR_THROW(mName + ": onvalue must be between 0 and 127.");
            action.mOnValue = value;
        }

        if (ReadBool(node, "senddiscreteval", false))
        {
            if (!valued)
                QUENMAR_THROW(mName + ": " + type + ": can't have 'senddiscreteval' attribute.");
            if (onValue != nullptr)
                QUENMAR_THROW(mName + ": can't have both 'onvalue' and 'senddiscreteval'.");
            if (action.mParamId == -1)
                QUENMAR_THROW(mName + ": 'senddiscreteval' needs a param.");
            const size_t steps = ValueCount(action.mParamId);
            if (steps == 0)
                QUENMAR_THROW(mName + ": 'senddiscreteval' needs a param with value texts.");
            action.mDiscreteSteps = static_cast<int32_t>(steps);
        }

        if (ReadBool(node, "onlyfromcc", false))
        {
            if (node->first_attribute("transmitfromcc") != nullptr ||
                node->first_attribute("transmitfromrpn") != nullptr ||
                node->first_attribute("transmitfromother") != nullptr)
                QUENMAR_THROW(mName + ": onlyfromcc can't be used with transmitfromcc, transmitfromrpn or "
                                      "transmitfromother.");
            action.mTransmitFromCC = true;
            action.mTransmitFromRpn = false;
            action.mTransmitFromOther = false;
        }
        else
        {
            action.mTransmitFromCC = ReadBool(node, "transmitfromcc", action.mTransmitFromCC);
            action.mTransmitFromRpn = ReadBool(node, "transmitfromrpn", action.mTransmitFromRpn);
            action.mTransmitFromOther = ReadBool(node, "transmitfromother", action.mTransmitFromOther);
        }
        action.mOnlyIfChanged = ReadBool(node, "onlyifchanged", action.mOnlyIfChanged);
        action.mAsync = ReadBool(node, "async", action.mAsync);

        ReadItems(node, action, type);

        if (const Attribute* a = node->first_attribute("index"))
        {
            if (action.mKind != OutputActionKind::SetProperty)
                QUENMAR_THROW(mName + ": action " + type + " does not support 'index' attribute");
            action.mIndex = static_cast<uint8_t>(Stoi(Text(a)));
        }

        ReadValues(node, action, type);
        RequireSubCommand(action, type);
    }

    /// The system-exclusive messages of a controller carry the sub-command as a data byte: without
    /// one (or with one that is no data byte) they would carry a status byte in the middle.
    void RequireSubCommand(const OutputAction& action, const std::string& type) const
    {
        if (!OutputActionKinds::SendsSystemExclusive(action.mKind))
            return;
        if (action.mSubCommandId < 0 || action.mSubCommandId > kMaxDataByte)
            QUENMAR_THROW(mName + ": action " + type + " needs a 'subcommandid' attribute between 0 and " +
                          std::to_string(kMaxDataByte) + ".");
    }

    void ReadItems(const Node* node, OutputAction& action, const std::string& type) const
    {
        const Attribute* itemId = node->first_attribute("itemid");
        const Node* items = node->first_node("item");
        const bool multiple = items == nullptr && node->first_node("multiple_item") != nullptr;
        if (multiple)
            items = node->first_node("multiple_item");
        if (!OutputActionKinds::TakesItems(action.mKind))
        {
            if (itemId != nullptr || items != nullptr)
                QUENMAR_THROW(mName + ": " + type +
                              " action can't have an itemid attribute or a list of items.'");
            return;
        }
        const Attribute* param = node->first_attribute("param");
        const std::string where = mName + (param != nullptr ? ": action on param " + Text(param) + ": "
                                                            : std::string(": action on init "));
        if (itemId != nullptr && items != nullptr)
            QUENMAR_THROW(where + "can't have an itemid attribute and a list of items'");
        if (itemId == nullptr && items == nullptr)
            QUENMAR_THROW(where + "must have either an itemid attribute or a list of items'");
        if (itemId != nullptr)
        {
            action.mItemId = static_cast<int32_t>(ToUnsigned(Text(itemId)));
            return;
        }

        const char* childName = multiple ? "multiple_item" : "item";
        action.mUseMultipleItems = multiple;
        for (const Node* item = items; item != nullptr; item = item->next_sibling(childName))
        {
            const Attribute* id = item->first_attribute("itemid");
            const Attribute* off = item->first_attribute("all_items_off");
            if ((id == nullptr) == (off == nullptr))
                QUENMAR_THROW(mName +
                              ": must have EITHER an itemid=Item HW or all_items_off='1' (all others items "
                              "are off)");
            if (id != nullptr)
            {
                const uint32_t value = ToUnsigned(Text(id));
                if (value == 0)
                    QUENMAR_THROW(mName +
                                  ": cannot have itemid=0. You must use all_items_off='1' (all others "
                                  "items are off)");
                action.mItems.push_back(value);
            }
            else
            {
                if (Text(off) != "1")
                    QUENMAR_THROW(mName + ": all_items_off can only be '1'.");
                action.mItems.push_back(0);
            }
        }
        const size_t count = ValueCount(action.mParamId);
        if (count != 0 && action.mItems.size() != count)
            QUENMAR_THROW(mName + ": nb items (" + std::to_string(action.mItems.size()) +
                          ") MUST BE EQUAL to param nb items (" + std::to_string(count) + ")");
    }

    void ReadValues(const Node* node, OutputAction& action, const std::string& type) const
    {
        const Node* value = node->first_node("value");
        if (value == nullptr)
            return;
        if (action.mKind != OutputActionKind::SetLedColorString)
            QUENMAR_THROW(mName + ": action " + type + " don't support group values.");
        if (node->first_attribute("param") == nullptr)
            QUENMAR_THROW(mName + ": action " + type + " on param - missing parameter attribute.");
        for (; value != nullptr; value = value->next_sibling("value"))
        {
            const Attribute* text = value->first_attribute("string");
            if (text == nullptr)
                QUENMAR_THROW(mName + ": value node only support string values for now.'");
            action.mValues.push_back(DecodeValueString(Text(text)));
        }
        const size_t count = ValueCount(action.mParamId);
        if (count != 0 && action.mValues.size() != count)
            QUENMAR_THROW(mName + ": Param values nb items (" + std::to_string(action.mValues.size()) +
                          ") MUST BE EQUAL to param (id=" + std::to_string(action.mParamId) + ", itemid=" +
                          std::to_string(action.mItemId) + ") nb items (" + std::to_string(count) + ")");
    }

    std::vector<ControllerDefinition>& mDefinitions;
    const OutputMidiManager::ParamResolver& mResolver;
    std::string mName;
};

void ReadStandaloneSettings(const Node* root, const Node* defaultController,
                            OutputMidiManager::StandaloneSettings& settings)
{
    settings = OutputMidiManager::StandaloneSettings();
    settings.mOpenAllInputs = ReadBool(defaultController, "standaloneopenallinputs", false);
    const Node* node = root->first_node("standalone");
    if (node == nullptr)
        return;
    settings.mEnableMidiOutput = ReadBool(node, "enablemidioutput", settings.mEnableMidiOutput);
    if (node->first_attribute("openallports") == nullptr)
    {
        settings.mOpenAllInputs = ReadBool(node, "openallinputs", settings.mOpenAllInputs);
        settings.mOpenAllOutputs = ReadBool(node, "openalloutputs", settings.mOpenAllOutputs);
        if (settings.mOpenAllOutputs)
        {
            if (node->first_attribute("enablemidioutput") != nullptr &&
                !ReadBool(node, "enablemidioutput", true))
                QUENMAR_THROW(
                    "<standalone> node : openalloutputs=\"1\" and enablemidioutput=\"0\" are incompatible.");
            settings.mEnableMidiOutput = true;
        }
    }
    else
    {
        if (node->first_attribute("openallinputs") != nullptr ||
            node->first_attribute("openalloutputs") != nullptr)
            QUENMAR_THROW(
                "<standalone> node : Can't use both openallports and (openallinputs or openalloutputs)");
        const bool all = ReadBool(node, "openallports", false);
        settings.mOpenAllInputs = all;
        settings.mOpenAllOutputs = all;
    }
    const std::pair<const char*, std::vector<std::string>*> lists[] = {
        {"excludedmidioutputs", &settings.mExcludedMidiOutputs},
        {"excludedmidiinputs", &settings.mExcludedMidiInputs},
        {"midioutputs", &settings.mMidiOutputs},
        {"midiinputs", &settings.mMidiInputs},
    };
    for (const auto& [name, list] : lists)
        if (const Attribute* a = node->first_attribute(name))
            *list = SplitList(Text(a));
}

const Node* RequireDefaultController(const Node* root)
{
    const Node* node = root->first_node("defaultcontroller");
    if (node == nullptr)
        QUENMAR_THROW("Node (defaultcontroller) required not defined ");
    return node;
}

void AddNew(std::vector<std::string>& names, const std::vector<std::string>& more)
{
    for (const std::string& name : more)
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
}

} // namespace

// ---- Definitions ------------------------------------------------------------------------------

void OutputMidiManager::LoadMIDIControllers(const std::string& path, const ParamResolver& resolver)
{
    AssertMessageThread();
    const ControllerFile file(path);
    LoadMIDIControllers(file.mRoot, path, resolver);
}

void OutputMidiManager::LoadMIDIControllers(const xml_tools::Node* root, const std::string& path,
                                            const ParamResolver& resolver)
{
    AssertMessageThread();
    mDefinitions.clear();
    mCurrentControllerName.clear();
    mCurrentFlags.store(0);
    // The port belonged to a controller of the old list.
    stopTimer();
    mPendingValues.clear();
    mLastSentValues.clear();
    ReplacePort(nullptr);
    if (root == nullptr)
    {
        LogUnreadable(path);
        return;
    }
    if (root->first_node("controller") == nullptr)
    {
        CLog::GetInstance().Log(kMidi, LogLevel::Info, path, ": no output midi config.");
        return;
    }
    const Node* defaultController = RequireDefaultController(root);
    const std::string defaultName = xml_tools::GetRequiredAttribute(defaultController, "name");
    ReadStandaloneSettings(root, defaultController, mStandalone);

    DefinitionReader reader(mDefinitions, resolver);
    reader.ReadControllers(root, path);
    for (const Node* include = root->first_node("include"); include != nullptr;
         include = include->next_sibling("include"))
    {
        const std::string included =
            FolderOf(path) + "/" + xml_tools::GetRequiredAttribute(include, "controllers");
        const ControllerFile file(included);
        if (file.mRoot == nullptr)
            LogUnreadable(included);
        else
            reader.ReadControllers(file.mRoot, included);
    }
    if (IsExistingFile(mSharedControllerFile))
    {
        const ControllerFile file(mSharedControllerFile);
        if (file.mRoot == nullptr)
            LogUnreadable(mSharedControllerFile);
        else
            reader.ReadControllers(file.mRoot, mSharedControllerFile);
    }

    std::string name = defaultName;
    if (mFrontEnd.mControllerSetting)
    {
        const std::string setting = mFrontEnd.mControllerSetting();
        if (!setting.empty())
            name = setting;
    }
    const bool known = std::any_of(mDefinitions.begin(), mDefinitions.end(),
                                   [&name](const ControllerDefinition& d) { return d.mName == name; });
    if (!known)
    {
        ControllerDefinition placeholder;
        placeholder.mName = name;
        mDefinitions.push_back(std::move(placeholder));
    }
    SelectControllerByName(name);
}

namespace
{
/// A path as one file, whatever way it is written (so a file that includes itself is recognised).
std::string SameFileKey(const std::string& path)
{
    std::string normalised = path;
    std::replace(normalised.begin(), normalised.end(), '\\', '/');
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(normalised, error);
    return error ? normalised : canonical.string();
}
} // namespace

std::vector<std::string> OutputMidiManager::ParseControllerNames(const std::string& path,
                                                                 const std::string& sharedFile)
{
    std::vector<std::string> including;
    return ParseControllerNames(path, sharedFile, including);
}

std::vector<std::string> OutputMidiManager::ParseControllerNames(const std::string& path,
                                                                 const std::string& sharedFile,
                                                                 std::vector<std::string>& including)
{
    // Included files are read with this same operation: a file that includes itself, directly or
    // through others, would be read for ever.
    const std::string key = SameFileKey(path);
    if (std::find(including.begin(), including.end(), key) != including.end())
        QUENMAR_THROW(path + ": the controller files include each other (include cycle).");
    including.push_back(key);
    std::vector<std::string> names = ReadControllerNamesOf(path, sharedFile, including);
    including.pop_back();
    return names;
}

std::vector<std::string> OutputMidiManager::ReadControllerNamesOf(const std::string& path,
                                                                  const std::string& sharedFile,
                                                                  std::vector<std::string>& including)
{
    std::vector<std::string> names;
    const ControllerFile file(path);
    if (file.mRoot == nullptr)
    {
        LogUnreadable(path);
        return names;
    }
    if (file.mRoot->first_node("controller") == nullptr)
    {
        CLog::GetInstance().Log(kMidi, LogLevel::Info, path, ": no MIDI controller.");
        return names;
    }
    (void)xml_tools::GetRequiredAttribute(RequireDefaultController(file.mRoot), "name");
    for (const Node* node = file.mRoot->first_node("controller"); node != nullptr;
         node = node->next_sibling("controller"))
        names.push_back(xml_tools::GetRequiredAttribute(node, "name"));
    for (const Node* include = file.mRoot->first_node("include"); include != nullptr;
         include = include->next_sibling("include"))
        AddNew(names, ParseControllerNames(FolderOf(path) + "/" +
                                               xml_tools::GetRequiredAttribute(include, "controllers"),
                                           {}, including));
    if (IsExistingFile(sharedFile))
        AddNew(names, ParseControllerNames(sharedFile, {}, including));
    return names;
}

} // namespace Quenmar::WrapperLib
