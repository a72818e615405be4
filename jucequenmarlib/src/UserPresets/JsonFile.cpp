#include "UserPresets/JsonFile.h"

#include "Preset/PresetLog.h"

#include "xml/xml_tools.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace JsonFields
{

namespace
{
/// 2^64: the first value past the range of a 64-bit count.
constexpr double kCountLimit = 18446744073709551616.0;
} // namespace

const nlohmann::json& Member(const nlohmann::json& object, const char* key)
{
    if (!object.is_object())
        throw std::invalid_argument("an object was expected");
    return object.at(key);
}

std::string ReadText(const nlohmann::json& object, const char* key)
{
    const nlohmann::json& value = Member(object, key);
    if (!value.is_string())
        throw std::invalid_argument(std::string(key) + " is no text");
    return value.get<std::string>();
}

std::int32_t ReadInteger(const nlohmann::json& object, const char* key)
{
    const nlohmann::json& value = Member(object, key);
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (!value.is_number())
        throw std::invalid_argument(std::string(key) + " is no number");
    if (value.is_number_integer())
    {
        // Whole numbers are compared as integers: a double would round large ones into range.
        if (value.is_number_unsigned())
        {
            if (value.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                throw std::out_of_range(std::string(key) + " is out of range");
            return static_cast<std::int32_t>(value.get<std::uint64_t>());
        }
        const std::int64_t whole = value.get<std::int64_t>();
        if (whole < std::numeric_limits<std::int32_t>::min() ||
            whole > std::numeric_limits<std::int32_t>::max())
            throw std::out_of_range(std::string(key) + " is out of range");
        return static_cast<std::int32_t>(whole);
    }
    const double number = std::trunc(value.get<double>());
    // The negated test also refuses NaN.
    if (!(number >= std::numeric_limits<std::int32_t>::min() &&
          number <= std::numeric_limits<std::int32_t>::max()))
        throw std::out_of_range(std::string(key) + " is out of range");
    return static_cast<std::int32_t>(number);
}

std::uint64_t ReadCount(const nlohmann::json& object, const char* key)
{
    const nlohmann::json& value = Member(object, key);
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>();
    if (!value.is_number() || value.is_boolean())
        throw std::invalid_argument(std::string(key) + " is no number");
    if (value.is_number_integer())
        throw std::out_of_range(std::string(key) + " is negative");
    const double number = std::trunc(value.get<double>());
    if (!(number >= 0.0 && number < kCountLimit))
        throw std::out_of_range(std::string(key) + " is out of range");
    return static_cast<std::uint64_t>(number);
}

bool ReadBoolean(const nlohmann::json& object, const char* key)
{
    const nlohmann::json& value = Member(object, key);
    if (!value.is_boolean())
        throw std::invalid_argument(std::string(key) + " is no boolean");
    return value.get<bool>();
}

const nlohmann::json& ReadList(const nlohmann::json& object, const char* key)
{
    const nlohmann::json& value = Member(object, key);
    if (!value.is_array())
        throw std::invalid_argument(std::string(key) + " is no list");
    return value;
}

} // namespace JsonFields

namespace JsonFileDetail
{

std::string CanonicalPath(const std::string& path)
{
    boost::system::error_code error;
    const boost::filesystem::path absolute = boost::filesystem::absolute(path);
    const boost::filesystem::path canonical = boost::filesystem::weakly_canonical(absolute, error);
    return (error ? absolute : canonical).generic_string();
}

std::string Stem(const std::string& path)
{
    return boost::filesystem::path(path).stem().string();
}

nlohmann::json ParseFile(const std::string& path)
{
    boost::filesystem::ifstream stream(path, std::ios::binary);
    if (!stream)
        throw std::runtime_error("cannot open");
    return nlohmann::json::parse(stream);
}

bool Exists(const std::string& path)
{
    boost::system::error_code error;
    return boost::filesystem::exists(path, error) && !error;
}

bool WriteText(const std::string& path, const std::string& text)
{
    try
    {
        const boost::filesystem::path file(path);
        if (!Exists(path) && file.has_parent_path())
            boost::filesystem::create_directories(file.parent_path());
        std::error_code error;
        if (!xml_tools::WriteFileAtomicallyIfChanged(path, text, error))
            throw std::runtime_error("cannot write the file: " + error.message());
    }
    catch (const std::exception& failure)
    {
        LogInvalidData(path, failure.what());
        return false;
    }
    return true;
}

void LogInvalidFile(const std::string& path)
{
    PresetLog::Log("preset", LogLevel::Error, "[INVALID JSON] The json file is not valid ", path);
}

void LogInvalidData(const std::string& path, const std::string& reason)
{
    PresetLog::Log("preset", LogLevel::Error, "[INVALID JSON] The json data is not valid ", path, reason);
}

} // namespace JsonFileDetail

} // namespace Quenmar::JuceQuenmarLib
