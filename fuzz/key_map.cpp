// The key-map conversion of feed objects into models: any JSON object, read
// into each catalogue model through its key map, gives a model whose
// dictionary representation writes as JSON; key paths into any value answer
// without failing.
#include "fuzz/fuzz_input.h"
#include "services/data/artifact_model.h"
#include "services/data/gallery_model.h"
#include "services/data/playlist_collection_model.h"
#include "services/data/playlist_model.h"
#include "services/data/schedule_model.h"
#include "services/data/series_model.h"
#include "services/data/show_model.h"
#include "services/data/video_model.h"
#include "platform/foundation/json.h"

namespace {

template <class Model>
void readInto(const foundation::Value& json)
{
    auto model = ovl::OVLObjectModel::initWithDictionary<Model>(json);
    model->populateUsingDefaultKeymapWithDictionary(json);
    (void)foundation::writeJson(model->dictionaryRepresentation());
    (void)model->description();
    for (const auto& [property, keyPath] : model->dictionaryKeyMap()) (void)ovl::valueAtKeyPath(json, keyPath);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parsed = foundation::parseJson(ovl_fuzz::text(data, size));
    if (!parsed) return 0;
    const auto& json = *parsed.value;
    readInto<ovl::OVLVideoModel>(json);
    readInto<ovl::OVLShowModel>(json);
    readInto<ovl::OVLSeriesModel>(json);
    readInto<ovl::OVLPlaylistModel>(json);
    readInto<ovl::OVLTagModel>(json);
    readInto<ovl::OVLPlaylistCollectionModel>(json);
    readInto<ovl::OVLScheduleTimeSlotModel>(json);
    readInto<ovl::OVLScheduleModel>(json);
    readInto<ovl::OVLArtifactModel>(json);
    readInto<ovl::OVLGalleryItemModel>(json);
    readInto<ovl::OVLGalleryModel>(json);
    return 0;
}
