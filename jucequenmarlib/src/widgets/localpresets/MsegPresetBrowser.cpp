#include "widgets/localpresets/MsegPresetBrowser.h"

#include <algorithm>
#include <limits>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Undo/IUndoSystem.h"
#include "Undo/IUndoSystemGetter.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/MessagePopup.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kErrorPrefix = "Mseg Preset Browser : ";
constexpr const char* kOkText = "Ok";

std::vector<int> Ids(int paramId)
{
    return paramId == -1 ? std::vector<int>{} : std::vector<int>{paramId};
}
} // namespace

MsegPresetBrowser::MsegPresetBrowser(const std::string& name,
                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                     int targetParamId, unsigned scrollStep, bool indexAtZero)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, Ids(targetParamId), this), ISmartComponentListener(name + "_Listener"),
      mTargetParamId(targetParamId), mScrollStep(scrollStep), mIndexAtZero(indexAtZero)
{
    RegisterSignal<>(kPresetLoadedSignal, &mPresetLoaded);
}

MsegPresetBrowser::~MsegPresetBrowser()
{
    for (SmartComponent* button : mPresets)
        button->RemoveListener(this);
    for (SmartComponent* button : {mScrollLeft, mScrollRight})
        if (button != nullptr)
            button->RemoveListener(this);
}

std::unique_ptr<SmartComponent> MsegPresetBrowser::Create(const rapidxml::xml_node<>& node,
                                                          const std::string& name,
                                                          DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const auto& numbers = shared.GetDoubleConstants();
    const unsigned step = XMLUtils::GetAttributeWithMax<unsigned>("scroll-step", &node, nullptr, numbers, 1u,
                                                                  std::numeric_limits<unsigned>::max());
    const bool atZero = XMLUtils::GetBoolAttribute("index-at-zero", &node, nullptr, false, numbers);
    auto browser = std::make_unique<MsegPresetBrowser>(name, shared.GetParamControllerGenerator(), binding.id,
                                                       step, atZero);
    browser->mRegistry = &shared;
    return browser;
}

// ---- Children ------------------------------------------------------------------------------------

std::vector<SmartComponent*> MsegPresetBrowser::CollectNumbered(const std::string& suffix)
{
    std::vector<SmartComponent*> found;
    const std::string prefix = getName().toStdString() + suffix;
    for (int n = 1;; ++n)
    {
        SmartComponent* child = FindChild(prefix + std::to_string(n), false);
        if (child == nullptr)
            return found;
        found.push_back(child);
    }
}

void MsegPresetBrowser::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    mScrollLeft = FindChild(name + "_ScrollLeft", false);
    if (mScrollLeft == nullptr)
        QUENMAR_THROW(std::string(kErrorPrefix) + "No left scroll button defined");
    mScrollRight = FindChild(name + "_ScrollRight", false);
    if (mScrollRight == nullptr)
        QUENMAR_THROW(std::string(kErrorPrefix) + "No right scroll button defined");
    mScrollLeft->AddListener(this);
    mScrollRight->AddListener(this);
    mSlots = CollectNumbered("_Slot");
    mPresets = CollectNumbered("_Preset");
    for (SmartComponent* button : mPresets)
        button->AddListener(this);
}

void MsegPresetBrowser::InitAfterAllGUILoaded()
{
    if (mLocalPresetManager == nullptr)
        QUENMAR_THROW(std::string(kErrorPrefix) + "no manager linked.");
    if (mLocalPresetManager->GetPresetCount() != mPresets.size())
        QUENMAR_THROW(std::string(kErrorPrefix) + "Number of buttons and presets don't match.");
    if (mRegistry != nullptr)
        mMessagePopup = mRegistry->GetRequiredComponentAs<IMessagePopup>(
            kMessagePopupName, "Mseg Preset Browser", "Must be a message pop-up.");
    mRegistry = nullptr;
    UpdateSlots();
}

void MsegPresetBrowser::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (!mSlots.empty() && !mPresets.empty() && mScrollLeft != nullptr && mScrollRight != nullptr)
        UpdateSlots();
}

void MsegPresetBrowser::UpdateSlots()
{
    const std::size_t first = mFirstVisible;
    for (std::size_t i = 0; i < mPresets.size(); ++i)
    {
        SmartComponent* button = mPresets[i];
        if (i >= first && i < first + mSlots.size())
        {
            button->setBounds(mSlots[i - first]->getBounds());
            button->setVisible(true);
            button->toFront(false);
        }
        else
        {
            button->setVisible(false);
            button->toBack();
        }
    }
    if (mScrollLeft != nullptr)
        mScrollLeft->setEnabled(first != 0);
    if (mScrollRight != nullptr)
        mScrollRight->setEnabled(first + mSlots.size() != mPresets.size());
}

// ---- Model ---------------------------------------------------------------------------------------

void MsegPresetBrowser::UpdateViewFromModel(int paramId)
{
    if (paramId != mTargetParamId || mTargetParamId == -1)
        return;
    const int step = GetParameterController(mTargetParamId).GetDiscreteIndex();
    mTargetIndex = mIndexAtZero ? step : step - 1;
}

// ---- Clicks --------------------------------------------------------------------------------------

void MsegPresetBrowser::ScrollLeft()
{
    if (mFirstVisible == 0)
        return;
    mFirstVisible = mFirstVisible > mScrollStep ? mFirstVisible - mScrollStep : 0u;
    UpdateSlots();
}

void MsegPresetBrowser::ScrollRight()
{
    const std::size_t shown = mSlots.size();
    if (mFirstVisible + shown == mPresets.size() || shown > mPresets.size())
        return;
    const std::size_t last = mPresets.size() - shown;
    mFirstVisible =
        static_cast<unsigned>(std::min<std::size_t>(last, std::size_t{mFirstVisible} + mScrollStep));
    UpdateSlots();
}

void MsegPresetBrowser::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    if (component == mScrollLeft)
    {
        ScrollLeft();
        return;
    }
    if (component == mScrollRight)
    {
        ScrollRight();
        return;
    }
    const auto found = std::find(mPresets.begin(), mPresets.end(), component);
    if (found != mPresets.end())
        LoadPreset(static_cast<std::size_t>(found - mPresets.begin()));
}

IUndoSystem* MsegPresetBrowser::FindUndoSystem() const
{
    auto* getter = dynamic_cast<IUndoSystemGetter*>(GetGenerator());
    return getter != nullptr ? getter->GetUndoSystem() : nullptr;
}

void MsegPresetBrowser::LoadPreset(std::size_t preset)
{
    if (mLocalPresetManager == nullptr)
        return;
    IUndoSystem* undo = FindUndoSystem();
    // A load inside another edit joins that edit's transaction.
    const bool ownTransaction = undo != nullptr && !undo->IsTransactionOpen();
    if (ownTransaction)
    {
        undo->BeginTransaction(kTransactionName, false);
        // Undo and redo of the load tell the dependent views to refresh; the
        // browser may be gone by then.
        juce::Component::SafePointer<MsegPresetBrowser> self(this);
        auto announce = [self]
        {
            if (self != nullptr)
                self->mPresetLoaded();
            return true;
        };
        undo->AddLambdaChange(announce, announce, kTransactionName);
    }
    // A target of -1 (no module selected) is out of the manager's range: it refuses the load.
    const bool loaded =
        mLocalPresetManager->LoadPreset(static_cast<unsigned>(preset), static_cast<unsigned>(mTargetIndex));
    if (loaded)
        mPresetLoaded();
    else
        ReportLoadFailure();
    if (ownTransaction)
        undo->EndTransaction(false);
}

void MsegPresetBrowser::ReportLoadFailure()
{
    if (mMessagePopup == nullptr || mLocalPresetManager == nullptr)
        return;
    mMessagePopup->SetType(IMessagePopup::kError);
    const std::string text = mLocalPresetManager->GetErrorText();
    mMessagePopup->SetMessage(text);
    IMessagePopup::ButtonSlot& ok = mMessagePopup->GetButtonSlot(0);
    if (ok.mButton != nullptr)
    {
        ok.mButton->SetText(kOkText);
        ok.mButton->setVisible(true);
    }
    ok.mCallback = [] { return true; };
    ok.mCloses = true;
    mMessagePopup->GetPopupComponent().Show();
}

} // namespace Quenmar::JuceQuenmarLib
