#pragma once

// The model of a scrolling list on the third-generation keyboard's screen:
// the keyboard shows at most kVisibleLines lines, and a move of the selection
// sends only the lines that come into view (or a bare select message), never
// the whole list. Owned by its list page; message thread only.

#include "wrapperlib/src/Midi/Controllers/Tsk3Format.h"

#include "log/CLog.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Quenmar::WrapperLib::Tsk3Format
{

template <class T> struct ListItem
{
    std::string mText;
    T mPayload{};
    std::optional<uint16_t> mIcon;
};

/// The lines the keyboard shows for a selection: [first, end).
struct VisibleWindow
{
    size_t mFirst = 0;
    size_t mEnd = 0;
};

inline constexpr size_t kVisibleLines = 7;
/// Once the selection reaches this line it stays there until the list's end comes into view.
inline constexpr size_t kSelectedLine = 3;

inline VisibleWindow WindowFor(size_t selected, size_t count)
{
    const size_t end = std::min(count, std::max(selected, kSelectedLine) + (kVisibleLines - kSelectedLine));
    return {end > kVisibleLines ? end - kVisibleLines : 0, end};
}

template <class T> class ListScreen
{
public:
    using Send = std::function<void(const std::vector<uint8_t>&)>;

    ListScreen(std::string title, Send send) : mTitle(std::move(title)), mSend(std::move(send)) {}

    Message TitleMsg() const
    {
        Log(__LINE__, "TitleMsg", mTitle, "has side icon: ", mSideIcon ? 1 : 0);
        Message message(mHasItemIcons || mSideIcon ? kListTitleWithIcons : kListTitle);
        message.Set(0, mTitle).Set(2, Number{static_cast<uint16_t>(mItems.size())});
        if (mTitleIcon)
            message.Set(1, Byte{*mTitleIcon});
        return message;
    }
    Message AppendMsg(size_t index, const ListItem<T>& item, std::optional<size_t> selected) const
    {
        Log(__LINE__, "AppendMsg", item.mText);
        return LineMsg(kListAppend, index, item, selected);
    }
    Message PrependMsg(size_t index, const ListItem<T>& item, std::optional<size_t> selected) const
    {
        Log(__LINE__, "PrependMsg", item.mText);
        return LineMsg(kListPrepend, index, item, selected);
    }

    /// The title and the visible lines, each carrying the selection.
    void FullRefresh() const
    {
        if (!mActive)
            return;
        const VisibleWindow window = WindowFor(mSelected, mItems.size());
        Log(__LINE__, "FullRefresh", "Visible range [", window.mFirst, ", ", window.mEnd, "[");
        SendMessage(TitleMsg());
        for (size_t i = window.mFirst; i < window.mEnd; ++i)
            SendMessage(AppendMsg(i, mItems[i], mSelected));
    }

    /// What a move of the selection from a to b needs (the caller set mSelected already).
    void ScrollMsg(size_t a, size_t b) const
    {
        if (a == b)
            return;
        const size_t distance = a > b ? a - b : b - a;
        if (distance >= kVisibleLines)
        {
            FullRefresh();
            return;
        }
        const VisibleWindow from = WindowFor(a, mItems.size());
        const VisibleWindow to = WindowFor(b, mItems.size());
        if (b < a)
        {
            if (from.mFirst != to.mFirst && from.mFirst > 0)
            {
                for (size_t j = from.mFirst; j-- > to.mFirst;)
                    SendMessage(PrependMsg(j, mItems[j],
                                           j + 1 == from.mFirst ? std::optional<size_t>(b) : std::nullopt));
                return;
            }
        }
        else if (from.mEnd < to.mEnd)
        {
            for (size_t i = from.mEnd; i < to.mEnd; ++i)
                SendMessage(
                    AppendMsg(i, mItems[i], i == from.mEnd ? std::optional<size_t>(b) : std::nullopt));
            return;
        }
        Log(__LINE__, "ScrollMsg");
        SendMessage(Message(kListAppend).Set(3, Number{static_cast<uint16_t>(b)}));
    }

    void Select(size_t index)
    {
        if (index == mSelected || mItems.empty())
            return;
        const size_t selected = std::min(index, mItems.size() - 1);
        const size_t old = mSelected;
        mSelected = selected;
        ScrollMsg(old, selected);
    }

    void AddItem(ListItem<T> item)
    {
        if (item.mIcon)
            mHasItemIcons = true;
        mItems.push_back(std::move(item));
        const size_t index = mItems.size() - 1;
        const VisibleWindow window = WindowFor(mSelected, mItems.size());
        if (index >= window.mFirst && index < window.mEnd && mActive)
            FullRefresh();
    }

    /// The owner rebuilds the items.
    void Clear()
    {
        mItems.clear();
        mSelected = 0;
        mHasItemIcons = false;
    }

    std::string mTitle;
    std::optional<uint8_t> mTitleIcon;
    std::optional<uint16_t> mSideIcon;
    std::vector<ListItem<T>> mItems;
    bool mActive = true;
    bool mHasItemIcons = false;
    std::optional<size_t> mMarkedIndex;
    size_t mSelected = 0;

private:
    Message LineMsg(uint8_t type, size_t index, const ListItem<T>& item, std::optional<size_t> selected) const
    {
        Message message(type);
        message.Set(0, item.mText)
            .Set(2, Byte{static_cast<uint8_t>(mMarkedIndex && *mMarkedIndex == index ? 1 : 0)});
        if (item.mIcon)
            message.Set(1, Byte{static_cast<uint8_t>(*item.mIcon & 0xffu)});
        else if (mSideIcon)
            message.Set(1, Byte{static_cast<uint8_t>(*mSideIcon & 0xffu)});
        if (selected)
            message.Set(3, Number{static_cast<uint16_t>(*selected)});
        return message;
    }
    void SendMessage(const Message& message) const
    {
        if (mSend)
            mSend(message.Serialize());
    }
    template <class... Args> static void Log(int line, const char* operation, const Args&... args)
    {
        CLog::GetInstance().Log("controllers", LogLevel::Debug, "Tsk3ListScreen.h:", line, " [", operation,
                                "] ", args...);
    }

    Send mSend;
};

} // namespace Quenmar::WrapperLib::Tsk3Format
