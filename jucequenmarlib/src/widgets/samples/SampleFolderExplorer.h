#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "widgets/samples/SampleList.h"

namespace Quenmar::JuceQuenmarLib
{

/// A sample list that shows a folder as a tree: sub-folders first, then the
/// samples, each level indented. Opening a folder inserts its contents below
/// it; the last opened path opens again after the list is rebuilt. Its own
/// keyboard cursor walks the tree and cues samples. Message thread only.
class SampleFolderExplorer : public SampleList
{
public:
    static constexpr float kDefaultIndent = 20.0f;

    static std::unique_ptr<SampleFolderExplorer>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    SampleFolderExplorer(const std::string& name, std::vector<std::string> extensions, float indent);

    void Populate(bool isFactory, bool addNoneRow) override;
    int LayoutItems() override;
    void OnItemSelected(SampleBrowserItem* row, bool confirm) override;
    bool keyPressed(const juce::KeyPress& key) override;

    /// Inserts the folder's sub-folders, then its accepted files, from row `first`.
    void AddFolderContents(const std::string& folder, std::size_t first, std::uint64_t depth, bool isFactory);
    std::int64_t GetCursorIndex() const { return mCursor; }
    const std::vector<std::string>& GetExpandedPath() const { return mExpandedPath; }

private:
    void InsertRow(const std::string& path, std::size_t index, bool isFolder, std::uint64_t depth,
                   bool isFactory);
    void FindCursorRow(const SampleBrowserItem& row);
    void StoreExpandedPath(const SampleBrowserItem& row);
    void ApplyExpandCollapse();
    void RestoreExpandedPath();
    bool MoveCursor(std::int64_t to);

    float mIndent;
    std::int64_t mCursor = -1;
    std::vector<std::string> mExpandedPath;
};

} // namespace Quenmar::JuceQuenmarLib
