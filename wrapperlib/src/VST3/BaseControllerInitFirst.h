#pragma once

namespace Quenmar::WrapperLib
{

/// The first base of every plug-in instance: while instances exist, the
/// library's JUCE message thread runs. Constructed before, and destroyed
/// after, everything else of the instance. Host thread.
class BaseControllerInitFirst
{
public:
    BaseControllerInitFirst();
    ~BaseControllerInitFirst();
    BaseControllerInitFirst(const BaseControllerInitFirst&) = delete;
    BaseControllerInitFirst& operator=(const BaseControllerInitFirst&) = delete;

    /// The number of live instances counted by this base.
    static int GetInstanceCount();
};

} // namespace Quenmar::WrapperLib
