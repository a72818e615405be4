// Parameter creation from the instrument's descriptions, and the slot's
// parameter-actions file.
#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/error/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/stlutils/PathUtils.h"
#include "basictools/timing/CTiming.h"
#include "basictools/xml/xml_tools.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/actions/ActionConstants.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace Quenmar::WrapperLib
{

namespace
{
CLog& Log()
{
    return CLog::GetInstance();
}

std::string Name(const xml_tools::Node* node)
{
    return std::string(node->name(), node->name_size());
}

std::string Slashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

const xml_tools::Node* FindChild(const xml_tools::Node* node, std::string_view name)
{
    for (const xml_tools::Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element && std::string_view(child->name(), child->name_size()) == name)
            return child;
    return nullptr;
}

/// The "rootnode" element of an actions document: the top-level element of
/// that name, or the child of that name of the top-level element.
const xml_tools::Node* FindRootNode(const xml_tools::Document& document)
{
    if (const xml_tools::Node* top = FindChild(&document, xml_tools::kRootNodeName))
        return top;
    for (const xml_tools::Node* top = document.first_node(); top != nullptr; top = top->next_sibling())
        if (top->type() == rapidxml::node_element)
            return FindChild(top, xml_tools::kRootNodeName);
    return nullptr;
}

[[noreturn]] void ThrowMissingRootNode()
{
    QUENMAR_THROW(std::string("Node (") + std::string(xml_tools::kRootNodeName) + ") required not defined ");
}

/// The syntax version of an actions file: 1 unless the root names another.
int ReadSyntaxVersion(const xml_tools::Node* root)
{
    const xml_tools::Attribute* attribute = root->first_attribute("syntax_version");
    if (attribute == nullptr)
        return 1;
    const std::string text(attribute->value(), attribute->value_size());
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        QUENMAR_THROW("attribute syntax_version is not a number: " + text);
    if (value > 2147483647LL)
        QUENMAR_THROW("attribute syntax_version too big: " + text + " (max 2147483647)");
    return static_cast<int>(value);
}
} // namespace

// ---- Parameters ---------------------------------------------------------------------------------

bool BaseController::CreateParameters(const SlotData& slotData, ReservedIdTableSet& tables, uint32_t instrumentId)
{
    Slot& slot = *slotData.mSlot;
    const uint32_t slotId = slotData.mSlotId;
    if (instrumentId != 0 && slot.mInstrumentId == instrumentId && !slot.mInternalParameters.empty())
        return true;

    slot.mInternalParameters.clear();

    const InstrumentParamDesc* description = instrumentId != 0 ? GetInstrumentParamDesc(instrumentId) : nullptr;
    if (description != nullptr)
    {
        CTiming timing("Add internal params", LogLevel::Info, "timing");
        const auto& descriptors = description->GetInternalParamDescriptors();
        slot.mInternalParameters.reserve(descriptors.size());
        for (size_t i = 0; i < descriptors.size(); ++i)
        {
            const ParamId id = MakeParamId(slotId, static_cast<uint32_t>(i) | kInternalParamBit);
            slot.mInternalParameters.push_back(
                std::make_unique<InternalParam>(id, descriptors[i], slotData.mNotifier));
        }
    }

    if (slotId != 0)
        slot.mSlotVstParameters.clear();
    else if (slotData.mVstParameters != nullptr)
        slotData.mVstParameters->removeAll();

    if (description != nullptr)
    {
        CTiming timing("Add vst params", LogLevel::Info, "timing");
        const auto& descriptors = description->GetVstParamDescriptors();
        if (slotId != 0)
            slot.mSlotVstParameters.reserve(descriptors.size());
        else if (slotData.mVstParameters != nullptr)
            slotData.mVstParameters->init(static_cast<Steinberg::int32>(descriptors.size()));
        for (size_t i = 0; i < descriptors.size(); ++i)
        {
            const ParamDescriptor& descriptor = descriptors[i];
            if (!descriptor.mDefaultValue.IsFloat())
                Log().Log("internal", LogLevel::Error, "GetFloat called on a ParamValue containing data.");
            const ParamId id = MakeParamId(slotId, static_cast<uint32_t>(i));
            auto* parameter = new VstParam(id, descriptor, slotData.mNotifier);
            if (slotId != 0)
                slot.mSlotVstParameters.push_back(Steinberg::IPtr<VstParam>(parameter, false));
            else if (slotData.mVstParameters != nullptr)
                slotData.mVstParameters->addParameter(parameter);
            else
                parameter->release();
        }
    }

    FillReservedIds(instrumentId, tables, slotId);
    slot.mInstrumentId = instrumentId;
    return true;
}

// ---- Parameter actions ---------------------------------------------------------------------------

void BaseController::LoadActions(const SlotData& slotData, const std::string& stem)
{
    std::string path;
    if (slotData.mSlotId == 0)
    {
        path = mActionsXML;
    }
    else
    {
        std::string folder;
        const std::string name = stem + "_actions.xml";
        if (Resources::GetInstance().FindFile(name, folder, false))
            path = folder + name;
    }
    if (path.empty())
        return;
    path = Slashes(path);

    try
    {
        xml_tools::Document document;
        std::string text;
        const xml_tools::Node* root = nullptr;
        if (xml_tools::LoadDocument(path, document, text))
            root = FindRootNode(document);
        if (root == nullptr)
            ThrowMissingRootNode();
        ReadSyntaxVersion(root);
        ReadActionNodes(slotData, root, GetFolderFromPath(path));
    }
    catch (const std::exception& e)
    {
        Log().Log("description", LogLevel::Error, "[XML] Error on parse file ", path, " : ", e.what());
        throw;
    }
    catch (...)
    {
        Log().Log("description", LogLevel::Error, "[XML] Error on parse file ", path);
        throw;
    }
}

void BaseController::ReadActionNodes(const SlotData& slotData, const xml_tools::Node* element,
                                     const std::string& folder)
{
    for (const xml_tools::Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name = Name(child);
        if (name == "constants")
            continue;
        if (name == "xmlfile_actions")
        {
            const xml_tools::Attribute* file = child->first_attribute("filename");
            if (file == nullptr)
                QUENMAR_THROW("Attribute (filename) required not defined");
            const std::string included = Slashes(folder + "/" + std::string(file->value(), file->value_size()));
            std::error_code error;
            if (!std::filesystem::is_regular_file(included, error))
            {
                Log().Log("description", LogLevel::Error, "[XML] Could not get file: ", included);
                continue;
            }
            xml_tools::Document document;
            std::string text;
            const xml_tools::Node* root = nullptr;
            if (xml_tools::LoadDocument(included, document, text))
                root = FindRootNode(document);
            if (root == nullptr)
                ThrowMissingRootNode();
            ReadActionNodes(slotData, root, folder);
            continue;
        }
        if (!CreateAction(slotData, name, child))
            QUENMAR_THROW("Unknown action: " + name);
    }
}

bool BaseController::CreateAction(const SlotData&, const std::string& name, const xml_tools::Node*)
{
    // The actions are built by wrapperlib/src/actions (ActionFileParsingHelper::LoadSlotActions
    // into the slot's SlotActionSet); until the front end keeps those sets, the tags of the
    // actions file are accepted here and only unknown ones fail.
    return ActionTag::IsKnownActionTag(name);
}

} // namespace Quenmar::WrapperLib
