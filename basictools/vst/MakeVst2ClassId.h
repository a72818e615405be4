#pragma once

namespace Steinberg
{
class FUID;
}

namespace Quenmar
{

/// Fills `identifier` with the VST3 class identifier that stands for the VST2
/// version of this plug-in (VST2 unique id "Trv3"), derived the way VST3 hosts
/// derive it: "VST", the unique id, then the first nine bytes of `name`
/// (zero-padded). `name` is used byte for byte; callers pass the display name
/// in lower case. A null `name` counts as empty. Any thread.
void MakeVst2ClassId(Steinberg::FUID& identifier, const char* name);

} // namespace Quenmar
