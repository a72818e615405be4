#include "debug/TutoEditor/StepController.h"

#include "Tutorials/TutoZoneSelection/TutoZoneSelection.h"
#include "Tutorials/TutorialData.h"
#include "constants/FrameworkConstants.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/NumberText.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

namespace
{

constexpr const char* kCategory = "gui";
constexpr char kSeparator = ';';
constexpr int kImageStyle = static_cast<int>(TutorialTextStyle::kImage);
constexpr int kLegacyTextStyle = static_cast<int>(TutorialTextStyle::kBody);
constexpr const char* kSignalValue = "1";

std::string ValueOf(const xml_tools::Attribute* attribute)
{
    return attribute == nullptr ? std::string() : std::string(attribute->value(), attribute->value_size());
}

const xml_tools::Attribute* Find(const xml_tools::Node* node, const char* name)
{
    return node->first_attribute(name);
}

void RemoveAttribute(xml_tools::Node* node, const char* name)
{
    if (xml_tools::Attribute* attribute = node->first_attribute(name))
        node->remove_attribute(attribute);
}

void RemoveChildren(xml_tools::Node* node, const char* name)
{
    while (xml_tools::Node* child = node->first_node(name))
        node->remove_node(child);
}

bool IsStyleId(int id)
{
    return id >= 0 && static_cast<std::size_t>(id) < kTutorialTextStyleNames.size();
}

} // namespace

std::vector<std::string> SplitNames(const std::string& text)
{
    std::vector<std::string> names;
    std::size_t begin = 0;
    for (std::size_t end = text.find(kSeparator); end != std::string::npos;
         end = text.find(kSeparator, begin))
    {
        names.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    names.push_back(text.substr(begin));
    return names;
}

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names)
    {
        if (name.empty())
            continue;
        if (!joined.empty())
            joined += kSeparator;
        joined += name;
    }
    return joined;
}

StepController::StepController(int id, xml_tools::Node* screen, TutoZoneSelection* zoneSelection)
    : mId(id), mScreen(screen), mZoneSelection(zoneSelection)
{
    ReadLists();
    if (const xml_tools::Attribute* title = Find(mScreen, "title"))
        mTitle = ValueOf(title);
    if (const xml_tools::Attribute* preset = Find(mScreen, "preset"))
        mPreset = ValueOf(preset);
    ReadTexts();
    ReadZones();
    ReadSignals();
    // Only a step that was read takes the older text over: the screen of a
    // step that failed keeps it, so saving the tutorial does not lose it.
    RemoveAttribute(mScreen, "text");
}

StepController::StepController(int id, xml_tools::Document& document, TutoZoneSelection* zoneSelection)
    : mId(id), mScreen(xml_tools::AddChildNode(document, "screen", nullptr)), mZoneSelection(zoneSelection),
      mTitle(kNoTitle)
{
    xml_tools::AddAttribute(document, mScreen, "cond", "next");
    xml_tools::AddAttribute(document, mScreen, "components", "");
    xml_tools::AddAttribute(document, mScreen, "title", kNoTitle);
}

float StepController::GetScale() const
{
    return mZoneSelection != nullptr ? mZoneSelection->GetScale() : 1.0f;
}

void StepController::ReadLists()
{
    if (const xml_tools::Attribute* listeners = Find(mScreen, "listeners"))
        mListeners = SplitNames(ValueOf(listeners));
    if (const xml_tools::Attribute* components = Find(mScreen, "components"))
        mComponents = SplitNames(ValueOf(components));
    // The older form: "focus" meant the highlighted components of a screen
    // without condition, and the awaited clicks of one with a condition.
    if (const xml_tools::Attribute* focus = Find(mScreen, "focus"))
    {
        const xml_tools::Attribute* cond = Find(mScreen, "cond");
        if (cond == nullptr)
            mComponents = SplitNames(ValueOf(focus));
        else if (cond->value_size() != 0)
            mListeners = SplitNames(ValueOf(focus));
    }
    // The screen's own text, older than its bodies, is the step's first text.
    if (const xml_tools::Attribute* text = Find(mScreen, "text"))
        mTexts.push_back({ValueOf(text), kLegacyTextStyle});
}

void StepController::ReadTexts()
{
    for (const xml_tools::Node* body = mScreen->first_node("body"); body != nullptr;
         body = body->next_sibling("body"))
    {
        const xml_tools::Attribute* style = Find(body, "style");
        if (style == nullptr)
            continue;
        const std::optional<TutorialTextStyle> found = FindTutorialTextStyle(ValueOf(style));
        if (!found)
        {
            QUENMAR_LOG(kCategory, LogLevel::Warning,
                        "[StepController::StepController] Style not found : ", ValueOf(style));
            continue;
        }
        const int id = static_cast<int>(*found);
        const xml_tools::Attribute* text = Find(body, id == kImageStyle ? "path" : "text");
        if (text != nullptr)
            mTexts.push_back({ValueOf(text), id});
    }
}

void StepController::ReadZones()
{
    for (const xml_tools::Node* node = mScreen->first_node("zone"); node != nullptr;
         node = node->next_sibling("zone"))
    {
        const xml_tools::Attribute* x = Find(node, "x");
        const xml_tools::Attribute* y = Find(node, "y");
        const xml_tools::Attribute* w = Find(node, "w");
        const xml_tools::Attribute* h = Find(node, "h");
        if (x == nullptr || y == nullptr || w == nullptr || h == nullptr)
            continue;
        EditedZone zone;
        zone.rect = {Stoi(ValueOf(x)), Stoi(ValueOf(y)), Stoi(ValueOf(w)), Stoi(ValueOf(h))};
        zone.id = ValueOf(Find(node, "id"));
        if (const xml_tools::Attribute* parent = Find(node, "parent"))
        {
            zone.parentName = ValueOf(parent);
            if (const xml_tools::Attribute* offset = Find(node, "offset-y"))
                zone.offsetY = Stoi(ValueOf(offset));
        }
        mZones.push_back(zone);
    }
    const float scale = GetScale();
    for (EditedZone& zone : mZones)
        zone.scaledRect = ScaleZoneRect(zone.rect, scale);
}

void StepController::ReadSignals()
{
    mSignals.clear();
    const auto& codes = GetSwitchStateCodes();
    for (const xml_tools::Node* node = mScreen->first_node("signal"); node != nullptr;
         node = node->next_sibling("signal"))
    {
        const xml_tools::Attribute* slot = Find(node, "slot");
        const xml_tools::Attribute* dest = Find(node, "dest");
        if (slot == nullptr || dest == nullptr)
            continue;
        const auto found = codes.find(ValueOf(slot));
        if (found == codes.end())
        {
            QUENMAR_LOG(kCategory, LogLevel::Warning,
                        "[StepController::StepController] slot not found : ", ValueOf(slot));
            continue;
        }
        mSignals[ValueOf(dest)] = found->second;
    }
}

void StepController::SetPreset(const std::string& preset, xml_tools::Document& document)
{
    if (mScreen == nullptr)
        return;
    mPreset = preset;
    if (xml_tools::Attribute* attribute = mScreen->first_attribute("preset"))
        attribute->value(document.allocate_string(preset.c_str(), preset.size() + 1), preset.size());
    else if (!preset.empty())
        xml_tools::AddAttribute(document, mScreen, "preset", preset);
}

void StepController::WriteList(xml_tools::Document& document, const char* name,
                               const std::vector<std::string>& names)
{
    const std::string joined = JoinNames(names);
    if (xml_tools::Attribute* attribute = mScreen->first_attribute(name))
    {
        attribute->value(document.allocate_string(joined.c_str(), joined.size() + 1), joined.size());
        return;
    }
    if (joined.empty())
        return;
    xml_tools::Attribute* text = mScreen->first_attribute("text");
    if (text == nullptr)
    {
        xml_tools::AddAttribute(document, mScreen, name, joined);
        return;
    }
    xml_tools::Attribute* attribute =
        document.allocate_attribute(document.allocate_string(name), document.allocate_string(joined.c_str()));
    mScreen->insert_attribute(text, attribute);
}

void StepController::WriteSignals(xml_tools::Document& document)
{
    RemoveChildren(mScreen, "signal");
    const auto& names = GetSwitchStateNames();
    for (const auto& [dest, slot] : mSignals)
    {
        const auto found = names.find(slot);
        if (found == names.end())
        {
            QUENMAR_LOG(
                kCategory, LogLevel::Warning,
                "[StepController::WriteComponentsAndListeners] Slot not found : ", std::to_string(slot));
            continue;
        }
        xml_tools::Node* node = xml_tools::AddChildNode(document, "signal", mScreen);
        xml_tools::AddAttribute(document, node, "dest", dest);
        xml_tools::AddAttribute(document, node, "slot", found->second);
        xml_tools::AddAttribute(document, node, "value", kSignalValue);
    }
}

void StepController::WriteTexts(xml_tools::Document& document)
{
    RemoveChildren(mScreen, "body");
    for (const StepText& text : mTexts)
    {
        if (!IsStyleId(text.style))
        {
            QUENMAR_LOG(kCategory, LogLevel::Warning,
                        "[StepController::WriteComponentsAndListeners] Style not found : ",
                        std::to_string(text.style));
            continue;
        }
        xml_tools::Node* node = xml_tools::AddChildNode(document, "body", mScreen);
        xml_tools::AddAttribute(document, node, text.style == kImageStyle ? "path" : "text", text.text);
        xml_tools::AddAttribute(document, node, "style", kTutorialTextStyleNames[text.style]);
    }
}

void StepController::WriteZones(xml_tools::Document& document)
{
    RemoveChildren(mScreen, "zone");
    const float scale = GetScale();
    for (const EditedZone& zone : mZones)
    {
        const ZoneRect written = UnscaleZoneRect(zone, scale);
        xml_tools::Node* node = xml_tools::AddChildNode(document, "zone", mScreen);
        xml_tools::AddAttribute(document, node, "x", std::to_string(written.x));
        xml_tools::AddAttribute(document, node, "y", std::to_string(written.y));
        xml_tools::AddAttribute(document, node, "w", std::to_string(written.w));
        xml_tools::AddAttribute(document, node, "h", std::to_string(written.h));
        xml_tools::AddAttribute(document, node, "id", zone.id);
        const std::string parent =
            zone.parent != nullptr ? zone.parent->getName().toStdString() : zone.parentName;
        if (zone.parent == nullptr && zone.parentName.empty())
            continue;
        xml_tools::AddAttribute(document, node, "parent", parent);
        xml_tools::AddAttribute(document, node, "offset-y", std::to_string(zone.offsetY));
    }
}

void StepController::WriteComponentsAndListeners(xml_tools::Document& document)
{
    if (mScreen == nullptr)
        return;
    RemoveAttribute(mScreen, "focus");
    WriteList(document, "components", mComponents);
    WriteList(document, "listeners", mListeners);
    WriteSignals(document);
    WriteTexts(document);
    WriteZones(document);
}

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
