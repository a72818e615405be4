#include "widgets/lists/DynaList.h"

#include <algorithm>
#include <limits>

#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/SignalConnector.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "DeclarativeUI/Layout/SmartComponentMouseGroup.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "widgets/buttons/Button.h"
#include "widgets/displays/Spinner.h"
#include "widgets/displays2/Shadower.h"
#include "widgets/panels/StatusBar.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{

constexpr const char* kGridDisplay = "grid";
constexpr const char* kGuiCategory = "gui";

} // namespace

DynaListAttributes DynaListAttributes::Read(const rapidxml::xml_node<>& node, const std::string& name,
                                            DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto required = [&](const rapidxml::xml_node<>& element, const char* attribute,
                              const rapidxml::xml_node<>* elementStyle)
    { return XMLUtils::GetRequiredAttribute(shared, attribute, &element, elementStyle, name); };
    DynaListAttributes read;
    read.padding = XMLUtils::GetIntAttributeWithMax("padding", &node, style, 0, shared.GetDoubleConstants(),
                                                    std::numeric_limits<int>::max());
    read.templateName = required(node, "template-comp", style);
    read.initialCount = XMLUtils::GetAttributeWithMax<std::uint64_t>(
        "initial-nb-elem", &node, style, shared.GetDoubleConstants(), 0,
        std::numeric_limits<std::uint64_t>::max());
    if (const auto* display = XMLUtils::FindAttribute("display", &node, style))
        read.display = shared.ResolveConstants(display->value()) == kGridDisplay ? kGrid : kVertical;
    if (auto* signals = node.first_node("signals"))
        DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
            *signals, shared, "connect",
            [&](rapidxml::xml_node<>& connect)
            {
                read.connections.push_back(
                    {required(connect, "src", nullptr), required(connect, "signal", nullptr),
                     required(connect, "dest", nullptr), required(connect, "slot", nullptr)});
            },
            0);
    return read;
}

DynaList::DynaList(const std::string& name, DynaListAttributes attributes)
    : Flex(name), DynaListAttributes(std::move(attributes))
{
    if (display == kVertical)
    {
        GetFlexBox().flexDirection = juce::FlexBox::Direction::column;
        GetFlexBox().justifyContent = juce::FlexBox::JustifyContent::spaceAround;
        GetFlexBox().alignContent = juce::FlexBox::AlignContent::stretch;
        mItemsFillWidth = true;
        SelectAxisInfo();
    }
}

std::unique_ptr<SmartComponent> DynaList::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                 DeclarativeUI::SShared& shared)
{
    return std::make_unique<DynaList>(name, DynaListAttributes::Read(node, name, shared));
}

bool DynaList::CreateSlot(const std::string& name)
{
    if (name == "Resize")
    {
        const auto resize = [this](int n)
        { ChangeFromSlot([this, n] { Resize(static_cast<std::size_t>(std::max(n, 0))); }); };
        RegisterSlot<int>(name, std::function<void(int)>(resize));
    }
    else if (name == "EmplaceBack")
        RegisterSlot<>(name, std::function<void()>([this] { ChangeFromSlot([this] { EmplaceBack(); }); }));
    else if (name == "DeleteBack")
        RegisterSlot<>(name, std::function<void()>([this] { DeleteBack(); }));
    else
        return Flex::CreateSlot(name);
    return true;
}

void DynaList::ChangeFromSlot(const std::function<void()>& change)
{
    // A list that starts empty makes its first copy here, on a click: a
    // connection naming a component the template lacks is only found now.
    try
    {
        change();
    }
    catch (const CException& error)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, error.what());
        // The copy that failed stays, unconnected; the list still fits what it holds.
        Relayout(0);
    }
}

void DynaList::UpdateAfterChildrenLoading()
{
    mTemplate = nullptr;
    for (std::size_t i = 0; i < GetSmartChildCount(); ++i)
        if (SmartComponent* child = GetSmartChildAt(i); child != nullptr && child->GetTitle() == templateName)
            mTemplate = child;
    if (mTemplate == nullptr)
        QUENMAR_THROW(GetTitle() + ": can't find template_comp '" + templateName +
                      "'. Must be a direct child of " + GetTitle() + ".");
    mTemplate->setVisible(false);
    Resize(static_cast<std::size_t>(initialCount));
}

void DynaList::RemoveLast()
{
    SmartComponent* last = mElements.back();
    mElements.pop_back();
    last->RemoveListener(this);
    DeleteSmartChild(last);
}

void DynaList::DeleteBack()
{
    if (!mElements.empty())
        RemoveLast();
    Relayout(mElements.empty() ? 0 : mElements.size() - 1);
}

void DynaList::Resize(std::size_t count)
{
    if (count < mElements.size())
    {
        while (mElements.size() > count)
            RemoveLast();
        Relayout(mElements.empty() ? 0 : mElements.size() - 1);
    }
    else if (count > mElements.size())
    {
        mElements.reserve(count);
        while (mElements.size() < count)
            EmplaceBack();
    }
}

std::unique_ptr<SmartComponent> DynaList::CopyComponent(const SmartComponent& source,
                                                        const std::string& suffix)
{
    const std::string name = suffix + source.GetTitle();
    std::unique_ptr<SmartComponent> copy;
    if (const auto* button = dynamic_cast<const Button*>(&source))
        copy = std::make_unique<Button>(name, button->IsToggle());
    else if (const auto* shadower = dynamic_cast<const Shadower*>(&source))
        copy = std::make_unique<Shadower>(name, shadower->GetPixelSettings());
    else if (dynamic_cast<const ProgressBar*>(&source) != nullptr)
        copy = std::make_unique<ProgressBar>(name);
    else if (const auto* spinner = dynamic_cast<const Spinner*>(&source))
        copy = std::make_unique<Spinner>(name, spinner->GetPeriodSeconds());
    else if (dynamic_cast<const DeclarativeUI::SmartComponentMouseGroup*>(&source) != nullptr)
        copy = std::make_unique<DeclarativeUI::SmartComponentMouseGroup>(name);
    else if (dynamic_cast<const DeclarativeUI::Flex*>(&source) != nullptr)
        copy = std::make_unique<DeclarativeUI::Flex>(name);
    else
        copy = std::make_unique<SmartComponent>(name);
    copy->setBounds(source.getBounds());
    copy->CopyAttributes(source);
    for (const auto& drawable : source.GetExtraDrawables())
        copy->AddExtraDrawable(SmartComponent::CopyDrawable(drawable.get()));
    for (std::size_t i = 0; i < source.GetSmartChildCount(); ++i)
    {
        const SmartComponent* child = source.GetSmartChildAt(i);
        if (child == nullptr)
            continue;
        SmartComponent* added = copy->AddSmartChild(CopyComponent(*child, suffix));
        copy->addChildComponent(added);
        added->setVisible(child->isVisible());
        added->UpdateAfterChildrenLoading();
        added->SetRenderContext(FindRenderContext());
    }
    if (dynamic_cast<DeclarativeUI::Flex*>(copy.get()) != nullptr)
        copy->InitAfterAllGUILoaded();
    return copy;
}

SmartComponent* DynaList::FindInCopy(SmartComponent& copy, const std::string& name)
{
    if (copy.GetTitle() == name)
        return &copy;
    return copy.FindChild(name, true);
}

void DynaList::Connect(SmartComponent& copy, const std::string& suffix)
{
    for (const Connection& connection : connections)
    {
        SmartComponent* source = FindInCopy(copy, suffix + connection.src);
        if (source == nullptr)
            QUENMAR_THROW(GetTitle() + ": can't find signal src " + suffix + connection.src);
        SmartComponent* destination = FindInCopy(copy, suffix + connection.dest);
        if (destination == nullptr)
            QUENMAR_THROW(GetTitle() + ": can't find signal dest " + suffix + connection.dest);
        DeclarativeUI::SignalConnector(*source, *destination).Connect(connection.signal, connection.slot);
    }
}

void DynaList::EmplaceBack()
{
    if (mTemplate == nullptr)
        return;
    const std::size_t index = mElements.size();
    const std::string suffix = std::to_string(index);
    std::unique_ptr<SmartComponent> copy = CopyComponent(*mTemplate, suffix);
    copy->setVisible(true);
    SmartComponent* element = AddSmartChild(std::move(copy));
    addChildComponent(element);
    mElements.push_back(element);
    element->AddListener(this);
    element->UpdateAfterChildrenLoading();
    element->SetRenderContext(FindRenderContext());
    Connect(*element, suffix);
    Relayout(index);
}

int DynaList::Gap() const
{
    return static_cast<int>(GetRenderScale() * static_cast<float>(padding));
}

void DynaList::Relayout(std::size_t start)
{
    const int gap = Gap();
    if (mElements.empty() && start == 0)
    {
        setSize(getWidth(), gap);
        return;
    }
    if (mBusy || start >= mElements.size())
        return;
    mBusy = true;
    if (display == kVertical)
    {
        int height = gap;
        for (const SmartComponent* element : mElements)
            if (element->isVisible())
                height += gap + element->getHeight();
        setSize(getWidth(), std::max(height, 1));
        Flex::Layout();
    }
    else
    {
        const int cell = mTemplate != nullptr ? mTemplate->getWidth() : 0;
        int x = gap;
        int y = gap;
        if (start > 0)
        {
            const SmartComponent* before = mElements[start - 1];
            x = cell + before->getX() + gap;
            y = before->getY();
        }
        for (std::size_t i = start; i < mElements.size(); ++i)
        {
            SmartComponent* element = mElements[i];
            if (i > 0 && getWidth() < cell + x)
            {
                x = gap;
                y = mElements[i - 1]->getBottom() + gap;
            }
            if (!element->isVisible())
                continue;
            if (element->getPosition() != juce::Point<int>(x, y))
                element->setTopLeftPosition(x, y);
            x = cell + element->getX() + gap;
        }
        const SmartComponent* last = mElements.back();
        setSize(getWidth(), std::max(gap + last->getY() + last->getHeight(), 1));
    }
    mBusy = false;
}

void DynaList::LayoutChildren()
{
    Layout();
}

void DynaList::Layout()
{
    // Before binding the template child is still being built inside the list's declared size.
    if (mTemplate == nullptr)
    {
        Flex::Layout();
        return;
    }
    Relayout(0);
    UpdateDrawableBounds();
    EmitSizeSignals();
}

void DynaList::onSmartComponentResized(SmartComponent* component)
{
    Flex::onSmartComponentResized(component);
    if (mBusy)
        return;
    const auto found = std::find(mElements.begin(), mElements.end(), component);
    if (found != mElements.end())
        Relayout(static_cast<std::size_t>(found - mElements.begin()));
}

} // namespace Quenmar::JuceQuenmarLib
