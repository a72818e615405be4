#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The "xml_data_loader" element: a discrete source parameter selects one of
/// a list of small matrix files; when the source changes, the selected file
/// is read as a bit matrix of ("dest", "src") pairs and written as a 6-byte
/// data value into the destination parameter. Files are read anew at each
/// selection. Message thread only.
class XMLDataLoader : public IParamAction
{
public:
    /// Bytes of the matrix: 8 destinations x 6 sources, one bit each.
    static constexpr size_t kMatrixBytes = 6;
    static constexpr int kDestinationCount = 8;
    static constexpr int kSourceCount = 6;

    /// Reads the element; throws CException on bad input.
    static std::unique_ptr<XMLDataLoader> Create(const ActionNode& node, const std::string& tag,
                                                 const ParamIdResolver& resolver, IParamManager* manager,
                                                 ActionRegistry& registry);

    XMLDataLoader(ParamId source, ParamId destination, std::vector<std::string> paths,
                  IParamManager* manager);

    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;

    const std::vector<std::string>& GetPaths() const { return mPaths; }
    const std::vector<uint8_t>& GetMatrix() const { return mMatrix; }

private:
    void LoadMatrix(const std::string& path);

    ParamId mSourceId;
    ParamId mDestinationId;
    std::vector<std::string> mPaths;
    IParamManager* mManager;
    std::vector<uint8_t> mMatrix;
    float mLastSourceValue = -1.0f;
};

} // namespace Quenmar::WrapperLib
