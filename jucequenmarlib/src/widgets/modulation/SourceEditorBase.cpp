#include "widgets/modulation/SourceEditorBase.h"

#include <algorithm>
#include <functional>
#include <climits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "widgets/modulation/ModulationDragDest.h"
#include "widgets/modulation/ModulationText.h"
#include "widgets/sliders/views/SoftKnob.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

SourceEditorAttributes::SourceEditorAttributes(const rapidxml::xml_node<>& node,
                                               const rapidxml::xml_node<>* style,
                                               const DeclarativeUI::SShared& shared, unsigned int sources)
{
    const auto& constants = shared.GetDoubleConstants();
    knobSize =
        XMLUtils::GetIntAttributeWithMax("knob-size", &node, style, kDefaultKnobSize, constants, INT_MAX);
    sidechainKnobSize = XMLUtils::GetIntAttributeWithMax("sidechain-knob-size", &node, style,
                                                         kDefaultSidechainKnobSize, constants, INT_MAX);
    spaceBetweenKnobs =
        XMLUtils::GetIntAttributeWithMax("space-between-knobs", &node, style, 0, constants, INT_MAX);
    maxKnobPerRow = static_cast<std::uint8_t>(XMLUtils::GetUnsignedAttributeWithMax(
        "max-knob-per-row", &node, style, kDefaultKnobsPerRow, constants, kMaxKnobsPerRow));
    bgMargin =
        XMLUtils::GetIntAttributeWithMax("bg-margin", &node, style, kDefaultBgMargin, constants, INT_MAX);
    margin = XMLUtils::GetIntAttributeWithMax("margin", &node, style, kDefaultMargin, constants, INT_MAX);
    if (const auto* colour = XMLUtils::FindAttribute("sidechain-zone-bg-color", &node, style))
        sidechainZoneBgColour = AColour::ParseColour(shared, colour->value());

    const auto* colours = XMLUtils::FindAttribute("src-colors", &node, style);
    const std::vector<std::string> colourItems =
        colours == nullptr ? std::vector<std::string>()
                           : ModulationText::SplitResolved(shared, colours->value(), ',');
    if (colourItems.size() != sources)
        QUENMAR_THROW(
            "[SourceEditorBase] must define a color for each source through the attribute src-colors");
    for (const std::string& item : colourItems)
        srcColours->push_back(AColour::ParseColour(shared, item));

    if (const auto* tooltips = XMLUtils::FindAttribute("src-tooltips", &node, style))
    {
        srcTooltips = ModulationText::SplitResolved(shared, tooltips->value(), ',');
        if (srcTooltips.size() != sources)
            QUENMAR_THROW(
                "[SourceEditorBase] if defined, src-tooltips must declare a tooltip text for each source");
    }
    if (const auto* displayed = XMLUtils::FindAttribute("src-displayed", &node, style))
    {
        for (const std::string& item : ModulationText::SplitResolved(shared, displayed->value(), ','))
            srcDisplayed.push_back(static_cast<std::uint8_t>(ModulationText::Evaluate(shared, item)));
    }
    else
        for (unsigned int source = 0; source < sources; ++source)
            srcDisplayed.push_back(static_cast<std::uint8_t>(source));
    srcBipolar.assign(sources, false);
    if (const auto* bipolar = XMLUtils::FindAttribute("src-bipolar", &node, style))
        for (const std::string& item : ModulationText::SplitResolved(shared, bipolar->value(), ','))
        {
            const auto source = static_cast<std::uint8_t>(ModulationText::Evaluate(shared, item));
            if (source >= sources)
                QUENMAR_THROW("[SourceEditorBase] source index " + std::to_string(source) + " out of range");
            srcBipolar[source] = true;
        }
}

SourceEditorBase::SourceEditorBase(const rapidxml::xml_node<>& node, const std::string& name,
                                   DeclarativeUI::SShared& shared)
    : IModulationEditor(node, name, shared),
      SourceEditorAttributes(node, shared.GetPredefinedStyleNode(&node), shared, nbSrc),
      ISmartComponentListener(name + "_Listener")
{
    RegisterSignal("SrcAssignedToCurrentDst", &mSrcAssignedToCurrentDst);
    RegisterSignal("OneAmountIsHovered", &mOneAmountIsHovered);
    RegisterSignal("SrcIsEdited", &mSrcIsEdited);
    RegisterSlot<int, int>("SetSrcIsBipolar",
                           std::function<void(int, int)>(
                               [this](int source, int bipolar)
                               {
                                   if (source >= 0 && static_cast<std::size_t>(source) < srcBipolar.size())
                                       srcBipolar[static_cast<std::size_t>(source)] = bipolar != 0;
                               }));
    RegisterSlot<const std::string&, int>(
        "SetSrcTooltip", std::function<void(const std::string&, int)>(
                             [this](const std::string& text, int source)
                             {
                                 if (source >= 0 && static_cast<std::size_t>(source) < srcTooltips.size())
                                     srcTooltips[static_cast<std::size_t>(source)] = text;
                             }));
    RegisterSlot<const std::string&, int>(
        "SetSrcColor", std::function<void(const std::string&, int)>(
                           [this, &shared](const std::string& colour, int source)
                           {
                               if (source >= 0 && static_cast<std::size_t>(source) < srcColours->size())
                                   (*srcColours)[static_cast<std::size_t>(source)] =
                                       AColour::ParseColour(shared, colour);
                           }));
    RegisterSignal("EditedModAmountId", &mEditedModAmountId);
    RegisterSignal("EditedModAmountDestId", &mEditedModAmountDestId);
    RegisterSignal("EditedModAmountSrc", &mEditedModAmountSrc);
}

SourceEditorBase::~SourceEditorBase()
{
    for (int timer : {kHoverSignalTimer, kLeftSignalTimer, kShowEntryTimer})
        stopTimer(timer);
    EndConnections();
}

bool SourceEditorBase::IsSourceFree(int source)
{
    return std::none_of(mRows.begin(), mRows.end(),
                        [source](const Row& row) { return row.record.source == source; });
}

std::string SourceEditorBase::GetSourceTooltip(int source, int /*destination*/)
{
    if (source < 0 || static_cast<std::size_t>(source) >= srcTooltips.size())
        return {};
    return srcTooltips[static_cast<std::size_t>(source)];
}

bool SourceEditorBase::IsSourceBipolar(int source) const
{
    return source >= 0 && static_cast<std::size_t>(source) < srcBipolar.size() &&
           srcBipolar[static_cast<std::size_t>(source)];
}

bool SourceEditorBase::ControlListsMatch() const
{
    return mAmountKnobs.size() == mSidechainKnobs.size() && mSidechainKnobs.size() == mDropZones.size();
}

void SourceEditorBase::UpdateAfterChildrenLoading()
{
    IModulationEditor::UpdateAfterChildrenLoading();
    const std::string name = GetTitle();
    mBackground = FindChild(name + " Background", true);
    if (mBackground == nullptr)
        bgMargin = 0;
    else
    {
        mBackgroundBorder =
            mBackground->GetBorder() ? mBackground->GetBorderPart().GetPaintedThickness() : 0.0f;
        mBackgroundCorner = mBackground->GetRoundedCornersSize();
    }
    for (unsigned int j = 1; j <= srcLimit; ++j)
    {
        const std::string index = std::to_string(j);
        if (auto* knob = dynamic_cast<SoftKnob*>(FindChild(name + " Amount " + index, true)))
        {
            mAmountKnobs.push_back(knob);
            knob->AddListener(this);
        }
        if (auto* knob = dynamic_cast<SoftKnob*>(FindChild(name + " Sidechain " + index, true)))
        {
            mSidechainKnobs.push_back(knob);
            knob->AddListener(this);
        }
        if (SmartComponent* placeholder = FindChild(name + " Fixed Modulation Placeholder " + index, true))
            mPlaceholders.push_back(placeholder);
    }
    const float scale = GetComponentScale();
    SmartComponent& parent = mBackground != nullptr ? *mBackground : static_cast<SmartComponent&>(*this);
    for (std::size_t j = 0; j < mSidechainKnobs.size(); ++j)
    {
        auto zone = std::make_unique<SidechainDropZone>(name + "Drop Amount " + std::to_string(j + 1), *this,
                                                        sidechainKnobSize, sidechainZoneBgColour, srcColours);
        zone->setBounds(0, 0, static_cast<int>(scale * static_cast<float>(knobSize)),
                        static_cast<int>(scale * static_cast<float>(knobSize + sidechainKnobSize)));
        zone->setVisible(true);
        mDropZones.push_back(static_cast<SidechainDropZone*>(parent.AddSmartChild(std::move(zone))));
    }
}

void SourceEditorBase::RefreshEntries()
{
    mRows.clear();
    for (const ModulationAssignment& record : GetAssignedSources(GetOwnerIndex()))
    {
        Row row;
        row.record = record;
        row.colour = record.source < srcColours->size() ? (*srcColours)[record.source]
                                                        : juce::Colour(kNoSidechainColour);
        row.sidechainColour = record.hasSidechain && record.sidechainSource < srcColours->size()
                                  ? (*srcColours)[record.sidechainSource]
                                  : juce::Colour(kNoSidechainColour);
        row.edited = editedAmount.has_value() && *editedAmount == record.amountId;
        mRows.push_back(row);
    }
    if (ControlListsMatch())
        for (std::size_t i = 0; i < mRows.size() && i < mDropZones.size(); ++i)
            mDropZones[i]->SetZoneLink(mRows[i].record.zoneLinkId, mRows[i].record.zoneLink);
}

SourceEditorBase::Metrics SourceEditorBase::Scaled() const
{
    const float g = GetComponentScale();
    auto scaled = [g](int value) { return static_cast<int>(g * static_cast<float>(value)); };
    return {scaled(knobSize), scaled(sidechainKnobSize), scaled(spaceBetweenKnobs), scaled(margin),
            scaled(bgMargin)};
}

void SourceEditorBase::OpenForOwner()
{
    std::vector<SmartComponent*> visible;
    for (SmartComponent* placeholder : mPlaceholders)
        if (placeholder->isVisible())
            visible.push_back(placeholder);
    if ((mAmountKnobs.empty() && visible.empty()) || suppressed)
        return;
    RefreshEntries();
    if (mRows.empty() && visible.empty())
    {
        if (isVisible())
            Hide();
        return;
    }
    const std::size_t rows = mRows.size();
    const bool first = (rows == 1 && editedAmount.has_value()) || (rows == 0 && !editedAmount.has_value());
    if (keepLayout && ControlListsMatch() && !first)
        QuickLayout(visible);
    else
        FullLayout(visible, ControlListsMatch());
}

void SourceEditorBase::FullLayout(const std::vector<SmartComponent*>& placeholders, bool equal)
{
    const Metrics m = Scaled();
    const int perRow = std::max<int>(1, maxKnobPerRow);
    const int rows = static_cast<int>(mRows.size());
    const int cells =
        static_cast<int>(static_cast<std::uint8_t>(rows + static_cast<int>(placeholders.size())));
    const int columns = std::min(perRow, cells);
    const int width = columns * m.knob + (columns + 1) * m.gap + 2 * m.margin;
    const int lines = (cells - 1) / perRow + 1;
    std::vector<int> x(static_cast<std::size_t>(std::max(columns, 1)));
    for (int c = 0; c < columns; ++c)
        x[static_cast<std::size_t>(c)] = (c % perRow) * (m.knob + m.gap) + m.margin + m.gap;
    const bool first = (rows == 1 && editedAmount.has_value()) || (rows == 0 && !editedAmount.has_value());

    std::vector<bool> lineHasSidechain(static_cast<std::size_t>(lines), false);
    if (equal && columns > 0)
        for (int i = 0; i < rows; ++i)
            if (mRows[static_cast<std::size_t>(i)].record.hasSidechain)
                lineHasSidechain[static_cast<std::size_t>(i / columns)] = true;
    std::vector<int> offset(static_cast<std::size_t>(lines), 0);
    const bool previewLines = previewFlag && equal;
    for (int l = 0; l < lines; ++l)
        offset[static_cast<std::size_t>(l)] =
            previewLines ? l
                         : (l == 0 ? 0
                                   : offset[static_cast<std::size_t>(l - 1)] +
                                         (lineHasSidechain[static_cast<std::size_t>(l - 1)] ? 1 : 0));
    const int sidechainLines =
        previewLines && !first
            ? lines
            : static_cast<int>(std::count(lineHasSidechain.begin(), lineHasSidechain.end(), true));
    const int height = lines * m.knob + sidechainLines * m.sidechain + 2 * m.margin + (lines + 1) * m.gap;

    const juce::Rectangle<int> owner = GetOwnerBounds();
    const juce::Component* parent = getParentComponent();
    const int parentWidth = parent != nullptr ? parent->getWidth() : width + 2 * m.bgMargin;
    const int parentHeight = parent != nullptr ? parent->getHeight() : INT_MAX / 2;
    int left = owner.getX() - (width - owner.getWidth()) / 2 - m.bgMargin;
    left = left < 0 ? 0 : std::min(left, parentWidth - (width + 2 * m.bgMargin));
    int top = owner.getBottom() - m.bgMargin - 1;
    if (owner.getBottom() - m.bgMargin + height + 2 * m.bgMargin > parentHeight)
        top = owner.getY() - (height + 2 * m.bgMargin) + 1;
    setBounds(left, top, width + 2 * m.bgMargin, height + 2 * m.bgMargin);
    if (mBackground != nullptr)
    {
        mBackground->setBounds(m.bgMargin, m.bgMargin, width, height);
        const float g = GetComponentScale();
        mBackground->GetBorderPart().SetThickness(g * mBackgroundBorder);
        mBackground->SetRoundedCornersSize(g * mBackgroundCorner);
    }

    const int rest = cells < perRow ? 0 : cells % perRow;
    auto lineY = [&](int line) {
        return line * (m.knob + m.gap) + m.margin + m.sidechain * offset[static_cast<std::size_t>(line)] +
               m.gap;
    };
    for (int i = 0; i < cells - rest; ++i)
        PlaceRow(static_cast<std::size_t>(i), x[static_cast<std::size_t>(i % perRow)], lineY(i / perRow),
                 placeholders);
    const int start = (perRow - rest + 1) / 2;
    const int shift = ((rest + perRow) % 2 == 1) ? (m.knob + m.gap) / 2 : 0;
    for (int t = 0; t < rest; ++t)
    {
        const int i = cells - rest + t;
        const int column = std::min(start + t, columns - 1);
        PlaceRow(static_cast<std::size_t>(i), x[static_cast<std::size_t>(column)] - shift, lineY(i / perRow),
                 placeholders);
    }
    for (std::size_t i = mRows.size(); i < mAmountKnobs.size(); ++i)
    {
        mAmountKnobs[i]->setVisible(false);
        if (equal)
            mDropZones[i]->setVisible(false);
    }
    for (std::size_t i = mRows.size(); i < mSidechainKnobs.size(); ++i)
        mSidechainKnobs[i]->setVisible(false);
    Show();
}

void SourceEditorBase::QuickLayout(const std::vector<SmartComponent*>& placeholders)
{
    const std::size_t rows = mRows.size();
    std::size_t gap = rows;
    for (std::size_t i = 0; i < rows && i < mAmountKnobs.size(); ++i)
        if (mAmountKnobs[i]->GetParamIdFromIdx(std::size_t{0}) != mRows[i].record.amountId)
        {
            mAmountKnobs[i]->setVisible(false);
            mDropZones[i]->setVisible(false);
            gap = i;
            break;
        }
    if (rows < mDropZones.size())
    {
        mAmountKnobs[rows]->setVisible(false);
        mDropZones[rows]->setVisible(false);
    }
    for (std::size_t j = 0; j < rows; ++j)
    {
        const std::size_t k = j < gap ? j : j + 1;
        if (k >= mAmountKnobs.size())
            break;
        const juce::Point<int> at = mAmountKnobs[k]->getPosition();
        PlaceRow(j, at.x, at.y, placeholders);
        if (!mRows[j].record.hasSidechain)
        {
            PlaceSidechainZone(j, at.x, at.y);
            ColourKnob(*mAmountKnobs[j], mRows[j].colour);
        }
        else
        {
            ColourKnob(*mAmountKnobs[j], mRows[j].colour.withAlpha(kInactiveAlpha));
            if (j < mSidechainKnobs.size())
                ColourKnob(*mSidechainKnobs[j], mRows[j].sidechainColour.withAlpha(kInactiveAlpha));
        }
    }
    Show();
}

void SourceEditorBase::PlaceRow(std::size_t index, int x, int y,
                                const std::vector<SmartComponent*>& placeholders)
{
    const Metrics m = Scaled();
    const std::size_t rows = mRows.size();
    if (index >= rows)
    {
        if (index - rows < placeholders.size())
            placeholders[index - rows]->setBounds(x, y, m.knob, m.knob);
        return;
    }
    const Row& row = mRows[index];
    if (ControlListsMatch() && !keepLayout && !row.edited)
        PlaceSidechainZone(index, x, y);
    if (index >= mAmountKnobs.size())
        return;
    SoftKnob& knob = *mAmountKnobs[index];
    knob.setBounds(x, y, m.knob, m.knob);
    knob.SetParamIdAtIdx(0, row.record.amountId);
    knob.UpdateViewFromModel(row.record.amountId);
    knob.setVisible(true);
    const int owner = GetOwnerIndex();
    if (!srcTooltips.empty())
        knob.mTooltipText = GetSourceTooltip(row.record.source, owner) + ": @";
    const bool active = IsActivated(row.record.source, owner) && (!editedAmount.has_value() || row.edited);
    ColourKnob(knob, active ? row.colour : row.colour.withAlpha(kInactiveAlpha));
    if (index >= mSidechainKnobs.size())
        return;
    SoftKnob& sidechain = *mSidechainKnobs[index];
    if (!row.record.hasSidechain)
    {
        sidechain.setVisible(false);
        return;
    }
    sidechain.setBounds(x + (m.knob - m.sidechain) / 2, y + m.knob, m.sidechain, m.sidechain);
    sidechain.SetParamIdAtIdx(0, row.record.sidechainAmountId);
    sidechain.UpdateViewFromModel(row.record.sidechainAmountId);
    sidechain.setVisible(true);
    const bool sidechainActive = active && IsSidechainActivated(row.record.source, owner);
    ColourKnob(sidechain,
               sidechainActive ? row.sidechainColour : row.sidechainColour.withAlpha(kInactiveAlpha));
    if (!srcTooltips.empty())
        sidechain.mTooltipText = GetSourceTooltip(row.record.sidechainSource, owner) + " SC: @";
}

void SourceEditorBase::PlaceSidechainZone(std::size_t index, int x, int y)
{
    if (index >= mDropZones.size() || index >= mRows.size())
        return;
    const Metrics m = Scaled();
    SidechainDropZone& zone = *mDropZones[index];
    const Row& row = mRows[index];
    zone.setBounds(x, y, m.knob, m.knob + m.sidechain);
    zone.SetRowSource(row.record.source);
    const bool shown = previewFlag && !row.record.hasSidechain;
    zone.setVisible(shown);
    if (draggedSource < srcColours->size())
        zone.SetZoneBorderColour((*srcColours)[draggedSource]);
    zone.repaint();
}

void SourceEditorBase::ColourKnob(SoftKnob& knob, juce::Colour colour)
{
    bool changed = false;
    if (knob.GetOverlay().GetColour() != colour)
    {
        knob.GetOverlay().SetColour(colour);
        changed = true;
    }
    if (knob.GetBorderPart().GetColour() != colour)
    {
        knob.GetBorderPart().SetColour(colour);
        changed = true;
    }
    if (changed)
        knob.repaint();
}

void SourceEditorBase::RefreshColours()
{
    keepLayout = false;
    if (!ControlListsMatch())
        return;
    for (std::size_t i = 0; i < mRows.size(); ++i)
    {
        if (i < mDropZones.size())
            mDropZones[i]->setVisible(false);
        if (i < mAmountKnobs.size())
            ColourKnob(*mAmountKnobs[i], mRows[i].colour);
        if (i < mSidechainKnobs.size())
            ColourKnob(*mSidechainKnobs[i], mRows[i].sidechainColour);
    }
}

void SourceEditorBase::RegisterDestination(int destination, ModulationDragDest* dest)
{
    mDestinations[destination].push_back(dest);
}

void SourceEditorBase::ShowSourceOnDestinations(int destination, int source, int amountId)
{
    const auto found = mDestinations.find(destination);
    if (found == mDestinations.end())
        return;
    const juce::Colour colour = source >= 0 && static_cast<std::size_t>(source) < srcColours->size()
                                    ? (*srcColours)[static_cast<std::size_t>(source)]
                                    : juce::Colour(kNoSidechainColour);
    for (ModulationDragDest* dest : found->second)
        dest->ShowModulation(amountId, amountId, colour, IsSourceBipolar(source));
}

void SourceEditorBase::ClearSourceOnDestinations(int destination)
{
    const auto found = mDestinations.find(destination);
    if (found == mDestinations.end())
        return;
    for (ModulationDragDest* dest : found->second)
        dest->HideModulation();
}

void SourceEditorBase::ShowEntryOnOwner(const Row& row)
{
    if (auto* dest = dynamic_cast<ModulationDragDest*>(GetOwnerComp()))
        dest->ShowModulation(row.record.amountId,
                             row.record.hasActivation ? std::optional<int>(row.record.activationId)
                                                      : std::nullopt,
                             row.colour, IsSourceBipolar(row.record.source));
}

void SourceEditorBase::ClearOwnerDisplay()
{
    if (auto* dest = dynamic_cast<ModulationDragDest*>(GetOwnerComp()))
        dest->HideModulation();
}

void SourceEditorBase::setVisible(bool visible)
{
    for (unsigned int s = 0; s < nbSrc; ++s)
        mSrcIsEdited(visible && !IsSourceFree(static_cast<int>(s)) ? 1 : 0, static_cast<int>(s));
    IModulationEditor::setVisible(visible);
}

void SourceEditorBase::Hide()
{
    setVisible(false);
    previewFlag = false;
    if (!mSidechainKnobs.empty() && GetOwnerComp() != nullptr)
        CleanUpSidechains();
}

void SourceEditorBase::CleanUpSidechains()
{
    const std::vector<Row> rows = mRows;
    for (const Row& row : rows)
        if (row.record.hasSidechain)
            CleanUpSidechain(row.record.source, GetOwnerIndex());
}

void SourceEditorBase::EmitHoveredAssignment()
{
    for (unsigned int s = 0; s < srcLimit; ++s)
    {
        const bool flag = s == mHoveredSource || (mSidechainValid && s == mHoveredSidechainSource);
        mSrcAssignedToCurrentDst(flag ? 1 : 0, static_cast<int>(s));
    }
}

void SourceEditorBase::timerCallback(int timerId)
{
    if (timerId == kOpenTimer || timerId == kCloseTimer)
    {
        IModulationEditor::timerCallback(timerId);
        return;
    }
    stopTimer(timerId);
    if (timerId == kHoverSignalTimer)
    {
        EmitHoveredAssignment();
        mOneAmountIsHovered(1);
    }
    else if (timerId == kLeftSignalTimer)
        mOneAmountIsHovered(0);
    else if (timerId == kShowEntryTimer && mHoveredRow.has_value() && *mHoveredRow < mRows.size())
        ShowEntryOnOwner(mRows[*mHoveredRow]);
}

void SourceEditorBase::OnMouseEnterGroup(const juce::MouseEvent& event)
{
    IModulationEditor::OnMouseEnterGroup(event);
    startTimer(kHoverSignalTimer, kSignalDelayMs);
}

void SourceEditorBase::OnMouseExitGroup(const juce::MouseEvent& event)
{
    SetHovered(false);
    if (!IsOverOwnerBounds(event))
    {
        if (isTimerRunning(kOpenTimer))
            stopTimer(kOpenTimer);
        startTimer(kCloseTimer, kCloseDelayMs);
    }
    stopTimer(kHoverSignalTimer);
    startTimer(kLeftSignalTimer, kSignalDelayMs);
    CleanUpSidechains();
}

int SourceEditorBase::RowOfKnob(const SmartComponent* component) const
{
    for (std::size_t i = 0; i < mRows.size(); ++i)
        if ((i < mAmountKnobs.size() && mAmountKnobs[i] == component) ||
            (i < mSidechainKnobs.size() && mSidechainKnobs[i] == component))
            return static_cast<int>(i);
    return -1;
}

void SourceEditorBase::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&)
{
    const int index = RowOfKnob(component);
    if (index < 0 || GetOwnerComp() == nullptr)
        return;
    startTimer(kShowEntryTimer, kSignalDelayMs);
    const Row& row = mRows[static_cast<std::size_t>(index)];
    mHoveredRow = static_cast<std::size_t>(index);
    mHoveredSource = row.record.source;
    mHoveredSidechainSource = row.record.sidechainSource;
    mSidechainValid = !mSidechainKnobs.empty() && row.record.hasSidechain;
    EmitHoveredAssignment();
    mOneAmountIsHovered(1);
    mEditedModAmountId(row.record.amountId, GetOwnerIndex());
    mEditedModAmountDestId(1, GetOwnerIndex());
    mEditedModAmountSrc(row.record.source);
}

void SourceEditorBase::onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent&)
{
    if (RowOfKnob(component) < 0)
        return;
    mEditedModAmountDestId(0, GetOwnerIndex());
    ClearOwnerDisplay();
    stopTimer(kShowEntryTimer);
    mHoveredRow.reset();
    mSidechainValid = false;
}

bool SourceEditorBase::isInterestedInDragSource(const SourceDetails& details)
{
    return dynamic_cast<IDragSource*>(details.sourceComponent.get()) != nullptr;
}

void SourceEditorBase::itemDragExit(const SourceDetails& details)
{
    auto* source = dynamic_cast<IDragSource*>(details.sourceComponent.get());
    if (source != nullptr && source->IsDragOver(*this))
        return;
    OwnerComp* owner = GetOwnerComp();
    if (source != nullptr && owner != nullptr && source->IsDragOver(owner->GetComponent()))
    {
        keepLayout = false;
        OpenForOwner();
        return;
    }
    Hide();
}

void SourceEditorBase::itemDropped(const SourceDetails& details)
{
    auto* source = dynamic_cast<IDragSource*>(details.sourceComponent.get());
    if (source != nullptr && GetOwnerComp() != nullptr)
        return CommitDrop(source->GetSourceIndex());
    RefreshColours();
    previewFlag = false;
}

void SourceEditorBase::CommitDrop(int source)
{
    previewFlag = false;
    keepLayout = false;
    editedAmount.reset();
    RefreshEntries();
    if (GetOwnerComp() != nullptr && IsSourceFree(source))
        AssignSource(source, GetOwnerIndex());
    RefreshEntries();
    OpenForOwner();
    RefreshColours();
    ClearOwnerDisplay();
}

} // namespace Quenmar::JuceQuenmarLib
