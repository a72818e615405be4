#include "widgets/samples/SampleRowList.h"

#include <algorithm>
#include <stdexcept>

#include "DeclarativeCore/SShared.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "widgets/samples/SampleBrowserFolders.h"
#include "widgets/samples/SampleBrowserPopup.h"
#include "widgets/samples/SampleGuardedCall.h"
#include "widgets/viewport/ZoomableComponent.h"

namespace Quenmar::JuceQuenmarLib
{

SampleRowList::SampleRowList(const std::string& name, const char* logPrefix, bool keepsFocusWish)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mLogPrefix(logPrefix),
      mFocusLoan(*this, keepsFocusWish)
{
}

const rapidxml::xml_attribute<>* SampleRowList::FindAttribute(const rapidxml::xml_node<>& node,
                                                              DeclarativeUI::SShared& shared,
                                                              const char* name)
{
    if (const rapidxml::xml_attribute<>* own = node.first_attribute(name))
        return own;
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    return style != nullptr ? style->first_attribute(name) : nullptr;
}

void SampleRowList::RequestRemove(SampleBrowserRow& row)
{
    AskOkCancel(mPopup, *this, {}, GetRemoveConfirmationText(row.GetFullName()),
                [this, name = row.GetFullName()]
                {
                    GuardedCall(mLogPrefix, "RemoveItem", [&] { RemoveItem(name); });
                    return true;
                });
}

void SampleRowList::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    if (mShared != nullptr)
        mPopup = &SampleBrowserPopup::FindRequired(*mShared);
    mZoomable = dynamic_cast<ZoomableComponent*>(FindSmartAncestor());
    if (mZoomable == nullptr)
        throw std::runtime_error("Parent of SampleBrowserList \"" + getName().toStdString() +
                                 "\" should be a zoomablecomponent");
}

void SampleRowList::ScrollToRow(const juce::Component& row)
{
    if (mZoomable != nullptr)
        mZoomable->AutoScrollAt(row.getX(), row.getY() + row.getHeight() / 2, row.getHeight() / 2,
                                getHeight());
}

void SampleRowList::TakeFocus()
{
    mFocusLoan.Take(true);
}

void SampleRowList::focusLost(juce::Component::FocusChangeType cause)
{
    mFocusLoan.Give();
    SmartComponent::focusLost(cause);
}

std::string SampleRowList::BankRemovalText(const std::string& name, bool spaced) const
{
    const std::string& t = mSampleType;
    return "Are you sure you want to delete bank " + name + (spaced ? " ?" : "?") + " All presets using " +
           t + "s coming from this bank will be affected.\nIf any " + t +
           "s of this bank were used in the current preset, they will be removed from their slots.";
}

std::string SampleRowList::SampleRemovalText(const std::string& path, bool spaced) const
{
    const std::string& t = mSampleType;
    std::string forward = path;
    std::replace(forward.begin(), forward.end(), '\\', '/');
    const std::string stem = SampleBrowserFolders::FromUtf8(forward).stem().u8string();
    return "Are you sure you want to delete " + t + " " + stem + (spaced ? " ?" : "?") +
           " This will affect all presets using this " + t + ".\nIf this " + t +
           " was used in the current preset, it will be removed as well.";
}

} // namespace Quenmar::JuceQuenmarLib
