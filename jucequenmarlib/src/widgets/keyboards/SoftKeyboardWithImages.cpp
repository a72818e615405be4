#include "widgets/keyboards/SoftKeyboardWithImages.h"

#include <climits>
#include <memory>

#include "DeclarativeCore/DeclarativeConstants.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "widgets/buttons/IButton.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kBgImage = "bg-image";
constexpr const char* kActiveBgImage = "active-bg-image";

struct ImageAttribute
{
    const char* attribute;
    const char* key;
};
constexpr ImageAttribute kImages[] = {{"white-pressed", SoftKeyboardWithImages::kWhitePressed},
                                      {"white-released", SoftKeyboardWithImages::kWhiteReleased},
                                      {"black-pressed", SoftKeyboardWithImages::kBlackPressed},
                                      {"black-released", SoftKeyboardWithImages::kBlackReleased}};
} // namespace

SoftKeyboardWithImages::SoftKeyboardWithImages(const std::string& name,
                                               DeclarativeUI::IParameterControllerGenerator* generator,
                                               const std::vector<int>& paramIds, int nbKeys)
    : SoftKeyboard(name, generator, paramIds, nbKeys)
{
}

void SoftKeyboardWithImages::ReadExtraAttributes(const rapidxml::xml_node<>& node,
                                                 const DeclarativeUI::SShared& shared)
{
    SoftKeyboard::ReadExtraAttributes(node, shared);
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const std::string name = getName().toStdString();
    for (const ImageAttribute& image : kImages)
        SetImagePath(image.key, XMLUtils::GetRequiredAttribute(shared, image.attribute, &node, style, name),
                     1);
    mWhiteMargin = XMLUtils::GetAttributeWithMax<int>("white-margin", &node, style,
                                                      shared.GetDoubleConstants(), mWhiteMargin, INT_MAX);
}

void SoftKeyboardWithImages::UpdateAfterChildrenLoading()
{
    if (mWhiteTemplate == nullptr || mBlackTemplate == nullptr)
    {
        // No white key at all leaves nothing to divide the width by.
        const int whiteCount = CountWhiteKeys();
        const int whiteWidth = (whiteCount > 0 ? getWidth() / whiteCount : 0) - mWhiteMargin;
        int whiteImageW = 0;
        int whiteImageH = 0;
        int blackImageW = 0;
        int blackImageH = 0;
        GetImageSize(kWhiteReleased, whiteImageW, whiteImageH);
        GetImageSize(kBlackReleased, blackImageW, blackImageH);
        // A missing image counts as size 0; a zero divisor gives a zero size.
        const int blackWidth = whiteImageW > 0 ? blackImageW * whiteWidth / whiteImageW : 0;
        const int blackHeight = whiteImageH > 0 ? getHeight() * blackImageH / whiteImageH : 0;
        MakeTemplate(kWhiteTemplateSuffix, kWhiteReleased, kWhitePressed, whiteWidth, getHeight());
        MakeTemplate(kBlackTemplateSuffix, kBlackReleased, kBlackPressed, blackWidth, blackHeight);
    }
    SoftKeyboard::UpdateAfterChildrenLoading();
}

IButton* SoftKeyboardWithImages::MakeTemplate(const std::string& suffix, const char* releasedKey,
                                              const char* pressedKey, int width, int height)
{
    auto button = std::make_unique<IButton>(getName().toStdString() + suffix);
    button->SetAttribute(kBgImage, AttributeValue(GetImagePath(releasedKey)));
    button->SetAttribute(kActiveBgImage, AttributeValue(GetImagePath(pressedKey)));
    button->SetAttribute(DeclarativeUI::kAttrAlphaHitTest, GetAttribute(DeclarativeUI::kAttrAlphaHitTest));
    button->SetAttribute(DeclarativeUI::kAttrAlphaHitTestThreshold,
                         GetAttribute(DeclarativeUI::kAttrAlphaHitTestThreshold));
    button->setBounds(0, 0, width, height);
    button->setVisible(true);
    IButton* made = button.get();
    addAndMakeVisible(made);
    AddSmartChild(std::move(button));
    return made;
}

} // namespace Quenmar::JuceQuenmarLib
