#pragma once

// Set-up shared by the tests that render the instrument's real description
// with the real sound engine through the engine host.

#include "EngineHostFixture.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/ContentLoader/ContentLoader.h"
#include "wrapperlib/tests/EngineHost/EngineHost.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Quenmar::Testing
{

/// The instrument index the real description is loaded under.
constexpr uint32_t kRealInstrument = 5;

/// The sound engine library built with the tests; empty when the build names none.
inline std::string EngineLibrary()
{
#if defined(TARVEX_ENGINE_LIBRARY)
    return TARVEX_ENGINE_LIBRARY;
#else
    return {};
#endif
}

/// Whether the sound engine library is built and there.
inline bool EngineLibraryBuilt()
{
    return !EngineLibrary().empty() && std::filesystem::exists(EngineLibrary());
}

/// Reads resources/Tarvex3.xml under kRealInstrument, once per process for
/// every test of the program: descriptions are process-wide and never removed,
/// so a second read goes into the description the first one filled, and the
/// cases that run after it find the engine unbound and render silence.
inline bool LoadRealDescription()
{
    static const bool read = []
    {
        WrapperLib::ProcessorDescriptors::GetInstance().Clear();
        WrapperLib::ContentLoader loader(kRealInstrument, true, {"Generic"});
        return loader.Load(std::string(TARVEX_SOURCE_DIR) + "/resources/Tarvex3.xml", "Test Host") ==
               WrapperLib::ContentLoader::kRead;
    }();
    return read;
}

/// The front end with the real description: reserved ids found by name.
class DescriptionOwner : public FakeOwner
{
public:
    DescriptionOwner() : FakeOwner(false) {}
    std::optional<WrapperLib::ParamId> GetMandatoryParamId(uint32_t index, uint32_t slot) const override
    {
        if (index != 5 || slot != 0)
            return std::nullopt;
        return WrapperLib::GetParamIdFromName(kRealInstrument, "MIDI Channel");
    }
    std::optional<WrapperLib::ParamId> GetReservedVstParamId(uint32_t index, uint32_t slot) const override
    {
        if (index != 0 || slot != 0)
            return std::nullopt;
        return WrapperLib::GetParamIdFromName(kRealInstrument, "KeyboardNote1");
    }
};

/// How starting the real engine went.
struct EngineStart
{
    bool mInitialised = false;
    bool mBound = false;
};

/// Points the host at the engine library's folder, initialises it for the
/// owner, sets the rate, sets up slot 0 with the instrument and activates it.
inline EngineStart StartRealEngine(WrapperLib::EngineHost& host, WrapperLib::IEngineHostOwner& owner,
                                   float sampleRate)
{
    EngineStart start;
    host.GetManager().SetLibrarySearchFolders(
        {std::filesystem::path(EngineLibrary()).parent_path().string()});
    start.mInitialised = host.Init(owner);
    host.SetSampleRate(sampleRate, std::nullopt);
    start.mBound = host.SetUpSlot(0, kRealInstrument);
    host.SetActive(true);
    return start;
}

} // namespace Quenmar::Testing
