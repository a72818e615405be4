#pragma once

#include "Preset/PresetData.h"

#include <map>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// One finding of the pack validation.
struct ValidationIssue
{
    std::string mPath;      ///< the preset's current path
    std::string mFiledPath; ///< the path the issue was added with
    std::string mMessage;
    PresetData mPreset;
    int mType = 0;
};

/// The words a comment may be checked against (the sound-design tool's spell checker).
class ISpellChecker
{
public:
    virtual ~ISpellChecker() = default;
    virtual bool Spell(const std::string& word) = 0;
    virtual std::vector<std::string> Suggest(const std::string& word) = 0;
};

/// The findings of a pack validation by error type (one report for errors,
/// one for warnings), with the presets root under which issue paths are formed.
///
/// Threads: one owner (the sound-design tool's validation task).
class ValidationReport
{
public:
    explicit ValidationReport(std::string rootFolder = {}) : mRootFolder(std::move(rootFolder)) {}

    void AddIssue(int type, const std::string& message, const PresetData& preset);
    void ReportGuideline(const PresetData& preset, const std::string& message);
    void ReportGuidelineFailure(const PresetData& preset, const std::string& message);
    /// Spelling findings of the comment (type 44).
    void CheckCommentSpelling(const PresetData& preset, ISpellChecker& speller);
    /// Spelling findings of the preset's name (type 45).
    void CheckNameSpelling(const PresetData& preset, ISpellChecker& speller);
    /// Each word of the text the speller refuses, with its suggestions: "word -> (a, b)".
    static std::vector<std::string> SpellingFindings(const std::string& text, ISpellChecker& speller);
    /// The class version of the preset record in a file; a file that does
    /// not open (34) or whose header is foreign (38) is reported. -1 when no
    /// version can be read.
    int ReadPresetFileVersion(const std::string& path);

    bool RemoveIssue(const ValidationIssue& issue);
    void UpdateIssues(const ValidationIssue& issue);

    const std::map<int, std::vector<ValidationIssue>>& GetIssues() const { return mIssues; }
    std::size_t Count(int type) const;

private:
    std::map<int, std::vector<ValidationIssue>> mIssues;
    std::string mRootFolder;
};

/// The title of an error type; a type without a title gets a text naming its number.
std::string GetValidationTitle(int type);

/// The data entry as text, cut at its first NUL byte; empty when missing.
std::string GetDataText(const PresetData& preset, const std::string& key);

/// The general editorial checks of one preset of a pack (see ValidationRules.cpp).
void ValidatePreset(ValidationReport& errors, ValidationReport& warnings, PresetData& preset,
                    const std::map<std::string, std::vector<std::string>>& typeTable,
                    const std::map<std::string, std::vector<std::string>>& characteristics,
                    const std::vector<std::string>& allowedPacks, bool& modified);

/// The name rules of a preset and its file name.
void CheckPresetName(const PresetData& preset, ValidationReport& report, const std::string& fileName);

} // namespace Quenmar::JuceQuenmarLib
