#include "wrapperlib/src/Macros/ParamSelector.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/Views/ViewComp.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "log/LogHelpers.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kGuiCategory = "gui";
// The arrow: its width and right margin as parts of the widget's width, its
// height a sixth of the widget's, just below the middle.
constexpr float kArrowMarginFactor = -0.02f;
constexpr float kArrowWidthFactor = 0.08f;
constexpr int kArrowTopDivisor = 12;
constexpr int kArrowHeightDivisor = 6;

bool ReadBool(const rapidxml::xml_attribute<>* attribute, const ParamSelector::SShared& shared)
{
    const std::string text = shared.ResolveConstants(attribute->value());
    return text == "1" || text == "true";
}

int ReadInt(const rapidxml::xml_attribute<>* attribute, const ParamSelector::SShared& shared)
{
    return static_cast<int>(XMLUtils::Detail::Evaluate(attribute, shared.GetDoubleConstants()));
}
} // namespace

std::unique_ptr<ParamSelector> ParamSelector::Create(const Node& node, const std::string& name,
                                                     ParamMappingMgr* mappings, SShared& shared,
                                                     JuceQuenmarLib::DeclarativeUI::ViewComp* rootView)
{
    const Node* style = shared.GetPredefinedStyleNode(&node);
    Config config;
    const auto parsed =
        JuceQuenmarLib::DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    config.mParamName = parsed.titles.empty() ? parsed.name : parsed.titles.front();
    if (const auto* attribute = XMLUtils::FindAttribute("show-popup", &node, style))
        config.mShowPopup = ReadBool(attribute, shared);
    if (const auto* attribute = XMLUtils::FindAttribute("show-prefix", &node, style))
        config.mShowPrefix = ReadBool(attribute, shared);
    if (const auto* attribute = XMLUtils::FindAttribute("mapping-index", &node, style))
        config.mMappingIndex = ReadInt(attribute, shared);
    if (const auto* attribute = XMLUtils::FindAttribute("indirection", &node, style))
        config.mIndirection = ReadInt(attribute, shared);
    if (const auto* attribute = XMLUtils::FindAttribute("arrow-color", &node, style))
        config.mArrowColour = JuceQuenmarLib::AColour::ColourFromXmlAttribute(attribute, shared).getARGB();
    if (rootView == nullptr)
        throw CException("[ParamSelector] RootComponent should be a JucedViewComp", __FILE__, __LINE__);
    return std::make_unique<ParamSelector>(name, mappings, config);
}

ParamSelector::ParamSelector(const std::string& name, ParamMappingMgr* mappings, const Config& config)
    : SmartComponent(name), mMappings(mappings), mConfig(config)
{
    RegisterSignal("SetParamDefined", &mSetParamDefined);
    RegisterSignal("SetAssociatedMacroDefined", &mSetAssociatedMacroDefined);
    RegisterSignal("SetNbDiscretizationSteps", &mSetNbDiscretizationSteps);
    RegisterSignal("SetBipolar", &mSetBipolar);
    RegisterSignal("EnableClick", &mEnableClick);
    RegisterSlot<>("Reset", std::function<void()>([this] { Reset(); }));
    mArrow.setUsingNonZeroWinding(true);
}

ParamSelector::~ParamSelector() = default;

void ParamSelector::Reset()
{
    Log().Log(kGuiCategory, LogLevel::Notice, "[param selector] reset");
    SetText(kNoTarget);
    repaint();
}

void ParamSelector::UpdateAfterChildrenLoading()
{
    bool children = false;
    bool self = false;
    getInterceptsMouseClicks(self, children);
    mClickableAtLoad = self;
}

void ParamSelector::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if ((mConfig.mArrowColour >> 24) == 0)
        return;
    const int w = getWidth();
    const int h = getHeight();
    const int margin = static_cast<int>(static_cast<double>(kArrowMarginFactor) * w) / 2;
    const int half = static_cast<int>(static_cast<double>(kArrowWidthFactor) * w) / 2;
    const int cx = w + margin - half;
    const int top = h / 2 - h / kArrowTopDivisor;
    const int bottom = top + h / kArrowHeightDivisor;
    mArrow.clear();
    mArrow.addTriangle(static_cast<float>(cx - half), static_cast<float>(top), static_cast<float>(cx + half),
                       static_cast<float>(top), static_cast<float>(cx), static_cast<float>(bottom));
}

void ParamSelector::PaintOverlays(juce::Graphics& g)
{
    SmartComponent::PaintOverlays(g);
    bool self = false;
    bool children = false;
    getInterceptsMouseClicks(self, children);
    if (!self || !mDefined || mArrow.isEmpty() || g.getClipBounds().isEmpty())
        return;
    g.setColour(juce::Colour(mConfig.mArrowColour));
    g.fillPath(mArrow);
}

} // namespace Quenmar::WrapperLib
