#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nks::metadata::v1
{

/// Display attributes of one parameter for NKS hosts.
struct Attributes
{
    uint8_t type = 0;
    uint8_t style = 0;
    uint32_t value_count = 0;
    std::vector<std::string> display_values;
};

using ParameterDescriptiveInfo = std::map<uint32_t, Attributes>;

/// A parameter of a page; id 0xffffffff is no parameter.
struct Parameter
{
    static constexpr uint32_t kNoId = 0xFFFFFFFFu;
    uint32_t id = kNoId;
    std::string name;
};

struct Section
{
    std::string name;
    std::vector<Parameter> parameters;
};

struct Group
{
    std::string name;
    std::vector<Section> sections;
};

struct ParameterNavigation
{
    std::vector<Section> performance_mode;
    std::vector<Group> groups;
};

struct Metadata
{
    ParameterDescriptiveInfo parameter_descriptive_info;
    ParameterNavigation parameter_navigation;
};

/// The writer's answer: 0 and the document, or a code and its message.
struct Result
{
    enum Code : int32_t
    {
        kOk = 0,
        kIncompatibleStyle = 2,
        kDiscreteWithoutValues = 3,
        kValueCountMismatch = 4,
        kTooFewValues = 5,
        kTooManyValues = 6,
        kStyleWithoutValues = 7,
        kEncodingFailed = 8,
        kNoPerformanceMode = 9,
        kUnnamedGroupOrSection = 10,
        kUnnamedSection = 11,
        kSectionWithoutParameter = 12,
    };
    int32_t code = kOk;
    std::string message;
};

/// Checks the metadata and encodes it as one MessagePack document (every
/// integer, string, array and map in its shortest form). On success bytes
/// holds the document; otherwise bytes is left empty.
Result Write(const Metadata& metadata, std::vector<uint8_t>& bytes);

} // namespace nks::metadata::v1
