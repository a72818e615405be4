#include "AAXShim_Transport.h"

namespace Quenmar::AAXShim
{

std::optional<AAXShim_Transport> ReadTransport(const AAXShim_Context& context, bool ticksAtLocation)
{
    const AAX_ITransport* transport =
        context.mTransport != nullptr ? context.mTransport->GetTransport() : nullptr;
    if (transport == nullptr)
    {
        return std::nullopt;
    }
    AAXShim_Transport state;
    transport->GetCurrentTempo(&state.mTempo);
    transport->GetCurrentMeter(&state.mNumerator, &state.mDenominator);
    transport->IsTransportPlaying(&state.mPlaying);
    transport->GetCurrentNativeSampleLocation(&state.mLocation);
    if (state.mPlaying && ticksAtLocation)
    {
        transport->GetCustomTickPosition(&state.mTicks, state.mLocation);
    }
    else
    {
        transport->GetCurrentTickPosition(&state.mTicks);
    }
    return state;
}

} // namespace Quenmar::AAXShim
