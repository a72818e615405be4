#include "Tutorials/TutorialReader.h"
#include "stlutils/NumberText.h"

#include "constants/FrameworkConstants.h"
#include "error/CException.h"
#include "log/CLog.h"
#include "log/LogHelpers.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace Quenmar::JuceQuenmarLib
{

std::optional<TutorialTextStyle> FindTutorialTextStyle(std::string_view name)
{
    // The shared name-to-code table of the tutorial styles.
    const auto& byName = GetTutorialStylesByName();
    const auto found = byName.find(std::string(name));
    if (found == byName.end())
        return std::nullopt;
    return static_cast<TutorialTextStyle>(found->second);
}

namespace TutorialReader
{

namespace
{
using xml_tools::Node;

constexpr const char* kCategory = "gui";
constexpr const char* kFirstCategory = "Main Panel";

const xml_tools::Attribute* Find(const Node& node, const char* name)
{
    return node.first_attribute(name);
}

std::string Value(const xml_tools::Attribute* attribute)
{
    return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

std::string RequiredAttribute(const Node& node, const char* name, const std::string& context)
{
    const xml_tools::Attribute* attribute = Find(node, name);
    if (!attribute)
        QUENMAR_THROW((context.empty() ? std::string() : context + ": ") + "Attribute (" + name +
                      ") required not defined");
    return Value(attribute);
}

std::string NodeName(const Node& node)
{
    return std::string(node.name(), node.name_size());
}

template <class... Parts> void LogError(const Parts&... parts)
{
    QUENMAR_LOG_LOCATED(kCategory, LogLevel::Error, parts...);
}

/// Reads one file's children; Failed() tells whether an error of its content was logged.
class FileReader
{
public:
    FileReader(TutorialData& tutorial, std::vector<int>& paramIds, std::string& newsTutorialName,
               ITutorialReaderContext& context)
        : mTutorial(tutorial), mParamIds(paramIds), mNewsTutorialName(newsTutorialName), mContext(context)
    {
    }

    void ReadChildren(const Node& root)
    {
        std::string previous;
        for (const Node* child = root.first_node(); child; child = child->next_sibling())
        {
            // Text between the children is no child of its own.
            if (child->type() != rapidxml::node_element || IntegerAttribute(*child, "skip") >= 1)
                continue;
            const std::string name = NodeName(*child);
            if (previous == "set" && name != "screen")
            {
                LogError("Tutorials - The node 'Set' isn't followed by a node 'Screen'", mTutorial.mName);
                mFailed = true;
                continue;
            }
            if (mTutorial.mSteps.size() == mCommitted)
                mTutorial.mSteps.emplace_back();
            TutorialStep& pending = mTutorial.mSteps.back();
            if (name == "category")
            {
                mHasCategory = true;
                if (const xml_tools::Attribute* title = Find(*child, "title"))
                    mTutorial.mCategory = Value(title);
            }
            else if (name == "set")
                ReadSet(*child, pending);
            else if (name == "screen" && !ReadScreen(*child, pending))
                continue; // abandoned: it does not count as the previous child
            previous = name;
        }
        // A trailing "set" prepares no step: the pending step holds no screen of its own.
        if (mTutorial.mSteps.size() > mCommitted)
            mTutorial.mSteps.pop_back();
    }

    bool Failed() const { return mFailed; }
    bool HasCategory() const { return mHasCategory; }

private:
    int IntegerAttribute(const Node& node, const char* name)
    {
        const xml_tools::Attribute* attribute = Find(node, name);
        return attribute ? mContext.EvaluateInteger(name, Value(attribute)) : 0;
    }

    PreSignal ReadSignal(const Node& node, const std::string& context)
    {
        PreSignal signal;
        signal.mDest = mContext.SubstituteConstants(RequiredAttribute(node, "dest", context));
        signal.mSlot = mContext.SubstituteConstants(RequiredAttribute(node, "slot", context));
        signal.mValue = mContext.SubstituteConstants(Value(Find(node, "value")));
        return signal;
    }

    void ReadSet(const Node& set, TutorialStep& pending)
    {
        for (const Node* child : mContext.ExpandChildren(set))
        {
            if (NodeName(*child) != "multiple_params")
                continue;
            const int id = mContext.ReadParamIndex(*child);
            if (id == -1)
                continue;
            const std::string text =
                mContext.SubstituteConstants(RequiredAttribute(*child, "title", std::string()));
            mParamIds.push_back(id);
            const std::size_t colon = text.find(':');
            if (colon == std::string::npos)
                continue;
            TutorialParamSetting setting;
            setting.mParamId = id;
            setting.mToMapped =
                text.compare(0, colon, "SetToMapped") == 0 && colon == std::string("SetToMapped").size();
            setting.mValue = StrToFloat(text.c_str() + colon + 1);
            pending.mSettings.push_back(setting);
        }
        for (const Node* child = set.first_node("signal"); child; child = child->next_sibling("signal"))
            pending.mSignals.push_back(ReadSignal(*child, "set"));
    }

    /// False when the screen is abandoned (nothing committed).
    bool ReadScreen(const Node& node, TutorialStep& pending)
    {
        TutorialScreen screen;
        const std::string condition = Value(Find(node, "cond"));
        if (!condition.empty() && condition != "next")
        {
            LogError("Tutorials - The specified condition is unknown", condition, " ", mTutorial.mName);
            mFailed = true;
            return false;
        }
        screen.mCondition = condition == "next" ? TutorialCondition::kNext : TutorialCondition::kNone;
        screen.mTitle = mTutorial.mName;
        if (const xml_tools::Attribute* title = Find(node, "title"))
        {
            screen.mTitle = mContext.SubstituteConstants(Value(title));
            screen.mItems.push_back({static_cast<int>(TutorialTextStyle::kTitle), screen.mTitle});
        }
        if (const xml_tools::Attribute* news = Find(node, "is-news-tuto"))
            if (xml_tools::AttributeToBool(news, "screen"))
                mNewsTutorialName = mTutorial.mName;
        std::string preset;
        if (const xml_tools::Attribute* attribute = Find(node, "preset"))
        {
            preset = mContext.SubstituteConstants(Value(attribute));
            std::error_code error;
            if (!std::filesystem::exists(mContext.GetPresetsFolder() + preset, error) &&
                !std::filesystem::exists(preset, error))
            {
                LogError("Tutorials - Preset not found  : ", preset, " ", mTutorial.mName);
                mFailed = true;
                return false;
            }
        }
        if (const xml_tools::Attribute* text = Find(node, "text"))
            screen.mItems.push_back({static_cast<int>(TutorialTextStyle::kBody), Value(text)});
        screen.mComponents = Value(Find(node, "components"));
        ReadContent(node, screen, pending);
        ReadZones(node, screen);
        ReadTooltips(node, screen);
        if (screen.mCondition != TutorialCondition::kNext)
        {
            LogError("Tutorials - No condition has been specified to go to the next step : ", screen.mTitle,
                     " ", mTutorial.mName);
            mFailed = true;
        }
        pending.mPreset = preset;
        pending.mScreen = std::move(screen);
        ++mCommitted;
        return true;
    }

    void ReadContent(const Node& node, TutorialScreen& screen, TutorialStep& pending)
    {
        for (const Node* child = node.first_node(); child; child = child->next_sibling())
        {
            if (IntegerAttribute(*child, "hide") >= 1)
                continue;
            const std::string name = NodeName(*child);
            if (name == "signal")
                pending.mSignals.push_back(ReadSignal(*child, "set"));
            if (name != "body")
                continue;
            const std::string styleName = Value(Find(*child, "style"));
            const std::optional<TutorialTextStyle> style = FindTutorialTextStyle(styleName);
            if (!style)
            {
                LogError("Tutorials - Style doesn't exists  : ", styleName, " ", mTutorial.mName);
                mFailed = true;
                continue;
            }
            const char* source = *style == TutorialTextStyle::kImage ? "path" : "text";
            screen.mItems.push_back({static_cast<int>(*style), mContext.SubstituteConstants(RequiredAttribute(
                                                                   *child, source, std::string()))});
        }
    }

    void ReadZones(const Node& node, TutorialScreen& screen)
    {
        for (const Node* child = node.first_node("zone"); child; child = child->next_sibling("zone"))
        {
            const auto* x = Find(*child, "x");
            const auto* y = Find(*child, "y");
            const auto* w = Find(*child, "w");
            const auto* h = Find(*child, "h");
            if (!x || !y || !w || !h)
            {
                LogError("Tutorials - A zone is missing a mandatory argument for step ", screen.mTitle, " ",
                         mTutorial.mName);
                mFailed = true;
                return;
            }
            if (IntegerAttribute(*child, "hide") != 0)
                continue;
            TutorialZone zone;
            zone.mRect = {std::atoi(Value(x).c_str()), std::atoi(Value(y).c_str()),
                          std::atoi(Value(w).c_str()), std::atoi(Value(h).c_str())};
            zone.mId = Value(Find(*child, "id"));
            if (const auto* parent = Find(*child, "parent"))
            {
                zone.mParent = Value(parent);
                if (const auto* offset = Find(*child, "offset-y"))
                    zone.mOffsetY = ReadOffset(Value(offset));
            }
            screen.mZones.push_back(zone);
        }
    }

    static int ReadOffset(const std::string& text)
    {
        try
        {
            return std::stoi(text);
        }
        catch (const std::exception&)
        {
            QUENMAR_THROW("Tutorials - offset-y is not a number: " + text);
        }
    }

    void ReadTooltips(const Node& node, TutorialScreen& screen)
    {
        for (const Node* child = node.first_node("tooltip"); child; child = child->next_sibling("tooltip"))
        {
            const auto* id = Find(*child, "id");
            const auto* text = Find(*child, "text");
            if (!id || !text)
            {
                LogError("Tutorials - A tooltip is missing a mandatory argument for step ", screen.mTitle,
                         " ", mTutorial.mName);
                mFailed = true;
                return;
            }
            TutorialTooltip tooltip;
            tooltip.mId = Value(id);
            tooltip.mText = Value(text);
            for (std::size_t at = tooltip.mText.find("\\n"); at != std::string::npos;
                 at = tooltip.mText.find("\\n", at + 1))
                tooltip.mText.replace(at, 2, "\n");
            const auto* x = Find(*child, "x");
            const auto* y = Find(*child, "y");
            const auto* w = Find(*child, "w");
            tooltip.mUnplaced = !x || !y || !w;
            if (!tooltip.mUnplaced)
                tooltip.mRect = {std::atoi(Value(x).c_str()), std::atoi(Value(y).c_str()),
                                 std::atoi(Value(w).c_str()), 1};
            std::vector<TutorialTooltip>& placements = screen.mTooltips[tooltip.mId];
            if (tooltip.mUnplaced &&
                std::any_of(placements.begin(), placements.end(),
                            [](const TutorialTooltip& other) { return other.mUnplaced; }))
            {
                LogError("Tutorials - This tooltip already has empty coords ", screen.mTitle, " ",
                         mTutorial.mName);
                mFailed = true;
            }
            placements.push_back(std::move(tooltip));
        }
    }

    TutorialData& mTutorial;
    std::vector<int>& mParamIds;
    std::string& mNewsTutorialName;
    ITutorialReaderContext& mContext;
    std::size_t mCommitted = 0;
    bool mFailed = false;
    bool mHasCategory = false;
};
} // namespace

void GetTutosAndParams(std::vector<TutorialFile> files, std::vector<TutorialData>& tutorials,
                       bool& hasCategory, std::vector<int>& paramIds, std::string& newsTutorialName,
                       ITutorialReaderContext& context)
{
    hasCategory = false;
    std::sort(files.begin(), files.end(),
              [](const TutorialFile& a, const TutorialFile& b)
              { return a.mName != b.mName ? a.mName < b.mName : a.mPath < b.mPath; });
    QUENMAR_LOG(kCategory, LogLevel::Notice, "Parsing tutorials");
    std::string inherited = kFirstCategory;
    for (const TutorialFile& file : files)
    {
        TutorialData tutorial;
        tutorial.mName = file.mName;
        tutorial.mPath = file.mPath;
        xml_tools::Document document;
        std::string text;
        const Node* root = nullptr;
        try
        {
            root = xml_tools::LoadRootNode(file.mPath, document, text);
        }
        catch (const std::exception& error)
        {
            LogError("Tutorials - Error parsing the XML document ", file.mName, "\n", error.what());
            continue;
        }
        if (!root)
            continue;
        FileReader reader(tutorial, paramIds, newsTutorialName, context);
        reader.ReadChildren(*root);
        hasCategory = hasCategory || reader.HasCategory();
        if (tutorial.mCategory.empty())
            tutorial.mCategory = inherited;
        inherited = tutorial.mCategory;
        if (!reader.Failed())
            tutorials.push_back(std::move(tutorial));
    }
}

} // namespace TutorialReader
} // namespace Quenmar::JuceQuenmarLib
