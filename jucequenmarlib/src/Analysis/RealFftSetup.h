#pragma once

#include <cstddef>
#include <memory>

namespace Quenmar::JuceQuenmarLib
{

/// A prepared single-precision real forward FFT of one power-of-two size, with
/// the plan and the aligned buffers it runs on. Analysers keep one per size
/// and replace it as a whole when the size changes, so that nothing is
/// allocated per frame.
///
/// The output is in the packed complex-conjugate-symmetric form: bin b's real
/// and imaginary parts at 2b and 2b + 1 for b = 0 .. N/2 (N + 2 floats),
/// unscaled (a full-scale sine at a bin's centre reads N/2 there).
class RealFftSetup
{
public:
    /// Throws std::invalid_argument when size is not a power of two of at least 2.
    explicit RealFftSetup(std::size_t size);
    ~RealFftSetup();
    RealFftSetup(const RealFftSetup&) = delete;
    RealFftSetup& operator=(const RealFftSetup&) = delete;

    std::size_t Size() const { return mSize; }
    /// Floats that Forward writes: N + 2.
    std::size_t OutputSize() const { return mSize + 2; }

    /// Transforms `input` (N floats) into `output` (at least N + 2 floats).
    /// The two may not overlap. Safe to call from several threads on distinct
    /// setups; one setup is used by one thread at a time.
    void Forward(const float* input, float* output);

private:
    struct Plan;
    std::size_t mSize = 0;
    std::unique_ptr<Plan> mPlan;
};

} // namespace Quenmar::JuceQuenmarLib
