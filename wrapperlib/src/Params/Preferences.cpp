#include "wrapperlib/src/Params/Preferences.h"

#include "RegularFile.h"
#include "error/CException.h"
#include "stlutils/PathUtils.h"
#include "stlutils/UnreadableCopy.h"
#include "xml/xml_tools.h"
#include "wrapperlib/src/Params/Base64.h"
#include "wrapperlib/src/Params/ParamNumberText.h"
#include "wrapperlib/src/Params/ParamsLog.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kRootName = "rootnode";
constexpr const char* kParam = "param";
constexpr const char* kGui = "gui";
constexpr const char* kGuiStr = "guiStr";
constexpr const char* kName = "name";
constexpr const char* kValue = "value";
constexpr const char* kData = "data";
/// The maker's folder inside the user's working folder.
constexpr const char* kUserFolder = "/Quenmar";
/// How much of a refused value a log line shows.
constexpr size_t kLoggedValueLength = 40;

std::string Text(const xml_tools::Attribute* attribute)
{
    return std::string(attribute->value(), attribute->value_size());
}

const xml_tools::Attribute* Required(const xml_tools::Node* element, const char* name)
{
    const xml_tools::Attribute* attribute = element->first_attribute(name);
    if (attribute == nullptr)
        QUENMAR_THROW(std::string("Attribute (") + name + ") required not defined");
    return attribute;
}

/// Whether a number can be kept as a value: finite, and within float's range
/// (1e308 would become an infinity, written back as "inf").
bool IsStorable(double number)
{
    return std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max();
}

void LogSaveFailure(const std::string& path, const std::string& reason)
{
    ParamsLog::Log("gui", ParamsLog::kError, " Failed to save preferences on file " + path + ": " + reason);
}
} // namespace

void Preferences::SetFolder(const std::string& path)
{
    // The folder part: the text up to the last separator (either kind).
    const size_t separator = path.find_last_of("/\\");
    std::string folder = separator == std::string::npos ? std::string() : path.substr(0, separator);
    if (folder.empty())
    {
        // Never the shared /tmp: a folder of this user's own.
        std::string userFolder;
        if (GetKnownFolderPath(Platform::KnownFolder::UserWorking, userFolder))
            folder = userFolder + kUserFolder;
        else
            ParamsLog::Log("gui", ParamsLog::kError, "No user folder for the preferences of " + path);
    }
    mFilePath = folder.empty() ? std::string() : folder + kFileSuffix;
}

void Preferences::SetParamValue(const std::string& name, float value)
{
    if (!std::isfinite(value))
    {
        ParamsLog::Log("gui", ParamsLog::kError,
                       "Refused a preference value that is not a finite number for " + name);
        return;
    }
    for (auto& entry : mParamValues)
    {
        if (entry.first == name)
        {
            entry.second = value;
            return;
        }
    }
    mParamValues.emplace_back(name, value);
}

void Preferences::SetParamData(const std::string& name, const uint8_t* bytes, size_t length)
{
    std::vector<uint8_t> copy;
    if (bytes != nullptr)
        copy.assign(bytes, bytes + length);
    for (auto& entry : mParamData)
    {
        if (entry.first == name)
        {
            entry.second = std::move(copy);
            return;
        }
    }
    mParamData.emplace_back(name, std::move(copy));
}

bool Preferences::Load()
{
    mGuiStrings.clear();
    mParamValues.clear();
    mGuiValues.clear();
    mParamData.clear();

    mUnreadable = false;
    if (!CanRead())
        return false;
    // Until it is read to the end, the file counts as one that could not be read.
    mUnreadable = true;

    try
    {
        xml_tools::Document document;
        std::string text;
        const xml_tools::Node* root = xml_tools::LoadRootNode(mFilePath, document, text);
        if (root == nullptr)
        {
            PARAMS_LOG_AT("gui", ParamsLog::kError, mFilePath);
            return false;
        }
        for (const xml_tools::Node* element = root->first_node(); element != nullptr;
             element = element->next_sibling())
        {
            if (element->type() != rapidxml::node_element)
                continue;
            const std::string elementName(element->name(), element->name_size());
            const std::string name = Text(Required(element, kName));

            if (const xml_tools::Attribute* data = element->first_attribute(kData))
            {
                std::vector<uint8_t> bytes;
                if (!Base64::Decode(Text(data), bytes))
                    ParamsLog::Log("Preferences ", ParamsLog::kError,
                                   " Error while reading preference (bad data for data pref " + name + ")");
                mParamData.emplace_back(name, std::move(bytes));
                continue;
            }

            const std::string valueText = Text(Required(element, kValue));
            if (elementName == kGuiStr)
            {
                mGuiStrings[name] = valueText;
                continue;
            }
            if (elementName != kParam && elementName != kGui)
                continue;
            const double number = NumberText::ParseLeadingDouble(valueText);
            if (!IsStorable(number))
            {
                ParamsLog::Log("gui", ParamsLog::kError,
                               "Preference " + name + " ignored: its value " +
                                   valueText.substr(0, kLoggedValueLength) + " is not a finite number in " +
                                   mFilePath);
                continue;
            }
            if (elementName == kParam)
                mParamValues.emplace_back(name, static_cast<float>(number));
            else
                mGuiValues[name] = static_cast<float>(number);
        }
        mUnreadable = false;
    }
    catch (const std::exception& e)
    {
        const std::string detail = e.what();
        ParamsLog::Log("gui", ParamsLog::kError,
                       "[XML] Error on parse preferences file " + mFilePath +
                           (detail.empty() ? "" : " : " + detail));
        return false;
    }
    catch (...)
    {
        ParamsLog::Log("gui", ParamsLog::kError, "[XML] Error on parse preferences file " + mFilePath);
        return false;
    }
    return true;
}

bool Preferences::CanRead()
{
    const Platform::RegularFileOpening opening =
        mFilePath.empty() ? Platform::RegularFileOpening{} : Platform::OpenRegularFile(mFilePath);
    if (opening.mFile != nullptr)
        std::fclose(opening.mFile);
    switch (opening.mStatus)
    {
    case Platform::RegularFileStatus::Opened:
        return true;
    case Platform::RegularFileStatus::Missing:
        PARAMS_LOG_AT("gui", ParamsLog::kNotice, " xml pref file not found : " + mFilePath);
        return false;
    case Platform::RegularFileStatus::NotRegular:
        ParamsLog::Log("gui", ParamsLog::kError,
                       "The preferences file " + mFilePath +
                           " is not a regular file: it is neither read nor replaced, the defaults are used");
        return false;
    case Platform::RegularFileStatus::Unreadable:
        break;
    }
    ParamsLog::Log("gui", ParamsLog::kError,
                   "The preferences file " + mFilePath + " cannot be read (" +
                       std::generic_category().message(opening.mError) + "): the defaults are used");
    // Written over, what it holds would be lost: it is kept aside first.
    mUnreadable = true;
    return false;
}

bool Preferences::KeepCopyIfUnreadable()
{
    if (!mUnreadable || !IsExistingFile(mFilePath))
        return true;
    std::error_code error;
    const std::string copy = KeepUnreadableCopy(mFilePath, error);
    if (copy.empty())
    {
        // Written over, its content would be lost: it stays as it is.
        LogSaveFailure(mFilePath,
                       "it could not be read and no copy of it could be kept (" + error.message() + ")");
        return false;
    }
    ParamsLog::Log("gui", ParamsLog::kWarning,
                   "The preferences file " + mFilePath + " could not be read; its content is kept in " +
                       copy + " before it is replaced");
    mUnreadable = false;
    return true;
}

bool Preferences::Save()
{
    try
    {
        xml_tools::Document document;
        xml_tools::Node* root = xml_tools::NewDocument(&document);
        if (root == nullptr)
        {
            ParamsLog::Log("gui", ParamsLog::kError, " Error on opening XML document.");
            return false;
        }
        auto add =
            [&](const char* element, const std::string& name, const char* attribute, const std::string& value)
        {
            xml_tools::Node* node = xml_tools::AddChildNode(document, element, root);
            xml_tools::AddAttribute(document, node, kName, name);
            xml_tools::AddAttribute(document, node, attribute, value);
        };
        auto addNumber = [&](const char* element, const std::string& name, float value)
        {
            if (std::isfinite(value))
                add(element, name, kValue, NumberText::FormatFloat(value));
            else
                ParamsLog::Log("gui", ParamsLog::kError,
                               "Preference " + name + " not saved: its value is not a finite number");
        };
        for (const auto& [name, value] : mParamValues)
            addNumber(kParam, name, value);
        for (const auto& [name, value] : mGuiValues)
            addNumber(kGui, name, value);
        for (const auto& [name, value] : mGuiStrings)
            add(kGuiStr, name, kValue, value);
        for (const auto& [name, bytes] : mParamData)
            add(kParam, name, kData, Base64::Encode(bytes.data(), bytes.size()));

        if (mFilePath.empty())
        {
            LogSaveFailure(mFilePath, "no file");
            return false;
        }
        // The working folder may not exist yet (first run, or a new slot folder).
        const std::filesystem::path file(mFilePath);
        std::error_code error;
        if (file.has_parent_path() && !std::filesystem::create_directories(file.parent_path(), error) &&
            error)
        {
            LogSaveFailure(mFilePath, "its folder cannot be made (" + error.message() + ")");
            return false;
        }
        if (!KeepCopyIfUnreadable())
            return false;
        if (!xml_tools::SaveDocument(mFilePath, &document, error))
        {
            LogSaveFailure(mFilePath, error.message());
            return false;
        }
        mUnreadable = false;
    }
    catch (const std::exception& e)
    {
        const std::string detail = e.what();
        ParamsLog::Log("gui", ParamsLog::kError,
                       "[XML] Error on write preferences file " + mFilePath +
                           (detail.empty() ? "" : " : " + detail));
        return false;
    }
    catch (...)
    {
        ParamsLog::Log("gui", ParamsLog::kError, "[XML] Error on write preferences file " + mFilePath);
        return false;
    }
    return true;
}

} // namespace Quenmar::WrapperLib
