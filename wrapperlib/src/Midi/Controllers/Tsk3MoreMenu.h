#pragma once

// The third-generation keyboard's menu of preset actions: edit the preset,
// replace or remove the parts of a two-part preset (or add a second part to
// another one) and the keyboard settings. Its title is the loaded preset's
// name in capitals.

#include "wrapperlib/src/Midi/Controllers/Tsk3ListView.h"

#include <boost/signals2/connection.hpp>

namespace Quenmar::WrapperLib
{

class Tsk3MoreMenu : public Tsk3ListView<std::function<bool()>>
{
public:
    Tsk3MoreMenu(std::string name, OutputHWManager& manager, bool isMulti);
    ~Tsk3MoreMenu() override;

    void UpdateContent(bool display) override;
    bool SelectElement(size_t index) override;
    void UpdateTitle();
    void RebuildEntries();
    bool IsMulti() const { return mIsMulti; }

private:
    bool mIsMulti;
    boost::signals2::scoped_connection mShown;
    boost::signals2::scoped_connection mPresetUpdated;
};

} // namespace Quenmar::WrapperLib
