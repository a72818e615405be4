#include "widgets/displays2/MatrixLine.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "log/CLog.h"
#include "widgets/ParameterWidgetBinding.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr int kDefaultColumns = 24;
constexpr float kGridThicknessPerHeight = 0.005f;
constexpr int kAutomaticBase = 0;

std::string Resolved(DeclarativeUI::SShared& shared, const rapidxml::xml_node<>& node,
                     const rapidxml::xml_node<>* style, const char* name)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, style);
    return attribute == nullptr ? std::string() : shared.ResolveConstants(attribute->value());
}

juce::Colour ReadColour(DeclarativeUI::SShared& shared, const rapidxml::xml_node<>& node, const char* name)
{
    const auto* attribute = node.first_attribute(name);
    return attribute == nullptr ? juce::Colour() : AColour::ParseColour(shared, attribute->value());
}
} // namespace

MatrixLine::MatrixLine(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       int paramId, const MatrixLineAttributes& attributes)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramId, this), mParamId(paramId), mMask(attributes.mask),
      mNbColumns(attributes.nbColumns), mMouseToParent(attributes.mouseToParent)
{
}

MatrixLineAttributes MatrixLine::ReadAttributes(const rapidxml::xml_node<>& node, const std::string& name,
                                                DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    MatrixLineAttributes attributes;
    const std::string prefix = Resolved(shared, node, style, "img-path");
    if (!prefix.empty())
    {
        attributes.onImage = prefix + "On.png";
        attributes.offImage = prefix + "Off.png";
    }
    if (const std::string on = Resolved(shared, node, style, kOnKey); !on.empty())
        attributes.onImage = on;
    if (const std::string off = Resolved(shared, node, style, kOffKey); !off.empty())
        attributes.offImage = off;
    attributes.nbColumns = kDefaultColumns;
    if (const auto* columns = node.first_attribute("nb-column"))
        attributes.nbColumns = std::atoi(columns->value());
    // One column has no column step, and the bit field holds 24 columns.
    if (attributes.nbColumns < 2 || attributes.nbColumns > kMaxColumns)
        QUENMAR_THROW("matrixline " + name + ": nb-column must lie in 2..24.");
    const std::string maskText = Resolved(shared, node, style, "mask");
    const unsigned long parsed = std::strtoul(maskText.c_str(), nullptr, kAutomaticBase);
    if (parsed == 0)
        CLog::GetInstance().Log("description", LogLevel::Warning, "unknown mask :", maskText);
    const int unused = kMaxColumns - attributes.nbColumns;
    constexpr std::uint32_t kBits24 = 0xFFFFFFu;
    attributes.mask = ((static_cast<std::uint32_t>(parsed) << unused) & kBits24) >> unused;
    attributes.mouseToParent =
        XMLUtils::GetBoolAttribute("mouse-to-parent", &node, style, true, shared.GetDoubleConstants());
    return attributes;
}

std::unique_ptr<SmartComponent> MatrixLine::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    const MatrixLineAttributes attributes = ReadAttributes(node, name, shared);
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    auto line =
        std::make_unique<MatrixLine>(name, shared.GetParamControllerGenerator(), binding.id, attributes);
    line->mLastValue = line->CurrentBits();
    const std::pair<const char*, const std::string*> images[] = {{kOnKey, &attributes.onImage},
                                                                 {kOffKey, &attributes.offImage}};
    for (const auto& [key, image] : images)
        if (!image->empty() && !line->SetImagePath(key, *image, 0))
            QUENMAR_THROW("Can't find image " + *image + " for matrixline " + name);
    ParameterWidgetBinding::Bind(node, name, shared, binding, *line, *line, *line, nullptr, false);
    return line;
}

int MatrixLine::CurrentBits() const
{
    return HasControllers() ? static_cast<int>(GetParameterController(mParamId).GetValue()) : 0;
}

void MatrixLine::UpdateViewFromModel(int /*paramId*/)
{
    repaint();
}

void MatrixLine::LayoutChildren()
{
    mCellSize = getHeight();
    mHalfCell = getHeight() / 2;
    mColumnStep = static_cast<float>(getWidth() - 2 * mHalfCell) / static_cast<float>(mNbColumns - 1);
    repaint();
}

void MatrixLine::PaintBackground(juce::Graphics& g)
{
    const int bits = CurrentBits();
    for (int i = 0; i < mNbColumns; ++i)
        if ((mMask >> i) & 1u)
            DrawCell(g, static_cast<int>(static_cast<float>(i) * mColumnStep), ((bits >> i) & 1) != 0);
}

void MatrixLine::DrawCell(juce::Graphics& g, int x, bool on)
{
    const char* key = on ? kOnKey : kOffKey;
    if (!HasImage(key))
        return;
    const juce::Image image = GetImage(key);
    const int w = x + mCellSize > getWidth() ? getWidth() - x : mCellSize;
    g.drawImage(image, x, 0, w, mCellSize, 0, 0, image.getWidth(), image.getHeight());
}

int MatrixLine::ColumnAt(float x) const
{
    if (!(mColumnStep > 0.0f))
        return -1;
    const int column = static_cast<int>((static_cast<float>(mCellSize / 4) + x) / mColumnStep);
    return column >= 0 && column < mNbColumns ? column : -1;
}

void MatrixLine::mouseDown(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    const int column = ColumnAt(event.position.x);
    if (column >= 0 && ((mMask >> column) & 1u) && HasControllers())
    {
        mLastValue = CurrentBits() ^ (1 << column);
        for (std::size_t i = 0; i < GetEntryCount(); ++i)
            if (GetEntry(i).controller != nullptr)
                GetEntry(i).controller->SetValue(static_cast<float>(mLastValue), true);
    }
    SmartComponent::mouseDown(event);
}

void MatrixLine::mouseMove(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    SmartComponent::mouseMove(event);
}

void MatrixLine::mouseEnter(const juce::MouseEvent& event)
{
    if (mMouseToParent)
        SmartComponent::mouseEnter(event);
}

void MatrixLine::mouseExit(const juce::MouseEvent& event)
{
    if (mMouseToParent)
        SmartComponent::mouseExit(event);
}

void MatrixLine::UpdateAfterChildrenLoading()
{
    if (!mMouseToParent)
        return;
    if (auto* listener = dynamic_cast<DeclarativeUI::ISmartComponentListener*>(getParentComponent()))
        AddListener(listener);
}

MatrixHighlight::MatrixHighlight(const std::string& name, int nbColumns, juce::Colour gridColour,
                                 juce::Colour highlightColour)
    : SmartComponent(name), ISmartComponentListener(name), mNbColumns(nbColumns), mGridColour(gridColour),
      mHighlightColour(highlightColour)
{
}

std::unique_ptr<SmartComponent> MatrixHighlight::Create(const rapidxml::xml_node<>& node,
                                                        const std::string& name,
                                                        DeclarativeUI::SShared& shared)
{
    int columns = 0;
    if (const auto* attribute = node.first_attribute("columns"))
        columns = std::atoi(attribute->value());
    if (columns == 1 || columns < 0 || columns > MatrixLine::kMaxColumns)
        QUENMAR_THROW("matrixhighlight " + name + ": columns must be 0 or lie in 2..24.");
    return std::make_unique<MatrixHighlight>(name, columns, ReadColour(shared, node, "color"),
                                             ReadColour(shared, node, "hl-color"));
}

void MatrixHighlight::UpdateAfterChildrenLoading()
{
    mNbRows = static_cast<int>(GetSmartChildCount());
    mRowY.assign(static_cast<std::size_t>(mNbRows), 0);
    LayoutChildren();
}

void MatrixHighlight::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (getNumChildComponents() == 0 || mNbColumns < 2)
        return;
    const juce::Component* first = getChildComponent(0);
    mFirstX = first->getX();
    mCellSize = first->getHeight();
    mHalfCell = mCellSize / 2;
    mColumnStep = static_cast<float>(getWidth() - mCellSize) / static_cast<float>(mNbColumns - 1);
    mRowY.resize(static_cast<std::size_t>(getNumChildComponents()));
    for (int i = 0; i < getNumChildComponents(); ++i)
        mRowY[static_cast<std::size_t>(i)] = getChildComponent(i)->getY();
    mColumnX.resize(static_cast<std::size_t>(mNbColumns));
    for (int i = 0; i < mNbColumns; ++i)
        mColumnX[static_cast<std::size_t>(i)] =
            mCellSize / 2 + static_cast<int>(static_cast<float>(i) * mColumnStep) + mFirstX;
}

void MatrixHighlight::onSmartComponentMouseMove(SmartComponent* row, const juce::MouseEvent& event)
{
    const float tolerance = std::round(mColumnStep) * 0.5f;
    int hot = -1;
    for (std::size_t i = 0; i < mColumnX.size(); ++i)
        if (std::fabs(event.position.x - static_cast<float>(mColumnX[i])) <= tolerance)
        {
            hot = static_cast<int>(i);
            break;
        }
    const int rowY = row != nullptr ? row->getY() : mHotRowY;
    if (hot != mHotColumn || rowY != mHotRowY)
    {
        mHotColumn = hot;
        mHotRowY = rowY;
        repaint();
    }
    SmartComponent::mouseMove(event);
}

void MatrixHighlight::onSmartComponentMouseEnter(SmartComponent* /*row*/, const juce::MouseEvent& /*event*/)
{
    mInside = true;
}

void MatrixHighlight::onSmartComponentMouseExit(SmartComponent* /*row*/, const juce::MouseEvent& /*event*/)
{
    mInside = false;
}

void MatrixHighlight::mouseEnter(const juce::MouseEvent& event)
{
    mInside = true;
    repaint();
    SmartComponent::mouseEnter(event);
}

void MatrixHighlight::mouseExit(const juce::MouseEvent& event)
{
    mInside = false;
    repaint();
    SmartComponent::mouseExit(event);
}

void MatrixHighlight::PaintBackground(juce::Graphics& g)
{
    if (mColumnX.empty() || mRowY.empty())
        return;
    const float t = static_cast<float>(getHeight()) * kGridThicknessPerHeight;
    const float bottom = static_cast<float>(mRowY.back() + mHalfCell);
    const float width = static_cast<float>(getWidth());
    const float rowCentre = static_cast<float>(mCellSize) / 2.0f;
    g.setColour(mGridColour);
    for (int x : mColumnX)
        g.drawLine(static_cast<float>(x), 0.0f, static_cast<float>(x), bottom, t);
    for (int y : mRowY)
        g.drawLine(0.0f, static_cast<float>(y) + rowCentre, width, static_cast<float>(y) + rowCentre, t);
    g.setColour(mInside ? mHighlightColour : juce::Colours::transparentWhite);
    if (mHotColumn >= 0 && mHotColumn < static_cast<int>(mColumnX.size()))
    {
        const auto x = static_cast<float>(mColumnX[static_cast<std::size_t>(mHotColumn)]);
        g.drawLine(x, 0.0f, x, bottom, 2.0f * t);
    }
    const float y = rowCentre + static_cast<float>(mHotRowY);
    g.drawLine(0.0f, y, width, y, 2.0f * t);
}

} // namespace Quenmar::JuceQuenmarLib
