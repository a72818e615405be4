#pragma once

// A scrolling list page of the third-generation keyboard driven by the browse
// encoder: a turn moves the selection (stopping at the list's ends), a click
// chooses the selected item when it is let go. The list model sends only
// what a move brings into view.

#include "wrapperlib/src/Midi/Controllers/SysexScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3ListScreen.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace Quenmar::WrapperLib
{

template <class T> class Tsk3ListView : public SysexScreen
{
public:
    Tsk3ListView(std::string name, OutputHWManager& manager, std::string title)
        : SysexScreen(std::move(name), manager),
          mList(std::move(title), [this](const std::vector<uint8_t>& bytes)
                { SendToRoot(std::string(bytes.begin(), bytes.end())); })
    {
        RegisterSignal("CloseRequested", &mCloseRequested);
        RegisterSlot<const std::string&>("SetScreenTitle", std::function<void(const std::string&)>(
                                                               [this](const std::string& title)
                                                               {
                                                                   mList.mTitle = title;
                                                                   Display(false);
                                                               }));
    }

    void UpdateContent(bool display) override { (void)display; }
    /// Chooses the item; false when nothing was done.
    virtual bool SelectElement(size_t index)
    {
        (void)index;
        return false;
    }

    bool HandleControllerEvent(const ControllerEvent& event) override
    {
        if (event.mKind == ControllerEvent::Kind::EncoderTurn)
        {
            Turn(event.mValue);
            return true;
        }
        if (event.mKind == ControllerEvent::Kind::EncoderClick)
        {
            if (!event.mFlag)
                SelectElement(mList.mSelected);
            return true;
        }
        return false;
    }

    const Tsk3Format::ListScreen<T>& GetList() const { return mList; }

protected:
    void DisplayImpl() override { mList.FullRefresh(); }

    /// The selection moves by the steps; past an end it stops at that end. An empty list has
    /// nothing to select.
    void Turn(int32_t steps)
    {
        if (mList.mItems.empty())
            return;
        const auto last = static_cast<int64_t>(mList.mItems.size()) - 1;
        const int64_t target = static_cast<int64_t>(mList.mSelected) + steps;
        if (target >= 0 && target <= last)
        {
            mList.Select(static_cast<size_t>(target));
            return;
        }
        const auto end = static_cast<size_t>(target < 0 ? 0 : last);
        if (end == mList.mSelected)
            return;
        const size_t old = mList.mSelected;
        mList.mSelected = end;
        mList.ScrollMsg(old, end);
    }

    Tsk3Format::ListScreen<T> mList;
    boost::signals2::signal<void()> mCloseRequested;
};

} // namespace Quenmar::WrapperLib
