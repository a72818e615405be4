#include "Preset/Validation/ValidationReport.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetLog.h"
#include "Preset/Validation/ValidationTables.h"

#include <boost/filesystem/path.hpp>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const std::string kHeaderStart = "22 serialization::archive 10 0 ";
constexpr std::size_t kHeaderProbeLength = 32;
const std::string kTrailingPunctuation = "?,;:!+&-;.";
constexpr int kInvalidFile = 34;
constexpr int kInvalidHeader = 38;
constexpr int kGuideline = 17;
constexpr int kCommentSpelling = 44;
constexpr int kNameSpelling = 45;

std::string TableNameOf(const PresetData& preset)
{
    return preset.mId.mInstrumentId > 0
               ? GetInstrumentTableName(static_cast<unsigned>(preset.mId.mInstrumentId))
               : std::string();
}

std::vector<std::string> Tokens(std::string word)
{
    if (!word.empty() && kTrailingPunctuation.find(word.back()) != std::string::npos)
        word.pop_back();
    if (word.size() > 1)
    {
        const char first = word.front();
        const char last = word.back();
        if ((first == '(' && last == ')') || (first == '[' && last == ']') || (first == '"' && last == '"') ||
            (first == '\'' && last == '\''))
            word = word.substr(1, word.size() - 2);
    }
    if (word.size() > 1)
    {
        const std::size_t slash = word.find('/');
        if (slash != std::string::npos && slash != 0 && slash != word.size() - 1)
            return {word.substr(0, slash), word.substr(slash + 1)};
    }
    return {word};
}
} // namespace

std::string GetValidationTitle(int type)
{
    const auto& titles = ValidationTables::GetTitles();
    const auto found = titles.find(type);
    return found != titles.end() ? found->second : "Error type " + std::to_string(type);
}

std::string GetDataText(const PresetData& preset, const std::string& key)
{
    const auto found = preset.mData.find(key);
    if (found == preset.mData.end())
        return {};
    return std::string(found->second.c_str());
}

void ValidationReport::AddIssue(int type, const std::string& message, const PresetData& preset)
{
    const std::string path = preset.mId.GetPresetFileUnder(mRootFolder).string();
    mIssues[type].push_back({path, path, message, preset, type});
}

void ValidationReport::ReportGuideline(const PresetData& preset, const std::string& message)
{
    const std::string text = "[" + TableNameOf(preset) + "] " + preset.mId.mName + " - " + message + ".";
    PresetLog::Log("common", LogLevel::Warning, text);
    AddIssue(kGuideline, text, preset);
}

void ValidationReport::ReportGuidelineFailure(const PresetData& preset, const std::string& message)
{
    const std::string text =
        "[" + TableNameOf(preset) + "] " + preset.mId.mName + " (failed). " + message + ".";
    PresetLog::Log("common", LogLevel::Warning, text);
    AddIssue(kGuideline, text, preset);
}

void ValidationReport::CheckCommentSpelling(const PresetData& preset, ISpellChecker& speller)
{
    if (preset.mId.mInstrumentId == 16 || preset.mId.mInstrumentId == 18)
        return;
    for (const std::string& finding : SpellingFindings(preset.mId.mComment, speller))
        AddIssue(kCommentSpelling, preset.mId.mName + ": " + finding, preset);
}

void ValidationReport::CheckNameSpelling(const PresetData& preset, ISpellChecker& speller)
{
    for (const std::string& finding : SpellingFindings(preset.mId.mName, speller))
        AddIssue(kNameSpelling, preset.mId.mName + ": " + finding, preset);
}

std::vector<std::string> ValidationReport::SpellingFindings(const std::string& text, ISpellChecker& speller)
{
    std::istringstream words(text);
    std::string word;
    std::vector<std::string> findings;
    while (words >> word)
    {
        for (const std::string& token : Tokens(word))
        {
            if (speller.Spell(token))
                continue;
            std::string finding = token;
            const std::vector<std::string> suggestions = speller.Suggest(token);
            if (!suggestions.empty())
            {
                finding += " -> (";
                for (std::size_t i = 0; i < suggestions.size(); ++i)
                    finding += (i == 0 ? "" : ", ") + suggestions[i];
                finding += ")";
            }
            findings.push_back(finding);
        }
    }
    return findings;
}

int ValidationReport::ReadPresetFileVersion(const std::string& path)
{
    PresetData forPath;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        mIssues[kInvalidFile].push_back({path, path, path, forPath, kInvalidFile});
    std::string read;
    char c = 0;
    while (read.size() < kHeaderProbeLength && in.get(c) && c != '\n')
        read.push_back(c);
    if (read.size() < kHeaderStart.size() || read.compare(0, kHeaderStart.size(), kHeaderStart) != 0)
        mIssues[kInvalidHeader].push_back({path, path, path + " : " + read, forPath, kInvalidHeader});
    if (read.size() < kHeaderProbeLength || read.back() < '0' || read.back() > '9')
        return -1;
    return read.back() - '0';
}

bool ValidationReport::RemoveIssue(const ValidationIssue& issue)
{
    const auto list = mIssues.find(issue.mType);
    if (list == mIssues.end())
        return false;
    auto& issues = list->second;
    const auto found =
        std::find_if(issues.begin(), issues.end(),
                     [&issue](const ValidationIssue& other) { return other.mFiledPath == issue.mFiledPath; });
    if (found != issues.end())
        issues.erase(found);
    if (issues.empty())
        mIssues.erase(list);
    return true;
}

void ValidationReport::UpdateIssues(const ValidationIssue& issue)
{
    RemoveIssue(issue);
    for (auto& [type, issues] : mIssues)
    {
        if (type == issue.mType)
            continue;
        for (ValidationIssue& other : issues)
        {
            if (other.mFiledPath != issue.mFiledPath)
                continue;
            other.mPreset = issue.mPreset;
            other.mPath = issue.mPath;
            other.mFiledPath = issue.mPath;
        }
    }
}

std::size_t ValidationReport::Count(int type) const
{
    const auto found = mIssues.find(type);
    return found == mIssues.end() ? 0 : found->second.size();
}

} // namespace Quenmar::JuceQuenmarLib
