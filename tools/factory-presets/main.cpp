// Generates the instrument's factory presets from the checked-in table, and
// gives the host arguments that play one of them (for the render tests).
//
//   tarvex-factory-presets generate TABLE DESCRIPTION OUTDIR
//   tarvex-factory-presets host-args TABLE DESCRIPTION INDEX
//   tarvex-factory-presets count TABLE DESCRIPTION
// and moves presets between machines as the instrument's export archives do:
//   tarvex-factory-presets export ARCHIVE PRESETFILE...
//   tarvex-factory-presets import ARCHIVE PRESETSFOLDER

#include "FactoryPresetTable.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Export/PresetExport.h"

#include <boost/filesystem/path.hpp>

#include <iostream>
#include <string>

namespace
{
using namespace Quenmar;

int Generate(const std::vector<FactoryPresets::Patch>& patches, const std::string& outFolder)
{
    for (const FactoryPresets::Patch& patch : patches)
    {
        JuceQuenmarLib::PresetData preset = patch.mPreset;
        const std::string folder =
            (boost::filesystem::path(outFolder) /
             JuceQuenmarLib::GetInstrumentName(static_cast<unsigned>(preset.mId.mInstrumentId), true))
                .string();
        if (!preset.SaveToFile(folder))
        {
            std::cerr << "error: could not write " << preset.mId.mPack << "/" << preset.mId.mName << "\n";
            return 3;
        }
    }
    std::cout << "Wrote " << patches.size() << " factory presets below " << outFolder << "\n";
    return 0;
}

int HostArgs(const std::vector<FactoryPresets::Patch>& patches,
             const std::map<std::string, std::string>& names, std::size_t index)
{
    if (index >= patches.size())
    {
        std::cerr << "error: no preset " << index << "\n";
        return 1;
    }
    const FactoryPresets::Patch& patch = patches[index];
    std::cout << "--notes\n" << patch.mNotes << "\n";
    for (const auto& [name, value] : patch.mPreset.mParams)
        std::cout << "--param\n" << names.at(name) << "=" << value << "\n";
    return 0;
}
/// Writes the preset files into one export archive.
int ExportPresets(const std::string& archive, const std::vector<std::string>& files)
{
    std::vector<JuceQuenmarLib::PresetData> presets;
    for (const std::string& file : files)
    {
        JuceQuenmarLib::PresetData preset;
        if (!JuceQuenmarLib::PresetData::ReadPresetFile(file, preset,
                                                        JuceQuenmarLib::PresetData::eReadDefault))
        {
            std::cerr << "error: cannot read the preset " << file << "\n";
            return 3;
        }
        presets.push_back(std::move(preset));
    }
    const JuceQuenmarLib::ExportResult result = JuceQuenmarLib::Export(archive, presets, {}, {});
    if (!result.mSuccess)
    {
        std::cerr << "error: " << result.mMessage << "\n";
        return 3;
    }
    std::cout << "Exported " << presets.size() << " presets to " << archive << "\n";
    return 0;
}

/// Reads an export archive and files its presets as user presets below the folder.
int ImportPresets(const std::string& archive, const std::string& presetsFolder)
{
    std::vector<JuceQuenmarLib::PresetData> presets;
    std::vector<JuceQuenmarLib::PresetDataId> failed;
    const boost::filesystem::path folder(presetsFolder);
    JuceQuenmarLib::ImportFolders folders{folder / "Samples", folder / "PackImages"};
    if (!JuceQuenmarLib::Import(archive, presets, failed, {}, folders) || !failed.empty())
    {
        std::cerr << "error: the archive " << archive << " was not read whole\n";
        return 3;
    }
    for (JuceQuenmarLib::PresetData& preset : presets)
    {
        const std::string root = (folder / JuceQuenmarLib::GetInstrumentName(
                                               static_cast<unsigned>(preset.mId.mInstrumentId), true))
                                     .string();
        if (!preset.SaveToFile(root))
        {
            std::cerr << "error: could not file " << preset.mId.mPack << "/" << preset.mId.mName << "\n";
            return 3;
        }
        std::cout
            << "Imported "
            << preset.mId.GetPresetFilePath(boost::filesystem::path(root), preset.mId.mIsFactory).string()
            << "\n";
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    try
    {
        if (argc >= 4 && std::string(argv[1]) == "export")
            return ExportPresets(argv[2], std::vector<std::string>(argv + 3, argv + argc));
        if (argc == 4 && std::string(argv[1]) == "import")
            return ImportPresets(argv[2], argv[3]);
    }
    catch (const std::exception& error)
    {
        std::cerr << "error: " << error.what() << "\n";
        return 1;
    }
    if (argc < 4)
    {
        std::cerr
            << "usage: tarvex-factory-presets generate|host-args|count TABLE DESCRIPTION [OUTDIR|INDEX]\n";
        return 1;
    }
    try
    {
        const std::string command = argv[1];
        const auto names = FactoryPresets::ReadDisplayNames(argv[3]);
        const auto patches = FactoryPresets::ReadTable(argv[2], names);
        if (command == "count")
        {
            std::cout << patches.size() << "\n";
            return 0;
        }
        if (argc < 5)
            throw std::runtime_error("missing argument");
        if (command == "generate")
            return Generate(patches, argv[4]);
        if (command == "host-args")
            return HostArgs(patches, names, static_cast<std::size_t>(std::stoul(argv[4])));
        throw std::runtime_error("unknown command " + command);
    }
    catch (const std::exception& error)
    {
        std::cerr << "error: " << error.what() << "\n";
        return 1;
    }
}
