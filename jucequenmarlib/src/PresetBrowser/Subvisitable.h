#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class SmartFilledController;

/// The kinds of node of the hardware browsing tree.
enum SubvisitableKind : int
{
    eBrowseInstruments = 0,
    eBrowseTypes = 1,
    eBrowseSubtypes = 2,
    eBrowseSoundBanks = 3,
    eBrowseCharacteristics = 4,
    eBrowsePresetList = 5,
    eBrowseMyFavorites = 6,
    eBrowseLikedSounds = 7,
    eBrowseTag = 8,
    eBrowseMyPlaylists = 9,
    eBrowsePlaylist = 10,
    eBrowseArtists = 11,
};

/// One node of the tree a controller keyboard walks: a named entry, or a
/// list of a filter's names whose single child stands for the chosen name.
/// A node owns its children.
class Subvisitable
{
public:
    /// When a filter list enters itself: never, with exactly one name, with at most one.
    enum AutoEnter : unsigned int
    {
        kAutoEnterNever = 0,
        kAutoEnterSingle = 1,
        kAutoEnterAtMostOne = 2,
    };

    Subvisitable(std::string name, int kind, SmartFilledController* filter, std::string widget,
                 Subvisitable* parent)
        : mName(std::move(name)), mFilter(filter), mParent(parent), mKind(kind), mWidget(std::move(widget))
    {
    }

    /// Appends a named child.
    Subvisitable& AddChild(const std::string& name, int kind, SmartFilledController* filter,
                           const std::string& widget);
    /// Makes this node list its filter's names and appends its one unnamed child.
    Subvisitable& AddChild(int kind, SmartFilledController* filter, const std::string& widget,
                           unsigned int autoEnter);
    /// Deletes the children and clears the list-from-filter flag.
    void ClearChildren();
    /// The first child of that kind and name, else a new one.
    Subvisitable& FindOrAddChild(const std::string& name, int kind);
    /// The first child of that kind, null when none.
    Subvisitable* FindChild(int kind) const;
    /// True when `node` is this node or lies below it.
    bool Contains(const Subvisitable* node) const;

    /// The filter's available names when listing from it, else the children.
    int EntryCount() const;
    /// The entry text at `index`; empty outside.
    std::string EntryText(int index) const;
    bool HasChildren() const { return !mChildren.empty(); }
    Subvisitable* ChildAt(int index) const { return mChildren[static_cast<std::size_t>(index)].get(); }
    int ChildCount() const { return static_cast<int>(mChildren.size()); }
    void Reserve(std::size_t count) { mChildren.reserve(count); }

    std::string mName;
    SmartFilledController* mFilter;
    Subvisitable* mParent;
    int mKind;
    /// The name of the browser panel's button that belongs to the node (empty: none).
    std::string mWidget;
    int mIndex = 0;
    bool mListFromFilter = false;
    bool mResetOnEntry = true;
    bool mBackSelected = false;
    unsigned int mAutoEnter = kAutoEnterNever;

private:
    std::vector<std::unique_ptr<Subvisitable>> mChildren;
};

} // namespace Quenmar::JuceQuenmarLib
