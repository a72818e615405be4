#include "widgets/combobox/Combobox.h"

#include <cmath>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "graphics/ColourFromHexString.h"
#include "widgets/combobox/ComboboxIconItem.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr const char* kParametersCategory = "parameters";
/// An on/off parameter reads as on above this value.
constexpr float kOnThreshold = 0.5f;

} // namespace

// ---- Construction --------------------------------------------------------------------------------------

Combobox::Combobox(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   int paramId)
    : Combobox(name, generator, std::vector<int>{paramId})
{
}

Combobox::Combobox(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<int>& paramIds)
    : ComboboxView(name), SmartViewOwner(static_cast<DeclarativeUI::SmartComponent&>(*this)),
      IViewControlled(generator, paramIds, this)
{
    CheckParamIsDiscrete(paramIds.empty() ? -1 : paramIds.front());
    Init();
}

Combobox::~Combobox()
{
    // A menu of this box still open goes with it (the editor is closing); its
    // result then finds no box and is dropped.
    if (mDropDownOpen)
        juce::PopupMenu::dismissAllActiveMenus();
    EndConnections();
    for (const auto& [name, signal] : {std::pair<const char*, IntSignal*>{"SwitchIdx", mSwitchIdx.get()},
                                       std::pair<const char*, IntSignal*>{"ClickOnItem", mClickOnItem.get()}})
        if (signal != nullptr)
            UnregisterSignal(name, signal);
    if (mClickOnItemString)
        UnregisterSignal("ClickOnItemString", mClickOnItemString.get());
}

void Combobox::Init()
{
    SetClickOnMouseDown(true);
    mDisabled.assign(static_cast<std::size_t>(ValueCount()), false);
    ResetDisplayTables();
    mDisplayValue = 0;
    UpdateViewFromModel(-1);
    UpdateTextValue();
}

void Combobox::ResetDisplayTables()
{
    const int count = ValueCount();
    mParamToDisplay.resize(static_cast<std::size_t>(count));
    mDisplayToParam.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        mParamToDisplay[static_cast<std::size_t>(i)] = mDisplayToParam[static_cast<std::size_t>(i)] = i;
    mDisplayCount = static_cast<std::uint32_t>(count);
    mMainCount = static_cast<std::uint64_t>(count);
}

std::unique_ptr<juce::AccessibilityHandler> Combobox::createAccessibilityHandler()
{
    class Handler : public juce::AccessibilityHandler
    {
    public:
        explicit Handler(Combobox& box)
            : juce::AccessibilityHandler(
                  box, juce::AccessibilityRole::comboBox,
                  juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press,
                                                         [&box] { box.OpenDropDown(); }))
        {
        }
    };
    return std::make_unique<Handler>(*this);
}

// ---- Values ---------------------------------------------------------------------------------------------

int Combobox::ValueCount() const
{
    return GetParameterController(-1).GetNbValues();
}

float Combobox::ValueOfIndex(int index) const
{
    const int count = ValueCount();
    return count - 1 == 0 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
}

std::string Combobox::ItemText(int index) const
{
    const auto renamed = mItemTexts.find(index);
    if (renamed != mItemTexts.end())
        return renamed->second;
    const std::vector<std::string>& texts = GetParameterController(-1).GetTextArray();
    return index >= 0 && static_cast<std::size_t>(index) < texts.size()
               ? texts[static_cast<std::size_t>(index)]
               : std::string();
}

void Combobox::SetMainValue(float value)
{
    GetParamControllerAtIdx(0).SetValue(value, true);
}

// ---- Model to view
// ------------------------------------------------------------------------------------------

void Combobox::UpdateViewFromModel(int)
{
    const DeclarativeUI::IParameterController& controller = GetParameterController(-1);
    const int count = controller.GetNbValues();
    if (mParamToDisplay.size() != static_cast<std::size_t>(std::max(count, 0)))
    {
        ResetDisplayTables();
        mDisabled.assign(static_cast<std::size_t>(std::max(count, 0)), false);
    }
    float value = controller.GetValue();
    if (!(value >= 0.0f))
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, QUENMAR_HERE, "Combobox updated to a negative value",
                    ::Quenmar::MakeNamedValue("getName()", GetTitle()),
                    ::Quenmar::MakeNamedValue("param_value", value));
        value = 0.0f;
    }
    else if (value > 1.0f)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, QUENMAR_HERE, "Combobox updated to a > 1 value",
                    ::Quenmar::MakeNamedValue("getName()", GetTitle()),
                    ::Quenmar::MakeNamedValue("param_value", value));
        value = 1.0f;
    }
    int index = count < 1 ? 0 : static_cast<int>(static_cast<float>(count) * value);
    index = count < 1 ? 0 : std::clamp(index, 0, count - 1);
    mDisplayValue = mParamToDisplay.empty() ? 0 : mParamToDisplay[static_cast<std::size_t>(index)];
    if (mUpdateSelectedText)
        UpdateTextValue();
    EmitDiscreteParameterValueChanged(index);
}

void Combobox::UpdateTextValue()
{
    const DeclarativeUI::IParameterController& controller = GetParameterController(-1);
    const int index = controller.GetDiscreteIndex();
    const std::vector<std::string>& texts = controller.GetTextArray();
    if (index < 0 || static_cast<std::size_t>(index) >= texts.size())
    {
        QUENMAR_LOG(
            kParametersCategory, LogLevel::Error, QUENMAR_HERE, "Combobox::UpdateTextValue failed",
            ::Quenmar::MakeNamedValue("item_index", index),
            ::Quenmar::MakeNamedValue("getName()", GetTitle()),
            ::Quenmar::MakeNamedValue("GetParameterController().GetTextArray().size()", texts.size()));
        return;
    }
    const std::string& text = texts[static_cast<std::size_t>(index)];
    std::string shown = text;
    if (const auto replaced = mReplacementTexts.find(text); replaced != mReplacementTexts.end())
        shown = replaced->second;
    else if (const auto renamed = mItemTexts.find(index); renamed != mItemTexts.end())
        shown = renamed->second;
    SetDisplayedText(shown);
    Emit(mSwitchIdx, "SwitchIdx", index);
}

// ---- View to model
// ------------------------------------------------------------------------------------------

void Combobox::SelectCurrentDisplayIndex()
{
    if (mDisplayValue < 0 || static_cast<std::uint32_t>(mDisplayValue) >= mDisplayCount ||
        static_cast<std::size_t>(mDisplayValue) >= mDisplayToParam.size() ||
        mDisplayToParam[static_cast<std::size_t>(mDisplayValue)] == -1)
        return;
    const int index = mDisplayToParam[static_cast<std::size_t>(mDisplayValue)];
    DeclarativeUI::IParameterController& controller = GetParameterController(-1);
    controller.BeginEdit();
    const float value = ValueOfIndex(index);
    if (mForceNotify || value != controller.GetValue())
        SetMainValue(value);
    GetParameterController(-1).EndEdit();
    EmitParameterValueChangedWithParamId(GetParamIdFromIdx(0), value);
}

void Combobox::SwitchToIdx(int index)
{
    const float value = ValueOfIndex(index);
    SetMainValue(value);
    EmitParameterValueChangedWithParamId(GetParamIdFromIdx(0), value);
}

int Combobox::GetParamIdxDisplayed()
{
    if (mDisplayValue == -1)
        return -1;
    if (mDisplayValue >= 0 && static_cast<std::size_t>(mDisplayValue) < mDisplayToParam.size())
        return mDisplayToParam[static_cast<std::size_t>(mDisplayValue)];
    QUENMAR_LOG(kParametersCategory, LogLevel::Error, QUENMAR_HERE,
                "Combobox::UpdateTextValue failed - invalid mDisplayValue", QUENMAR_VAR(mDisplayValue),
                QUENMAR_VAR(mDisplayToParam.size()));
    return -1;
}

// ---- Pop-up
// ---------------------------------------------------------------------------------------------------

juce::PopupMenu Combobox::BuildDropDown()
{
    const std::size_t sizeBefore = mDisplayToParam.size();
    UpdateViewFromModel(-1);
    const bool tablesKept = sizeBefore == mDisplayToParam.size();
    juce::PopupMenu menu;
    const DeclarativeUI::IParameterController& controller = GetParameterController(-1);
    if (mHeader)
        menu.addSectionHeader(
            juce::String::fromUTF8((mHeaderName.empty() ? controller.GetTitle() : mHeaderName).c_str()));

    auto isDisabled = [this](int index)
    {
        return index >= 0 && static_cast<std::size_t>(index) < mDisabled.size() &&
               mDisabled[static_cast<std::size_t>(index)];
    };
    const juce::Font font = GetTextPart().GetScaledFont();
    const juce::Colour hoverBackground = GetHoverDrawable().GetBackground().GetColour();
    const bool hoverSet = hoverBackground.getARGB() != kUnsetColour;

    int id = 1;
    for (std::uint64_t position = 0; position < mMainCount && position < mDisplayToParam.size();
         ++position, ++id)
    {
        const int index = mDisplayToParam[position];
        const std::string text = ItemText(index);
        const bool current = static_cast<int>(position) == mDisplayValue;
        if (!mUsesIcon)
        {
            menu.addItem(id, juce::String::fromUTF8(text.c_str()), current || !isDisabled(index),
                         current && tablesKept);
            continue;
        }
        auto item = std::make_unique<ComboboxIconItem>(text);
        item->SetText(text);
        item->SetFont(font, false);
        item->GetTextPart().SetColour(GetTextPart().GetColour());
        if (hoverSet)
        {
            item->GetHoverDrawable().GetBackground().SetColour(hoverBackground);
            item->SetRepaintsOnMouseActivity(true);
        }
        item->mAlphaHitTestOff = false;
        if (current)
            item->GetBackground().SetColour(mActiveBackgroundColour);
        const int height = mItemHeight >= 1
                               ? static_cast<int>(static_cast<float>(getHeight()) * mItemHeightRatio)
                               : getHeight();
        menu.addCustomItem(id, std::make_unique<ComboboxIconMenuItem>(std::move(item), getWidth(), height),
                           nullptr, juce::String::fromUTF8(text.c_str()));
    }

    for (const SubMenu& record : mSubMenus)
    {
        juce::PopupMenu sub;
        for (const int position : record.mPositions)
        {
            const int index = mDisplayToParam[static_cast<std::size_t>(position)];
            const bool ticked = position == mDisplayValue;
            sub.addItem(id++, juce::String::fromUTF8(ItemText(index).c_str()), ticked || !isDisabled(index),
                        ticked);
        }
        menu.addSubMenu(juce::String::fromUTF8(record.mTitle.c_str()), sub, record.mEnabled);
    }

    mAdditionalItemId = 0;
    if (GetEntryCount() > 1 && mHasAdditionalParameter)
    {
        mAdditionalItemId = id;
        menu.addSeparator();
        const int additional = GetParamIdFromIdx(1);
        menu.addItem(id, juce::String::fromUTF8(GetParamName(additional).c_str()), true,
                     GetParamControllerAtIdx(1).GetValue() > kOnThreshold);
    }
    menu.setLookAndFeel(&getLookAndFeel());
    return menu;
}

void Combobox::OpenDropDown(std::function<void(int)> onClosed)
{
    juce::PopupMenu menu = BuildDropDown();
    const int itemHeight =
        mItemHeight >= 1 ? static_cast<int>(GetComponentScale() * static_cast<float>(mItemHeight)) : 0;
    juce::PopupMenu::Options options = juce::PopupMenu::Options().withTargetComponent(this);
    if (mAlignPopupRight)
    {
        const juce::Point<int> corner = localPointToGlobal(juce::Point<int>(getWidth(), getHeight()));
        options = options.withTargetScreenArea({corner.x, corner.y, 0, 0}).withStandardItemHeight(itemHeight);
    }
    else
        options = options.withItemThatMustBeVisible(0)
                      .withMinimumWidth(0)
                      .withMaximumNumColumns(itemHeight >= 1 ? 1 : 0)
                      .withStandardItemHeight(itemHeight);
    mDropDownOpen = true;
    // The menu outlives nothing it needs: the box may be gone when it closes.
    const juce::Component::SafePointer<Combobox> self(this);
    menu.showMenuAsync(options,
                       [self, onClosed = std::move(onClosed)](int result)
                       {
                           if (Combobox* box = self.getComponent())
                           {
                               box->mDropDownOpen = false;
                               box->HandleDropDownResult(result);
                           }
                           if (self != nullptr && onClosed)
                               onClosed(result);
                       });
}

void Combobox::HandleDropDownResult(int result)
{
    if (result != 0 && result == mAdditionalItemId && GetEntryCount() > 1 && mHasAdditionalParameter)
    {
        const int additional = GetParamIdFromIdx(1);
        SetParamValue(additional, GetParamControllerAtIdx(1).GetValue() > kOnThreshold ? 0.0f : 1.0f, false);
        return;
    }
    if (result <= 0)
        return;
    mDisplayValue = result - 1;
    const juce::Component::SafePointer<juce::Component> alive(this);
    SelectCurrentDisplayIndex();
    if (alive == nullptr || !Emit(mClickOnItem, "ClickOnItem", mDisplayValue))
        return;
    Emit(mClickOnItemString, "ClickOnItemString", GetText());
}

// ---- Mouse and painting
// -----------------------------------------------------------------------------------------

void Combobox::mouseDown(const juce::MouseEvent& event)
{
    // A press that the parameter layer takes (MIDI learn selects the
    // parameter) opens no menu.
    DeclarativeUI::IParameterController& controller = GetParameterController(-1);
    if (controller.HandleMouseDown(event.mods.isRightButtonDown(), false))
        return;
    if (ReactsToMouse() && controller.IsValid() && !controller.GetTextArray().empty())
    {
        const juce::Component::SafePointer<juce::Component> alive(this);
        SmartComponent::mouseDown(event);
        if (alive != nullptr && mShowPopup)
            OpenDropDown();
        return;
    }
    if (!controller.IsValid())
        QUENMAR_LOG(kParametersCategory, LogLevel::Error, "invalid controller for param ",
                    controller.GetParamId());
}

void Combobox::PaintMidiLearnOverlay(juce::Graphics& g)
{
    // The overlay marks a parameter that a MIDI controller is assigned to.
    if (GetEntryCount() == 0 || !ReactsToMouse())
        return;
    const MidiAssignable& handle = GetMidiAssignable(-1);
    if (!handle.IsAssignable() || handle.GetAssignedController() == MidiAssignable::kNoController)
        return;
    const juce::Image image = GetImage("bg-image");
    if (image.isValid())
        g.drawImage(image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight(), true);
    else
        g.fillRect(0, 0, getWidth(), getHeight());
}

void Combobox::UpdateAfterChildrenLoading()
{
    if (mItemHeight > 0 && getHeight() > 0)
        mItemHeightRatio = static_cast<float>(mItemHeight) / static_cast<float>(getHeight());
    ComboboxView::UpdateAfterChildrenLoading();
    UpdateViewFromModel(-1);
}

// ---- Signals and slots
// ---------------------------------------------------------------------------------------------

bool Combobox::CreateSignal(const std::string& name)
{
    auto make = [this, &name](auto& member)
    {
        if (!member)
        {
            member = std::make_shared<typename std::decay_t<decltype(member)>::element_type>();
            RegisterSignal(name, member.get());
        }
        return true;
    };
    if (name == "SwitchIdx")
        return make(mSwitchIdx);
    if (name == "ClickOnItem")
        return make(mClickOnItem);
    if (name == "ClickOnItemString")
        return make(mClickOnItemString);
    return ComboboxView::CreateSignal(name);
}

bool Combobox::CreateSlot(const std::string& name)
{
    using VoidSlot = std::function<void()>;
    using IntSlot = std::function<void(int)>;
    using IntIntSlot = std::function<void(int, int)>;
    using StringSlot = std::function<void(const std::string&)>;
    using StringIntSlot = std::function<void(const std::string&, int)>;
    if (name == "SetNextItem")
        RegisterSlot<>(name, VoidSlot(
                                 [this]
                                 {
                                     if (mDisplayCount == 0)
                                         return;
                                     mDisplayValue = static_cast<int>(
                                         (static_cast<std::uint32_t>(mDisplayValue) + 1u) % mDisplayCount);
                                     SelectCurrentDisplayIndex();
                                 }));
    else if (name == "SetPreviousItem")
        RegisterSlot<>(name, VoidSlot(
                                 [this]
                                 {
                                     if (mDisplayCount == 0)
                                         return;
                                     const int count = static_cast<int>(mDisplayCount);
                                     int previous = (mDisplayValue - 1) % count;
                                     if (previous < 0)
                                         previous += count;
                                     mDisplayValue = previous;
                                     SelectCurrentDisplayIndex();
                                 }));
    else if (name == "SwitchToIdx")
        RegisterSlot<int>(name, IntSlot([this](int index) { SwitchToIdx(index); }));
    else if (name == "SetItemDisabled")
        RegisterSlot<int, int>(name, IntIntSlot(
                                         [this](int index, int disabled)
                                         {
                                             if (index >= 0 && index < ValueCount() &&
                                                 static_cast<std::size_t>(index) < mDisabled.size())
                                                 mDisabled[static_cast<std::size_t>(index)] = disabled != 0;
                                         }));
    else if (name == "SetAllItemDisabled")
        RegisterSlot<int>(
            name, IntSlot([this](int disabled) { mDisabled.assign(mDisabled.size(), disabled != 0); }));
    else if (name == "SetItemText")
        RegisterSlot<const std::string&, int>(name, StringIntSlot(
                                                        [this](const std::string& text, int index)
                                                        {
                                                            mItemTexts[index] = text;
                                                            UpdateTextValue();
                                                        }));
    else if (name == "OpenDropDown")
        RegisterSlot<>(name, VoidSlot([this] { OpenDropDown(); }));
    else if (name == "SetTextColorHover")
        RegisterSlot<const std::string&>(
            name, StringSlot([this](const std::string& text)
                             { GetHoverDrawable().GetTextPart().SetColour(ColourFromHexString(text)); }));
    else if (name == "SetDropDownColor")
        RegisterSlot<const std::string&>(name, StringSlot([this](const std::string& text)
                                                          { SetDropDownColour(ColourFromHexString(text)); }));
    else if (name == "SetDropDownColorHover")
        RegisterSlot<const std::string&>(name, StringSlot(
                                                   [this](const std::string& text)
                                                   {
                                                       SetDropDownHoverColour(ColourFromHexString(text));
                                                       repaint();
                                                   }));
    else if (name == "AddRenamedElements")
        RegisterSlot<const std::string&>(
            name, StringSlot([this](const std::string& text) { AddRenamedElements(text); }));
    else
        return ComboboxView::CreateSlot(name);
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
