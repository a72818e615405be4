#include "widgets/samples/SampleBrowserRoles.h"

#include <algorithm>

#include "DeclarativeCore/IParameterController.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kSamplePathTitle = "sample-path";
constexpr const char* kCueTitle = "cue-sample-path";
constexpr const char* kSlotTitle = "current-sample";

} // namespace

SampleBrowserRoles SampleBrowserRoles::FromPositions(const std::vector<int>& ids, bool additional)
{
    SampleBrowserRoles roles;
    const std::size_t n = ids.size();
    if (n == 0)
        return roles;
    const std::size_t count = n == 1 ? 1 : additional ? n / 2 : n - 1;
    // A single slot has no selector: the first parameter is its path, the
    // second (with flags) its flag; any further one is not used.
    if (count == 1)
    {
        roles.mSamplePaths.push_back(ids[0]);
        if (additional && n > 1)
            roles.mAdditional.push_back(ids[1]);
        return roles;
    }
    roles.mSlot = ids[0];
    roles.mSamplePaths.assign(ids.begin() + 1, ids.begin() + static_cast<std::ptrdiff_t>(count + 1));
    if (additional)
        roles.mAdditional.assign(ids.begin() + static_cast<std::ptrdiff_t>(count + 1),
                                 ids.begin() + static_cast<std::ptrdiff_t>(std::min(n, 2 * count + 1)));
    return roles;
}

SampleBrowserRoles SampleBrowserRoles::FromTitles(const std::vector<std::int32_t>& ids,
                                                  const std::vector<std::string>& titles)
{
    SampleBrowserRoles roles;
    for (std::size_t i = 0; i < ids.size() && i < titles.size(); ++i)
    {
        const std::string& title = titles[i];
        if (title == kCueTitle)
            roles.mCue = ids[i];
        else if (title == kSlotTitle)
            roles.mSlot = ids[i];
        else if (title.rfind(kSamplePathTitle, 0) == 0)
            roles.mSamplePaths.push_back(ids[i]);
    }
    std::sort(roles.mSamplePaths.begin(), roles.mSamplePaths.end());
    return roles;
}

std::vector<int> SampleBrowserRoles::All() const
{
    std::vector<int> ids = mSamplePaths;
    for (int id : {mSlot, mCue})
        if (id != -1)
            ids.push_back(id);
    ids.insert(ids.end(), mAdditional.begin(), mAdditional.end());
    return ids;
}

void SampleBrowserRoles::Check(const DeclarativeUI::IViewControlled& view) const
{
    const int count = static_cast<int>(mSamplePaths.size());
    if (count == 0)
        QUENMAR_THROW("SampleBrowser : no parameter titled sample-path.");
    if (mSlot != -1 && view.GetParameterController(mSlot).GetNbValues() != count)
        QUENMAR_THROW("SampleBrowser : Invalid correspondance between current slot discrete values and nb of "
                      "samples.");
    for (int id : mSamplePaths)
        if (!view.GetParameterController(id).IsData())
            QUENMAR_THROW("SampleBrowser : Sample path param must be a data.");
}

int SampleBrowserRoles::CurrentSlot(const DeclarativeUI::IViewControlled& view) const
{
    if (mSlot == -1)
        return 0;
    const DeclarativeUI::IParameterController& slot = view.GetParameterController(mSlot);
    const int count = slot.GetNbValues();
    const int step = static_cast<int>(static_cast<float>(count) * slot.GetValue());
    return std::clamp(step, 0, std::max(0, count - 1));
}

int SampleBrowserRoles::CurrentPath(const DeclarativeUI::IViewControlled& view) const
{
    return mSamplePaths[static_cast<std::size_t>(CurrentSlot(view))];
}

int SampleBrowserRoles::SlotOfPath(int paramId) const
{
    const auto found = std::find(mSamplePaths.begin(), mSamplePaths.end(), paramId);
    return found == mSamplePaths.end() ? -1 : static_cast<int>(found - mSamplePaths.begin());
}

int SampleBrowserRoles::CurrentAdditional(const DeclarativeUI::IViewControlled& view) const
{
    const auto slot = static_cast<std::size_t>(CurrentSlot(view));
    return slot < mAdditional.size() ? mAdditional[slot] : -1;
}

} // namespace Quenmar::JuceQuenmarLib
