/*
 * Refreshes the store's data and tells listeners how far it has got. update() reads the settings,
 * rebuilds the show database when a check is due, then loads the catalogue and hands it to the
 * search index. The refresh depends on feedMap_, which loadFeedDictionary() fills or clears.
 * Progress and mode travel as broadcast messages.
 */
#include <iostream>

#include "lmcode/source/elapsed_time.h"
#include "lmcode/source/file_path.h"
#include "lmcode/source/message_center.h"
#include "services/data/data_api_synchronizer.h"
#include "tablet/data/database_builder.h"
#include "tablet/data/feed_dictionary.h"
#include "tablet/data/globals.h"
#include "tablet/data/service_request.h"
#include "tablet/data/store.h"

namespace OVL::Data {

void Store::postProgress(float fraction)
{
    lm::Dictionary items;
    items.set("pct", fraction);
    lm::MessageCenter::broadcastMessage(OVL::introPctChangeMessage, nullptr, items);
}

void Store::postMode(int mode)
{
    lm::Dictionary items;
    items.set("mode", mode);
    lm::MessageCenter::broadcastMessage(OVL::introModeChangeMessage, nullptr, items);
}

// A failed read clears feedMap_, so a later update() skips the refresh and goes straight to
// loading the catalogue. forceAppUpdate keeps its earlier value in that case.
void Store::loadFeedDictionary()
{
    FeedDictionary answer;
    if (!readFeedDictionary(serviceRequest(feedDictionaryAddress).getFileAsString(), answer)) {
        std::cout << "Could not load dictionary from OVL" << std::endl;
        feedMap_.reset();
        return;
    }
    forceAppUpdate = answer.forceAppUpdate;
    feedMap_ = std::move(answer.feedMap);
}

// Dereferences feedMap_ straight away, so the caller must have tested it, as update() does.
bool Store::updateDatabase()
{
    if (documents_.empty()) documents_ = lm::getDocumentsDirectory();
    DatabaseBuilder builder(documents_ + OVL::dataFolderName, *feedMap_);
    std::cout << "Updating Shows: " << lm::getElapsedTimeMillis() << std::endl;
    bool refreshed = builder.open("OVLdb.sqlite");
    // The call stands left of && so that it runs even after an earlier failure, while one failure
    // keeps the result false: open true, shows false, series true gives false.
    refreshed = builder.updateShows() && refreshed;
    postProgress(0.2f);
    refreshed = builder.updateSeries() && refreshed;
    postProgress(0.3f);
    builder.close();
    builder.fetchFeedFiles();
    postProgress(0.4f);
    return refreshed;
}

void Store::update()
{
    postMode(0);
    readSettings();
    postProgress(0.1f);
    std::cout << "Updating Data: " << lm::getElapsedTimeMillis() << std::endl;
    // Without a feed map there is nothing to refresh from, and no mark: the
    // next start tries again.
    if (feedMap_ && ovl::OVLDataUpdateUtilities::shouldCheckForDataUpdate() && updateDatabase())
        ovl::OVLDataUpdateUtilities::setDataUpdateTimestamp();
    std::cout << "Creating Data: " << lm::getElapsedTimeMillis() << std::endl;
    postProgress(0.5f);
    // Runs whether the refresh was skipped, failed or succeeded.
    loadCatalogue();
    handCatalogueToSearchIndex();
}

}  // namespace OVL::Data
