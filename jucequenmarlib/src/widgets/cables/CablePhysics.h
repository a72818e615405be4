#pragma once

namespace Quenmar::JuceQuenmarLib
{

/// The rope-simulation settings of one cable manager, shared by all its
/// cables. The finger is the mouse pointer, which pushes the cables aside.
struct CablePhysics
{
    double gravity = 500.0;
    /// Kept for descriptions that set it; the simulation does not use it.
    double springDamping = 2.0;
    double airDamping = 0.04;
    double springStrength = 15.0;
    double deltaTime = 0.01;
    double mass = 0.01;
    bool fingerActive = true;
    double fingerX = -40.0;
    double fingerY = -40.0;
    double fingerStrength = 50.0;
    double fingerSize = 20.0;
    /// Kept for descriptions that set it; the simulation does not use it.
    double cableTension = 1.3;
};

} // namespace Quenmar::JuceQuenmarLib
