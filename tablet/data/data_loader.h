#pragma once

#include <string>

#include "lmcode/source/thread_center.h"
#include "tablet/data/store.h"

namespace OVL {

// The completion message of the data loader, sent to the root object.
extern const std::string OVL_DATA_LOADER_FINISHED_MESSAGE;

namespace Data {

// The start-up worker that follows the file installer: fetches the feed
// dictionary and runs the store's data update. When the dictionary demands a
// newer application it switches the loading scene to its update notice
// (mode 5) and ends without a completion message.
class Loader : public lm::ThreadCenter::Worker {
public:
    // The process-wide store unless another is given (tests).
    explicit Loader(Store& store = Store::instance()) : store_(store) {}
    ~Loader() override;

    void workerFunc() override;

private:
    Store& store_;
};

}  // namespace Data
}  // namespace OVL
