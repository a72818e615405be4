#pragma once

#include "wrapperlib/src/actions/IParamAction.h"
#include "wrapperlib/src/actions/SlotActionSet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
class IParameterControllerGenerator;
}

namespace Quenmar::WrapperLib
{

/// Reads the parameter-actions file of a processor slot into its
/// SlotActionSet: the constants section, then each action element, handed to
/// its creator by tag. Files included with "xmlfile_actions" (actions) and
/// "xmlfile" (constants) are read in place; a file that includes itself,
/// directly or through others, is refused. The format is strict: the first
/// bad element throws CException (after a "description" log line naming the
/// file) and the whole reading fails. Runs on the thread that initialises the
/// instance or changes the slot's instrument.
class ActionFileParsingHelper
{
public:
    /// What the reading needs from the front end.
    struct Context
    {
        IParamManager* mParamManager = nullptr;
        /// The action set of a slot (the poly limiter goes to the set of the
        /// slot it names); null for a slot the instance does not have.
        std::function<SlotActionSet*(uint32_t slot)> mSlotSetOf;
        /// The actions file found for slot 0 when the instance was made (empty: none).
        std::string mSlot0ActionsFile;
        /// The resource folder given to each file's registry.
        std::string mResourceFolder;
        /// Builds the slot's samples manager from a "samplesmanager" element;
        /// without it such an element is logged and skipped.
        std::function<std::unique_ptr<IParamAction>(const ActionNode&, ActionRegistry&, uint32_t slot)>
            mSamplesManagerFactory;
        /// Makes the parameter controllers through which a file's "item_list(<param>)" texts read
        /// a discrete parameter's value names; null: such texts stay as written.
        JuceQuenmarLib::DeclarativeUI::IParameterControllerGenerator* mParamControllerGenerator = nullptr;
    };

    explicit ActionFileParsingHelper(Context context);
    virtual ~ActionFileParsingHelper();
    ActionFileParsingHelper(const ActionFileParsingHelper&) = delete;
    ActionFileParsingHelper& operator=(const ActionFileParsingHelper&) = delete;

    /// Reads one slot's actions file: for slot 0 the file of the context, for
    /// another slot (whose previous actions are destroyed first) the file named
    /// by the instrument's display name + "_actions.xml" in the resource
    /// folders. No file: the slot has no actions. Throws on any error.
    void LoadSlotActions(SlotActionSet& set, const std::string& instrumentName);
    /// Reads the actions file at path into the set (the path-level step of LoadSlotActions).
    void LoadActionsFile(SlotActionSet& set, const std::string& path);

    /// Reads the "constants" child of root; false when it stopped at an
    /// unsupported constant element. openFiles holds the files being read
    /// (for include-cycle refusal).
    static bool ParseActionConstants(const ActionNode& root, ActionRegistry& registry,
                                     const std::string& folder,
                                     std::vector<std::string>* openFiles = nullptr);

    /// Creates the actions of one "rootnode" ("for" loops expanded, arrays refused).
    void ParseActions(SlotActionSet& set, const ActionNode& root, ActionRegistry& registry,
                      const std::string& folder);
    /// Creates one action by its tag; an unknown tag throws "Unknown action: <tag>".
    void CreateAction(SlotActionSet& set, ActionNode& node, ActionRegistry& registry,
                      const std::string& folder);

    /// A hook through which a product could add action tags; none here.
    virtual std::unique_ptr<IParamAction> CreateCustomAction(const ActionNode& node, const std::string& tag,
                                                             const ParamIdResolver& resolver,
                                                             ActionRegistry& registry);

    /// Resolves names in the slot's current instrument.
    ParamIdResolver MakeResolver(uint32_t slot) const;

    /// The full path of "<instrument>_actions.xml" in the resource folders, when there is one.
    static std::optional<std::string> FindSlotActionsFile(const std::string& instrumentName);

private:
    void IncludeActionsFile(SlotActionSet& set, const ActionNode& node, ActionRegistry& registry,
                            const std::string& folder);

    Context mContext;
    /// Canonical paths of the files being read, outermost first.
    std::vector<std::string> mOpenFiles;
};

} // namespace Quenmar::WrapperLib
