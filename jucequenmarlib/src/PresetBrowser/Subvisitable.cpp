#include "PresetBrowser/Subvisitable.h"

#include "PresetBrowser/SmartFilledController.h"

namespace Quenmar::JuceQuenmarLib
{

Subvisitable& Subvisitable::AddChild(const std::string& name, int kind, SmartFilledController* filter,
                                     const std::string& widget)
{
    mChildren.push_back(std::make_unique<Subvisitable>(name, kind, filter, widget, this));
    return *mChildren.back();
}

Subvisitable& Subvisitable::AddChild(int kind, SmartFilledController* filter, const std::string& widget,
                                     unsigned int autoEnter)
{
    mListFromFilter = true;
    mAutoEnter = autoEnter;
    return AddChild(std::string(), kind, filter, widget);
}

void Subvisitable::ClearChildren()
{
    mChildren.clear();
    mListFromFilter = false;
}

Subvisitable& Subvisitable::FindOrAddChild(const std::string& name, int kind)
{
    for (const auto& child : mChildren)
        if (child->mKind == kind && child->mName == name)
            return *child;
    return AddChild(name, kind, nullptr, std::string());
}

Subvisitable* Subvisitable::FindChild(int kind) const
{
    for (const auto& child : mChildren)
        if (child->mKind == kind)
            return child.get();
    return nullptr;
}

bool Subvisitable::Contains(const Subvisitable* node) const
{
    for (const Subvisitable* walk = node; walk != nullptr; walk = walk->mParent)
        if (walk == this)
            return true;
    return false;
}

int Subvisitable::EntryCount() const
{
    if (mListFromFilter && mFilter != nullptr)
        return static_cast<int>(mFilter->GetAvailableIndices().size());
    return ChildCount();
}

std::string Subvisitable::EntryText(int index) const
{
    if (mListFromFilter && mFilter != nullptr)
        return mFilter->GetNameAt(index);
    if (index < 0 || index >= ChildCount())
        return {};
    return ChildAt(index)->mName;
}

} // namespace Quenmar::JuceQuenmarLib
