#include "widgets/mcb/MCBSeparator.h"

#include <cmath>

#include "DeclarativeCore/SShared.h"
#include "MultiColumnBrowser/MCBItemLooks.h"
#include "Utils/XMLUtils.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kListNamesAttribute = "list-names";
constexpr const char* kIsVerticalAttribute = "is-vertical";
constexpr const char* kListNameSeparators = ";";
constexpr const char* kCopyName = "tmp";
constexpr const char* kBgImage = "bg-image";

int Scaled(float length, float scale)
{
    return static_cast<int>(std::floor(length * scale));
}

} // namespace

MCBSeparator::MCBSeparator(const std::string& name) : SmartComponent(name) {}

std::unique_ptr<MCBSeparator> MCBSeparator::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    auto separator = std::make_unique<MCBSeparator>(name);
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    separator->mListNames = shared.GetAttributeAsList(&node, style, kListNamesAttribute, kListNameSeparators);
    if (separator->mListNames.empty())
        QUENMAR_LOG("GUI", LogLevel::Debug,
                    std::string("Mandatory attribute ") + kListNamesAttribute +
                        " not found or is empty for component : " + name);
    separator->mIsVertical =
        XMLUtils::GetBoolAttribute(kIsVerticalAttribute, &node, style, false, shared.GetDoubleConstants());
    return separator;
}

std::unique_ptr<MCBSeparator> MCBSeparator::CopyOf(const MCBSeparator& separatorTemplate)
{
    auto copy = std::make_unique<MCBSeparator>(kCopyName);
    copy->mListNames = separatorTemplate.mListNames;
    copy->mIsVertical = separatorTemplate.mIsVertical;
    // Lengths are copied as the template's pixels: the copy reads them at the same scale.
    copy->ShareGuiScale(IDrawable::FindScaleSource(&separatorTemplate));
    copy->CopyAttributes(separatorTemplate);
    copy->setBounds(separatorTemplate.getBounds());
    return copy;
}

void MCBSeparator::InitFromSeparator(const MCBSeparator& separatorTemplate, long index, int rowHeight,
                                     int rowWidth, int perLine, int rowGap)
{
    mIsVertical = separatorTemplate.mIsVertical;
    mSeparatorIndex = index;
    const ADrawable& looks = separatorTemplate.GetMainDrawable();
    GetMainDrawable().SetBorderSides(looks.GetBorderSides());
    GetMainDrawable().GetBackground().SetColour(looks.GetBackground().GetColour());
    GetMainDrawable().GetBorderPart().SetColour(looks.GetBorderPart().GetColour());
    GetMainDrawable().GetBackground().SetUseGradient(looks.GetBackground().GetUseGradient());
    GetMainDrawable().GetBackground().SetGradient(looks.GetBackground().GetGradient());
    if (separatorTemplate.HasImage(kBgImage))
        SetImagePath(kBgImage, separatorTemplate.GetImagePath(kBgImage), 0);
    GetMainDrawable().GetTextPart().SetFont(looks.GetTextPart().GetFont());
    GetMainDrawable().GetTextPart().SetColour(looks.GetTextPart().GetColour());
    const juce::Colour hover = separatorTemplate.GetHoverDrawable().GetBackground().GetColour();
    GetHoverDrawable().GetBackground().SetColour(hover);
    // Only a separator with a hover colour has anything to show under the mouse.
    SetRepaintsOnMouseActivity(!hover.isTransparent());
    setName(index == -1 ? separatorTemplate.getName()
                        : separatorTemplate.getName() + "_" + juce::String(static_cast<juce::int64>(index)));

    const float scale = GetComponentScale();
    const auto area = separatorTemplate.getBounds().toFloat();
    const int x = Scaled(area.getX(), scale);
    const int y = Scaled(area.getY(), scale);
    const int width = Scaled(area.getWidth(), scale);
    const int height = Scaled(area.getHeight(), scale);
    if (perLine == 0)
    {
        setBounds(x, y, width, height);
        return;
    }
    if (perLine == 1)
    {
        setBounds(x, static_cast<int>((index + 1) * rowHeight + index * height), width, height);
        return;
    }
    const long line = (index + 1) / perLine;
    const long column = (index + 1) % perLine;
    if (mIsVertical)
    {
        // Beside the two rows it separates, at the height the list gives row `index`.
        const MultiColumnBrowser::MCBItemLooks::Bounds row = MultiColumnBrowser::MCBItemLooks::LayoutRow(
            {0, 0, rowWidth, rowHeight}, 1.0f, static_cast<int>(index), perLine, 0.0f,
            static_cast<float>(rowGap));
        setBounds(static_cast<int>((x + rowWidth) * (column == 0 ? perLine - 1 : column)), row.mY, width,
                  height);
    }
    else
    {
        setBounds(x, static_cast<int>((y + rowHeight) * line), width, height);
    }
}

} // namespace Quenmar::JuceQuenmarLib
