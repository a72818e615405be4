#include "wrapperlib/src/QuenmarProcessor/ContentLoader.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamsLog.h"

namespace Quenmar::WrapperLib
{

// The parameters every instrument gets from the reader itself (program
// changes, controller-keyboard controls, MPE expression, MIDI-controller
// helpers, and internal state such as the MIDI channel) join the
// descriptions here, after the file's own.

bool ContentLoader::AddBuiltInVstParameters(ParametersParsingHelper&, bool)
{
    return true;
}

bool ContentLoader::AddBuiltInInternalParameters(ParametersParsingHelper&)
{
    return true;
}

namespace
{
void MakeNotSavedButIgnoredOnLoad(ParamDescriptor& descriptor)
{
    descriptor.SetFlag(ParamFlags::kSavedInState, false);
    descriptor.SetFlag(ParamFlags::kSavedInPreset, false);
    descriptor.SetFlag(ParamFlags::kIgnoreOnLoad, true);
}

/// A run of 128 parameters "<prefix>1" .. "<prefix>128" must follow its first one.
bool CheckNumberedRun(InstrumentParamDesc& descriptions, const std::string& prefix)
{
    const auto first = descriptions.GetParamIdFromName(prefix + "1");
    if (!first)
        return true;
    for (uint32_t n = 1; n <= 128; ++n)
    {
        const ParamDescriptor* descriptor = descriptions.FindMutableDescriptor(*first + n - 1);
        if (descriptor == nullptr || descriptor->mName != prefix + std::to_string(n))
            return false;
    }
    return true;
}
} // namespace

bool CheckQuenmarMandatoryParameterDescriptors(ContentLoader& loader)
{
    InstrumentParamDesc* descriptions = InstrumentParamDescArray::GetInstance().FindOrNull(loader.GetInstrumentId());
    if (descriptions == nullptr)
        return false;

    if (const auto index = descriptions->GetParamIdFromName("PresetLoading"))
        if (ParamDescriptor* descriptor = descriptions->FindMutableDescriptor(*index))
            MakeNotSavedButIgnoredOnLoad(*descriptor);

    if (!CheckNumberedRun(*descriptions, "KeyboardNote"))
    {
        ParamsLog::Log("description", ParamsLog::kError,
                       "[XML] One parameter KeyboardNote is defined - 128 need to be defined to handle the keyboard "
                       "gui automatically");
        return false;
    }
    if (!CheckNumberedRun(*descriptions, "NoteColor"))
        return false;
    if (!loader.GetReadProcessors())
        return true;

    for (const char* name : {"VST3_CtrlAllSoundsOff", "VST3_CtrlAllNotesOff"})
    {
        const auto index = descriptions->GetParamIdFromName(name);
        ParamDescriptor* descriptor = index ? descriptions->FindMutableDescriptor(*index) : nullptr;
        if (descriptor == nullptr)
        {
            ParamsLog::Log("description", ParamsLog::kError,
                           std::string("[XML] Cannot find mandatory parameter ") + name);
            return false;
        }
        MakeNotSavedButIgnoredOnLoad(*descriptor);
    }
    return true;
}

} // namespace Quenmar::WrapperLib
