#include "widgets/cables/CableManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "DeclarativeCore/ShownOnScreen.h"
#include "Undo/IUndoSystemGetter.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "widgets/cables/CableJacks.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr const char* kCurrentCableName = "Current Cable";

std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

CableManager::CableManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& paramIds, int inputCount, int outputCount, int noneIndex,
                           const CablePhysics& physics)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"),
      SmartViewOwner(static_cast<SmartComponent&>(*this)), IViewControlled(generator, paramIds, this),
      mParamIds(paramIds), mInputCount(inputCount), mOutputCount(outputCount), mNoneIndex(noneIndex),
      mDraggedOutputIndex(noneIndex), mPhysics(physics),
      mCurrentCable(kCurrentCableName, 0, 0, 0, 0, mPhysics)
{
    if (static_cast<int>(mParamIds.size()) != mInputCount)
        QUENMAR_THROW("Cable Manager - The number of cable inputs does not match the number of parameters");
    for (int id : mParamIds)
        CheckParamIsDiscrete(id);
    addChildComponent(mCurrentCable.GetStyle());
    RegisterMenuSlots();
}

CableManager::~CableManager()
{
    // The menu slots use the groups below: no signal may reach them from now on.
    EndConnections();
    stopTimer();
}

void CableManager::RegisterMenuSlots()
{
    using Slot = std::function<void(int, int)>;
    RegisterSlot<int, int>(
        "SetInputMenuItemEnabled",
        Slot([this](int index, int on) { SetItemEnabled(mInputMenuGroups, index, on != 0); }));
    RegisterSlot<int, int>(
        "SetInputSubMenuEnabled",
        Slot([this](int index, int on) { SetGroupEnabled(mInputMenuGroups, index, on != 0); }));
    RegisterSlot<int, int>(
        "SetOutputMenuItemEnabled",
        Slot([this](int index, int on) { SetItemEnabled(mOutputMenuGroups, index, on != 0); }));
    RegisterSlot<int, int>(
        "SetOutputSubMenuEnabled",
        Slot([this](int index, int on) { SetGroupEnabled(mOutputMenuGroups, index, on != 0); }));
}

void CableManager::SetItemEnabled(std::vector<CableMenuGroup>& groups, int index, bool enabled)
{
    if (index < 0)
        return;
    std::size_t remaining = static_cast<std::size_t>(index);
    for (CableMenuGroup& group : groups)
    {
        if (remaining < group.items.size())
        {
            group.items[remaining].enabled = enabled;
            return;
        }
        remaining -= group.items.size();
    }
}

void CableManager::SetGroupEnabled(std::vector<CableMenuGroup>& groups, int index, bool enabled)
{
    if (index >= 0 && static_cast<std::size_t>(index) < groups.size())
        groups[static_cast<std::size_t>(index)].enabled = enabled;
}

const std::vector<std::string>& CableManager::OutputItems() const
{
    return GetParamTextArray(mParamIds.empty() ? -1 : mParamIds.front());
}

// ---- Binding ----------------------------------------------------------------------------------------------

void CableManager::UpdateAfterChildrenLoading()
{
    startTimer(kTimerMs);
    mInputs.assign(static_cast<std::size_t>(std::max(mInputCount, 0)), nullptr);
    mInputCables.clear();
    mInputCables.resize(mInputs.size());
    const std::string name = getName().toStdString();
    for (int number = 1; number <= mInputCount; ++number)
    {
        const std::string jackName = name + " In " + std::to_string(number);
        auto* jack = dynamic_cast<CableInput*>(FindChild(jackName, true));
        if (jack == nullptr)
            QUENMAR_THROW("Cable Manager - Cable input not found: " + jackName);
        const auto found = std::find(mParamIds.begin(), mParamIds.end(), jack->GetParamId());
        if (found == mParamIds.end())
            QUENMAR_THROW("Cable Manager - Param id for cable input: " + jackName +
                          " not found in the cable manager param list");
        const std::size_t index = static_cast<std::size_t>(found - mParamIds.begin());
        mInputs[index] = jack;
        jack->AddListener(this);
        const juce::Point<int> at = CentreOf(*jack);
        mInputCables[index] = std::make_unique<PatchCable>("Cable Input " + std::to_string(number), at.x,
                                                           at.y, at.x, at.y, mPhysics);
        addChildComponent(mInputCables[index]->GetStyle());
    }
    mCurrentCable.GetStyle().toFront(false);

    // Output steps index the outputs directly; a list longer than the
    // declared output count must not index past the end.
    const std::vector<std::string>& items = OutputItems();
    mOutputs.assign(std::max(static_cast<std::size_t>(std::max(mOutputCount, 0)), items.size()), nullptr);
    for (int number = 1; number <= mOutputCount; ++number)
    {
        const std::string jackName = name + " Out " + std::to_string(number);
        auto* jack = dynamic_cast<CableOutput*>(FindChild(jackName, true));
        if (jack == nullptr)
            QUENMAR_THROW("Cable Manager - Cable output not found: " + jackName);
        const auto found = std::find(items.begin(), items.end(), jack->GetOutTarget());
        if (found == items.end())
            QUENMAR_THROW("Cable Manager - Target : " + jack->GetOutTarget() + ", for cable ouput: " +
                          jackName + " not found in the cable manager out target list");
        mOutputs[static_cast<std::size_t>(found - items.begin())] = jack;
        jack->AddListener(this);
    }
    ShowBorders(false, false);
    LayoutChildren();
}

void CableManager::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (mInputs.empty() || mInputs.front() == nullptr)
        return;
    const int thickness = mInputs.front()->getWidth();
    for (auto& cable : mInputCables)
        if (cable != nullptr)
            cable->GetStyle().SetWidth(thickness);
    mCurrentCable.GetStyle().SetWidth(thickness);
    for (std::size_t input = 0; input < mInputs.size(); ++input)
        UpdateCable(input);
}

void CableManager::UpdateViewFromModel(int paramId)
{
    for (std::size_t input = 0; input < mInputs.size(); ++input)
        if (mParamIds[input] == paramId)
            UpdateCable(input);
}

// ---- Steps ------------------------------------------------------------------------------------------------

int CableManager::GetStep(std::size_t input) const
{
    return GetParameterController(mParamIds.at(input)).GetDiscreteIndex();
}

void CableManager::WriteStep(std::size_t input, int step)
{
    const int id = mParamIds.at(input);
    const int count = GetParameterController(id).GetNbValues();
    const float value = count - 1 == 0 ? 0.0f : static_cast<float>(step) / static_cast<float>(count - 1);
    // One whole edit (begin, value, end): the host records it like a knob move.
    EditParamValue(id, value, true);
}

CableOutput* CableManager::GetOutput(int step) const
{
    if (step < 0 || static_cast<std::size_t>(step) >= mOutputs.size())
        return nullptr;
    return mOutputs[static_cast<std::size_t>(step)];
}

int CableManager::IndexOfInput(const DeclarativeUI::SmartComponent* jack) const
{
    if (jack == nullptr)
        return -1;
    const auto found = std::find(mInputs.begin(), mInputs.end(), jack);
    return found == mInputs.end() ? -1 : static_cast<int>(found - mInputs.begin());
}

int CableManager::StepOfOutput(const DeclarativeUI::SmartComponent* jack) const
{
    if (jack == nullptr)
        return -1;
    const auto found = std::find(mOutputs.begin(), mOutputs.end(), jack);
    return found == mOutputs.end() ? -1 : static_cast<int>(found - mOutputs.begin());
}

juce::Point<int> CableManager::CentreOf(const juce::Component& jack) const
{
    return getLocalArea(&jack, jack.getLocalBounds()).getCentre();
}

bool CableManager::IsShownWithinManager(const juce::Component* jack) const
{
    for (const juce::Component* component = jack; component != nullptr && component != this;
         component = component->getParentComponent())
        if (!component->isVisible())
            return false;
    return jack != nullptr;
}

void CableManager::UpdateCable(std::size_t input)
{
    PatchCable* cable = mInputCables.at(input).get();
    if (cable == nullptr)
        return;
    CableInput* jack = mInputs[input];
    const int step = jack != nullptr ? GetStep(input) : mNoneIndex;
    CableOutput* output = GetOutput(step);
    if (step > mNoneIndex && IsShownWithinManager(jack) && IsShownWithinManager(output))
    {
        cable->GetStyle().SetCableColour(output->GetCableColour());
        const juce::Point<int> from = CentreOf(*jack);
        const juce::Point<int> to = CentreOf(*output);
        cable->Reset(from.x, from.y, to.x, to.y);
        cable->UpdateIfMoved();
        cable->GetStyle().setVisible(true);
    }
    else
        cable->GetStyle().setVisible(false);
}

// ---- Dragging ---------------------------------------------------------------------------------------------

void CableManager::ShowBorders(bool inputs, bool outputs)
{
    for (CableInput* jack : mInputs)
        if (jack != nullptr)
        {
            jack->SetBorder(inputs);
            jack->repaint();
        }
    for (CableOutput* jack : mOutputs)
        if (jack != nullptr)
        {
            jack->SetBorder(outputs);
            jack->repaint();
        }
}

void CableManager::OpenUndoTransaction()
{
    auto* getter = dynamic_cast<IUndoSystemGetter*>(GetGenerator());
    IUndoSystem* undo = getter != nullptr ? getter->GetUndoSystem() : nullptr;
    if (mUndoTransactionOpen || undo == nullptr || undo->IsTransactionOpen())
        return;
    undo->BeginTransaction("", true);
    mUndoTransactionOpen = true;
}

void CableManager::CloseUndoTransaction()
{
    if (!mUndoTransactionOpen)
        return;
    mUndoTransactionOpen = false;
    auto* getter = dynamic_cast<IUndoSystemGetter*>(GetGenerator());
    if (IUndoSystem* undo = getter != nullptr ? getter->GetUndoSystem() : nullptr)
        undo->EndTransaction(false);
}

void CableManager::StartDrag(DeclarativeUI::SmartComponent& jack, juce::Point<int> pointer)
{
    const int outputStep = StepOfOutput(&jack);
    const int input = IndexOfInput(&jack);
    if (outputStep >= 0)
    {
        mDragMode = DragMode::FromOutput;
        ShowBorders(true, false);
        mCurrentCable.GetStyle().SetCableColour(
            mOutputs[static_cast<std::size_t>(outputStep)]->GetCableColour());
        const juce::Point<int> from = CentreOf(jack);
        mCurrentCable.Reset(from.x, from.y, pointer.x, pointer.y);
    }
    else if (input >= 0)
    {
        const int step = GetStep(static_cast<std::size_t>(input));
        mDraggedOutputIndex = step;
        CableOutput* output = GetOutput(step);
        if (output != nullptr)
            mCurrentCable.GetStyle().SetCableColour(output->GetCableColour());
        if (step > mNoneIndex && output != nullptr)
        {
            mDragMode = DragMode::FromPatchedInput;
            const juce::Point<int> from = CentreOf(*output);
            mCurrentCable.Reset(from.x, from.y, pointer.x, pointer.y);
            ShowBorders(true, false);
        }
        else
        {
            mDragMode = DragMode::FromEmptyInput;
            const juce::Point<int> from = CentreOf(jack);
            mCurrentCable.Reset(from.x, from.y, pointer.x, pointer.y);
            ShowBorders(false, true);
        }
        OpenUndoTransaction();
        mCurrentCable.UpdateIfMoved();
        // The input lets go of its cable while it is carried.
        WriteStep(static_cast<std::size_t>(input), mNoneIndex);
    }
    else
        return;
    mDraggedJack = &jack;
    mCurrentCable.UpdateIfMoved();
    mCurrentCable.GetStyle().setVisible(true);
}

void CableManager::MoveCurrentCableEnd(juce::Point<int> pointer)
{
    std::vector<RopePoint>& points = mCurrentCable.GetPoints();
    if (points.size() < 2)
        return;
    const std::size_t count = points.size();
    const RopePoint& last = points.back();
    const int dx = static_cast<int>(pointer.x - last.x);
    const int dy = static_cast<int>(pointer.y - last.y);
    for (std::size_t index = 1; index + 1 < count; ++index)
    {
        points[index].x +=
            static_cast<double>(dx) * static_cast<double>(index) / static_cast<double>(count - 1);
        points[index].y +=
            static_cast<double>(dy) * static_cast<double>(index) / static_cast<double>(count - 1);
    }
    points.back().x = pointer.x;
    points.back().y = pointer.y;
    mCurrentCable.UpdateIfMoved();
}

void CableManager::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                             const juce::MouseEvent& event)
{
    if (component == nullptr || event.mods.isRightButtonDown())
        return;
    const juce::Point<int> pointer = getLocalPoint(component, event.getPosition());
    // Followers of the drag (a scrolling view, say) hear the pointer's height.
    if (!EmitComponentDraggedY(pointer.y))
        return;
    if (mDragMode != DragMode::None)
        MoveCurrentCableEnd(pointer);
    else
        StartDrag(*component, pointer);
}

void CableManager::Drop(DeclarativeUI::SmartComponent& jack, juce::Point<int> pointer)
{
    juce::Component* target = getComponentAt(pointer);
    // The jack or a part drawn inside it.
    while (target != nullptr && target != this && dynamic_cast<CableInput*>(target) == nullptr &&
           dynamic_cast<CableOutput*>(target) == nullptr)
        target = target->getParentComponent();
    const auto* smartTarget = dynamic_cast<DeclarativeUI::SmartComponent*>(target);
    const int targetInput = IndexOfInput(smartTarget);
    const int targetOutput = StepOfOutput(smartTarget);
    switch (mDragMode)
    {
    case DragMode::FromEmptyInput:
        if (const int input = IndexOfInput(&jack); input >= 0 && targetOutput >= 0)
            WriteStep(static_cast<std::size_t>(input), targetOutput);
        break;
    case DragMode::FromPatchedInput:
        if (targetInput >= 0)
            WriteStep(static_cast<std::size_t>(targetInput), mDraggedOutputIndex);
        break;
    case DragMode::FromOutput:
        if (const int output = StepOfOutput(&jack); output >= 0 && targetInput >= 0)
            WriteStep(static_cast<std::size_t>(targetInput), output);
        break;
    case DragMode::None:
        break;
    }
}

void CableManager::onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component,
                                           const juce::MouseEvent& event)
{
    startTimer(kTimerMs);
    if (mDragMode != DragMode::None && component != nullptr)
        Drop(*component, getLocalPoint(component, event.getPosition()));
    CloseUndoTransaction();
    ShowBorders(false, false);
    mCurrentCable.GetStyle().setVisible(false);
    mDragMode = DragMode::None;
    mDraggedJack = nullptr;
}

// ---- Visibility and removal
// ----------------------------------------------------------------------------------

void CableManager::onSmartComponentVisibilityChanged(DeclarativeUI::SmartComponent* component, bool showing)
{
    // A module closed on a shown panel takes its connections with it. While
    // the whole manager is hidden (editor closed, another page) or a preset
    // or state is being applied, jacks come and go without touching the patch.
    const bool unplug = !showing && isShowing() && !mParamIds.empty() &&
                        !GetParameterController(mParamIds.front()).IsLoadInProgress();
    if (const int input = IndexOfInput(component); input >= 0)
    {
        const std::size_t index = static_cast<std::size_t>(input);
        if (unplug)
            WriteStep(index, mNoneIndex);
        UpdateCable(index);
    }
    else if (const int output = StepOfOutput(component); output >= 0)
    {
        for (std::size_t index = 0; index < mInputs.size(); ++index)
            if (mInputs[index] != nullptr && GetStep(index) == output)
            {
                if (unplug)
                    WriteStep(index, mNoneIndex);
                UpdateCable(index);
            }
    }
}

void CableManager::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // A module taken out of the panel for good: its connections go with it.
    if (const int input = IndexOfInput(component); input >= 0)
    {
        const std::size_t index = static_cast<std::size_t>(input);
        mInputs[index] = nullptr;
        if (GetStep(index) > mNoneIndex)
            WriteStep(index, mNoneIndex);
        UpdateCable(index);
    }
    else if (const int output = StepOfOutput(component); output >= 0)
    {
        mOutputs[static_cast<std::size_t>(output)] = nullptr;
        for (std::size_t index = 0; index < mInputs.size(); ++index)
            if (GetStep(index) == output)
                WriteStep(index, mNoneIndex);
    }
    if (mDraggedJack == component)
    {
        CloseUndoTransaction();
        mCurrentCable.GetStyle().setVisible(false);
        mDragMode = DragMode::None;
        mDraggedJack = nullptr;
    }
}

// ---- Menus ------------------------------------------------------------------------------------------------

juce::PopupMenu CableManager::BuildInputMenu(std::size_t input) const
{
    juce::PopupMenu menu;
    const CableInput* jack = mInputs.at(input);
    const int id = mParamIds.at(input);
    const int step = GetStep(input);
    const std::vector<std::string>& items = GetParamTextArray(id);
    menu.addSectionHeader(juce::String::fromUTF8(GetParamTitle(id).c_str()));
    for (const CableMenuGroup& group : mOutputMenuGroups)
    {
        juce::PopupMenu sub;
        bool ticked = false;
        for (const CableMenuItem& item : group.items)
        {
            const std::size_t position = static_cast<std::size_t>(item.index);
            const std::string text = position < items.size() ? items[position] : std::to_string(item.index);
            sub.addItem(item.index + kFirstTargetId, juce::String::fromUTF8(text.c_str()), item.enabled,
                        item.index == step);
            ticked = ticked || item.index == step;
        }
        menu.addSubMenu(juce::String::fromUTF8(group.title.c_str()), sub, group.enabled, nullptr, ticked);
    }
    menu.addSeparator();
    if (jack != nullptr && step != jack->GetNoneIndex())
        menu.addItem(kRemoveId, "Remove Connection");
    if (jack != nullptr && jack->GetBypassIndex() != CableInput::kNoIndex && step == mNoneIndex)
        menu.addItem(kBypassId, "Bypass Default Connection");
    return menu;
}

juce::PopupMenu CableManager::BuildOutputMenu(int outputStep) const
{
    juce::PopupMenu menu;
    const std::vector<std::string>& items = OutputItems();
    const std::size_t position = static_cast<std::size_t>(outputStep);
    menu.addSectionHeader(position < items.size() ? juce::String::fromUTF8(items[position].c_str()) : "");
    for (const CableMenuGroup& group : mInputMenuGroups)
    {
        juce::PopupMenu sub;
        for (const CableMenuItem& item : group.items)
        {
            const std::size_t input = static_cast<std::size_t>(item.index);
            const std::string title = input < mParamIds.size() ? GetParamTitle(mParamIds[input]) : "";
            sub.addItem(item.index + kFirstTargetId, juce::String::fromUTF8(title.c_str()), item.enabled,
                        false);
        }
        menu.addSubMenu(juce::String::fromUTF8(group.title.c_str()), sub, group.enabled);
    }
    bool connected = false;
    for (std::size_t input = 0; input < mInputs.size() && !connected; ++input)
        connected = GetStep(input) == outputStep;
    if (connected)
    {
        menu.addSeparator();
        menu.addItem(kRemoveId, "Remove Connections");
    }
    return menu;
}

void CableManager::ApplyInputMenuResult(std::size_t input, int result)
{
    const CableInput* jack = mInputs.at(input);
    if (jack == nullptr)
        return;
    if (result == kRemoveId)
        WriteStep(input, jack->GetNoneIndex());
    else if (result == kBypassId)
        WriteStep(input, jack->GetBypassIndex());
    else if (result >= kFirstTargetId)
        WriteStep(input, result - kFirstTargetId);
}

void CableManager::ApplyOutputMenuResult(int outputStep, int result)
{
    if (result == kRemoveId)
    {
        for (std::size_t input = 0; input < mInputs.size(); ++input)
            if (GetStep(input) == outputStep)
                WriteStep(input, mNoneIndex);
    }
    else if (result >= kFirstTargetId)
    {
        const std::size_t input = static_cast<std::size_t>(result - kFirstTargetId);
        if (input < mInputs.size())
            WriteStep(input, outputStep);
    }
}

void CableManager::ShowMenu(juce::Component& jack, juce::PopupMenu menu,
                            std::function<void(CableManager&, int)> apply)
{
    // Asynchronous: a nested modal loop inside a host's event handling can
    // re-enter the host, and the manager may be gone when the menu closes.
    juce::Component::SafePointer<CableManager> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&jack),
                       [self, apply = std::move(apply)](int result)
                       {
                           if (self != nullptr && result != 0)
                               apply(*self, result);
                       });
}

void CableManager::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                           const juce::MouseEvent& event)
{
    if (component == nullptr || !event.mods.isRightButtonDown())
        return;
    if (const int input = IndexOfInput(component); input >= 0)
    {
        // The input is found again by its index: the jack may be gone by then.
        const std::size_t index = static_cast<std::size_t>(input);
        ShowMenu(*component, BuildInputMenu(index),
                 [index](CableManager& manager, int result) { manager.ApplyInputMenuResult(index, result); });
    }
    else if (const int output = StepOfOutput(component); output >= 0)
        ShowMenu(*component, BuildOutputMenu(output),
                 [output](CableManager& manager, int result)
                 { manager.ApplyOutputMenuResult(output, result); });
}

// ---- Simulation -------------------------------------------------------------------------------------------

void CableManager::StepCables(std::int64_t nowMs)
{
    const auto shown = [](PatchCable& cable) { return cable.GetStyle().isVisible(); };
    // With no cable shown nothing moves, and the pointer (a round trip to the
    // windowing system, tick after tick) is not needed.
    if (!shown(mCurrentCable) &&
        std::none_of(mInputCables.begin(), mInputCables.end(),
                     [&](const auto& cable) { return cable != nullptr && shown(*cable); }))
        return;
    juce::Desktop& desktop = juce::Desktop::getInstance();
    const bool mouseDown = juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown();
    if (!mouseDown || (!mPhysics.fingerActive && mDragMode != DragMode::None))
    {
        const juce::Point<int> finger =
            getLocalPoint(nullptr, desktop.getMainMouseSource().getScreenPosition().roundToInt());
        mPhysics.fingerX = finger.x;
        mPhysics.fingerY = finger.y;
    }
    mCurrentCable.SetMouseDown(mouseDown);
    if (shown(mCurrentCable))
    {
        mCurrentCable.Step(nowMs);
        mCurrentCable.UpdateIfMoved();
    }
    for (auto& cable : mInputCables)
        if (cable != nullptr && shown(*cable))
        {
            cable->Step(nowMs);
            cable->UpdateIfMoved();
        }
}

void CableManager::timerCallback()
{
    if (DeclarativeUI::IsShownOnScreen(*this))
        StepCables(NowMs());
}

} // namespace Quenmar::JuceQuenmarLib
