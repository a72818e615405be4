#include "wrapperlib/src/Macros/ParamMappingInstrumentData.h"
#include "stlutils/NumberText.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "error/CException.h"
#include "math/ArithmeticExpression.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Quenmar::WrapperLib
{

namespace
{
using Node = xml_tools::Node;

constexpr const char* kForBadlyFormed = "[XML] Mapping : For Node bad formed (from and to are mandatory)";
/// Catalogue ids a mapping file may name (0 is "no instrument").
constexpr int kFirstCatalogueId = 1;
constexpr int kLastCatalogueId = 104;
/// The catalogue id whose "instrument" element without destinations ends its family's list.
constexpr int kListEndingInstrument = 60;

const char* Text(const Node* element, const char* name)
{
    const xml_tools::Attribute* attribute = element->first_attribute(name);
    return attribute != nullptr ? attribute->value() : nullptr;
}

bool Has(const Node* element, const char* name)
{
    return element->first_attribute(name) != nullptr;
}

std::string TextOr(const Node* element, const char* name, const std::string& fallback = {})
{
    const char* text = Text(element, name);
    return text != nullptr ? std::string(text) : fallback;
}

void ReadFloat(const Node* element, const char* name, float& field)
{
    if (const char* text = Text(element, name))
        field = Stof(text);
}

/// Every "IDX2" by the second index, then every "IDX" by the index (-1: left as written).
std::string ReplaceIndexes(std::string text, int index, int secondIndex)
{
    auto replace = [&text](const std::string& key, int value)
    {
        if (value == -1)
            return;
        const std::string number = std::to_string(value);
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + number.size()))
            text.replace(at, key.size(), number);
    };
    replace("IDX2", secondIndex);
    replace("IDX", index);
    return text;
}

/// The "from" and "to" of a "for" element; none when one is missing.
std::optional<std::pair<int, int>> LoopBounds(const Node* loop)
{
    const char* from = Text(loop, "from");
    const char* to = Text(loop, "to");
    if (from == nullptr || to == nullptr)
        return std::nullopt;
    return std::make_pair(std::stoi(from), std::stoi(to));
}

bool IsDiscreteIndexEqual(const ParamDescriptor& descriptor, float value, float expected)
{
    const int count = descriptor.mItemList != nullptr ? static_cast<int>(descriptor.GetItemList().Size()) : 0;
    int index = 0;
    if (count >= 1)
        index = std::clamp(static_cast<int>(static_cast<float>(count) * value), 0, count - 1);
    return static_cast<float>(index) == expected;
}

/// The id of a named parameter of the instrument in the slot; logged when unknown.
std::optional<ParamId> FindParam(const std::string& name, uint32_t instrument, uint32_t slot)
{
    const std::optional<uint32_t> index = GetParamIdFromName(instrument, name);
    if (!index)
    {
        Log().Log("parameters", LogLevel::Error, "ParamMappingMgr: Can't find parameter '", name,
                  "' in slot ", slot);
        return std::nullopt;
    }
    return MakeParamId(slot, *index);
}

bool SampleActive(const IParamManager& parameters, ParamId id)
{
    const ParamDescriptor& descriptor = parameters.GetDescriptor(id);
    if (!descriptor.HasFlag(ParamFlags::kAudioSampleObject) &&
        !descriptor.HasFlag(ParamFlags::kAudioSamplePath))
        return false;
    const auto [bytes, length] = parameters.GetParamData(id);
    return bytes != nullptr && length != 0 && bytes[0] != 0;
}

DefaultParam ReadDestination(const Node* dest)
{
    DefaultParam destination;
    destination.mName = xml_tools::GetRequiredAttribute(dest, "name");
    if (const xml_tools::Attribute* selectable = dest->first_attribute("selectable"))
        destination.mSelectable = xml_tools::AttributeToBool(selectable, dest->name());
    destination.mDisplayName = TextOr(dest, "display_name");
    destination.mDisplayParamName = TextOr(dest, "display_param_name");
    ParamMappingInstrumentData::ReadEnvelopeAttributes(dest, destination.mEnvelope);
    if (Has(dest, "if") && Has(dest, "param"))
    {
        MappingCondition own;
        own.mEnvelope = destination.mEnvelope;
        if (ParamMappingInstrumentData::ParseCondition(dest, own, -1, -1))
            destination.mConditions.push_back(own);
    }
    auto addCondition = [&destination](const Node* element, int index, int secondIndex)
    {
        MappingCondition condition;
        condition.mEnvelope = destination.mEnvelope;
        if (ParamMappingInstrumentData::ParseCondition(element, condition, index, secondIndex))
            destination.mConditions.push_back(std::move(condition));
    };
    for (const Node* child = dest->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string tag = child->name();
        if (tag == "condition")
        {
            addCondition(child, -1, -1);
        }
        else if (tag == "for")
        {
            const std::optional<std::pair<int, int>> bounds = LoopBounds(child);
            if (!bounds)
                QUENMAR_THROW(kForBadlyFormed);
            const char* secondExpression = Text(child, "idx2");
            for (int i = bounds->first; i <= bounds->second; ++i)
            {
                int second = -1;
                if (secondExpression != nullptr)
                {
                    const ExpressionConstants constants{{"IDX", static_cast<double>(i)}};
                    second = static_cast<int>(ArithmeticExpression::Evaluate(secondExpression, constants));
                }
                for (const Node* condition = child->first_node("condition"); condition != nullptr;
                     condition = condition->next_sibling("condition"))
                    addCondition(condition, i, second);
            }
        }
    }
    for (const Node* layout = dest->first_node("layout"); layout != nullptr;
         layout = layout->next_sibling("layout"))
        destination.mLayouts.push_back({xml_tools::GetRequiredAttribute(layout, "name"),
                                        xml_tools::GetRequiredAttribute(layout, "param")});
    return destination;
}

void ReadLinksNamesDisplays(const Node* element, ParamMappingInstrumentData& data)
{
    data.mLinks.clear();
    for (const Node* link = element->first_node("link"); link != nullptr; link = link->next_sibling("link"))
    {
        if (!Has(link, "name") || !Has(link, "linked_param") || !Has(link, "linked_value"))
            continue;
        ParamLink entry;
        entry.mName = Text(link, "name");
        entry.mLinkedParam = Text(link, "linked_param");
        ReadFloat(link, "linked_value", entry.mLinkedValue);
        ReadFloat(link, "linked_if_value", entry.mLinkedIfValue);
        if (Has(link, "linked_param2") && Has(link, "linked_value2"))
        {
            entry.mLinkedParam2 = Text(link, "linked_param2");
            ReadFloat(link, "linked_value2", entry.mLinkedValue2);
            ReadFloat(link, "linked_if_value2", entry.mLinkedIfValue2);
        }
        data.mLinks.push_back(entry);
    }
    data.mNames.clear();
    for (const Node* names = element->first_node("names"); names != nullptr;
         names = names->next_sibling("names"))
        if (Has(names, "name") && Has(names, "display_param_name"))
            data.mNames.push_back({Text(names, "name"), Text(names, "display_param_name")});

    data.mDisplays.clear();
    for (const Node* display = element->first_node("display"); display != nullptr;
         display = display->next_sibling("display"))
    {
        if (!Has(display, "param") || !Has(display, "display_name"))
            continue;
        ParamDisplay entry{Text(display, "param"), Text(display, "display_name"),
                           TextOr(display, "cond_param"), 0};
        if (const char* value = Text(display, "cond_discrete_value"))
            entry.mCondDiscreteValue = std::stoi(value);
        data.mDisplays.push_back(entry);
    }
    for (const Node* loop = element->first_node("for"); loop != nullptr; loop = loop->next_sibling("for"))
    {
        const std::optional<std::pair<int, int>> bounds = LoopBounds(loop);
        if (!bounds)
        {
            // The element's own loops only add texts: the rest of the file still loads.
            Log().Log("parameters", LogLevel::Error, kForBadlyFormed);
            continue;
        }
        for (int i = bounds->first; i <= bounds->second; ++i)
            for (const Node* display = loop->first_node("display"); display != nullptr;
                 display = display->next_sibling("display"))
            {
                if (!Has(display, "param") || !Has(display, "display_name") || !Has(display, "cond_param") ||
                    !Has(display, "cond_discrete_value"))
                    continue;
                data.mDisplays.push_back({ReplaceIndexes(Text(display, "param"), i, -1),
                                          Text(display, "display_name"),
                                          ReplaceIndexes(Text(display, "cond_param"), i, -1),
                                          std::stoi(Text(display, "cond_discrete_value"))});
            }
    }
}

void ReadBipolar(const Node* element, ParamMappingInstrumentData& data)
{
    data.mBipolar.clear();
    for (const Node* bipolar = element->first_node("bipolar"); bipolar != nullptr;
         bipolar = bipolar->next_sibling("bipolar"))
        if (const char* name = Text(bipolar, "name"))
            data.mBipolar.emplace_back(name);
    for (const Node* loop = element->first_node("for"); loop != nullptr; loop = loop->next_sibling("for"))
    {
        const std::optional<std::pair<int, int>> bounds = LoopBounds(loop);
        if (!bounds)
            continue;
        for (int i = bounds->first; i <= bounds->second; ++i)
            for (const Node* bipolar = loop->first_node("bipolar"); bipolar != nullptr;
                 bipolar = bipolar->next_sibling("bipolar"))
                if (const char* name = Text(bipolar, "name"))
                    data.mBipolar.push_back(ReplaceIndexes(name, i, -1));
    }
}
} // namespace

void ParamMappingInstrumentData::ReadEnvelopeAttributes(const Node* element, MappingEnvelope& envelope)
{
    envelope.mMin = TextOr(element, "min", envelope.mMin);
    envelope.mMax = TextOr(element, "max", envelope.mMax);
    envelope.mYMin = TextOr(element, "env_ymin", envelope.mYMin);
    envelope.mYMid = TextOr(element, "env_ymid", envelope.mYMid);
    envelope.mXMid = TextOr(element, "env_xmid", envelope.mXMid);
    envelope.mYMax = TextOr(element, "env_ymax", envelope.mYMax);
    for (int n = 1;; ++n)
    {
        const char* step = Text(element, ("env_step" + std::to_string(n)).c_str());
        if (step == nullptr)
            break;
        envelope.mSteps.emplace_back(step);
    }
    if (envelope.mSteps.size() > MappingEnvelope::kMaxSteps)
        QUENMAR_THROW(
            "Does not support more than 31 steps (e.g 32 points) on envelopes - you must modify both "
            "gui-macro.xml and macro-internal-params.xml");
}

bool ParamMappingInstrumentData::ParseCondition(const Node* element, MappingCondition& condition, int index,
                                                int secondIndex)
{
    if (!Has(element, "if") || !Has(element, "param"))
        return false;
    condition.mIfParam = ReplaceIndexes(Text(element, "if"), index, secondIndex);
    condition.mParam = ReplaceIndexes(Text(element, "param"), index, secondIndex);
    if (Has(element, "discrete_value"))
        ReadFloat(element, "discrete_value", condition.mDiscreteValue);
    else if (Has(element, "not_discrete_value"))
        ReadFloat(element, "not_discrete_value", condition.mNotDiscreteValue);
    else if (Has(element, "value"))
        ReadFloat(element, "value", condition.mValue);
    else if (Has(element, "greater_than"))
        ReadFloat(element, "greater_than", condition.mGreaterThan);
    else if (Has(element, "less_than"))
        ReadFloat(element, "less_than", condition.mLessThan);
    else if (Has(element, "sample_active"))
        condition.mSampleActive = true;
    else if (condition.mIfParam != "1")
        return false;
    condition.mDisplayName = TextOr(element, "display_name");
    if (Has(element, "and_if"))
    {
        condition.mAndIfParam = ReplaceIndexes(Text(element, "and_if"), index, secondIndex);
        ReadFloat(element, "and_discrete_value", condition.mAndDiscreteValue);
        ReadFloat(element, "and_not_discrete_value", condition.mAndNotDiscreteValue);
        ReadFloat(element, "and_value", condition.mAndValue);
        ReadFloat(element, "and_not_value", condition.mAndNotValue);
        ReadFloat(element, "and_greater_than", condition.mAndGreaterThan);
        ReadFloat(element, "and_less_than", condition.mAndLessThan);
        if (Has(element, "and2_if"))
        {
            condition.mAnd2IfParam = ReplaceIndexes(Text(element, "and2_if"), index, secondIndex);
            ReadFloat(element, "and2_value", condition.mAnd2Value);
            ReadFloat(element, "and2_not_value", condition.mAnd2NotValue);
            ReadFloat(element, "and2_discrete_value", condition.mAnd2DiscreteValue);
            ReadFloat(element, "and2_not_discrete_value", condition.mAnd2NotDiscreteValue);
        }
    }
    if (Has(element, "else_param"))
        condition.mElseParam = ReplaceIndexes(Text(element, "else_param"), index, secondIndex);
    condition.mElseDisplayName = TextOr(element, "else_display_name");
    if (!Has(element, "else_display_name") && Has(element, "display_name") && Has(element, "else_param"))
        condition.mElseDisplayName = condition.mDisplayName;
    ReadEnvelopeAttributes(element, condition.mEnvelope);
    return true;
}

bool ParamMappingInstrumentData::LoadDefaultParams(const Node* element,
                                                   std::vector<DefaultParam>& destinations,
                                                   ParamMappingInstrumentData& data)
{
    destinations.clear();
    for (const Node* dest = element->first_node("dest"); dest != nullptr; dest = dest->next_sibling("dest"))
        destinations.push_back(ReadDestination(dest));

    bool continuousSeen = false;
    for (const DefaultParam& destination : destinations)
    {
        if (destination.IsDiscrete() && continuousSeen)
            throw CException(
                "[Mapping] Cannot define a discrete parameter after a continuous parameter on mapping",
                "Quenmar::WrapperLib::ParamMappingInstrumentData::LoadDefaultParams", __LINE__);
        continuousSeen = continuousSeen || (!destination.IsDiscrete() && !destination.mName.empty());
    }

    ReadLinksNamesDisplays(element, data);
    for (const DefaultParam& destination : destinations)
    {
        for (const MappingCondition& condition : destination.mConditions)
        {
            if (!condition.mParam.empty() && !condition.mDisplayName.empty())
                data.mDisplays.push_back({condition.mParam, condition.mDisplayName, {}, -1});
            if (!condition.mElseParam.empty() && !condition.mElseDisplayName.empty())
                data.mDisplays.push_back({condition.mElseParam, condition.mElseDisplayName, {}, -1});
        }
        if (!destination.mName.empty() && !destination.mDisplayName.empty())
        {
            data.mDisplays.push_back({destination.mName, destination.mDisplayName, {}, -1});
            if (!destination.mDisplayParamName.empty())
                data.mNames.push_back({destination.mName, destination.mDisplayParamName});
        }
    }
    ReadBipolar(element, data);
    return !destinations.empty();
}

ResolvedMapping ResolveDefaultParam(const DefaultParam& destination, uint32_t instrument, uint32_t slot,
                                    const IParamManager& parameters)
{
    for (const MappingCondition& condition : destination.mConditions)
    {
        if (condition.mIfParam == "1")
            return {condition.mParam, condition.mEnvelope};
        const std::optional<ParamId> tested = FindParam(condition.mIfParam, instrument, slot);
        if (!tested)
            return {destination.mName, destination.mEnvelope};
        const float v = parameters.GetParamFloatValue(*tested);
        const ParamDescriptor& descriptor = parameters.GetDescriptor(*tested);
        bool result = true;
        if (condition.mSampleActive)
            result = SampleActive(parameters, *tested);
        else if (condition.mDiscreteValue != -1.0f)
            result = IsDiscreteIndexEqual(descriptor, v, condition.mDiscreteValue);
        else if (condition.mNotDiscreteValue != -1.0f)
            result = !IsDiscreteIndexEqual(descriptor, v, condition.mNotDiscreteValue);
        else if (condition.mValue != -1.0f)
            result = v == condition.mValue;
        else if (condition.mGreaterThan != -1.0f)
            result = v >= condition.mGreaterThan;
        else if (condition.mLessThan != -1.0f)
            result = v <= condition.mLessThan;

        if (!condition.mAndIfParam.empty())
        {
            if (const std::optional<ParamId> second = FindParam(condition.mAndIfParam, instrument, slot))
            {
                const float w = parameters.GetParamFloatValue(*second);
                const ParamDescriptor& d = parameters.GetDescriptor(*second);
                if (condition.mAndGreaterThan != -1.0f)
                    result = result && w >= condition.mAndGreaterThan;
                else if (condition.mAndLessThan != -1.0f)
                    result = result && w <= condition.mAndLessThan;
                else if (condition.mAndDiscreteValue != -1.0f)
                    result = result && IsDiscreteIndexEqual(d, w, condition.mAndDiscreteValue);
                else if (condition.mAndNotDiscreteValue != -1.0f)
                    result = result && !IsDiscreteIndexEqual(d, w, condition.mAndNotDiscreteValue);
                else if (condition.mAndValue != -1.0f)
                    result = result && w == condition.mAndValue;
                else if (condition.mAndNotValue != -1.0f)
                    result = result && w != condition.mAndNotValue;

                if (!condition.mAnd2IfParam.empty())
                {
                    if (const std::optional<ParamId> third =
                            FindParam(condition.mAnd2IfParam, instrument, slot))
                    {
                        const float u = parameters.GetParamFloatValue(*third);
                        const ParamDescriptor& d2 = parameters.GetDescriptor(*third);
                        if (condition.mAnd2DiscreteValue != -1.0f)
                            result = result && IsDiscreteIndexEqual(d2, u, condition.mAnd2DiscreteValue);
                        else if (condition.mAnd2NotDiscreteValue != -1.0f)
                            result = result && !IsDiscreteIndexEqual(d2, u, condition.mAnd2NotDiscreteValue);
                        else if (condition.mAnd2Value != -1.0f)
                            result = result && u == condition.mAnd2Value;
                        else if (condition.mAnd2NotValue != -1.0f)
                            result = result && u != condition.mAnd2NotValue;
                    }
                }
            }
        }
        if (result)
            return {condition.mParam, condition.mEnvelope};
        if (!condition.mElseParam.empty())
            return {condition.mElseParam, condition.mEnvelope};
    }
    return {destination.mName, destination.mEnvelope};
}

int ParamMappingInstrumentData::ResolveInstrumentName(const Node* element)
{
    const std::string name = xml_tools::GetRequiredAttribute(element, "name");
    int id = JuceQuenmarLib::GetInstrumentIdFromName(name);
    if (id >= kFirstCatalogueId && id <= kLastCatalogueId)
        return id;
    id = JuceQuenmarLib::GetInstrumentIdFromDisplayName(name);
    if (id >= kFirstCatalogueId && id <= kLastCatalogueId)
        return id;
    Log().Log("parameters", LogLevel::Error, "[XML] Mapping : bad instrument name found : ", name);
    return 0;
}

bool ParamMappingInstrumentData::ReadInstrumentSections(const Node* param,
                                                        std::vector<std::vector<DefaultParam>>& pages,
                                                        std::vector<std::vector<DefaultMappingMacro>>& macros,
                                                        std::vector<ParamMappingInstrumentData>& rules)
{
    pages.assign(kInstrumentIds, {});
    for (const Node* element = param->first_node("instrument"); element != nullptr;
         element = element->next_sibling("instrument"))
    {
        const int id = ResolveInstrumentName(element);
        if (id == 0)
            return false;
        const size_t page = static_cast<size_t>(id);
        if (page >= rules.size() || !LoadDefaultParams(element, pages[page], rules[page]))
        {
            if (id == kListEndingInstrument)
                return true;
            Log().Log("parameters", LogLevel::Error, "[XML] Mapping : instrument ",
                      JuceQuenmarLib::GetInstrumentTableName(static_cast<unsigned>(id)), " not found.");
            return false;
        }
        if (const Node* own = element->first_node("defaultmappingmacro"))
        {
            // Reading a macro empties the rules it is given: the instrument's own stay untouched.
            std::vector<ParamMappingInstrumentData> scratch(kInstrumentIds);
            ReadDefaultMacros(own, macros, scratch, id);
        }
    }
    return true;
}

bool ParamMappingInstrumentData::ReadDefaultMacros(const Node* element,
                                                   std::vector<std::vector<DefaultMappingMacro>>& macros,
                                                   std::vector<ParamMappingInstrumentData>& rules,
                                                   int instrument)
{
    if (instrument < 0 || static_cast<size_t>(instrument) >= macros.size() ||
        static_cast<size_t>(instrument) >= rules.size())
        return true;
    std::vector<DefaultMappingMacro>& list = macros[static_cast<size_t>(instrument)];
    list.clear();
    if (element == nullptr)
        return true;
    for (const Node* macro = element->first_node("macro"); macro != nullptr;
         macro = macro->next_sibling("macro"))
    {
        DefaultMappingMacro entry;
        entry.mName = TextOr(macro, "name");
        entry.mDisplayParamName = TextOr(macro, "display_param_name");
        LoadDefaultParams(macro, entry.mDestinations, rules[static_cast<size_t>(instrument)]);
        list.push_back(std::move(entry));
    }
    return true;
}

} // namespace Quenmar::WrapperLib
