#include "widgets/cables/EffectPedals.h"

#include <algorithm>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "math/ArithmeticExpression.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kInitCategory = "init";
constexpr const char* kWhere = "Quenmar::JuceQuenmarLib::EffectPedals::UpdateAfterChildrenLoading";
constexpr const char* kBackgroundImage = "bg-image";
constexpr int kNoStompX = 128;
constexpr int kNoStompY = 8;
constexpr int kNoStompDirectX = 30;
constexpr int kOutCableRaise = 12;
constexpr int kPictureMarginW = 20;
constexpr int kPictureMarginH = 10;
constexpr int kEffectX = 10;

std::string Optional(const Node& node, const Node* style, const char* name,
                     const DeclarativeUI::SShared& registry)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, style);
    return attribute == nullptr
               ? std::string()
               : registry.ResolveConstants(std::string(attribute->value(), attribute->value_size()));
}

const Node* RequiredAttributeNode(const Node& node, const Node* style, const char* name,
                                  const std::string& component)
{
    if (XMLUtils::FindAttribute(name, &node, style) == nullptr)
        QUENMAR_THROW((component.empty() ? std::string() : component + ": ") + "Attribute (" + name +
                      ") required not defined");
    return &node;
}

void LogMissing(const std::string& text)
{
    QUENMAR_LOG(kInitCategory, LogLevel::Error, text, kWhere, __LINE__);
}

} // namespace

EffectPedalsConfig EffectPedalsConfig::Read(const Node& node, const std::string& name,
                                            const DeclarativeUI::SShared& registry)
{
    const Node* style = registry.GetPredefinedStyleNode(&node);
    EffectPedalsConfig config;
    if (const std::string in = Optional(node, style, "cable-in-img-path", registry); !in.empty())
        config.inCable = in + "1.png";
    RequiredAttributeNode(node, style, "nb-slots", name);
    config.slotCount = std::stoi(Optional(node, style, "nb-slots", registry));
    RequiredAttributeNode(node, style, "slot-width", name);
    config.slotWidth = static_cast<int>(ArithmeticExpression::Evaluate(
        Optional(node, style, "slot-width", registry), registry.GetDoubleConstants()));
    auto numbered = [&](const char* attribute, int count)
    {
        std::vector<std::string> pictures;
        const std::string stem = Optional(node, style, attribute, registry);
        for (int index = 1; index <= count && !stem.empty(); ++index)
            pictures.push_back(stem + std::to_string(index) + ".png");
        return pictures;
    };
    config.outCables = numbered("cable-out-img-path", config.slotCount);
    config.directOutCables = numbered("cable-direct-out-img-path", config.slotCount);
    config.linkCables = numbered("cable-link-img-path", config.slotCount - 1);
    if (const std::string text = Optional(node, style, "cable-nostomp-img-path", registry); !text.empty())
        config.noStomp = text + ".png";
    if (const std::string text = Optional(node, style, "cable-nostomp-direct-img-path", registry);
        !text.empty())
        config.noStompDirect = text + ".png";
    return config;
}

EffectPedals::EffectPedals(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& ids, const EffectPedalsConfig& config)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mSlotWidth(static_cast<float>(config.slotWidth)),
      mPositions(std::max(static_cast<int>(ids.size()) - 1, 0)), mConfig(config)
{
    if (ids.size() >= 1)
        mOutModeId = ids[0];
    if (ids.size() >= 2)
        mPedalId = ids[1];
    if (ids.size() > 2)
        mSlotIds.assign(ids.begin() + 2, ids.end());
}

std::unique_ptr<DeclarativeUI::SmartComponent> EffectPedals::Create(const Node& node, const std::string& name,
                                                                    DeclarativeUI::SShared& registry)
{
    const EffectPedalsConfig config = EffectPedalsConfig::Read(node, name, registry);
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, registry, "param");
    std::vector<int> ids = binding.ListOrMainId();
    return std::make_unique<EffectPedals>(name, binding.generator, ids, config);
}

int EffectPedals::StepOf(int paramId) const
{
    return GetParameterController(paramId).GetDiscreteIndex();
}

DeclarativeUI::SmartComponent* EffectPedals::GetLinkCable(std::size_t from, std::size_t to) const
{
    if (from >= mLinkCables.size() || to <= from || to - from - 1 >= mLinkCables[from].size())
        return nullptr;
    return mLinkCables[from][to - from - 1];
}

DeclarativeUI::SmartComponent* EffectPedals::MakePicture(const std::string& name, const std::string& picture,
                                                         const char* what)
{
    auto component = std::make_unique<SmartComponent>(name);
    if (picture.empty() || !component->SetImagePath(kBackgroundImage, picture, 0) ||
        !component->GetImage(kBackgroundImage).isValid())
    {
        LogMissing(std::string("There is no background image for the ") + what + " " +
                   (picture.empty() ? name : picture));
        return nullptr;
    }
    SmartComponent* added = AddSmartChild(std::move(component));
    addAndMakeVisible(added);
    return added;
}

void EffectPedals::UpdateAfterChildrenLoading()
{
    for (std::size_t index = 0; index < GetSmartChildCount(); ++index)
    {
        SmartComponent* child = GetSmartChildAt(index);
        const std::string name = child->getName().toStdString();
        if (name.find("Pedal") != std::string::npos)
            mPedals.push_back(child);
        else if (name.find("Effect") != std::string::npos)
            mEffects.push_back(child);
        child->setVisible(false);
        child->setOpaque(true);
    }
    const int width = std::max(getWidth(), 1);
    mSlotWidth /= static_cast<float>(width);
    const std::size_t positions = static_cast<std::size_t>(mPositions);
    mInCables.assign(positions, nullptr);
    mOutCables.assign(positions, nullptr);
    mDirectOutCables.assign(positions, nullptr);
    mLinkCables.assign(positions > 0 ? positions - 1 : 0, {});
    if (mPedals.empty())
    {
        LogMissing("The list of pedals is empty ");
        return;
    }
    const juce::Rectangle<int> pedal = mPedals.front()->getBounds();
    const float f = mSlotWidth;
    const int s = static_cast<int>(static_cast<float>(width) * f);
    const int right = pedal.getRight();
    for (std::size_t n = 0; n < positions; ++n)
    {
        const int x = static_cast<int>(static_cast<float>(width) * f * static_cast<float>(n));
        SmartComponent* in = MakePicture("In Cable " + std::to_string(n), mConfig.inCable, "IN cable");
        if (in == nullptr)
            continue;
        const juce::Image inImage = in->GetImage(kBackgroundImage);
        in->setBounds(x, s / 6 + pedal.getY() - inImage.getHeight(), inImage.getWidth(), inImage.getHeight());
        in->toFront(false);
        mInCables[n] = in;
        if (n < mLinkCables.size())
            for (std::size_t m = n + 1; m < positions; ++m)
            {
                const std::size_t span = m - n - 1;
                SmartComponent* link =
                    MakePicture("Link Cable " + std::to_string(n) + " to " + std::to_string(m),
                                span < mConfig.linkCables.size() ? mConfig.linkCables[span] : std::string(),
                                "link cable");
                mLinkCables[n].push_back(link);
                if (link == nullptr)
                    continue;
                const juce::Image image = link->GetImage(kBackgroundImage);
                link->setBounds(x + right - s / 2, pedal.getY() - s / 4, image.getWidth(), image.getHeight());
                link->toFront(false);
            }
        SmartComponent* out =
            MakePicture("Out Cable " + std::to_string(n),
                        n < mConfig.outCables.size() ? mConfig.outCables[n] : std::string(), "out cable");
        if (out == nullptr)
            continue;
        const juce::Image outImage = out->GetImage(kBackgroundImage);
        const juce::Rectangle<int> outBounds(right - s / 2, pedal.getY() - s / 3 - kOutCableRaise,
                                             outImage.getWidth() + kPictureMarginW,
                                             outImage.getHeight() + kPictureMarginH);
        out->setBounds(outBounds);
        out->toFront(false);
        mOutCables[n] = out;
        SmartComponent* direct =
            MakePicture("Out Cable " + std::to_string(n) + " Direct",
                        n < mConfig.directOutCables.size() ? mConfig.directOutCables[n] : std::string(),
                        "direct out cable");
        if (direct != nullptr)
        {
            direct->setBounds(outBounds);
            direct->toBack();
            mDirectOutCables[n] = direct;
        }
    }
    mNoStomp = MakePicture("No Stomp Cable", mConfig.noStomp, "no stomp cable");
    if (mNoStomp == nullptr)
        return;
    const juce::Image image = mNoStomp->GetImage(kBackgroundImage);
    mNoStomp->setBounds(static_cast<int>(f * 2.0f * static_cast<float>(width)) + s / 3 + kNoStompX,
                        2 * s / 5 + kNoStompY, image.getWidth() + kPictureMarginW,
                        image.getHeight() + kPictureMarginH);
    mNoStomp->toBack();
    mNoStompDirect = MakePicture("No Stomp Direct Cable", mConfig.noStompDirect, "no stomp direct cable");
    if (mNoStompDirect != nullptr)
    {
        const juce::Image direct = mNoStompDirect->GetImage(kBackgroundImage);
        mNoStompDirect->setBounds(
            static_cast<int>(f * 2.0f * static_cast<float>(width)) + kNoStompDirectX + kNoStompX,
            2 * s / 5 + kNoStompY, direct.getWidth() + kPictureMarginW, direct.getHeight() + kPictureMarginH);
        mNoStompDirect->toBack();
    }
}

void EffectPedals::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (!mPedals.empty() && !mEffects.empty())
        UpdateViewFromModel(-1);
}

void EffectPedals::UpdateViewFromModel(int paramId)
{
    if (std::find(mSlotIds.begin(), mSlotIds.end(), paramId) != mSlotIds.end())
    {
        const int step = StepOf(paramId);
        for (int other : mSlotIds)
            if (other != paramId && StepOf(other) == step)
                SetParamValue(other, 0.0f, false);
    }
    for (SmartComponent* pedal : mPedals)
        pedal->setVisible(false);
    if (!mPedals.empty() && mPedalId != -1)
    {
        const int step = StepOf(mPedalId);
        if (step >= 0 && static_cast<std::size_t>(step) < mPedals.size())
            mPedals[static_cast<std::size_t>(step)]->setVisible(true);
    }
    for (SmartComponent* effect : mEffects)
        effect->setVisible(false);
    const float width = static_cast<float>(getWidth());
    for (std::size_t slot = 0; slot < mSlotIds.size(); ++slot)
    {
        const int step = StepOf(mSlotIds[slot]);
        if (step < 0 || static_cast<std::size_t>(step) >= mEffects.size())
            continue;
        SmartComponent* effect = mEffects[static_cast<std::size_t>(step)];
        effect->setBounds(static_cast<int>(width * mSlotWidth * static_cast<float>(slot + 1)) + kEffectX,
                          effect->getY(), effect->getWidth(), effect->getHeight());
        effect->setVisible(true);
    }
    UpdateCables();
    repaint();
}

void EffectPedals::UpdateCables()
{
    mChain.clear();
    if (mPedalId != -1 && StepOf(mPedalId) != 0)
        mChain.push_back(0);
    for (std::size_t slot = 0; slot < mSlotIds.size(); ++slot)
        if (StepOf(mSlotIds[slot]) != 0)
            mChain.push_back(static_cast<int>(slot + 1));
    auto hide = [](SmartComponent* component)
    {
        if (component != nullptr)
            component->setVisible(false);
    };
    for (auto* cables : {&mInCables, &mOutCables, &mDirectOutCables})
        std::for_each(cables->begin(), cables->end(), hide);
    for (const auto& links : mLinkCables)
        std::for_each(links.begin(), links.end(), hide);
    hide(mNoStomp);
    hide(mNoStompDirect);
    const bool outMode = mOutModeId != -1 && StepOf(mOutModeId) != 0;
    auto show = [](SmartComponent* component)
    {
        if (component != nullptr)
            component->setVisible(true);
    };
    if (mChain.empty())
    {
        SmartComponent* shown = outMode ? mNoStomp : mNoStompDirect;
        show(shown);
        if (shown != nullptr)
            shown->toBack();
        return;
    }
    // Positions past the created cables (pictures missing) have nothing to show.
    auto at = [](const std::vector<SmartComponent*>& cables, int position)
    {
        return position >= 0 && static_cast<std::size_t>(position) < cables.size()
                   ? cables[static_cast<std::size_t>(position)]
                   : nullptr;
    };
    show(at(mInCables, mChain.front()));
    for (std::size_t index = 1; index < mChain.size(); ++index)
        show(GetLinkCable(static_cast<std::size_t>(mChain[index - 1]),
                          static_cast<std::size_t>(mChain[index])));
    show(at(outMode ? mOutCables : mDirectOutCables, mChain.back()));
}

} // namespace Quenmar::JuceQuenmarLib
