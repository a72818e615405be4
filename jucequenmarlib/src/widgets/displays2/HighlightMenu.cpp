#include "widgets/displays2/HighlightMenu.h"

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/panels/MessagePopup.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kMessagePopupName = "MessagePopup";
constexpr float kHalf = 0.5f;
} // namespace

HighlightMenu::HighlightMenu(const std::string& name, const ParamListArgs& args, std::string watchedName,
                             DeclarativeUI::SShared& shared)
    : Button(name, true), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList(args, this), ISmartComponentListener(name),
      mWatchedName(std::move(watchedName)), mShared(shared)
{
    RegisterSignal<>("RemoveAll", &mRemoveAll);
}

HighlightMenu::~HighlightMenu()
{
    if (mWatched != nullptr)
        mWatched->RemoveListener(this);
}

std::unique_ptr<SmartComponent> HighlightMenu::Create(const rapidxml::xml_node<>& node,
                                                      const std::string& name, DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    ParamListArgs args;
    args.roleNames = {"highlight-on", "highlight-edit", "highlight-hover"};
    args.titles = binding.titles;
    args.ids = binding.ids;
    args.generator = shared.GetParamControllerGenerator();
    const std::vector<int> ordered =
        BuildParamIds(nullptr, args.roleNames.size(), args.roleNames, args.ids, args.titles);
    for (std::size_t i = 0; i < ordered.size(); ++i)
        if (ordered[i] == -1)
            QUENMAR_THROW("HighlightMenu " + name + ": parameter " + args.roleNames[i] + " required.");
    const std::string watched = XMLUtils::GetRequiredAttribute(shared, "button", &node, nullptr, name);
    auto menu = std::make_unique<HighlightMenu>(name, args, watched, shared);
    menu->SetToggleAttributes(GetToggleAttribute(node, shared));
    return menu;
}

void HighlightMenu::InitAfterAllGUILoaded()
{
    Button::InitAfterAllGUILoaded();
    const auto& components = mShared.GetComponents();
    if (const auto found = components.find(mWatchedName); found != components.end())
        if (auto* watched = dynamic_cast<SmartComponent*>(found->second))
        {
            mWatched = watched;
            mWatched->AddListener(this);
        }
    mMessagePopup = mShared.GetRequiredComponentAs<MessagePopup>(kMessagePopupName, GetTitle(), "");
}

void HighlightMenu::UpdateViewFromModel(int /*paramId*/)
{
    repaint();
}

float HighlightMenu::Value(Role role) const
{
    return GetParameterController(GetParamList()[role]).GetValue();
}

void HighlightMenu::Write(Role role, float value)
{
    SetParamValue(GetParamList()[role], value, true);
}

void HighlightMenu::onSmartComponentMouseDown(SmartComponent* /*component*/,
                                              const juce::MouseEvent& /*event*/)
{
    Write(kHover, Value(kOn));
}

void HighlightMenu::onSmartComponentMouseUp(SmartComponent* /*component*/, const juce::MouseEvent& /*event*/)
{
    Write(kHover, Value(kOn));
}

void HighlightMenu::onSmartComponentMouseEnter(SmartComponent* /*component*/,
                                               const juce::MouseEvent& /*event*/)
{
    Write(kHover, 1.0f);
    EmitDiscreteParameterValueChanged(1);
}

void HighlightMenu::onSmartComponentMouseExit(SmartComponent* /*component*/,
                                              const juce::MouseEvent& /*event*/)
{
    Write(kHover, 0.0f);
    EmitDiscreteParameterValueChanged(0);
}

void HighlightMenu::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mWatched)
        mWatched = nullptr;
}

juce::PopupMenu HighlightMenu::BuildMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader("Sound Design Tips");
    menu.addItem(kShowTips, "Show Tips", true, Value(kOn) > kHalf);
    menu.addItem(kEditTips, "(Advanced) Edit Tips", true, Value(kEdit) > kHalf);
    menu.addSeparator();
    menu.addItem(kRemoveAll, "Remove All");
    return menu;
}

void HighlightMenu::mouseDown(const juce::MouseEvent& event)
{
    Button::mouseDown(event);
    mMenuOpen = true;
    // Asynchronous: a modal loop inside a host's event handling can deadlock it.
    BuildMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this),
                              [self = juce::Component::SafePointer<juce::Component>(this)](int item)
                              {
                                  if (auto* menu = dynamic_cast<HighlightMenu*>(self.getComponent()))
                                      menu->HandleChoice(item);
                              });
}

void HighlightMenu::HandleChoice(int item)
{
    mMenuOpen = false;
    const bool on = Value(kOn) > kHalf;
    const bool edit = Value(kEdit) > kHalf;
    switch (item)
    {
    case kShowTips:
        Write(kOn, on ? 0.0f : 1.0f);
        break;
    case kEditTips:
        if (edit)
            Write(kEdit, 0.0f);
        else
        {
            Write(kEdit, 1.0f);
            Write(kOn, 1.0f);
        }
        break;
    case kRemoveAll:
    {
        if (mMessagePopup == nullptr)
            break;
        mMessagePopup->SetType(IMessagePopup::kInfo);
        mMessagePopup->SetMessage(kRemoveQuestion);
        IMessagePopup::ButtonSlot& ok = mMessagePopup->GetButtonSlot(0);
        if (ok.mButton != nullptr)
        {
            ok.mButton->SetText("Ok");
            ok.mButton->setVisible(true);
        }
        ok.mCloses = true;
        ok.mCallback = [self = juce::Component::SafePointer<juce::Component>(this)]
        {
            if (auto* menu = dynamic_cast<HighlightMenu*>(self.getComponent()))
                menu->mRemoveAll();
            return true;
        };
        IMessagePopup::ButtonSlot& cancel = mMessagePopup->GetButtonSlot(1);
        if (cancel.mButton != nullptr)
        {
            cancel.mButton->SetText("Cancel");
            cancel.mButton->setVisible(true);
        }
        cancel.mCloses = true;
        cancel.mCallback = [] { return true; };
        mMessagePopup->Show();
        break;
    }
    default:
        break;
    }
}

} // namespace Quenmar::JuceQuenmarLib
