/*
 * Gives operations one path to the account's store, turning each obstacle and each StoreError into
 * a CloudError value. An operation does its work inside withStore and calls announceCommit after a
 * write.
 */
#include "platform/cloud/database_operation.h"

namespace cloud {

std::optional<CloudError> DatabaseOperation::withStore(const std::function<void(AccountStore&)>& work) const
{
    if (!database) return CloudError::make(CloudErrorCode::InternalError, "The operation has no database");
    const auto& device = database->device();
    if (!device->isNetworkAvailable())
        return CloudError::make(CloudErrorCode::NetworkUnavailable, "The network is not available");
    // The store is asked for first; if it is null, a remaining account name separates a database
    // out of reach from a signed-out device.
    auto store = device->store();
    if (!store && device->account())
        return CloudError::make(CloudErrorCode::ServiceUnavailable, "The account's database cannot be opened");
    if (!store) return CloudError::make(CloudErrorCode::NotAuthenticated, "No account is signed in");
    try {
        work(*store);
    } catch (const StoreError& error) {
        // A connection lost on the way is the network error callers try again after.
        return CloudError::make(error.kind == StoreError::Kind::Unreachable ? CloudErrorCode::NetworkUnavailable
                                                                            : CloudErrorCode::InternalError,
                                error.what());
    }
    // Nothing means only that the work returned; errors of single items must be carried out by the
    // work itself.
    return std::nullopt;
}

void DatabaseOperation::announceCommit() const
{
    if (database) database->device()->didCommitChanges();
}

}  // namespace cloud
