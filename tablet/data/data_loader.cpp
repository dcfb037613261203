/*
 * Runs the start-up data steps in order on the worker's thread.
 */
#include "tablet/data/data_loader.h"

#include <iostream>

namespace OVL {

const std::string OVL_DATA_LOADER_FINISHED_MESSAGE = "OVL_DATA_LOADER_FINISHED_MESSAGE";

namespace Data {

Loader::~Loader() = default;

void Loader::workerFunc()
{
    // The dictionary must be loaded before forceAppUpdate is read.
    store_.loadFeedDictionary();
    if (store_.forceAppUpdate) {
        std::cout << "NEEDS UPDATE!" << std::endl;
        Store::postMode(5);
        // With no one to notify, the worker's end doesn't carry start-up past the notice.
        setNotify(nullptr);
        return;
    }
    store_.update();
}

}  // namespace Data
}  // namespace OVL
