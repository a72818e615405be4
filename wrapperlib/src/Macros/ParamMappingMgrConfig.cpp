// Reading the mapping configuration ("mapping.pref.xml"): families with their
// pages of destinations, default macros, and the check of the controller
// names the destinations' layouts use.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Macros/TrailingNumber.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "resources/Resources.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <stdexcept>

namespace Quenmar::WrapperLib
{

namespace
{
using Node = xml_tools::Node;

constexpr const char* kMappingFileName = "/mapping.pref.xml";

bool CanOpen(const std::string& path)
{
    std::ifstream file(path);
    return file.good();
}

int32_t ParseDestSlot(const std::string& text)
{
    if (text == "current")
        return -1;
    if (text == "any")
        return -2;
    return std::stoi(text);
}

void CollectControllerNames(const std::vector<DefaultParam>& destinations, std::set<std::string>& names)
{
    for (const DefaultParam& destination : destinations)
        for (const LayoutParam& layout : destination.mLayouts)
            names.insert(layout.mControllerName);
}

/// The file's "rootnode"; an unreadable file or one without it throws.
const Node* LoadMappingRoot(const std::string& path, xml_tools::Document& document, std::string& text)
{
    const Node* root = nullptr;
    try
    {
        root = xml_tools::LoadRootNode(path, document, text);
    }
    catch (const std::exception&)
    {
        root = nullptr;
    }
    if (root == nullptr)
        QUENMAR_THROW("Error on opening mapping XML file : " + path);
    return root;
}

/// The number of macros (mappable with more than one mapping) of an instrument.
size_t CountMacros(uint32_t instrument)
{
    const InstrumentParamDesc* description = GetInstrumentParamDesc(instrument);
    if (description == nullptr)
        return 0;
    size_t count = 0;
    for (const auto* list :
         {&description->GetVstParamDescriptors(), &description->GetInternalParamDescriptors()})
        for (const ParamDescriptor& d : *list)
            count += (d.mMappingFlags & MappingFlags::kMappable) != 0 && d.mNbMapping > 1 ? 1 : 0;
    return count;
}
} // namespace

bool ParamMappingMgr::LoadConfig()
{
    return LoadConfigFrom(Resources::GetInstance().GetResourcesFolderIfSet());
}

bool ParamMappingMgr::LoadConfigFrom(const std::string& resourcesFolder)
{
    std::string folder = resourcesFolder;
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    const std::string path = folder + kMappingFileName;
    if (!CanOpen(path))
    {
        Log().Log("parameters", LogLevel::Info, " No param mapping file : ", path);
        return true;
    }
    // Everything a file can do wrong stops here, logged: the instance then
    // fails its initialization instead of the host seeing an exception.
    try
    {
        // A host of the whole catalogue: each catalogue instrument may bring its
        // own default macros, and the own macro families are not added.
        if (JuceQuenmarLib::IsHostInstrument(mOwnInstrument))
        {
            for (unsigned id = 0; id < MappingFamily::kInstrumentPages; ++id)
            {
                const std::string own = folder + "/" + JuceQuenmarLib::GetInstrumentName(id, true) + "/" +
                                        "resources" + "/" + kMappingFileName;
                if (!CanOpen(own))
                    continue;
                xml_tools::Document document;
                std::string text;
                const Node* root = LoadMappingRoot(own, document, text);
                ParamMappingInstrumentData::ReadDefaultMacros(root->first_node("defaultmappingmacro"),
                                                              mDefaultMappingMacros, mInstrumentData,
                                                              static_cast<int>(id));
            }
        }
        xml_tools::Document document;
        std::string text;
        const Node* root = LoadMappingRoot(path, document, text);
        if (!LoadMappedParams(root, "", 0))
            QUENMAR_THROW("Load mapped parameter failed on file : " + path);
        if (!JuceQuenmarLib::IsHostInstrument(mOwnInstrument))
            AppendMacroFamilies(CountMacros(mOwnInstrument));

        std::set<std::string> names;
        for (const std::vector<DefaultMappingMacro>& macros : mDefaultMappingMacros)
            for (const DefaultMappingMacro& macro : macros)
                CollectControllerNames(macro.mDestinations, names);
        for (const MappingFamily& family : mMappedParamConfig)
            for (const std::vector<DefaultParam>& page : family.mPages)
                CollectControllerNames(page, names);
        for (const std::string& name : names)
            if (std::find(mControllerNames.begin(), mControllerNames.end(), name) == mControllerNames.end())
                QUENMAR_THROW("Midi Controller name " + name +
                              " used in mapping.pref.xml not existing in controllers.pref.xml");
        return true;
    }
    catch (const std::exception& error)
    {
        Log().Log("parameters", LogLevel::Error, "[XML] Error on parse mapping file ", path, " : ",
                  error.what());
    }
    catch (...)
    {
        Log().Log("parameters", LogLevel::Error, "[XML] Error on parse mapping file ", path);
    }
    return false;
}

void ParamMappingMgr::AppendMacroFamilies(size_t macros)
{
    for (size_t i = 0; i < macros; ++i)
    {
        MappingFamily family;
        family.mName = "Macro" + std::to_string(i + 1) + "_Mapped";
        family.mType = MappingType::Global;
        family.mDefaultMapping = false;
        family.mBlockIndex = static_cast<int32_t>(i);
        family.mDestSlot = -2;
        family.mPages.resize(1);
        mMappedParamConfig.push_back(std::move(family));
    }
}

bool ParamMappingMgr::LoadMappedParams(const Node* element, const std::string& prefix, int blockIndex)
{
    for (const Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string own = xml_tools::GetRequiredAttribute(child, "name");
        const std::string name = prefix.empty() ? own : (own.empty() ? prefix : prefix + "_" + own);
        const std::string tag = child->name();
        if (tag == "block")
        {
            const unsigned long count = std::stoul(xml_tools::GetRequiredAttribute(child, "nbblock"));
            for (unsigned long i = 0; i < count; ++i)
            {
                const std::string repetition = count >= 2 ? name + std::to_string(i + 1) : name;
                if (!LoadMappedParams(child, repetition, static_cast<int>(i)))
                    return false;
            }
        }
        else if (tag == "param")
        {
            const Node* instrument = child->first_node("instrument");
            const Node* slot = child->first_node("slot");
            const Node* dest = child->first_node("dest");
            if ((instrument != nullptr) + (slot != nullptr) + (dest != nullptr) != 1)
            {
                Log().Log("parameters", LogLevel::Error, "[XML] Mapping : param ", name,
                          " needs exactly one kind of child: instrument, slot or dest");
                return false;
            }
            MappingFamily family;
            family.mName = name;
            if (const xml_tools::Attribute* flag = child->first_attribute("default_mapping"))
                family.mDefaultMapping = xml_tools::AttributeToBool(flag, child->name());
            const int32_t destSlot = ParseDestSlot(xml_tools::GetRequiredAttribute(child, "dest_slot"));
            for (size_t s = 0; s < family.mSlotPrefixes.size(); ++s)
                if (const xml_tools::Attribute* p =
                        child->first_attribute(("prefix_slot" + std::to_string(s)).c_str()))
                    family.mSlotPrefixes[s] = p->value();
            mMappedParamConfig.push_back(std::move(family));
            MappingFamily& added = mMappedParamConfig.back();
            bool filled = false;
            if (instrument != nullptr)
            {
                added.mType = MappingType::Instrument;
                added.mDestSlot = destSlot;
                filled = ParamMappingInstrumentData::ReadInstrumentSections(
                    child, added.mPages, mDefaultMappingMacros, mInstrumentData);
            }
            else if (slot != nullptr)
            {
                added.mType = MappingType::Slot;
                added.mDestSlot = destSlot;
                filled = LoadSlotParams(child, added);
            }
            else
            {
                added.mType = MappingType::Global;
                added.mDestSlot = -1;
                added.mBlockIndex = blockIndex;
                added.mPages.resize(1);
                ParamMappingInstrumentData::LoadDefaultParams(child, added.mPages[0], mInstrumentData[0]);
                filled = true;
            }
            if (!filled)
                return false;
        }
        else if (tag == "defaultmappingmacro")
        {
            ParamMappingInstrumentData::ReadDefaultMacros(child, mDefaultMappingMacros, mInstrumentData,
                                                          static_cast<int>(mOwnInstrument));
        }
    }
    return true;
}

bool ParamMappingMgr::LoadSlotParams(const Node* param, MappingFamily& family)
{
    unsigned long pages = 0;
    for (const Node* slot = param->first_node("slot"); slot != nullptr; slot = slot->next_sibling("slot"))
        pages = std::max(pages, std::stoul(xml_tools::GetRequiredAttribute(slot, "id")) + 1);
    family.mPages.assign(pages, {});
    for (const Node* slot = param->first_node("slot"); slot != nullptr; slot = slot->next_sibling("slot"))
    {
        const unsigned long id = std::stoul(xml_tools::GetRequiredAttribute(slot, "id"));
        if (!ParamMappingInstrumentData::LoadDefaultParams(slot, family.mPages[id], mInstrumentData[0]))
            return false;
    }
    return true;
}

unsigned ParamMappingMgr::GetCurrentMappingPage(int type) const
{
    switch (type)
    {
    case static_cast<int>(MappingType::Global):
        return 0;
    case static_cast<int>(MappingType::Instrument):
        return mLoadingSlot < 3 ? mActiveTables[mLoadingSlot].mInstrument : 0;
    case static_cast<int>(MappingType::Slot):
        return mLoadingSlot;
    default:
        break;
    }
    const std::string message = "unknown param mapping type" + std::to_string(type);
    Log().Log("parameters", LogLevel::Error, QUENMAR_HERE, message);
    throw std::out_of_range(message);
}

std::optional<ParamDisplay> ParamMappingMgr::FindDisplayRule(const ParamMappingInstrumentData& rules,
                                                             const DisplayRuleQuery& query,
                                                             const IParamManager& parameters)
{
    for (const ParamDisplay& rule : rules.mDisplays)
    {
        if (rule.mParam != query.mTarget)
            continue;
        if (rule.mCondParam.empty())
            return rule;
        const std::optional<uint32_t> index = GetParamIdFromName(query.mInstrument, rule.mCondParam);
        if (!index)
            continue;
        const ParamId id = MakeParamId(query.mSlot, *index);
        const ParamDescriptor& descriptor = parameters.GetDescriptor(id);
        if (descriptor.mItemList == nullptr)
            continue;
        const int count = static_cast<int>(descriptor.GetItemList().Size());
        const float value = parameters.GetParamFloatValue(id);
        const int position =
            count == 0 ? 0 : std::clamp(static_cast<int>(static_cast<float>(count) * value), 0, count - 1);
        if (position == rule.mCondDiscreteValue)
            return rule;
    }
    return std::nullopt;
}

bool ParamMappingMgr::BlockCovers(const BlockEntry& entry, const std::string& name, int32_t slot)
{
    if (entry.mSlot >= 0 && entry.mSlot != slot)
        return false;
    if (entry.mName == name)
        return true;
    if (entry.mBlockCount < 2)
        return false;
    // A member without a number counts as the block's member 0.
    const auto [entryStem, first] = SplitTrailingNumber(entry.mName);
    const auto [stem, number] = SplitTrailingNumber(name);
    return entryStem == stem && number.value_or(0) >= first.value_or(0) &&
           number.value_or(0) - first.value_or(0) < entry.mBlockCount;
}

const MappingFamily* ParamMappingMgr::FindFamily(const std::string& name) const
{
    return FindConfig(name);
}

} // namespace Quenmar::WrapperLib
