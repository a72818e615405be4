#include "wrapperlib/src/VST3/NksMetadataWriter.h"

#include <msgpack.hpp>

#include <cstdio>
#include <limits>
#include <stdexcept>

namespace nks::metadata::v1
{

namespace
{
constexpr uint8_t kMaxType = 4;
constexpr uint8_t kMaxStyle = 7;
constexpr size_t kMaxDiscreteValues = 128;
constexpr uint64_t kMaxEncodedSize = std::numeric_limits<uint32_t>::max();

template <class... Args> std::string Format(const char* pattern, Args... args)
{
    const int size = std::snprintf(nullptr, 0, pattern, args...);
    if (size < 0)
        throw std::runtime_error("Formatting error");
    std::string text(static_cast<size_t>(size) + 1, '\0');
    if (std::snprintf(text.data(), text.size(), pattern, args...) != size)
        throw std::runtime_error("Formatting error");
    text.resize(static_cast<size_t>(size));
    return text;
}

bool StyleSuitsType(uint8_t type, uint8_t style)
{
    if (style == 0 || style == 2)
        return true;
    switch (type)
    {
    case 0:
    case 1:
        return style == 1;
    case 2:
        return style == 3 || style == 4;
    case 3:
        return style == 5 || style == 6 || style == 7;
    default:
        return false;
    }
}

bool IsDiscrete(uint8_t type)
{
    return type == 3 || type == 4;
}

Result Fail(int32_t code, std::string message)
{
    return Result{code, std::move(message)};
}

Result CheckAttributes(const ParameterDescriptiveInfo& info)
{
    for (const auto& [id, a] : info)
        if (!StyleSuitsType(a.type, a.style))
            return Fail(
                Result::kIncompatibleStyle,
                Format("Parameter Descriptive Information: Attributes for parameter id '%d' define an "
                       "incompatible style '%d' for the given parameter type '%d'",
                       static_cast<int>(id), a.style, a.type));
    for (const auto& [id, a] : info)
        if (IsDiscrete(a.type) && a.value_count == 0 && a.display_values.empty())
            return Fail(
                Result::kDiscreteWithoutValues,
                Format("Parameter Descriptive Information: Attributes for parameter id '%d' define it as a "
                       "discrete parameter type, but 'display values' is empty and 'value count' is set "
                       "to `0`",
                       static_cast<int>(id)));
    for (const auto& [id, a] : info)
        if (IsDiscrete(a.type) && a.value_count != 0 && !a.display_values.empty() &&
            a.display_values.size() != a.value_count)
            return Fail(
                Result::kValueCountMismatch,
                Format("Parameter Descriptive Information: Attributes for parameter id '%d' define a 'value "
                       "count' '%d' that does not match the defined 'display values' size '%d'",
                       static_cast<int>(id), static_cast<int>(a.value_count),
                       static_cast<int>(a.display_values.size())));
    for (const auto& [id, a] : info)
    {
        const size_t shown = a.display_values.size();
        if (IsDiscrete(a.type) && (a.value_count == 1 || a.value_count == 2 || shown == 1 || shown == 2))
            return Fail(
                Result::kTooFewValues,
                Format("Parameter Descriptive Information: Attributes for parameter id '%d' define a 'value "
                       "count' of '%d' and 'display values' of size '%d' of which at least one is less "
                       "than '3'. Please consider either using a toggle parameter type instead or "
                       "increasing the defined 'value count'/'display values'",
                       static_cast<int>(id), static_cast<int>(a.value_count), static_cast<int>(shown)));
    }
    for (const auto& [id, a] : info)
        if (IsDiscrete(a.type) &&
            (a.value_count > kMaxDiscreteValues || a.display_values.size() > kMaxDiscreteValues))
            return Fail(
                Result::kTooManyValues,
                Format("Parameter Descriptive Information: Attributes for parameter id '%d' define more "
                       "than '%d' values",
                       static_cast<int>(id), static_cast<int>(kMaxDiscreteValues)));
    for (const auto& [id, a] : info)
        if ((a.style == 6 || a.style == 7) && a.display_values.empty())
            return Fail(
                Result::kStyleWithoutValues,
                Format("Parameter Descriptive Information: Attribute for parameter id '%d' defines style "
                       "'%d' but no display values",
                       static_cast<int>(id), a.style));
    return {};
}

bool HasValidId(const Section& section)
{
    for (const Parameter& parameter : section.parameters)
        if (parameter.id != Parameter::kNoId)
            return true;
    return false;
}

Result CheckNavigation(const ParameterNavigation& navigation)
{
    if (navigation.performance_mode.empty())
        return Fail(Result::kNoPerformanceMode, "Parameter navigation: The Performance Mode is undefined");
    for (size_t i = 0; i < navigation.groups.size(); ++i)
        if (navigation.groups[i].name.empty())
            return Fail(Result::kUnnamedGroupOrSection,
                        Format("Parameter navigation: Undefined name for group at index '%d' (0-based)",
                               static_cast<int>(i)));
    for (size_t i = 0; i < navigation.performance_mode.size(); ++i)
    {
        const Section& section = navigation.performance_mode[i];
        if (section.name.empty())
            return Fail(Result::kUnnamedSection,
                        Format("Parameter navigation: Undefined name for section at index '%d' (0-based) in "
                               "Performance Mode",
                               static_cast<int>(i)));
        if (!HasValidId(section))
            return Fail(Result::kSectionWithoutParameter,
                        Format("Parameter navigation: Section '%s' in Performance Mode does not define any "
                               "parameter with a valid id",
                               section.name.c_str()));
    }
    for (const Group& group : navigation.groups)
        for (size_t i = 0; i < group.sections.size(); ++i)
        {
            const Section& section = group.sections[i];
            if (section.name.empty())
                return Fail(
                    Result::kUnnamedSection,
                    Format("Parameter navigation: Undefined name for section at index '%d' (0-based) of "
                           "group '%s'",
                           static_cast<int>(i), group.name.c_str()));
            if (!HasValidId(section))
                return Fail(
                    Result::kSectionWithoutParameter,
                    Format("Parameter navigation: Section '%s' in group '%s' does not define any parameter "
                           "with a valid id",
                           section.name.c_str(), group.name.c_str()));
        }
    return {};
}

using Packer = msgpack::packer<msgpack::sbuffer>;

void PackSize(size_t size, const char* what)
{
    if (size > kMaxEncodedSize)
        throw std::length_error(std::string(what) + " longer than 2^32 - 1");
}

void PackString(Packer& packer, const std::string& text)
{
    PackSize(text.size(), "a string");
    packer.pack(text);
}

void PackSection(Packer& packer, const Section& section)
{
    packer.pack_map(2);
    PackString(packer, "name");
    PackString(packer, section.name);
    PackString(packer, "parameters");
    PackSize(section.parameters.size(), "a parameter list");
    packer.pack_array(static_cast<uint32_t>(section.parameters.size()));
    for (const Parameter& parameter : section.parameters)
    {
        packer.pack_map(2);
        PackString(packer, "id");
        packer.pack(parameter.id);
        PackString(packer, "name");
        PackString(packer, parameter.name);
    }
}

void PackSections(Packer& packer, const std::vector<Section>& sections)
{
    PackSize(sections.size(), "a section list");
    packer.pack_array(static_cast<uint32_t>(sections.size()));
    for (const Section& section : sections)
        PackSection(packer, section);
}

void Encode(const Metadata& metadata, msgpack::sbuffer& buffer)
{
    Packer packer(buffer);
    packer.pack_map(3);
    PackString(packer, "version");
    packer.pack(1);
    PackString(packer, "parameter_descriptive_info");
    PackSize(metadata.parameter_descriptive_info.size(), "the attribute map");
    packer.pack_map(static_cast<uint32_t>(metadata.parameter_descriptive_info.size()));
    for (const auto& [id, a] : metadata.parameter_descriptive_info)
    {
        if (a.type > kMaxType)
            throw std::invalid_argument("parameter type " + std::to_string(a.type) + " out of range");
        if (a.style > kMaxStyle)
            throw std::invalid_argument("parameter style " + std::to_string(a.style) + " out of range");
        packer.pack(id);
        packer.pack_map(4);
        PackString(packer, "type");
        packer.pack(static_cast<unsigned>(a.type));
        PackString(packer, "style");
        packer.pack(static_cast<unsigned>(a.style));
        PackString(packer, "value_count");
        packer.pack(a.value_count);
        PackString(packer, "display_values");
        PackSize(a.display_values.size(), "a display value list");
        packer.pack_array(static_cast<uint32_t>(a.display_values.size()));
        for (const std::string& value : a.display_values)
            PackString(packer, value);
    }
    PackString(packer, "parameter_navigation");
    packer.pack_map(2);
    PackString(packer, "performance_mode");
    PackSections(packer, metadata.parameter_navigation.performance_mode);
    PackString(packer, "groups");
    PackSize(metadata.parameter_navigation.groups.size(), "the group list");
    packer.pack_array(static_cast<uint32_t>(metadata.parameter_navigation.groups.size()));
    for (const Group& group : metadata.parameter_navigation.groups)
    {
        packer.pack_map(2);
        PackString(packer, "name");
        PackString(packer, group.name);
        PackString(packer, "sections");
        PackSections(packer, group.sections);
    }
}
} // namespace

Result Write(const Metadata& metadata, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    Result result = CheckAttributes(metadata.parameter_descriptive_info);
    if (result.code != Result::kOk)
        return result;
    result = CheckNavigation(metadata.parameter_navigation);
    if (result.code != Result::kOk)
        return result;
    msgpack::sbuffer buffer;
    try
    {
        Encode(metadata, buffer);
    }
    catch (const std::exception& e)
    {
        return Fail(Result::kEncodingFailed, Format("Error on writing metadata: %s", e.what()));
    }
    bytes.assign(reinterpret_cast<const uint8_t*>(buffer.data()),
                 reinterpret_cast<const uint8_t*>(buffer.data()) + buffer.size());
    return {};
}

} // namespace nks::metadata::v1
