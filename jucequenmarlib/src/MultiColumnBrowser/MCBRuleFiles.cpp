#include "MultiColumnBrowser/MCBRuleFiles.h"

#include "MultiColumnBrowser/MCBLog.h"
#include "log/LogLevel.h"
#include "stlutils/utils.h"

#include <algorithm>
#include <fstream>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser::MCBRuleFiles
{

namespace
{

constexpr std::size_t kReorderFields = 3;
constexpr std::size_t kRegroupFields = 3;

void LogIllFormedLine(const std::string& path, const std::string& line)
{
    MCBLog::Log("gui", LogLevel::Warning, "File ", path, " has an ill-formed line: ", line);
}

void AppendPair(Rules& rules, const std::string& folder, std::string first, std::string second)
{
    auto rule = std::find_if(rules.begin(), rules.end(), [&](const auto& r) { return r.mFolder == folder; });
    if (rule == rules.end())
        rule = rules.insert(rules.end(), MCBTreeNode::Rule{folder, {}});
    rule->mPairs.emplace_back(std::move(first), std::move(second));
}

} // namespace

void ReadLines(const std::string& path, const std::function<void(const std::string&)>& line)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        MCBLog::Log("gui", LogLevel::Warning, "Unable to open file: ", path);
        return;
    }
    std::string text;
    while (std::getline(file, text))
    {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        line(text);
    }
}

std::vector<std::string> SplitFields(const std::string& line, char separator)
{
    return stlutils::Split(line, separator);
}

Rules ReadReorderRules(const std::string& path, bool legacyActivated)
{
    Rules rules;
    ReadLines(path,
              [&](const std::string& line)
              {
                  const std::vector<std::string> fields = SplitFields(line);
                  if (fields.size() < kReorderFields)
                  {
                      LogIllFormedLine(path, line);
                      return;
                  }
                  if (legacyActivated && fields[2] == MCBTreeNode::kLegacyDestination)
                      return;
                  AppendPair(rules, fields[1], fields[0], fields[2]);
              });
    return rules;
}

Rules BuildUnlistedRules(const std::string& path, const MCBTreeNode& root, const std::string& category)
{
    std::vector<std::string> listed;
    ReadLines(path, [&](const std::string& line) { listed.push_back(line); });
    MCBTreeNode::Rule rule;
    for (const auto& child : root.GetChildren())
        if (child && std::find(listed.begin(), listed.end(), child->GetName()) == listed.end())
            rule.mPairs.emplace_back(std::string(child->GetName()), category);
    return {rule};
}

Rules ReadRegroupRules(const std::string& path)
{
    Rules rules;
    ReadLines(path,
              [&](const std::string& line)
              {
                  const std::vector<std::string> fields = SplitFields(line);
                  if (fields.size() != kRegroupFields)
                  {
                      LogIllFormedLine(path, line);
                      return;
                  }
                  AppendPair(rules, fields[0], fields[1], fields[2]);
              });
    return rules;
}

std::vector<MCBTreeNode*> ReadRandomCandidates(const std::string& path, const std::string& topName,
                                               MCBTreeNode& root)
{
    std::vector<MCBTreeNode*> candidates;
    ReadLines(path,
              [&](const std::string& line)
              {
                  const std::vector<std::string> names = SplitFields(line);
                  if (std::find(names.begin(), names.end(), topName) == names.end())
                      return;
                  for (const std::string& name : names)
                      if (MCBTreeNode* node = root.GetChildNamed(name))
                          candidates.push_back(node);
              });
    if (candidates.empty())
        candidates.push_back(&root);
    return candidates;
}

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser::MCBRuleFiles
