#include "PresetBrowser/SoundDesign/PackExportTexts.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "stlutils/AsciiCase.h"

#include <algorithm>
#include <cstdio>
#include <locale>
#include <map>
#include <set>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager::PackExportTexts
{

namespace
{

/// Hosts offered for a pack whose presets all belong to one of these instruments.
constexpr std::int32_t kSingleInstrumentHosts[] = {22, 66, 48};
/// Instruments whose presets the maker's hardware keyboard cannot play.
constexpr std::int32_t kNoKeyboardInstruments[] = {4, 6, 7, 16, 17, 18, 28, 35, 92};
constexpr int kPreviewSlots = 5;

struct FixedHost
{
    const char* mSlug;
    int mVersion;
};

// The store's entries for the other editions of the preset host and for the
// maker's keyboard, which are not rows of the instrument catalogue.
constexpr FixedHost kOtherHostEditions[] = {{"corvane-4", 4}, {"corvane-3", 3}};
constexpr FixedHost kKeyboardHost = {"quenmar-keyboard", 1};

int VersionOf(std::int32_t id)
{
    return id >= 0 ? InstrumentTables::GetDefault().GetVersionNumber(static_cast<unsigned>(id)) : 0;
}

bool AllHaveInstrument(const std::vector<PresetDataId>& presets, std::int32_t id)
{
    return std::all_of(presets.begin(), presets.end(),
                       [id](const PresetDataId& preset) { return preset.mInstrumentId == id; });
}

bool AnyHasInstrumentOf(const std::vector<PresetDataId>& presets, const std::int32_t (&ids)[9])
{
    return std::any_of(
        presets.begin(), presets.end(),
        [&ids](const PresetDataId& preset)
        { return std::find(std::begin(ids), std::end(ids), preset.mInstrumentId) != std::end(ids); });
}

void WriteHost(std::ostream& out, const std::string& slug, int version)
{
    out << "    - slug: " << slug << '\n';
    out << "      version: " << version << '\n';
}

void WriteHeader(std::ostream& out, const std::string& packName, const std::vector<PresetDataId>& presets)
{
    out << "---\n";
    out << "  product_id: "
        << "TBD" << '\n';
    out << "  slug: "
        << "TBD" << '\n';
    out << "  is_inapp: "
        << "true" << '\n';
    out << "  name: " << packName << '\n';
    out << "  baseline: "
        << "TBD" << '\n';
    out << "  intro_phrase: "
        << "TBD" << '\n';
    out << "  sound_designer: " << BuildDesignerList(presets) << '\n';
    out << "  preset_count: " << presets.size() << '\n';
    out << "  price: "
        << "500" << '\n';
    out << "  title_color: "
        << "0xFFFF0000" << '\n';
    out << "  bg_color: "
        << "0xFFFF0000" << '\n';
    out << "  description: "
        << "TBD" << '\n';
    out << "\n  previewable: \n";
    for (int i = 0; i < kPreviewSlots; ++i)
    {
        out << "    - \n";
    }
    out << "\n  subgenres: \n";
    out << "    - genre: "
        << "TBD" << '\n';
    out << "      subgenre: "
        << "TBD" << '\n';
}

void WriteHosts(std::ostream& out, const std::vector<PresetDataId>& presets)
{
    out << "\n  hosts: \n";
    WriteHost(out, GetInstrumentSlug(kMultiHostInstrumentId), VersionOf(kMultiHostInstrumentId));
    for (const std::int32_t id : kSingleInstrumentHosts)
    {
        if (AllHaveInstrument(presets, id))
        {
            WriteHost(out, GetInstrumentSlug(id), VersionOf(id));
        }
    }
    for (const FixedHost& host : kOtherHostEditions)
    {
        WriteHost(out, host.mSlug, host.mVersion);
    }
    if (!AnyHasInstrumentOf(presets, kNoKeyboardInstruments))
    {
        WriteHost(out, kKeyboardHost.mSlug, kKeyboardHost.mVersion);
    }
}

} // namespace

std::string BuildDesignerList(const std::vector<PresetDataId>& presets)
{
    std::string list;
    for (const PresetDataId& preset : presets)
    {
        if (list.find(preset.mSoundDesigner) == std::string::npos)
        {
            list += preset.mSoundDesigner + " , ";
        }
    }
    return list;
}

std::string DatedFolderName(const std::tm& localTime)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%04d%02d%02d_%02dh%02d", localTime.tm_year + 1900,
                  localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min);
    return text;
}

void WritePackInfoYaml(std::ostream& out, const std::string& packName,
                       const std::vector<PresetDataId>& presets, const std::function<void()>& onPresetCounted)
{
    // The counts are the store's numbers: no digit grouping, whatever locale a host has set.
    out.imbue(std::locale::classic());
    WriteHeader(out, packName, presets);

    out << "\n  all_presets: \n";
    std::map<std::string, int> types;
    std::map<std::int32_t, int> instruments;
    for (const PresetDataId& preset : presets)
    {
        out << "    - " << preset.mName << '\n';
        onPresetCounted();
    }
    for (const PresetDataId& preset : presets)
    {
        ++types[preset.mType];
        onPresetCounted();
    }
    for (const PresetDataId& preset : presets)
    {
        ++instruments[preset.mInstrumentId];
        onPresetCounted();
    }

    out << "\n  sounds_distribution: \n";
    for (const auto& [type, count] : types)
    {
        out << "    - type: " << stlutils::ToLowerAscii(type) << '\n';
        out << "      nb: " << count << '\n';
    }
    out << "\n  plugins_distribution: \n";
    for (const auto& [id, count] : instruments)
    {
        out << "    - slug: " << GetInstrumentSlug(id) << '\n';
        out << "      version: " << VersionOf(id) << '\n';
        out << "      nb: " << count << '\n';
    }
    WriteHosts(out, presets);
    out << "\n  demo_songs: \n";
    out << "    - title:\n";
    out << "      file:\n";
}

std::string QuoteField(const std::string& text, char separator)
{
    if (text.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string::npos)
    {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text)
    {
        quoted += c;
        if (c == '"')
        {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string PackCsvHeader()
{
    std::string header = "Preset";
    for (const char* name : {"Designer", "Bank", "Instrument", "Type", "Subtype", "Artist", "Comment"})
    {
        header += std::string(";") + name;
    }
    return header + ";";
}

std::string WithoutSemicolons(std::string text)
{
    std::replace(text.begin(), text.end(), ';', '.');
    return text;
}

std::string OnOneLine(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        const bool crlf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (crlf)
        {
            continue;
        }
        line += c == '\r' || c == '\n' ? ' ' : c;
    }
    return line;
}

std::string PackCsvRow(const PresetDataId& id)
{
    const std::vector<std::string> fields = {
        id.mName,   id.mSoundDesigner,
        id.mPack,   GetInstrumentName(static_cast<unsigned>(id.mInstrumentId), false),
        id.mType,   id.mSubtype,
        id.mArtist, WithoutSemicolons(id.mComment)};
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        row += (i == 0 ? "" : ";") + QuoteField(fields[i], ';');
    }
    return row;
}

std::string RelativePresetPath(const PresetDataId& id)
{
    std::string path = id.GetRelativePresetPath().generic_string();
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string RecommendationLine(const std::string& bank, const PresetDataId& id)
{
    return bank + "/" + id.mName + " - " + GetInstrumentName(static_cast<unsigned>(id.mInstrumentId), true) +
           " - Path : " + RelativePresetPath(id);
}

bool SplitCommentLine(const std::string& line, std::string& relativePath, std::string& comment)
{
    const std::size_t separator = line.find_first_of(",;");
    if (separator == std::string::npos)
    {
        return false;
    }
    relativePath = line.substr(0, separator);
    comment = line.substr(separator + 1);
    if (comment.size() > 1 && comment.front() == '"' && comment.back() == '"')
    {
        comment = comment.substr(1, comment.size() - 2);
    }
    return true;
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager::PackExportTexts
