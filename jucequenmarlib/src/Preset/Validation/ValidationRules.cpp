#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Catalogue/InstrumentCatalogueCompanions.h"
#include "Preset/PresetNameValidity.h"
#include "Preset/Validation/ValidationReport.h"
#include "Preset/Validation/ValidationTables.h"
#include "stlutils/AsciiCase.h"
#include "stlutils/NumberText.h"

#include <boost/algorithm/string/trim.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include "constants/TextConstants.h"

namespace Quenmar::JuceQuenmarLib
{

// The maker's editorial rules for released presets. Every finding becomes an
// issue of the error or warning report; nothing here stops the validation.

namespace
{
constexpr std::size_t kMaxPackLength = 24;
constexpr std::size_t kMaxNameLength = 32;
constexpr std::size_t kMaxNameLengthShortDisplay = 13;
constexpr std::size_t kMinCommentLength = 2;
constexpr std::size_t kGoodCommentLength = 20;
constexpr double kRangeTolerance = 1e-5;
const std::string kNameAlphabet = ::Quenmar::kAllowedNameCharacters;

bool Contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool StartsWithNoCapitalNeeded(const std::string& word)
{
    return !word.empty() && (IsDigit(word[0]) || word[0] == '\'' || word[0] == '"');
}

std::vector<std::string> SplitAtSpaces(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t end = text.find(' ', start);
        words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return words;
}

bool IsExemptNameWord(const std::string& word)
{
    if (word.size() < 2)
        return false;
    return (word[0] == 'w' && stlutils::IsAsciiUpper(word[1])) || word.compare(0, 2, "d'") == 0 ||
           word.compare(0, 2, "dB") == 0 || (word[0] == '\'' && IsDigit(word[1])) ||
           (word[0] == '(' && (stlutils::IsAsciiUpper(word[1]) || IsDigit(word[1])));
}

std::string DisplayPath(const PresetData& preset)
{
    return preset.mId.GetInstrumentFolderName() + "/" +
           preset.mId.GetPresetFilePath({}, preset.mId.mIsFactory).string();
}

std::string SixDecimals(double value)
{
    return FormatFixed(value, kFixedDecimals);
}

void CheckMacroRanges(const PresetData& preset, ValidationReport& warnings, int part, const std::string& path)
{
    const std::string prefix = part == 0 ? std::string() : "_Slot" + std::to_string(part) + "_";
    for (int n = 1; n <= 4; ++n)
    {
        for (int i = 1; i <= 36; ++i)
        {
            const std::string macro = prefix + "Macro" + std::to_string(n);
            if (preset.mData.count(macro + "_Mapped" + std::to_string(i)) == 0)
                continue;
            for (const char* bound : {"_MinValue", "_MaxValue"})
            {
                const std::string name = macro + bound + std::to_string(i);
                const auto param = preset.mParams.find(name);
                if (param == preset.mParams.end())
                    continue;
                const double x = param->second;
                if (std::fabs(x) >= kRangeTolerance && std::fabs(x - 1.0) >= kRangeTolerance &&
                    (x < 0.0 || x > 1.0))
                    warnings.AddIssue(12, name + " " + SixDecimals(x) + " in " + path, preset);
            }
        }
    }
}

void CheckPartOn(const PresetData& preset, ValidationReport& errors, int part, const std::string& path)
{
    const auto param = preset.mParams.find("Part" + std::to_string(part) + "_OnOff");
    if (param != preset.mParams.end() && param->second <= 0.5f)
        errors.AddIssue(14, "Part " + std::to_string(part) + " should be ON in " + path, preset);
}

bool IsPackAllowed(const PresetData& preset, const std::vector<std::string>& allowedPacks, bool& ownPackRule)
{
    const std::int32_t id = preset.mId.mInstrumentId;
    ownPackRule = (id == 26 && preset.mId.mMode == 0) || id == 22 || id == 66;
    if (Contains(allowedPacks, preset.mId.mPack))
        return true;
    return ownPackRule && ValidationTables::GetOwnPacks(id).count(preset.mId.mPack) != 0;
}

void CheckClassification(ValidationReport& errors, const PresetData& preset,
                         const std::map<std::string, std::vector<std::string>>& typeTable,
                         const std::string& path)
{
    const PresetDataId& id = preset.mId;
    if (typeTable.empty())
        return;
    const auto type = typeTable.find(id.mType);
    if (type == typeTable.end())
    {
        errors.AddIssue(22, "Invalid Type " + id.mType + " for file " + path, preset);
        return;
    }
    if (id.mInstrumentId == 26 && id.mMode == 0)
        return;
    if (id.mSubtype.empty() && id.mType == "Template")
        return;
    if (id.mSubtype.empty() || !Contains(type->second, id.mSubtype))
        errors.AddIssue(11, "Invalid SubType " + id.mSubtype + " [Type:" + id.mType + "] for file " + path,
                        preset);
}

void CheckCharacteristics(ValidationReport& errors, ValidationReport& warnings, const PresetData& preset,
                          const std::map<std::string, std::vector<std::string>>& vocabulary,
                          const std::string& path)
{
    const PresetDataId& id = preset.mId;
    if (id.mName != "Default")
    {
        bool any = false;
        for (const auto& [group, values] : id.mCharacteristics)
        {
            const auto allowed = vocabulary.find(group);
            for (const std::string& value : values)
            {
                any = true;
                if (allowed == vocabulary.end() || !Contains(allowed->second, value))
                    errors.AddIssue(10, group + "|" + value + " for file " + path, preset);
            }
        }
        if (!any)
            warnings.AddIssue(10, "No characteristic on file " + path, preset);
        return;
    }
    if (id.mType != "Template" && !InstrumentTables::GetDefault().IsEffect(kProductInstrumentId))
        errors.AddIssue(22, "Expected Type:Template for file " + path, preset);
    if (!id.mSubtype.empty())
        errors.AddIssue(11, "Expected empty Subtype for file " + path, preset);
    for (const auto& [group, values] : id.mCharacteristics)
        if (!values.empty())
            errors.AddIssue(10, "Expected empty characs for file " + path, preset);
}

void CheckComment(ValidationReport& warnings, PresetData& preset, const std::string& path)
{
    std::string& comment = preset.mId.mComment;
    boost::algorithm::trim(comment);
    if (comment.size() < kMinCommentLength)
    {
        warnings.AddIssue(20, path, preset);
        return;
    }
    if (comment.size() < kGoodCommentLength)
        warnings.AddIssue(19, path, preset);
    const char last = comment.back();
    if (last != '.' && last != '?' && last != '!')
        warnings.AddIssue(1, path, preset);
    const char first = comment.front();
    const bool capital = stlutils::IsAsciiUpper(first) || IsDigit(first) || first == '\'' || first == '"';
    if (!capital && !(preset.mId.mInstrumentId == 26 && comment.compare(0, 3, ".IN") == 0))
        warnings.AddIssue(0, path, preset);
}

void CheckNames(ValidationReport& errors, const PresetData& preset, const std::string& path)
{
    const PresetDataId& id = preset.mId;
    const auto& small = ValidationTables::GetSmallWords();
    for (const std::string& word : SplitAtSpaces(id.mPack))
    {
        if (!word.empty() && small.count(word) == 0 && !StartsWithNoCapitalNeeded(word) &&
            stlutils::IsAsciiLower(word[0]))
        {
            errors.AddIssue(18, "Pack " + id.mPack + " for file " + path, preset);
            break;
        }
    }
    if (id.mPack.find('_') != std::string::npos)
        errors.AddIssue(6, id.mPack, preset);
    if (stlutils::ToLowerAscii(id.mName).find("moog") != std::string::npos &&
        ValidationTables::GetTrademarkExemptNames().count(id.mName) == 0)
        errors.AddIssue(29, id.mName, preset);
    if (id.mPack.size() > kMaxPackLength)
        errors.AddIssue(21,
                        std::to_string(kMaxPackLength) + " characters max for instrument " +
                            (id.mInstrumentId > 0
                                 ? GetInstrumentAlias(static_cast<unsigned>(id.mInstrumentId))
                                 : std::string()),
                        preset);
    if (id.mName.find("( ") != std::string::npos)
        errors.AddIssue(2, path, preset);
    if (id.mName.find(" )") != std::string::npos)
        errors.AddIssue(3, path, preset);
    if (id.mName.find('_') != std::string::npos)
        errors.AddIssue(4, path, preset);
    for (const std::string& word : SplitAtSpaces(id.mName))
    {
        if (word.empty() || small.count(word) != 0 || StartsWithNoCapitalNeeded(word) ||
            IsExemptNameWord(word))
            continue;
        if (stlutils::IsAsciiLower(word[0]))
        {
            errors.AddIssue(5, path, preset);
            break;
        }
    }
}

void CheckMacrosAndParts(ValidationReport& errors, ValidationReport& warnings, const PresetData& preset,
                         const std::string& path)
{
    CheckMacroRanges(preset, warnings, 0, path);
    if (preset.mId.mInstrumentId != kMultiHostInstrumentId)
        return;
    CheckMacroRanges(preset, warnings, 1, path);
    CheckMacroRanges(preset, warnings, 2, path);
    CheckPartOn(preset, errors, 1, path);
    CheckPartOn(preset, errors, 2, path);
    if (preset.mId.IsTwoPartMulti())
        return;
    for (int n = 1; n <= 4; ++n)
    {
        for (int i = 1; i <= 36; ++i)
        {
            const std::string key = "Macro" + std::to_string(n) + "_Mapped" + std::to_string(i);
            const auto entry = preset.mData.find(key);
            if (entry != preset.mData.end() && entry->second.size() >= 4 &&
                entry->second.compare(0, 4, std::string(4, '\xFF')) != 0)
                errors.AddIssue(13, key + " mapped in " + path, preset);
        }
    }
}
} // namespace

void ValidatePreset(ValidationReport& errors, ValidationReport& warnings, PresetData& preset,
                    const std::map<std::string, std::vector<std::string>>& typeTable,
                    const std::map<std::string, std::vector<std::string>>& characteristics,
                    const std::vector<std::string>& allowedPacks, bool& modified)
{
    const PresetDataId& id = preset.mId;
    if (InstrumentCatalogueCompanions::IsSuperseded(id.mInstrumentId))
        return;
    const std::string path = DisplayPath(preset);
    if (!id.mIsFactory)
    {
        errors.AddIssue(8, path, preset);
        modified = true;
    }
    if (id.mIsFavorite)
    {
        errors.AddIssue(9, path, preset);
        modified = true;
    }
    if (id.mInstrumentId == kMultiHostInstrumentId && id.mMode == 0)
        errors.AddIssue(35, path, preset);
    if (!preset.IsVariationConsistent(0) || !preset.IsVariationConsistent(1) ||
        !preset.IsVariationConsistent(2))
        errors.AddIssue(7, path, preset);
    CheckClassification(errors, preset, typeTable, path);
    if (ValidationTables::GetSoundDesigners().count(id.mSoundDesigner) == 0)
        errors.AddIssue(23, "Invalid Sound Designer " + id.mSoundDesigner + " for file " + path, preset);
    if (!id.mArtist.empty() && ValidationTables::GetTributeArtists().count(id.mArtist) == 0)
        errors.AddIssue(24, "Invalid Tribute Artist " + id.mArtist + " for file " + path, preset);
    if (id.mArtist.empty() && id.mPack.find(" Tribute") != std::string::npos)
        errors.AddIssue(24, "Tribute pack " + id.mPack + " have empty Tribute Artist for file " + path,
                        preset);
    CheckCharacteristics(errors, warnings, preset, characteristics, path);
    bool ownPackRule = false;
    if (!IsPackAllowed(preset, allowedPacks, ownPackRule))
    {
        errors.AddIssue(25, id.mPack + " for file " + path, preset);
        if (!ownPackRule)
            modified = true;
    }
    for (const auto& entry : preset.mData)
    {
        if (entry.first.find("__STATE__RESERVED__") != std::string::npos)
        {
            warnings.AddIssue(15, "Data param __STATE__RESERVED__ found for file " + path, preset);
            break;
        }
    }
    CheckComment(warnings, preset, path);
    CheckNames(errors, preset, path);
    CheckMacrosAndParts(errors, warnings, preset, path);
    for (const char* flag :
         {"HardwareMappingChanged", "_Slot1_HardwareMappingChanged", "_Slot2_HardwareMappingChanged"})
    {
        const auto param = preset.mParams.find(flag);
        if (param != preset.mParams.end() && param->second == 1.0f)
            errors.AddIssue(16, "CVN mappings changed in preset " + path, preset);
    }
}

void CheckPresetName(const PresetData& preset, ValidationReport& report, const std::string& fileName)
{
    const PresetDataId& id = preset.mId;
    const std::size_t limit = id.mInstrumentId == 66 ? kMaxNameLengthShortDisplay : kMaxNameLength;
    if (id.mName.size() > limit)
        report.AddIssue(32,
                        id.mName + " (" + std::to_string(limit) + " characters max for instrument " +
                            id.GetInstrumentFolderName() + ")",
                        preset);
    const NameValidity validity = ValidateName(id.mName);
    if (validity != eNameValid)
        report.AddIssue(31, GetNameValidityMessage("", validity), preset);
    const auto outsideAlphabet = [](const std::string& text)
    { return text.find_first_not_of(kNameAlphabet) != std::string::npos; };
    if (outsideAlphabet(id.mName))
        report.AddIssue(30, id.mName + " - [PDATA]", preset);
    if (outsideAlphabet(fileName))
        report.AddIssue(30, fileName + " - [DISK]", preset);
}

} // namespace Quenmar::JuceQuenmarLib
