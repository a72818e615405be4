#pragma once

#include "MultiColumnBrowser/MCBTreeNode.h"

#include <functional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

/// The text files that restructure a browser's tree and restrict its random
/// choice. Each is read whenever it is used; a missing file reads as empty
/// (after a warning). Message thread only.
namespace MCBRuleFiles
{

using Rules = std::vector<MCBTreeNode::Rule>;

/// Calls `line` with each line, without its line end ("\r\n" counts as one).
void ReadLines(const std::string& path, const std::function<void(const std::string&)>& line);
/// The non-empty fields of a line ("a;;b" has two).
std::vector<std::string> SplitFields(const std::string& line, char separator = ';');

/// "name or pattern;folder;destination" lines. In legacy mode the entries
/// bound for "##LEGACY" stay where they are (the line is skipped).
Rules ReadReorderRules(const std::string& path, bool legacyActivated);
/// One rule at the root that moves every top-level node the file does not
/// list into `category`.
Rules BuildUnlistedRules(const std::string& path, const MCBTreeNode& root, const std::string& category);
/// "folder;destination;prefix" lines.
Rules ReadRegroupRules(const std::string& path);
/// The top-level nodes of every line naming `topName`, in order and as often
/// as named; the root alone when nothing qualifies.
std::vector<MCBTreeNode*> ReadRandomCandidates(const std::string& path, const std::string& topName,
                                               MCBTreeNode& root);

} // namespace MCBRuleFiles

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
