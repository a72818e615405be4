#include "widgets/steproll/PianoRuler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/ADrawable.h"
#include "graphics/AColour.h"
#include "widgets/steproll/PianoRoll.h"
#include "widgets/viewport/ZoomableComponent.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr int kPitchC = 0;
constexpr int kPitchF = 5;
/// The hovered label is drawn at 80 % opacity.
constexpr juce::uint8 kHoveredLabelAlpha = 204;
/// Each pixel of horizontal drag zooms by one percent.
constexpr float kZoomPerPixel = 0.01f;
constexpr const char* kHoveredNoteSlot = "SetHoveredNote";
} // namespace

PianoRuler::PianoRuler(const std::string& name) : SmartComponent(name)
{
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

std::unique_ptr<SmartComponent> PianoRuler::Create(const rapidxml::xml_node<>& /*node*/,
                                                   const std::string& name,
                                                   DeclarativeUI::SShared& /*shared*/)
{
    return std::make_unique<PianoRuler>(name);
}

void PianoRuler::ReadCustomAttributes(const Node* node, const Node* style,
                                      const DeclarativeUI::SShared& shared)
{
    SetSharedRegistry(&shared);
    const auto& constants = shared.GetDoubleConstants();
    mZoomableName = shared.ResolveConstants(XMLUtils::GetStringAttribute("zoomable-comp", node, style, ""));
    mLowestNote = XMLUtils::GetIntAttributeWithMax("minimum-midi-note", node, style, mLowestNote, constants,
                                                   std::numeric_limits<int>::max());
    mNoteCount = XMLUtils::GetIntAttributeWithMax("nb-notes", node, style, mNoteCount, constants,
                                                  std::numeric_limits<int>::max());
    mMaxZoom = XMLUtils::GetFloatAttributeWithMax("max-zoom", node, style, mMaxZoom, constants,
                                                  std::numeric_limits<float>::max());
    if (const auto* black = XMLUtils::FindAttribute("black-keys-color", node, style))
        mBlackKeyColour = AColour::ParseColour(shared, black->value());
    if (const auto* white = XMLUtils::FindAttribute("white-keys-color", node, style))
        mWhiteKeyColour = AColour::ParseColour(shared, white->value());
}

bool PianoRuler::CreateSlot(const std::string& name)
{
    if (name != kHoveredNoteSlot)
        return SmartComponent::CreateSlot(name);
    RegisterSlot<int>(kHoveredNoteSlot, std::function<void(int)>([this](int note) { SetHoveredNote(note); }));
    return true;
}

void PianoRuler::FindZoomable(const DeclarativeUI::SShared& shared)
{
    mZoomable = shared.GetRequiredComponentAs<ZoomableComponent>(mZoomableName, getName().toStdString(), "");
}

void PianoRuler::InitAfterAllGUILoaded()
{
    if (const DeclarativeUI::SShared* shared = GetSharedRegistry())
        FindZoomable(*shared);
}

void PianoRuler::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    repaint();
}

void PianoRuler::SetHoveredNote(int note)
{
    mHoveredNote = note < 0 ? kNoNote : note;
    repaint();
}

std::string PianoRuler::Label(int note)
{
    return PianoRoll::NoteName(note);
}

float PianoRuler::KeyHeight() const
{
    return mNoteCount <= 0 ? 0.0f : static_cast<float>(getHeight()) / static_cast<float>(mNoteCount);
}

juce::Rectangle<int> PianoRuler::LabelBox(const juce::Font& font, int y, const std::string& label) const
{
    const int th = juce::roundToInt(font.getHeight());
    juce::ignoreUnused(label);
    return {0, y - th - 1, getWidth() / 2, th + 1};
}

void PianoRuler::PaintBackground(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const float keyH = KeyHeight();
    for (int row = 0; row < mNoteCount; ++row)
    {
        g.setColour(DeclarativeUI::IsBlackKeyNote(NoteOfRow(row)) ? mBlackKeyColour : mWhiteKeyColour);
        g.fillRect(juce::Rectangle<float>(w / 2.0f, static_cast<float>(row) * keyH, w - w / 2.0f, keyH));
    }
    ADrawable& look = GetCurrentDrawable();
    const juce::Font font = look.GetTextPart().GetFont();
    const juce::Colour textColour = look.GetTextPart().GetColour();
    const juce::Colour borderColour = look.GetBorderPart().GetColour();
    const int th = juce::roundToInt(font.getHeight());
    g.setFont(font);
    juce::Rectangle<int> hoveredBox;
    if (mHoveredNote >= 0)
    {
        const int y0 = juce::roundToInt(static_cast<float>(mLowestNote - mHoveredNote + mNoteCount) * keyH);
        hoveredBox = LabelBox(font, y0, Label(mHoveredNote));
        g.setColour(textColour.withAlpha(kHoveredLabelAlpha));
        g.drawText(Label(mHoveredNote), hoveredBox, juce::Justification::centredBottom, false);
        g.setColour(borderColour);
        g.fillRect(0, y0, getWidth(), 1);
    }
    const int halfX = static_cast<int>(w / 2.0f);
    for (int i = 0; i <= mNoteCount; ++i)
    {
        const int k = mLowestNote + mNoteCount - i;
        const int y = juce::roundToInt(static_cast<float>(i) * keyH);
        const int pitch = DeclarativeUI::PitchClassOf(k);
        if (pitch == kPitchF)
        {
            g.setColour(borderColour);
            g.fillRect(halfX, y, getWidth() - halfX, 1);
        }
        else if (pitch == kPitchC)
        {
            const std::string label = Label(k);
            const juce::Rectangle<int> textBox(0, y - th - 1, font.getStringWidth(label), th + 1);
            g.setColour(borderColour);
            if (!hoveredBox.isEmpty() && textBox.intersects(hoveredBox))
            {
                g.fillRect(halfX, y, getWidth() - halfX, 1);
                continue;
            }
            g.setColour(textColour);
            g.drawText(label, LabelBox(font, y, label), juce::Justification::centredBottom, false);
            g.setColour(borderColour);
            g.fillRect(0, y, getWidth(), 1);
        }
    }
}

void PianoRuler::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    const juce::Point<int> screen = localPointToGlobal(event.position).roundToInt();
    mLastX = screen.x;
    mLastY = screen.y;
}

void PianoRuler::mouseDrag(const juce::MouseEvent& event)
{
    SmartComponent::mouseDrag(event);
    const juce::Point<int> screen = localPointToGlobal(event.position).roundToInt();
    const int dx = mLastX - screen.x;
    const int dy = screen.y - mLastY;
    mLastX = screen.x;
    mLastY = screen.y;
    if (mZoomable == nullptr)
        return;
    if (std::abs(dy) >= std::abs(dx))
    {
        mZoomable->ScrollBy(ZoomableComponent::kVertical, dy);
        return;
    }
    juce::Component* content = mZoomable->GetAttached();
    if (content == nullptr || content->getHeight() <= 0)
        return;
    int baseHeight = content->getHeight();
    if (auto* smart = dynamic_cast<SmartComponent*>(content);
        smart != nullptr && smart->mDeclaredBounds.getHeight() > 0)
        baseHeight = smart->mDeclaredBounds.getHeight();
    const float limit = GetComponentScale() * static_cast<float>(baseHeight) * mMaxZoom /
                        static_cast<float>(content->getHeight());
    const float factor = std::min(limit, 1.0f - static_cast<float>(dx) * kZoomPerPixel);
    const juce::Point<int> pointer = event.getPosition();
    mZoomable->ZoomAt(ZoomableComponent::kVertical, factor, {pointer.x, content->getY() + pointer.y});
}

} // namespace Quenmar::JuceQuenmarLib
