// The user-data files as the application finds them on disk: a video queue
// (favourites, recently watched) and the cloud sync-state file read from a
// file of any content. A file is read under its own name; every pending
// change has a version; what was read saves and reads back to the same queue
// (an entry whose date does not read stays queued, without a date).
#include <fstream>

#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_directory.h"
#include "services/data/user_data_file.h"
#include "services/data/video_queue_cloud_sync_state_model.h"
#include "services/data/video_queue_model.h"

using ovl_fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string directory = ovl_fuzz::scratchDirectory("user-data").string();
    std::ofstream(directory + "/OVLUserData_queue.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const auto file = ovl::loadUserDataFile("queue", directory);
    if (!file || !file->isDictionary()) return 0;

    const auto queue = ovl::OVLObjectModel::initWithDictionary<ovl::OVLVideoQueueModel>(*file);
    require(queue != nullptr);
    require(queue->name() == "queue");
    const auto ids = queue->ascendingVideoModelIDs();
    require(ovl::saveUserDataItem(*queue, directory, nullptr));
    const auto saved = ovl::loadUserDataFile("queue", directory);
    require(saved && saved->isDictionary());
    require(ovl::OVLObjectModel::initWithDictionary<ovl::OVLVideoQueueModel>(*saved)->ascendingVideoModelIDs() == ids);

    const auto state = ovl::OVLObjectModel::initWithDictionary<ovl::OVLVideoQueueCloudSyncStateModel>(*file);
    require(state != nullptr);
    for (auto id : state->pendingVideoIDs()) require(state->pendingVersion(id).has_value());
    for (const auto& [id, unused] : state->recordStates()) {
        (void)state->recordFromCloudKitStateForVideoID(id);
        (void)state->knownVersion(id);
    }
    (void)state->serverChangeToken();
    (void)state->ubiquityIdentityToken();
    return 0;
}
