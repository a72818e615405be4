#include "PresetBrowser/SoundDesign/Views/ValidationResultsCsv.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/SoundDesign/PackExportTexts.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
constexpr const char* kHeader =
    "Preset,Designer,Bank,Instrument,Type,Comment,Error Type,Error Message,Styles";
constexpr const char* kValueSeparator = ", ";

/// One line a record: a comment of several lines would start a row of its own mid-comment.
void WriteIssueRows(std::ostream& out, const ValidationReport& report)
{
    for (const auto& [type, issues] : report.GetIssues())
        for (const ValidationIssue& issue : issues)
        {
            const PresetDataId& id = issue.mPreset.mId;
            out << id.mName << ',' << id.mSoundDesigner << ',' << id.mPack << ','
                << GetInstrumentTableName(static_cast<unsigned>(id.mInstrumentId)) << ',' << id.mType << ','
                << PackExportTexts::OnOneLine(RemoveCommas(id.mComment)) << ','
                << RemoveCommas(GetValidationTitle(type)) << ',' << RemoveCommas(issue.mMessage);
            for (const auto& [name, values] : id.mCharacteristics)
            {
                (void)name;
                out << kValueSeparator;
                for (std::size_t i = 0; i < values.size(); ++i)
                    out << (i == 0 ? "" : kValueSeparator) << values[i];
            }
            out << '\n';
        }
}
} // namespace

std::string RemoveCommas(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text;
}

std::string FormatLocalTime()
{
    return juce::Time::getCurrentTime().formatted("%c").toStdString();
}

void WriteValidationResults(std::ostream& out, const std::string& pack, const std::string& when,
                            const ValidationReport& errors, const ValidationReport& warnings)
{
    out << "Validation of bank " << pack << " on " << when << "\n\n";
    out << kHeader << '\n';
    WriteIssueRows(out, errors);
    out << '\n';
    WriteIssueRows(out, warnings);
    out << '\n';
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
