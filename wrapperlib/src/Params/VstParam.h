#pragma once

#include "math/mapping/RangedPotardMapping.h"
#include "wrapperlib/src/Params/BaseParameter.h"

#include "public.sdk/source/vst/vstparameters.h"

namespace Quenmar::WrapperLib
{

struct ParamDescriptor;

/// A host-visible parameter: a VST3 SDK parameter (served to the host by the
/// edit controller's container) and a parameter object of the plug-in at the
/// same time. Converts between normalized values, plain values and texts
/// through the descriptor's display mapping or item texts. Message thread only.
class VstParam : public Steinberg::Vst::Parameter, public BaseParameter
{
public:
    static constexpr int kMaxTextLength = 127;

    VstParam(ParamId id, bool isDiscrete, const std::string& title, const std::string& units,
             float defaultValue, uint32_t vstFlags, const ValueStrings* itemTexts,
             Steinberg::Vst::UnitID unitId, const MappingTools::RangedPotardMapping& mapping,
             ParameterNotifier* notifier);
    /// Built from a host-visible descriptor: title = display name, VST flags,
    /// items, unit, default and display mapping.
    VstParam(ParamId id, const ParamDescriptor& descriptor, ParameterNotifier* notifier);

    // SDK side. A value that is not a number is refused (false, nothing changes).
    bool setNormalized(Steinberg::Vst::ParamValue value) override;
    void toString(Steinberg::Vst::ParamValue valueNormalized,
                  Steinberg::Vst::String128 string) const override;
    bool fromString(const Steinberg::Vst::TChar* string,
                    Steinberg::Vst::ParamValue& valueNormalized) const override;
    Steinberg::Vst::ParamValue toPlain(Steinberg::Vst::ParamValue valueNormalized) const override;
    Steinberg::Vst::ParamValue toNormalized(Steinberg::Vst::ParamValue plainValue) const override;

    // Plug-in side.
    void SetTitle(const std::string& title) override;
    const MappingTools::RangedPotardMapping& GetMapping() const { return mMapping; }
    void SetMapping(const MappingTools::RangedPotardMapping& mapping) { mMapping = mapping; }

    /// The text toString gives, as UTF-8.
    std::string GetValueText(double valueNormalized) const;

    OBJ_METHODS(VstParam, Steinberg::Vst::Parameter)

protected:
    void OnValueChanged(const ParamValue& value, int origin) override;

private:
    MappingTools::RangedPotardMapping mMapping;
};

/// Copies UTF-8 text into a 128-character SDK text buffer, cut at 127 characters.
void CopyToSdk(const std::string& text, Steinberg::Vst::String128 out);
/// The UTF-8 text of a terminated SDK text (empty when it is not valid UTF-16).
std::string SdkTextToUtf8(const Steinberg::Vst::TChar* text);

} // namespace Quenmar::WrapperLib
