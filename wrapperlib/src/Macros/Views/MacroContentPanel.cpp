#include "wrapperlib/src/Macros/Views/MacroContentPanel.h"

#include "DeclarativeCore/IViewControlled.h"
#include "Preset/IPresetManager.h"
#include "error/CException.h"
#include "widgets/buttons/Button.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include <algorithm>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr int32_t kNoTarget = -1;
constexpr const char* kMacroPanelName = "macroPanel";
constexpr const char* kAssignTargetName = "CurrentMapAssignTargetParamId";
constexpr const char* kMultiPartPrefix = "P";
constexpr const char* kMidiLearnName = "MIDI Assign";

std::string Numbered(const std::string& head, size_t n, const std::string& tail = "")
{
    return head + std::to_string(n) + tail;
}

void Bind(JuceQuenmarLib::DeclarativeUI::SmartComponent* widget, size_t index, ParamId id)
{
    if (widget == nullptr || widget->GetViewControlled() == nullptr)
        return;
    widget->GetViewControlled()->SetParamIdAtIdx(index, static_cast<int>(id));
}

void Reread(JuceQuenmarLib::DeclarativeUI::SmartComponent* widget)
{
    if (widget != nullptr && widget->GetViewControlled() != nullptr)
        widget->GetViewControlled()->RefreshAllParams();
}

bool IsOn(const JuceQuenmarLib::Button* button)
{
    return button != nullptr && button->GetToggleState();
}
} // namespace

std::unique_ptr<MacroContentPanel> MacroContentPanel::Create(const Node& /*node*/, const std::string& name,
                                                             ParamMappingMgr* mappings)
{
    return std::make_unique<MacroContentPanel>(name, mappings);
}

MacroContentPanel::MacroContentPanel(const std::string& name, ParamMappingMgr* mappings)
    : SmartComponent(name), mMappings(mappings), mListener(name + "_Listener", *this)
{
    RegisterSignal("OpenMacroPanel", &mOpenMacroPanel);
    RegisterSignal("CloseMacroPanel", &mCloseMacroPanel);
    RegisterSignal("OpenEditViewPanel", &mOpenEditViewPanel);
    RegisterSlot<>("QuitAssignMode", std::function<void()>([this] { QuitAssignMode(); }));
    setWantsKeyboardFocus(true);
    if (mMappings != nullptr)
    {
        mMappings->SetMacroPanel(this);
        mMappings->SetMacroPanelView(this);
    }
}

MacroContentPanel::~MacroContentPanel()
{
    if (mMappings != nullptr && mMappings->GetMacroPanel() == this)
    {
        mMappings->SetMacroPanel(nullptr);
        mMappings->SetMacroPanelView(nullptr);
    }
    if (mMouseSource != nullptr)
        mMouseSource->removeMouseListener(this);
    for (const MacroRow& row : mRows)
        if (row.mButton != nullptr)
            row.mButton->RemoveListener(&mListener);
    if (mAddDestination != nullptr)
        mAddDestination->RemoveListener(&mListener);
    mRows.clear();
}

JuceQuenmarLib::DeclarativeUI::SmartComponent* MacroContentPanel::Root()
{
    SmartComponent* root = this;
    for (juce::Component* parent = getParentComponent(); parent != nullptr;
         parent = parent->getParentComponent())
        if (auto* smart = dynamic_cast<SmartComponent*>(parent))
            root = smart;
    return root;
}

bool MacroContentPanel::IsSelectedFamilyPresent() const
{
    if (mMappings == nullptr || mMappings->GetCurrentSlot() > 2)
        return false;
    const auto& families = mMappings->GetActiveTable(mMappings->GetCurrentSlot()).mFamilies;
    return families.count(
               Numbered("Macro", static_cast<size_t>(mMappings->GetSelectedMacro() + 1), "_Mapped")) != 0;
}

void MacroContentPanel::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    for (const MacroRow& row : mRows)
        if (row.mButton != nullptr)
            row.mButton->RemoveListener(&mListener);
    mRows.clear();
    mMacroWidgets.clear();
    mAnchorRow = -1;
    if (mMappings == nullptr)
        return;
    const auto& families = mMappings->GetActiveTable(0).mFamilies;
    const auto family =
        families.find(Numbered("Macro", static_cast<size_t>(mMappings->GetSelectedMacro() + 1), "_Mapped"));
    if (family == families.end())
    {
        // No macro to edit: the add-destination button still leaves assign mode.
        mAddDestination = dynamic_cast<JuceQuenmarLib::Button*>(FindChild(kAddDestinationName, true));
        if (mAddDestination != nullptr)
            mAddDestination->AddListener(&mListener);
        return;
    }
    auto require = [](SmartComponent* widget, const char* what)
    {
        if (widget == nullptr)
            throw CException(std::string("Error in MacroContentPanel ") + what,
                             "wrapperlib/src/Macros/MacroContentPanel", __LINE__);
        return widget;
    };
    for (size_t n = 1; n <= family->second.mMappingParams.size(); ++n)
    {
        MacroRow row;
        row.mButton = dynamic_cast<JuceQuenmarLib::Button*>(FindChild(Numbered("Macro Container ", n), true));
        require(row.mButton, "mButton");
        row.mButton->AddListener(&mListener);
        row.mMinSlider =
            require(row.mButton->FindChild(Numbered("Macro Min ", n, " Knob"), true), "mMinSlider");
        row.mMaxSlider =
            require(row.mButton->FindChild(Numbered("Macro Max ", n, " Knob"), true), "mMaxSlider");
        row.mMacroViewSlider =
            require(FindChild(Numbered("Macro Envelope ", n, " Macro View"), true), "mMacroViewSlider");
        row.mMacroEnv = require(FindChild(Numbered("Macro Envelope ", n, " Editor"), true), "mMacroEnv");
        mRows.push_back(row);
    }
    SmartComponent* root = Root();
    if (mMouseSource != nullptr)
        mMouseSource->removeMouseListener(this);
    mMouseSource = nullptr;
    if (root != this)
    {
        // The editor's presses reach the panel: the envelope editors' gestures are watched there.
        root->addMouseListener(this, true);
        mMouseSource = root;
    }
    SmartComponent* panel = require(root->FindChild(kMacroPanelName, true), "parent");
    const size_t macros = mMappings->GetActiveTable(0).mMacroParams.size();
    for (size_t n = 1; n <= macros; ++n)
    {
        MacroWidgets widgets;
        widgets.mToolbarSlider = root->FindChild(Numbered("Toolbar_Macros ", n, " Slider"), true);
        widgets.mInfoKnob = root->FindChild(Numbered("Info Macro ", n, " Knob"), true);
        widgets.mKnob = panel->FindChild(Numbered("Macro ", n, " Knob"), true);
        widgets.mName = panel->FindChild(Numbered("Macro ", n, " Name"), true);
        mMacroWidgets.push_back(widgets);
    }
    mAddDestination = dynamic_cast<JuceQuenmarLib::Button*>(panel->FindChild(kAddDestinationName, true));
    if (mAddDestination == nullptr)
        mAddDestination = dynamic_cast<JuceQuenmarLib::Button*>(FindChild(kAddDestinationName, true));
    require(mAddDestination, "mAddDestination");
    mAddDestination->AddListener(&mListener);
    UpdateMacroKnobs();
    mInitialised = true;
}

int32_t MacroContentPanel::RowTarget(size_t row) const
{
    int32_t target = kNoTarget;
    if (mMappings == nullptr || mMappings->GetCurrentSlot() > 2)
        return kNoTarget;
    const auto& table = mMappings->GetActiveTable(mMappings->GetCurrentSlot());
    const auto family = table.mFamilies.find(
        Numbered("Macro", static_cast<size_t>(mMappings->GetSelectedMacro() + 1), "_Mapped"));
    if (family == table.mFamilies.end() || row >= family->second.mSources.size())
        return kNoTarget;
    return mMappings->FindParamMapping(family->second.mSources[row], target, row) ? target : kNoTarget;
}

void MacroContentPanel::Refresh()
{
    if (!mInitialised || mDeleting || mMappings == nullptr)
        return;
    mAnchorRow = -1;
    IParamManager* controller = mMappings->GetController();
    const bool multi =
        controller != nullptr && controller->SlotInstrument(1) != 0 && controller->SlotInstrument(2) != 0;
    mMappings->NotifyMacroAssignedParamIdChanged(kNoTarget, false);
    const uint32_t slot = mMappings->GetCurrentSlot();
    const int macro = mMappings->GetSelectedMacro();
    if (slot > 2 || macro < 0)
        return;
    const SlotMappingTable& table = mMappings->GetActiveTable(slot);
    const auto found = table.mFamilies.find(Numbered("Macro", static_cast<size_t>(macro + 1), "_Mapped"));
    if (found == table.mFamilies.end())
    {
        for (const MacroRow& row : mRows)
            row.mButton->setVisible(false);
        return;
    }
    const FamilyMappings family = found->second;
    // A part's macro is edited in that part's edit view: without it open, no mapping mode.
    JuceQuenmarLib::IPresetManager* presets = mMappings->GetPresetManager();
    if (slot != 0 && presets != nullptr && presets->GetCurrentPart() == 0)
        mMappings->SetMappingActive(false);
    const int32_t assignTarget = mMappings->GetCurrentMapAssignTarget();
    bool anyTarget = false;
    const size_t rows = std::min(family.mMappingParams.size(), mRows.size());
    BindRows(family);
    for (size_t i = 0; i < rows; ++i)
    {
        const MacroRow& row = mRows[i];
        if (i == 0)
            mMappings->SelectControlForAssignment(static_cast<int32_t>(family.mSources.at(0)));
        const int32_t target = RowTarget(i);
        const std::string text = RowText(target, multi);
        row.mButton->SetText(text);
        row.mButton->setVisible(!text.empty());
        row.mButton->SetToggleState(target != kNoTarget && target == assignTarget);
        if (target != kNoTarget)
        {
            anyTarget = true;
            mMappings->NotifyMacroAssignedParamIdChanged(target, true);
        }
    }
    for (size_t i = rows; i < mRows.size(); ++i)
        mRows[i].mButton->setVisible(false);
    BindMacroWidgets(slot);
    if (static_cast<size_t>(macro) < mMacroWidgets.size())
    {
        const MacroWidgets& selected = mMacroWidgets[static_cast<size_t>(macro)];
        if (selected.mToolbarSlider != nullptr)
            selected.mToolbarSlider->setEnabled(anyTarget);
        if (selected.mInfoKnob != nullptr)
            selected.mInfoKnob->setEnabled(anyTarget);
    }
    repaint();
}

std::string MacroContentPanel::RowText(int32_t target, bool multi) const
{
    if (target == kNoTarget)
        return {};
    std::string text = mMappings->GetMappedParamDisplayName(target, false);
    const uint32_t targetSlot = SlotOfParamId(static_cast<ParamId>(target));
    if (targetSlot == 0 || targetSlot > 2)
        return text;
    // A part's macro shows the name it was given there.
    const SlotMappingTable& part = mMappings->GetActiveTable(targetSlot);
    const auto position =
        std::find(part.mMacroParams.begin(), part.mMacroParams.end(), static_cast<ParamId>(target));
    const size_t index = static_cast<size_t>(position - part.mMacroParams.begin());
    if (position != part.mMacroParams.end() && index < part.mMacroNames.size() &&
        !part.mMacroNames[index].empty())
        text = part.mMacroNames[index];
    return multi ? kMultiPartPrefix + std::to_string(targetSlot) + " " + text : text;
}

void MacroContentPanel::BindRows(const FamilyMappings& family)
{
    const size_t rows = std::min(family.mMappingParams.size(), mRows.size());
    for (size_t i = 0; i < rows; ++i)
    {
        const MacroRow& row = mRows[i];
        Bind(row.mMinSlider, 0, family.mMinParams.at(i));
        Bind(row.mMaxSlider, 0, family.mMaxParams.at(i));
        Bind(row.mMacroViewSlider, 0, family.mSources.at(i));
        Reread(row.mMinSlider);
        Reread(row.mMaxSlider);
        Reread(row.mMacroViewSlider);
        if (i >= family.mEnvelopes.size())
            continue;
        // The envelope editor takes the points' abscissae and ordinates in turn, then the step.
        const MappingEnvelopeParams& envelope = family.mEnvelopes[i];
        const size_t points = std::min(envelope.mPoints, MappingEnvelopeParams::kMaxPoints);
        for (size_t j = 0; j < points; ++j)
        {
            Bind(row.mMacroEnv, 2 * j, envelope.mXParams[j]);
            Bind(row.mMacroEnv, 2 * j + 1, envelope.mYParams[j]);
        }
        Bind(row.mMacroEnv, 2 * points, envelope.mStepParam);
        Reread(row.mMacroEnv);
    }
}

void MacroContentPanel::BindMacroWidgets(uint32_t slot)
{
    if (mMappings == nullptr || slot > 2)
        return;
    const SlotMappingTable& table = mMappings->GetActiveTable(slot);
    for (size_t n = 0; n < mMacroWidgets.size(); ++n)
    {
        const MacroWidgets& widgets = mMacroWidgets[n];
        if (n < table.mMacroParams.size())
        {
            Bind(widgets.mKnob, 0, table.mMacroParams[n]);
            Reread(widgets.mKnob);
        }
        if (n < table.mMacroNameParams.size() && table.mMacroNameParams[n] != kInvalidParamId)
        {
            Bind(widgets.mName, 0, table.mMacroNameParams[n]);
            Reread(widgets.mName);
        }
    }
}

void MacroContentPanel::UpdateMacroKnobs()
{
    if (mMappings == nullptr)
        return;
    IParamManager* controller = mMappings->GetController();
    const std::optional<uint32_t> learn =
        GetParamIdFromName(mMappings->GetActiveTable(0).mInstrument, kMidiLearnName);
    const bool learning =
        learn && controller != nullptr && controller->GetParamFloatValue(MakeParamId(0, *learn)) > 0.0f;
    for (size_t n = 0; n < mMacroWidgets.size(); ++n)
    {
        const bool enabled = learning || mMappings->IsMacroMapped(static_cast<uint32_t>(n));
        for (SmartComponent* widget : {mMacroWidgets[n].mToolbarSlider, mMacroWidgets[n].mInfoKnob})
            if (widget != nullptr)
                widget->setEnabled(enabled);
    }
    const juce::Component* parent = getParentComponent();
    const bool shown =
        parent != nullptr ? parent->isShowing() : getPeer() != nullptr && !getPeer()->isMinimised();
    if (isVisible() && shown)
        Refresh();
}

void MacroContentPanel::OnSlotUnloaded(uint32_t slot)
{
    if (mMappings == nullptr || slot == 0 || slot != mMappings->GetCurrentSlot())
        return;
    const auto& families = mMappings->GetActiveTable(0).mFamilies;
    const auto family =
        families.find(Numbered("Macro", static_cast<size_t>(mMappings->GetSelectedMacro() + 1), "_Mapped"));
    if (family != families.end())
        BindRows(family->second);
    BindMacroWidgets(0);
}

void MacroContentPanel::ReleaseMappingButton()
{
    if (IsOn(mAddDestination))
        mAddDestination->SetToggleState(false);
}

void MacroContentPanel::LeaveAssignMode()
{
    ReleaseMappingButton();
    if (mMappings == nullptr)
        return;
    mMappings->SetMappingActive(false);
    mMappings->SetCurrentMapAssignTarget(kNoTarget);
    mMappings->NotifyMacroAssignedParamIdChanged(kNoTarget, false);
}

void MacroContentPanel::QuitAssignMode()
{
    LeaveAssignMode();
    Refresh();
}

// ---- Clicks ------------------------------------------------------------------------------------------

void MacroContentPanel::Listener::onSmartComponentClicked(SmartComponent* component,
                                                          const juce::MouseEvent& event)
{
    mOwner.OnClicked(component, event);
}

void MacroContentPanel::Listener::onSmartComponentDeleted(SmartComponent* component)
{
    mOwner.OnDeleted(component);
}

void MacroContentPanel::OnDeleted(SmartComponent* component)
{
    if (component == mAddDestination)
        mAddDestination = nullptr;
    mRows.clear();
    mAnchorRow = -1;
}

void MacroContentPanel::OnClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    if (mMappings == nullptr)
        return;
    if (component == mAddDestination && mAddDestination != nullptr)
    {
        OnAddDestinationClicked();
        return;
    }
    const auto row = std::find_if(mRows.begin(), mRows.end(),
                                  [component](const MacroRow& r) { return r.mButton == component; });
    if (row == mRows.end())
        return;
    const size_t index = static_cast<size_t>(row - mRows.begin());
    if (event.mods.isPopupMenu())
    {
        if (mMenuPressedRow == static_cast<int>(index))
            row->mButton->SetToggleState(mMenuPressedState);
        mMenuPressedRow = -1;
        ShowRowMenu(index);
    }
    else
        SelectRows(index, event.mods.isShiftDown(), event.mods.isCtrlDown() || event.mods.isCommandDown());
}

void MacroContentPanel::OnAddDestinationClicked()
{
    if (mMappings->IsMappingActive())
    {
        LeaveAssignMode();
    }
    else
    {
        const int slot = static_cast<int>(mMappings->GetCurrentSlot());
        if (JuceQuenmarLib::IPresetManager* presets = mMappings->GetPresetManager())
            presets->SetCurrentPart(slot);
        mOpenEditViewPanel(slot);
        mMappings->SetMappingActive(true);
        mMappings->SetCurrentMapAssignTarget(kNoTarget);
        mMappings->NotifyMacroAssignedParamIdChanged(kNoTarget, false);
    }
    Refresh();
}

void MacroContentPanel::ShowRowMenu(size_t row)
{
    juce::PopupMenu menu;
    menu.addItem(kDeleteItem, "Delete");
    const juce::Component::SafePointer<MacroContentPanel> self(this);
    const juce::Component::SafePointer<juce::Component> container(mRows.at(row).mButton);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(container.getComponent()),
                       [self, container, row](int result)
                       {
                           if (self != nullptr && container != nullptr)
                               self->OnRowMenuResult(row, result);
                       });
}

void MacroContentPanel::OnRowMenuResult(size_t row, int result)
{
    if (result != kDeleteItem || row >= mRows.size())
        return;
    Log().Log("gui", LogLevel::Info, "Right-Click - Delete Mapping ", row + 1);
    if (IsOn(mRows[row].mButton))
        DeleteSelectedRows();
    else
        DeleteMapping(row);
    Refresh();
}

void MacroContentPanel::SelectRows(size_t clicked, bool shift, bool ctrl)
{
    for (size_t i = 0; i < mRows.size(); ++i)
    {
        JuceQuenmarLib::Button* button = mRows[i].mButton;
        if (i == clicked)
        {
            if (shift)
                button->SetToggleState(true);
            if (IsOn(button))
            {
                grabKeyboardFocus();
                mMappings->SetCurrentMapAssignTarget(RowTarget(i));
            }
            else
            {
                mMappings->SetCurrentMapAssignTarget(kNoTarget);
            }
        }
        else if (!shift && !ctrl)
        {
            button->SetToggleState(false);
        }
    }
    std::vector<size_t> on;
    for (size_t i = 0; i < mRows.size(); ++i)
        if (IsOn(mRows[i].mButton))
            on.push_back(i);
    if (on.size() == 1)
    {
        mAnchorRow = static_cast<int>(on.front());
        return;
    }
    if (on.size() < 2 || (!shift && !ctrl))
        return;
    if (mAnchorRow < 0 || !IsOn(mRows.at(static_cast<size_t>(mAnchorRow)).mButton))
        mAnchorRow = static_cast<int>(clicked);
    if (!shift || !IsOn(mRows[clicked].mButton))
        return;
    const size_t low = std::min(clicked, static_cast<size_t>(mAnchorRow));
    const size_t high = std::max(clicked, static_cast<size_t>(mAnchorRow));
    for (size_t i = 0; i < mRows.size(); ++i)
        mRows[i].mButton->SetToggleState(i >= low && i <= high);
}

void MacroContentPanel::DeleteMapping(size_t row)
{
    if (mMappings == nullptr || mMappings->GetCurrentSlot() > 2)
        return;
    const SlotMappingTable& table = mMappings->GetActiveTable(mMappings->GetCurrentSlot());
    const auto family = table.mFamilies.find(
        Numbered("Macro", static_cast<size_t>(mMappings->GetSelectedMacro() + 1), "_Mapped"));
    if (family == table.mFamilies.end() || row >= family->second.mSources.size())
        return;
    const ParamId source = family->second.mSources[row];
    mDeleting = true;
    mMappings->SetCurrentMapAssignTarget(kNoTarget);
    mMappings->AssignMapping(source, kNoTarget, static_cast<int>(row));
    if (IParamManager* controller = mMappings->GetController())
        controller->ReportPresetParamChanged(kInvalidParamId, 0);
    mDeleting = false;
}

void MacroContentPanel::DeleteSelectedRows()
{
    for (size_t i = 0; i < mRows.size(); ++i)
        if (IsOn(mRows[i].mButton))
            DeleteMapping(i);
}

// ---- Keys, gestures, visibility ------------------------------------------------------------------------

bool MacroContentPanel::keyPressed(const juce::KeyPress& key)
{
    if (mMappings == nullptr || !IsSelectedFamilyPresent())
        return false;
    if (key.isKeyCode(juce::KeyPress::deleteKey) || key.isKeyCode(juce::KeyPress::backspaceKey))
    {
        DeleteSelectedRows();
        Refresh();
        return true;
    }
    const juce::juce_wchar character = key.getTextCharacter();
    const bool letterA = key.getKeyCode() == 'A' || key.getKeyCode() == 'a' || character == 'a' ||
                         character == 'A' || character == 1;
    if (key.getModifiers().isCtrlDown() && letterA && !mRows.empty())
    {
        const bool on = !IsOn(mRows.front().mButton);
        for (const MacroRow& row : mRows)
            row.mButton->SetToggleState(on);
        return true;
    }
    return false;
}

int MacroContentPanel::RowOfEditor(const juce::Component* component) const
{
    for (; component != nullptr; component = component->getParentComponent())
        for (size_t i = 0; i < mRows.size(); ++i)
            if (component == mRows[i].mMacroEnv)
                return static_cast<int>(i);
    return -1;
}

int MacroContentPanel::RowOfContainer(const juce::Component* component) const
{
    for (size_t i = 0; i < mRows.size(); ++i)
        if (component == mRows[i].mButton)
            return static_cast<int>(i);
    return -1;
}

void MacroContentPanel::mouseDown(const juce::MouseEvent& event)
{
    if (const int pressed = RowOfContainer(event.eventComponent); pressed >= 0 && event.mods.isPopupMenu())
    {
        mMenuPressedRow = pressed;
        mMenuPressedState = IsOn(mRows[static_cast<size_t>(pressed)].mButton);
    }
    const int row = RowOfEditor(event.eventComponent);
    IParamManager* controller = mMappings != nullptr ? mMappings->GetController() : nullptr;
    if (row >= 0 && controller != nullptr && mGestureRow < 0)
    {
        const SlotMappingTable& table = mMappings->GetActiveTable(std::min(mMappings->GetCurrentSlot(), 2u));
        const auto family = table.mFamilies.find(
            Numbered("Macro", static_cast<size_t>(mMappings->GetSelectedMacro() + 1), "_Mapped"));
        if (family != table.mFamilies.end() && static_cast<size_t>(row) < family->second.mMinParams.size() &&
            family->second.mMinParams[row] != kInvalidParamId)
        {
            controller->BeginEdit(OriginCode(ChangeOrigin::kMappingAssign), family->second.mMinParams[row]);
            mGestureRow = row;
        }
    }
    if (event.eventComponent == this)
        SmartComponent::mouseDown(event);
}

void MacroContentPanel::mouseUp(const juce::MouseEvent& event)
{
    IParamManager* controller = mMappings != nullptr ? mMappings->GetController() : nullptr;
    if (mGestureRow >= 0 && controller != nullptr)
    {
        const SlotMappingTable& table = mMappings->GetActiveTable(std::min(mMappings->GetCurrentSlot(), 2u));
        const auto family = table.mFamilies.find(
            Numbered("Macro", static_cast<size_t>(mMappings->GetSelectedMacro() + 1), "_Mapped"));
        if (family != table.mFamilies.end() &&
            static_cast<size_t>(mGestureRow) < family->second.mMinParams.size())
            controller->EndEdit(OriginCode(ChangeOrigin::kMappingAssign),
                                family->second.mMinParams[mGestureRow]);
    }
    mGestureRow = -1;
    if (event.eventComponent == this)
        SmartComponent::mouseUp(event);
}

void MacroContentPanel::PropagateVisibility(bool showing)
{
    SmartComponent::PropagateVisibility(showing);
    if (showing)
        Refresh();
    else
        LeaveAssignMode();
}

} // namespace Quenmar::WrapperLib
