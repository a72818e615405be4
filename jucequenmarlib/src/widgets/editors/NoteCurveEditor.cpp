#include "widgets/editors/NoteCurveEditor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/ScaledAlpha.h"
#include "log/LogHelpers.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr float kNoteStep = 0.007874016f;
constexpr int kOctave = 12;
constexpr int kLastOctaveNote = 120;
constexpr int kFirstOctaveNumber = -2;
constexpr float kLabelHeight = 0.05f;
constexpr float kLabelX = 0.01f;
constexpr float kLabelY = 0.87f;
constexpr float kLabelBox = 0.083f;
constexpr float kDash[] = {2.0f, 2.0f};
constexpr int kColumnHalfWidth = 4;
constexpr float kColumnAlphaScale = 0.0001f;
constexpr const char* kCorrupted = "Note curve editor : corrupted preset data";

/// The curve shown before any parameter is read: a rising diagonal.
NoteCurveRecord DefaultRecord()
{
    NoteCurveRecord record;
    record.count = NoteCurveRecord::kMinPoints;
    record.x[1] = 1.0f;
    record.y[0] = 1.0f;
    return record;
}
} // namespace

NoteCurveEditor::NoteCurveEditor(const std::string& name,
                                 DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<int>& ids)
    : IMultiPointEnvelopeEditor(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mIds(ids), mModel(DefaultRecord())
{
    SetBipolar(true);
    SetConstrainedLastPoint(true);
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
}

NoteCurveEditor::~NoteCurveEditor()
{
    stopTimer();
}

std::unique_ptr<SmartComponent> NoteCurveEditor::Create(const rapidxml::xml_node<>& node,
                                                        const std::string& name,
                                                        DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    std::vector<int> ids = binding.ListOrMainId();
    auto editor = std::make_unique<NoteCurveEditor>(name, shared.GetParamControllerGenerator(), ids);
    editor->BindParameters(node, shared);
    return editor;
}

void NoteCurveEditor::BindParameters(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared)
{
    ReadEnvelopeAttributes(node, shared);
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    if (const XMLUtils::Attribute* send = XMLUtils::FindAttribute("send-to-processor", &node, style))
        mSendToProcessor = XMLUtils::Detail::Evaluate(send, shared.GetDoubleConstants()) >= 1.0;
    const std::size_t needed = static_cast<std::size_t>(mSendToProcessor ? kTableIndex + 1 : kCurveIndex + 1);
    if (mIds.size() < needed)
        QUENMAR_THROW("Note curve editor - Wrong number of parameters");
    // The stored bytes come from presets and hosts: they are checked as any received record.
    const auto [bytes, size] = GetParameterController(mIds[kCurveIndex]).GetDataValue();
    ConsumeGuiData(bytes, size);
}

bool NoteCurveEditor::ConsumeGuiData(const std::uint8_t* bytes, std::size_t size)
{
    NoteCurveRecord record;
    const NoteCurveRecord::Status status = NoteCurveRecord::Parse(bytes, size, record);
    if (status == NoteCurveRecord::Status::Refused)
    {
        QUENMAR_LOG("preset", LogLevel::Error,
                    std::string(kCorrupted) + " (" + std::to_string(size) + " bytes, record refused)");
        return false;
    }
    if (status == NoteCurveRecord::Status::RepairedCount)
        QUENMAR_LOG("preset", LogLevel::Error, kCorrupted);
    mModel = record;
    RebuildPoints(false);
    return status == NoteCurveRecord::Status::Valid;
}

// ---- The model and its pixels -------------------------------------------------------------------

int NoteCurveEditor::GetNumPoints() const
{
    return static_cast<int>(mModel.count);
}

float NoteCurveEditor::GetPointX(int index) const
{
    return mModel.x.at(static_cast<std::size_t>(index));
}

float NoteCurveEditor::GetPointY(int index) const
{
    return mModel.y.at(static_cast<std::size_t>(index));
}

float NoteCurveEditor::GetSegmentCurve(int index) const
{
    const float m = GetMaxTension();
    if (m == 0.0f || index < 0 || index >= static_cast<int>(mModel.tension.size()))
        return kStraight;
    return (mModel.tension[static_cast<std::size_t>(index)] + m) / (2.0f * m);
}

float NoteCurveEditor::PixelToNormX(int x, int /*previous*/) const
{
    return static_cast<float>(x) / static_cast<float>(std::max(1, getWidth()));
}

float NoteCurveEditor::PixelToNormY(int pixel) const
{
    // The centres keep half a point from the edges.
    const int m = GetPointSize();
    return static_cast<float>(pixel - m / 2) / static_cast<float>(std::max(1, getHeight() - m));
}

int NoteCurveEditor::GetPointPixelX(int index) const
{
    if (index < 0 || index >= GetPointCount())
        return 0;
    return static_cast<int>(static_cast<float>(getWidth()) * PointX(index));
}

int NoteCurveEditor::GetPointPixelY(int index) const
{
    if (index < 0 || index >= GetPointCount())
        return 0;
    // The centres keep half a point from the edges.
    const int m = GetPointSize();
    return static_cast<int>(static_cast<float>(m / 2) + static_cast<float>(getHeight() - m) * PointY(index));
}

NoteCurveRecord NoteCurveEditor::BuildRecord() const
{
    NoteCurveRecord record;
    record.count = static_cast<std::uint32_t>(GetPointCount());
    const float m = GetMaxTension();
    for (int i = 0; i < GetPointCount() && i < static_cast<int>(NoteCurveRecord::kMaxPoints); ++i)
    {
        record.x[static_cast<std::size_t>(i)] = PointX(i);
        record.y[static_cast<std::size_t>(i)] = PointY(i);
        if (i < GetSegmentCount())
            record.tension[static_cast<std::size_t>(i)] = 2.0f * m * SegmentCurve(i) - m;
    }
    return record;
}

void NoteCurveEditor::SendPoint(int /*index*/)
{
    WriteRecord();
}

void NoteCurveEditor::SendNumPoints()
{
    WriteRecord();
}

void NoteCurveEditor::SendSegmentCurve(int /*segment*/)
{
    WriteRecord();
}

void NoteCurveEditor::OnPointAdded(int /*index*/)
{
    WriteRecord();
}

void NoteCurveEditor::OnPointRemoved(int /*index*/)
{
    WriteRecord();
}

void NoteCurveEditor::SendAllFrom(int /*index*/)
{
    WriteRecord();
}

void NoteCurveEditor::WriteRecord()
{
    mModel = BuildRecord();
    SetParamDataValue(mIds[kCurveIndex], mModel.Serialize(), false);
    if (GetPointCount() < kMinPoints || !mSendToProcessor)
        return;
    const std::array<float, NoteCurveRecord::kNoteCount> table = mModel.SampleTable(GetMaxTension());
    std::vector<std::uint8_t> bytes(sizeof(float) * table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &table[i], sizeof bits);
        for (std::size_t b = 0; b < sizeof bits; ++b)
            bytes[i * sizeof bits + b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
    SetParamDataValue(mIds[kTableIndex], bytes, false);
}

void NoteCurveEditor::EmitPointMoved(int index)
{
    if (index >= GetPointCount())
        return;
    // The bends on both sides of the moved point follow it.
    UpdateSegmentHandlesFrom(std::max(index - 1, 0));
    IMultiPointEnvelopeEditor::EmitPointMoved(index);
}

// ---- Parameters and activity --------------------------------------------------------------------

void NoteCurveEditor::UpdateViewFromModel(int paramId)
{
    if (mIds.size() > kCurveIndex && paramId == mIds[kCurveIndex])
    {
        const auto [bytes, size] = GetParameterController(paramId).GetDataValue();
        ConsumeGuiData(bytes, size);
        return;
    }
    if (mIds.size() > kTableIndex && paramId == mIds[kTableIndex])
        return;
    const auto end = mIds.begin() + std::min<std::size_t>(mIds.size(), kNoteCount);
    const auto found = std::find(mIds.begin(), end, paramId);
    if (found == end)
        return;
    const float value = GetParameterController(paramId).GetValue();
    if (value == 0.0f)
        return;
    const auto note = static_cast<std::size_t>(found - mIds.begin());
    mHeights[note] = static_cast<int>(value * static_cast<float>(getHeight()));
    mLevels[note] = kFullLevel;
    if (!isTimerRunning())
        startTimer(kTickMs);
    repaint();
}

void NoteCurveEditor::Tick()
{
    bool any = false;
    for (int& level : mLevels)
    {
        if (level <= kFullLevel)
            level = std::max(0, level - 1);
        any = any || level > 0;
    }
    if (!any)
        stopTimer();
    repaint();
}

// ---- Painting -----------------------------------------------------------------------------------

int NoteCurveEditor::NoteX(int note) const
{
    return static_cast<int>(
        std::floor(static_cast<float>(getWidth()) * static_cast<float>(note) * kNoteStep));
}

std::string NoteCurveEditor::OctaveLabel(int note)
{
    return "C" + std::to_string(note / kOctave + kFirstOctaveNumber);
}

std::uint8_t NoteCurveEditor::ColumnAlpha(int offset, int level)
{
    const float strength = static_cast<float>((5 - std::abs(offset)) * level);
    const float value = strength * strength * kColumnAlphaScale;
    if (value >= 1.0f)
        return 255;
    if (value <= 0.0f)
        return 0;
    return static_cast<std::uint8_t>(juce::roundToInt(value * 255.0f));
}

void NoteCurveEditor::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    const int h = getHeight();
    const int w = getWidth();
    const juce::Colour segment = GetSegmentColour();
    const juce::Colour grid = ScaleAlpha(segment, 0.5f, AlphaHalves::ToEven);
    juce::Font font = GetTextPart().GetFont();
    font.setHeight(kLabelHeight * static_cast<float>(h));
    for (int note = 0; note <= kLastOctaveNote; note += kOctave)
    {
        const int x = NoteX(note);
        if (note > 0)
        {
            g.setColour(grid);
            g.drawDashedLine(
                juce::Line<float>(static_cast<float>(x), 0.0f, static_cast<float>(x), static_cast<float>(h)),
                kDash, 2, 1.0f);
        }
        g.setColour(GetTextPart().GetColour());
        g.setFont(font);
        const int box = static_cast<int>(kLabelBox * static_cast<float>(h));
        g.drawText(
            OctaveLabel(note),
            juce::Rectangle<int>(static_cast<int>(kLabelX * static_cast<float>(w) + static_cast<float>(x)),
                                 static_cast<int>(kLabelY * static_cast<float>(h)), box, box),
            juce::Justification::bottomLeft, false);
    }

    for (int note = 0; note < kNoteCount; ++note)
    {
        const int level = mLevels[static_cast<std::size_t>(note)];
        if (level <= 0)
            continue;
        const int c = NoteX(note);
        const float top = static_cast<float>(h - mHeights[static_cast<std::size_t>(note)]) + 0.5f;
        for (int k = -kColumnHalfWidth; k <= kColumnHalfWidth; ++k)
        {
            const juce::Colour colour = segment.withAlpha(ColumnAlpha(k, level));
            const float column = static_cast<float>(c + k);
            if (top < static_cast<float>(h))
            {
                g.setColour(colour);
                g.fillRect(juce::Rectangle<float>(column, top, 1.0f, static_cast<float>(h) - top));
            }
            if (top > 0.0f)
            {
                g.setGradientFill(
                    juce::ColourGradient(colour, column, top, colour.withAlpha(0.0f), column, 0.0f, false));
                g.fillRect(juce::Rectangle<float>(column, 0.0f, 1.0f, top));
            }
        }
    }
    PaintCurve(g);
}

} // namespace Quenmar::JuceQuenmarLib
