// Fuzz driver of the MIDI configuration readers: the text as the plug-in
// state restores it, and as a file the configuration lists and the import
// read. The state text either restores or is refused (false, or the XML
// reader's CException); a restored configuration writes to a state text that
// restores to the same text again. The file readers answer false for what
// they cannot use; the user list and the controller list they read save to
// files that load and save again to the same bytes.

#include "error/CException.h"
#include "basictools/tests/fuzz/FuzzCheck.h"
#include "Midi/MidiConfigManager.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

using Quenmar::JuceQuenmarLib::MidiConfigManager;

/// A few of the instrument's parameter names, as the controller files use them.
int32_t ResolveName(const std::string& name)
{
    if (name == "Filter_Cutoff")
        return 33;
    if (name == "Filter_Resonance")
        return 35;
    if (name == "Master_Volume")
        return 182;
    return -1;
}

/// False when the text is refused.
bool TryRestore(MidiConfigManager& manager, const std::string& text)
{
    try
    {
        return manager.SetCurrentMIDIConfigFromXml(text);
    }
    catch (const Quenmar::CException&)
    {
        return false;
    }
}

void CheckStateText(const std::string& text)
{
    MidiConfigManager manager;
    if (!TryRestore(manager, text))
        return;
    const std::string saved = manager.GetCurrentMIDIConfigXml();
    MidiConfigManager restored;
    TARVEX_FUZZ_CHECK(TryRestore(restored, saved), "a saved state text restores");
    const std::string again = restored.GetCurrentMIDIConfigXml();
    if (again != saved)
        std::fprintf(stderr, "--- saved:\n%s\n--- restored:\n%s\n", saved.c_str(), again.c_str());
    TARVEX_FUZZ_CHECK(again == saved, "a saved state text restores unchanged");
}

/// A folder of this process for the file readers (includes resolve inside
/// it), removed when the process ends.
class ScratchFolder
{
public:
    ScratchFolder()
        : mPath(std::filesystem::temp_directory_path() / ("tarvex-fuzz-midi-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(mPath);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string File(const std::string& name) const { return (mPath / name).string(); }

private:
    std::filesystem::path mPath;
};

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

/// The list that load read, saved to a file, loads into a new manager and
/// saves to the same bytes.
template <class Load>
void CheckListSavesAgain(MidiConfigManager& manager, bool fallback, const ScratchFolder& folder, Load load)
{
    const std::string savedPath = folder.File("saved.prefmidi.xml");
    if (!manager.SaveMIDIConfigs(savedPath, fallback))
        return;
    const std::string saved = ReadFile(savedPath);
    MidiConfigManager restored;
    TARVEX_FUZZ_CHECK(load(restored, savedPath), "a saved configuration file loads");
    const std::string againPath = folder.File("again.prefmidi.xml");
    TARVEX_FUZZ_CHECK(restored.SaveMIDIConfigs(againPath, fallback), "a loaded configuration file saves");
    const std::string again = ReadFile(againPath);
    if (again != saved)
        std::fprintf(stderr, "--- saved:\n%s\n--- loaded and saved:\n%s\n", saved.c_str(), again.c_str());
    TARVEX_FUZZ_CHECK(again == saved, "a saved configuration file loads and saves unchanged");
    std::remove(savedPath.c_str());
    std::remove(againPath.c_str());
}

void CheckFile(const std::string& text)
{
    static const ScratchFolder folder;
    const std::string path = folder.File("plugin.prefmidi.xml");
    WriteFile(path, text);
    {
        MidiConfigManager manager;
        manager.LoadMIDIConfigs(path, false, MidiConfigManager::ParamNameResolver(), true);
        CheckListSavesAgain(manager, false, folder,
                            [](MidiConfigManager& reader, const std::string& saved)
                            { return reader.LoadMIDIConfigs(saved, false); });
        manager.LoadMIDIConfigs(path, true);
        std::string name;
        manager.ImportMIDIConfigFromFile(path, name);
    }
    {
        MidiConfigManager manager;
        manager.LoadFallbackMIDIConfigs(path, &ResolveName, false);
        CheckListSavesAgain(manager, true, folder,
                            [](MidiConfigManager& reader, const std::string& saved)
                            { return reader.LoadFallbackMIDIConfigs(saved, &ResolveName, false); });
        manager.LoadFallbackMIDIConfigs(path, &ResolveName, true);
    }
    std::remove(path.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckStateText(text);
    CheckFile(text);
    return 0;
}
