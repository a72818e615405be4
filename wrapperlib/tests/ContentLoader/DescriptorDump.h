#pragma once

#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/ParamNumberText.h"

#include <cstdio>
#include <map>
#include <string>

namespace Quenmar::WrapperLib::Testing
{

/// Every descriptor of an instrument as text, one line each, with the item
/// lists written once at the end: the golden form of a description.
inline std::string DumpDescriptors(const InstrumentParamDesc& desc)
{
    std::map<const ItemList*, std::string> listNames;
    std::string lists;
    auto number = [](double value)
    {
        std::string text = NumberText::FormatFixed(value, 6);
        if (text.find('.') != std::string::npos)
        {
            while (text.back() == '0')
                text.pop_back();
            if (text.back() == '.')
                text.pop_back();
        }
        return text == "-0" ? std::string("0") : text;
    };
    auto hex = [](uint32_t value)
    {
        char text[16];
        std::snprintf(text, sizeof(text), "0x%x", value);
        return std::string(text);
    };
    auto listName = [&](const ItemList* list) -> std::string
    {
        auto it = listNames.find(list);
        if (it != listNames.end())
            return it->second;
        const std::string name = "list" + std::to_string(listNames.size() + 1);
        listNames[list] = name;
        lists += name + " (" + std::to_string(list->Size()) +
                 (list->mAutomaticValues ? "" : ", explicit values") + "):";
        for (size_t i = 0; i < list->Size(); ++i)
            lists += " [" + std::to_string(list->mProcessorValues[i]) + "] " + list->mItems[i];
        lists += "\n";
        return name;
    };
    auto dumpOne = [&](const char* node, size_t position, const ParamDescriptor& d)
    {
        std::string line = std::string(node) + " " + std::to_string(position) + " " + d.mName;
        line += " | \"" + d.mDisplayName + "\"";
        if (!d.mShortDisplayName.empty())
            line += " short \"" + d.mShortDisplayName + "\"";
        if (!d.mParentGroupName.empty() || !d.mGroupName.empty())
            line += " | group " + d.mParentGroupName + " / " + d.mGroupName;
        if (!d.mUnit.empty())
            line += " | unit " + d.mUnit;
        static const char* const kTransmission[] = {"processor", "preprocessor", "shared", "not sent"};
        line += " | " + std::string(kTransmission[static_cast<uint32_t>(d.mTransmission)]);
        if (d.IsTransmitted())
            line += " " + d.mProcessorParamName + " @" + std::to_string(d.mProcessorIndex);
        line += " | flags " + hex(d.mFlags) + " vst " + hex(d.mVstFlags);
        if (d.mMappingFlags != 0)
            line += " roles " + hex(d.mMappingFlags);
        if (d.mEngineListener != 0)
            line += " engine-listener";
        if (d.mCanLoseMessageFromProcessor != 0)
            line += " may-lose";
        if (d.mIsMidiChannelParam != 0)
            line += " midi-channel-param";
        if (d.mDefaultValue.IsFloat())
            line += " | default " + number(d.mDefaultValue.GetFloat()) + " reset " + number(d.mResetValue);
        else
            line += " | data " + std::to_string(d.mDefaultValue.GetLength()) + " bytes";
        if (d.mIsDiscrete != 0)
            line += " | items " + listName(&d.GetItemList());
        else if (d.mDefaultValue.IsFloat())
        {
            const auto& m = d.mMapping;
            line += " | " + std::string(m.IsAbsolute() ? "absolute " : "") + number(m.GetMinimum()) + ".." +
                    number(m.GetMaximum()) + (d.mEngineFlipped != 0 ? " flipped" : "") + " precision " +
                    std::to_string(m.GetPrecision()) + "/" + std::to_string(m.GetFineTunePrecision()) +
                    " at 0.5: " + number(m.NormalizedToValue(0.5f));
        }
        return line + "\n";
    };

    std::string text = "version " + std::to_string(desc.GetVersion()[0]) + "." +
                       std::to_string(desc.GetVersion()[1]) + "." + std::to_string(desc.GetVersion()[2]) +
                       "\n";
    const auto& vst = desc.GetVstParamDescriptors();
    for (size_t i = 0; i < vst.size(); ++i)
    {
        // The block of MIDI-controller helpers is one line: its extent and ends.
        static const std::string kHelper = "MIDI CC helper ";
        if (vst[i].mName.compare(0, kHelper.size(), kHelper) == 0)
        {
            size_t end = i;
            while (end + 1 < vst.size() && vst[end + 1].mName.compare(0, kHelper.size(), kHelper) == 0 &&
                   vst[end + 1].mFlags == vst[i].mFlags && vst[end + 1].mVstFlags == vst[i].mVstFlags)
                ++end;
            const std::string first = dumpOne("vst", i, vst[i]);
            text += first.substr(0, first.size() - 1) + " ... " + std::to_string(end) + " " + vst[end].mName +
                    " (" + std::to_string(end - i + 1) + " helpers)\n";
            i = end;
            continue;
        }
        text += dumpOne("vst", i, vst[i]);
    }
    const auto& internal = desc.GetInternalParamDescriptors();
    for (size_t i = 0; i < internal.size(); ++i)
        text += dumpOne("internal", i, internal[i]);
    return text + lists;
}

} // namespace Quenmar::WrapperLib::Testing
