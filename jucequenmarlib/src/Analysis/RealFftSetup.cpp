#include "Analysis/RealFftSetup.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>

#include <fftw3.h>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

// FFTW's planner keeps global state: plans are made and destroyed one at a
// time, whichever thread asks. Running a finished plan needs no lock.
std::mutex& PlannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

bool IsPowerOfTwo(std::size_t n)
{
    return n >= 2 && (n & (n - 1)) == 0;
}

} // namespace

struct RealFftSetup::Plan
{
    float* input = nullptr;
    fftwf_complex* output = nullptr;
    fftwf_plan plan = nullptr;

    explicit Plan(std::size_t size)
    {
        const std::lock_guard<std::mutex> lock(PlannerMutex());
        input = fftwf_alloc_real(size);
        output = fftwf_alloc_complex(size / 2 + 1);
        if (input != nullptr && output != nullptr)
            // FFTW_ESTIMATE plans without running trial transforms, so making
            // a plan neither overwrites the buffers nor takes measurable time.
            plan = fftwf_plan_dft_r2c_1d(static_cast<int>(size), input, output, FFTW_ESTIMATE);
        if (plan == nullptr)
        {
            Release();
            throw std::runtime_error("RealFftSetup: FFTW could not plan a transform of size " +
                                     std::to_string(size));
        }
    }
    ~Plan()
    {
        const std::lock_guard<std::mutex> lock(PlannerMutex());
        Release();
    }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    void Release()
    {
        if (plan != nullptr)
            fftwf_destroy_plan(plan);
        fftwf_free(input);
        fftwf_free(output);
        plan = nullptr;
        input = nullptr;
        output = nullptr;
    }
};

RealFftSetup::RealFftSetup(std::size_t size) : mSize(size)
{
    if (!IsPowerOfTwo(size))
        throw std::invalid_argument("RealFftSetup: size " + std::to_string(size) +
                                    " is not a power of two >= 2");
    mPlan = std::make_unique<Plan>(size);
}

RealFftSetup::~RealFftSetup() = default;

void RealFftSetup::Forward(const float* input, float* output)
{
    // The plan is bound to its own aligned buffers (which lets FFTW use its
    // vector code); the copies cost little beside the transform.
    std::copy_n(input, mSize, mPlan->input);
    fftwf_execute(mPlan->plan);
    const float* packed = reinterpret_cast<const float*>(mPlan->output);
    std::copy_n(packed, OutputSize(), output);
}

} // namespace Quenmar::JuceQuenmarLib
