#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/cloud/account_store.h"
#include "platform/cloud/cloud_error.h"
#include "platform/cloud/container.h"
#include "platform/foundation/operation.h"

namespace cloud {

// Base of the operations on a database: run them on an operation queue. Each
// calls its completion blocks from its own body, on the queue's thread,
// before it finishes, so an operation that depends on it sees what they did.
class DatabaseOperation : public foundation::Operation {
public:
    std::shared_ptr<Database> database;

protected:
    // Runs `work` on the account's file, or tells why it cannot: no database
    // set, no network, no signed-in account, or a failing file.
    std::optional<CloudError> withStore(const std::function<void(AccountStore&)>& work) const;
    // Tells the device's other in-process peers that the file changed.
    void announceCommit() const;
};

}  // namespace cloud
