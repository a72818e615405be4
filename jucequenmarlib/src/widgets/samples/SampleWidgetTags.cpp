#include "widgets/samples/SampleWidgetTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/samples/DiscreteSampleViewer.h"
#include "widgets/samples/SampleBankList.h"
#include "widgets/samples/SampleList.h"
#include "widgets/samples/SampleBrowser.h"
#include "widgets/samples/SampleBrowserList.h"
#include "widgets/samples/SampleFolderExplorer.h"
#include "widgets/samples/SampleLoader.h"
#include "widgets/samples/SampleMarker.h"
#include "widgets/samples/SampleViewer.h"
#include "widgets/samples/SampleWaveformViewer.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

/// "samplebanklist": the bank list in the pop-up browser's look.
std::unique_ptr<SmartComponent> PopupBankList(const ComponentCreation& creation)
{
    return SampleBankList::CreatePopup(creation.mElement, creation.mName, creation.mContext.GetRegistry());
}

/// "samplelist": the sample list in the pop-up browser's look.
std::unique_ptr<SmartComponent> PopupSampleList(const ComponentCreation& creation)
{
    return SampleList::CreatePopup(creation.mElement, creation.mName, creation.mContext.GetRegistry());
}

const ComponentTagRow kComponentRows[] = {
    {"discretesampleviewer", "DiscreteSampleViewer", DiscreteSampleViewer::Create, 0},
    {"newsamplebanklist", "NewSampleBankList", FromRegistry<SampleBankList>, 0},
    {"newsamplebrowser", "NewSampleBrowser", FromRegistry<NewSampleBrowser>, 0},
    {"newsamplelist", "NewSampleList", FromRegistry<SampleList>, 0},
    {"samplebanklist", "SampleBankList", PopupBankList, 0},
    {"samplebrowser", "SampleBrowser", FromRegistry<SampleBrowser>, 0},
    {"samplefolderexplorer", "SampleFolderExplorer", FromRegistry<SampleFolderExplorer>, 0},
    {"samplelist", "SampleList", PopupSampleList, 0},
    {"sampleloader", "SampleLoader", FromRegistry<SampleLoader>, 0},
    {"samplemarker", "SampleMarker", FromRegistry<SampleMarker>, 0},
    {"sampleviewer", "SampleViewer", SampleViewer::Create, 0},
    {"samplewaveformviewer", "SampleWaveformViewer", FromRegistry<SampleWaveformViewer>, 0},
};

} // namespace

TagSpans SampleWidgetTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
