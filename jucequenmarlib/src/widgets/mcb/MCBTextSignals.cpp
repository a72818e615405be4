#include "widgets/mcb/MCBTextSignals.h"

#include <algorithm>
#include <iterator>

#include "DeclarativeCore/Signals.h"
#include "MultiColumnBrowser/MCBBrowserModel.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using MultiColumnBrowser::MCBBrowserModel;

constexpr const char* kSignalNames[] = {
    MCBBrowserModel::kItemNameChanged, MCBBrowserModel::kParentItemNameChanged,
    MCBBrowserModel::kFirstColumnItemNameChanged, MCBBrowserModel::kItemPathChanged};

} // namespace

bool MCBTextSignals::IsTextSignal(const std::string& name)
{
    return std::find(std::begin(kSignalNames), std::end(kSignalNames), name) != std::end(kSignalNames);
}

bool MCBTextSignals::Create(DeclarativeUI::Signals& owner, const std::string& name)
{
    if (!IsTextSignal(name))
        return false;
    std::unique_ptr<TextSignal>& signal = mSignals[name];
    if (!signal)
    {
        signal = std::make_unique<TextSignal>();
        owner.RegisterSignal<const std::string&>(name, signal.get());
    }
    return true;
}

void MCBTextSignals::Emit(const std::string& name, const std::string& text) const
{
    const auto found = mSignals.find(name);
    if (found != mSignals.end() && found->second)
        (*found->second)(text);
}

} // namespace Quenmar::JuceQuenmarLib
