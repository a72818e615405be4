#include "Midi/MidiConfigXml.h"

#include "Midi/MidiLog.h"

#include "encoding/Encoding.h"
#include "error/CException.h"
#include "stlutils/NumberText.h"
#include "xml/XmlCursors.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kMidi = "midi";

using Node = xml_tools::Node;
using Attribute = xml_tools::Attribute;

std::string_view ValueOf(const Attribute* attribute)
{
    return {attribute->value(), attribute->value_size()};
}

const Attribute* Find(const Node* element, const char* name)
{
    return element->first_attribute(name);
}

std::optional<int32_t> IntegerAttribute(const Node* element, const char* name)
{
    const Attribute* attribute = Find(element, name);
    if (attribute == nullptr)
        return std::nullopt;
    return ReadLeadingInteger(ValueOf(attribute));
}

int32_t IntegerOr(const Node* element, const char* name, int32_t fallback)
{
    return IntegerAttribute(element, name).value_or(fallback);
}

bool ParseTakeover(std::string_view word, TakeoverMode& mode)
{
    static const std::array<std::pair<std::string_view, TakeoverMode>, 6> kModes = {{
        {"none", TakeoverMode::None},
        {"hook", TakeoverMode::Hook},
        {"scale", TakeoverMode::Scale},
        {"legacy_relative", TakeoverMode::LegacyRelative},
        {"knob", TakeoverMode::Knob},
        {"global", TakeoverMode::Global},
    }};
    for (const auto& [name, value] : kModes)
    {
        if (name == word)
        {
            mode = value;
            return true;
        }
    }
    return false;
}

/// Reads one "assignment" element into the configuration; false (after
/// logging why) when the element cannot be used.
bool ReadAssignment(MidiAssignmentConfig& config, const Node* element, const MidiParamNameResolver& resolver)
{
    const std::optional<int32_t> controller = IntegerAttribute(element, "controller");
    const std::optional<int32_t> rpn = IntegerAttribute(element, "rpn");
    const std::optional<int32_t> nrpnNumber = IntegerAttribute(element, "nrpn");
    const std::optional<int32_t> channel = IntegerAttribute(element, "channel");
    const Attribute* paramName = Find(element, "param");
    const Attribute* paramIdText = Find(element, "paramid");

    int32_t paramId = IntegerOr(element, "paramid", -1);
    if (paramName != nullptr && paramIdText != nullptr)
    {
        MIDI_LOG_LOCATED(kMidi, LogLevel::Error, " Can't have both 'param' and 'paramid' attributes.");
        return false;
    }
    if (paramName != nullptr)
    {
        if (!resolver)
        {
            MIDI_LOG_LOCATED(kMidi, LogLevel::Error,
                             "Can't use a param name in that context. Please use paramid instead.");
            return false;
        }
        const std::string name(ValueOf(paramName));
        paramId = resolver(name);
        if (paramId == -1)
        {
            MIDI_LOG_LOCATED(kMidi, LogLevel::Error, "Can't load param name ", name);
            return false;
        }
    }

    float min = 0.0f;
    float max = 1.0f;
    if (const Attribute* attribute = Find(element, "min"))
        min = static_cast<float>(std::max(ReadLeadingDecimal(ValueOf(attribute)), 0.0));
    if (const Attribute* attribute = Find(element, "max"))
        max = static_cast<float>(std::min(ReadLeadingDecimal(ValueOf(attribute)), 1.0));
    const bool relative = IntegerOr(element, "isrelative", 0) == 1;
    TakeoverMode takeover = TakeoverMode::None;
    if (const Attribute* attribute = Find(element, "takeover"))
    {
        if (!ParseTakeover(ValueOf(attribute), takeover))
        {
            MIDI_LOG_LOCATED(kMidi, LogLevel::Error, " Unknown takeover mode : ", ValueOf(attribute));
            return false;
        }
    }
    const bool ignore = IntegerOr(element, "ignore", 0) == 1;
    bool onlyIfChanged = false;
    if (const Attribute* attribute = Find(element, "onlyifchanged"))
    {
        try
        {
            onlyIfChanged = xml_tools::ParseBool(ValueOf(attribute), "assignment", "onlyifchanged");
        }
        catch (const std::exception& error)
        {
            MIDI_LOG_LOCATED(kMidi, LogLevel::Error, error.what());
            return false;
        }
    }
    const bool editable = IntegerOr(element, "editable", 0) != 0;
    const bool nonExclusive = IntegerOr(element, "non-exclusive-param-assignment", 0) != 0;
    const bool sendRpnByAction = IntegerOr(element, "sendrpnbyaction", 0) != 0;

    if (controller && (rpn || nrpnNumber))
    {
        MIDI_LOG_LOCATED(kMidi, LogLevel::Error,
                         " Error : We cannot have CC and RPN/NRPN assigned to the same param");
        return false;
    }
    // Numbers out of range would address another slot's place in the tables.
    if (!channel || *channel < 0 || *channel >= MidiAssignmentConfig::kNbChannels)
    {
        MIDI_LOG_LOCATED(kMidi, LogLevel::Error,
                         " Error : assignment without a channel from 0 to 15 is ignored");
        return false;
    }
    if (controller)
    {
        if (*controller < 0 || *controller >= MidiAssignmentConfig::kNbControllersPerChannel)
        {
            MIDI_LOG_LOCATED(kMidi, LogLevel::Error, " Error : CC ", *controller,
                             " is out of range (0 to 129) and is ignored");
            return false;
        }
        if (*controller >= 120)
            MIDI_LOG_LOCATED(
                kMidi, LogLevel::Error,
                " Error : CC >= 120 are used internally for VST3 Program Changes. Please use another CC.");
        else if (*controller == 0 || *controller == 32)
            MIDI_LOG_LOCATED(kMidi, LogLevel::Error, " Error : CC ", *controller,
                             " is used internally for playlist/song selection. Please use another CC");
        config.DeclareCCExclusivity(*controller, *channel, nonExclusive);
        config.AssignCC(*controller, *channel, paramId, ignore, onlyIfChanged);
        config.SetMinMax(*controller, *channel, min, max);
        config.SetRelative(*controller, *channel, relative);
        config.SetTakeoverMode(*controller, *channel, takeover);
        config.SetEditable(*controller, *channel, editable);
        return true;
    }
    if (rpn || nrpnNumber)
    {
        const bool isNrpn = nrpnNumber.has_value();
        const int32_t number = isNrpn ? *nrpnNumber : *rpn;
        if (number < 0 || number > MidiAssignmentConfig::kRpnMax)
        {
            MIDI_LOG_LOCATED(kMidi, LogLevel::Error, " Error : ", isNrpn ? "NRPN " : "RPN ", number,
                             " is out of range (0 to 16383) and is ignored");
            return false;
        }
        config.DeclareRPNExclusivity(number, *channel, isNrpn, nonExclusive);
        config.AssignRPN(number, *channel, paramId, sendRpnByAction, isNrpn);
        config.SetRPNMinMax(number, *channel, isNrpn, min, max);
        config.SetRPNEditable(number, *channel, isNrpn, editable);
        return true;
    }
    MIDI_LOG_LOCATED(kMidi, LogLevel::Error,
                     " Error : assignment without controller, rpn or nrpn is ignored");
    return false;
}

void AddNumber(xml_tools::Document& document, Node* element, std::string_view name, int32_t value)
{
    xml_tools::AddAttribute(document, element, name, std::to_string(value));
}

void WriteRange(xml_tools::Document& document, Node* element, float min, float max)
{
    if (min != 0.0f)
        xml_tools::AddAttribute(document, element, "min", FormatFixed(min, kFixedDecimals));
    if (max != 1.0f)
        xml_tools::AddAttribute(document, element, "max", FormatFixed(max, kFixedDecimals));
}

void WriteRpnEntries(xml_tools::Document& document, Node* element,
                     const MidiAssignmentConfig::RPNTable& table, bool nrpn)
{
    // Sorted by channel and number, so that a file does not change its order
    // from one save to the next.
    std::vector<std::pair<int32_t, const RPNAssignment*>> entries;
    for (const auto& [index, entry] : table)
        if (entry.mEditable)
            entries.emplace_back(index, &entry);
    std::sort(entries.begin(), entries.end(),
              [](const auto& left, const auto& right) { return left.first < right.first; });
    for (const auto& [index, entry] : entries)
    {
        Node* assignment = xml_tools::AddChildNode(document, "assignment", element);
        AddNumber(document, assignment, nrpn ? "nrpn" : "rpn", index % MidiAssignmentConfig::kNbRpnNumbers);
        AddNumber(document, assignment, "paramid", entry->mParamId);
        WriteRange(document, assignment, static_cast<float>(entry->mMin) / MidiAssignmentConfig::kRpnMax,
                   static_cast<float>(entry->mMax) / MidiAssignmentConfig::kRpnMax);
        AddNumber(document, assignment, "channel", index / MidiAssignmentConfig::kNbRpnNumbers);
        if (entry->mNonExclusive)
            xml_tools::AddAttribute(document, assignment, "non-exclusive-param-assignment", "1");
        xml_tools::AddAttribute(document, assignment, "editable", "1");
    }
}

} // namespace

// ---- Numbers -------------------------------------------------------------------------

namespace
{
/// Skips leading white space and a '+' (which from_chars does not take).
std::string_view NumberStart(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() &&
           (text[start] == ' ' || text[start] == '\t' || text[start] == '\n' || text[start] == '\r'))
        ++start;
    text.remove_prefix(start);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    return text;
}
} // namespace

int32_t ReadLeadingInteger(std::string_view text)
{
    text = NumberStart(text);
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return text.front() == '-' ? std::numeric_limits<int32_t>::min()
                                   : std::numeric_limits<int32_t>::max();
    if (result.ec != std::errc())
        return 0;
    return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

double ReadLeadingDecimal(std::string_view text)
{
    text = NumberStart(text);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

// ---- Reading ---------------------------------------------------------------------------

void GetMidiConfigsFromXmlDocument(std::vector<MidiAssignmentConfig>& configs, const Node* parent,
                                   const MidiParamNameResolver& resolver)
{
    if (parent == nullptr)
        return;
    for (const Node* element = parent->first_node("midiconfig"); element != nullptr;
         element = element->next_sibling("midiconfig"))
    {
        const Attribute* name = Find(element, "name");
        if (name == nullptr)
            continue;
        MidiAssignmentConfig config;
        if (!IsValidUtf8(ValueOf(name)))
            MIDI_LOG_LOCATED(kMidi, LogLevel::Warning,
                             " A MIDI configuration name is no UTF-8 text: its malformed bytes are replaced");
        config.SetName(ValueOf(name), IntegerOr(element, "factory", 0) > 0);
        config.SetReadonly(IntegerOr(element, "readonly", 0) > 0);

        std::size_t cc = 0;
        std::size_t rpn = 0;
        std::size_t nrpn = 0;
        for (const Node* assignment = element->first_node("assignment"); assignment != nullptr;
             assignment = assignment->next_sibling("assignment"))
        {
            if (Find(assignment, "controller") != nullptr)
                ++cc;
            else if (Find(assignment, "nrpn") != nullptr)
                ++nrpn;
            else if (Find(assignment, "rpn") != nullptr)
                ++rpn;
        }
        config.Reserve(cc, rpn, nrpn);

        for (const Node* assignment = element->first_node("assignment"); assignment != nullptr;
             assignment = assignment->next_sibling("assignment"))
            ReadAssignment(config, assignment, resolver);
        configs.push_back(std::move(config));
    }
}

// ---- Writing ---------------------------------------------------------------------------

void WriteMidiConfigNode(xml_tools::Document& document, Node* parent, const MidiAssignmentConfig& config,
                         bool controllerForm)
{
    Node* element = xml_tools::AddChildNode(document, "midiconfig", parent);
    xml_tools::AddAttribute(document, element, "name", config.GetName());
    xml_tools::AddAttribute(document, element, "factory", config.IsFactory() ? "1" : "0");

    for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
    {
        for (int32_t controller = 0; controller < MidiAssignmentConfig::kNbControllersPerChannel;
             ++controller)
        {
            const CCAssignment* entry = config.FindCC(controller, channel);
            if (entry == nullptr)
                continue;
            if (controllerForm ? !entry->mEditable : entry->mParamId == -1)
                continue;
            Node* assignment = xml_tools::AddChildNode(document, "assignment", element);
            AddNumber(document, assignment, "controller", controller);
            AddNumber(document, assignment, "paramid", entry->mParamId);
            if (entry->mRelative)
                xml_tools::AddAttribute(document, assignment, "isrelative", "1");
            WriteRange(document, assignment, config.GetMin(controller, channel),
                       config.GetMax(controller, channel));
            AddNumber(document, assignment, "channel", channel);
            // Written without their flags, an ignored slot would read back as
            // one that drives its parameter, and a non-exclusive one as one
            // that takes its parameter from the other slots that share it.
            if (entry->mIgnore)
                xml_tools::AddAttribute(document, assignment, "ignore", "1");
            if (entry->mNonExclusive)
                xml_tools::AddAttribute(document, assignment, "non-exclusive-param-assignment", "1");
            if (controllerForm)
                xml_tools::AddAttribute(document, assignment, "editable", "1");
        }
    }
    if (controllerForm)
    {
        WriteRpnEntries(document, element, config.GetNRPNTable(), true);
        WriteRpnEntries(document, element, config.GetRPNTable(), false);
    }
}

// ---- Files and texts -------------------------------------------------------------------------

void ParseMidiConfigText(xml_tools::Document& document, std::string& text, const std::string& sourceName)
{
    // The parse refuses a text nested too deep before it recurses into it.
    xml_tools::ParseText(document, text, false, sourceName);
}

Node* LoadMidiConfigRoot(const std::string& path, xml_tools::Document& document, std::string& text)
{
    text = xml_tools::ReadFileToString(path);
    if (text.empty())
        return nullptr;
    ParseMidiConfigText(document, text, path);
    for (Node* node = document.first_node(); node != nullptr; node = node->next_sibling())
    {
        if (node->type() == rapidxml::node_element &&
            std::string_view(node->name(), node->name_size()) == xml_tools::kRootNodeName)
            return node;
    }
    return nullptr;
}

} // namespace Quenmar::JuceQuenmarLib
