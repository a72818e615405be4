// Fuzz driver of the MIDI configuration readers: the text as the plug-in
// state restores it, and as a file the configuration lists and the import
// read. The state text either restores or is refused (false, or the XML
// reader's CException); a restored configuration writes to a state text that
// restores to the same text again. The file readers answer false for what
// they cannot use.

#include "error/CException.h"
#include "basictools/tests/fuzz/FuzzCheck.h"
#include "Midi/MidiConfigManager.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

void CheckFile(const std::string& text)
{
    static const ScratchFolder folder;
    const std::string path = folder.File("plugin.prefmidi.xml");
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    {
        MidiConfigManager manager;
        manager.LoadMIDIConfigs(path, false, MidiConfigManager::ParamNameResolver(), true);
        manager.LoadMIDIConfigs(path, true);
        std::string name;
        manager.ImportMIDIConfigFromFile(path, name);
    }
    {
        MidiConfigManager manager;
        manager.LoadFallbackMIDIConfigs(path, &ResolveName, false);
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
