/*
 * Gives the cloud tests two devices on one account and turns asynchronous record and zone
 * operations into blocking calls that return their results. SetUp picks the back-end, makes the
 * account and then both devices, so what one device saves can be fetched by the other. The helpers
 * all go through run(), which attaches a database for the chosen device and waits for the
 * operation to finish. CloudContract repeats the same tests for each back-end given as a
 * parameter.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cloud/container.h"
#include "platform/cloud/record_operations.h"
#include "platform/cloud/zone_operations.h"
#include "platform/foundation/operation_queue.h"
#include "platform/cloud/sqlite_account_store.h"
#include "platform/foundation/run_loop.h"
#include "tests/platform/cloud/postgres_test_server.h"
#include "tests/platform/foundation/temporary_directory.h"

enum class BackendKind { Sqlite, Postgres };

// Becomes the suffix of the parameterized test's name, where GoogleTest accepts no spaces or
// punctuation.
inline std::string nameOfBackend(const ::testing::TestParamInfo<BackendKind>& info)
{
    return info.param == BackendKind::Sqlite ? "Sqlite" : "Postgres";
}

// Two devices signed in to one account, and helpers that run one operation
// to its end. The account lives in a temporary cloud directory (SQLite), or
// on the test process's PostgreSQL server, as backendKind() says.
class CloudFixture : public ::testing::Test {
protected:
    // Declared first and therefore destroyed last: the directory outlives the back-end and the
    // devices that use it.
    TemporaryDirectory directory;
    // Stays null on SQLite, which is how newAccount() tells the back-ends apart. The fixture does
    // not own it.
    PostgresTestServer* server = nullptr;
    std::shared_ptr<const cloud::StoreBackend> backend;
    std::string account;
    std::shared_ptr<cloud::Device> phone;
    std::shared_ptr<cloud::Device> tablet;
    cloud::ZoneID zone{"FavoriteVideosZone"};

    // Called from SetUp and not from a constructor, where an override in a derived class would not
    // yet be reached.
    virtual BackendKind backendKind() const { return BackendKind::Sqlite; }

    void SetUp() override
    {
        if (backendKind() == BackendKind::Postgres) {
            std::string whyNot;
            server = PostgresTestServer::shared(whyNot);
            OVL_SKIP_WITHOUT_POSTGRES(server, whyNot);
            backend = server->backend();
        } else {
            backend = std::make_shared<cloud::SqliteBackend>(directory.path().string());
        }
        account = newAccount("viewer");
        phone = cloud::Device::make(backend, account);
        tablet = cloud::Device::make(backend, account);
    }

    // An account of this back-end (on PostgreSQL a role of its own).
    std::string newAccount(const std::string& name)
    {
        return server ? server->createAccount(name) : name;
    }

    // Blocks until the operation has finished. The helpers below depend on this, because their
    // completion blocks write to local variables by reference.
    template <class Op>
    void run(const std::shared_ptr<cloud::Device>& device, const std::shared_ptr<Op>& operation)
    {
        operation->database = std::make_shared<cloud::Database>(device);
        foundation::OperationQueue queue;
        queue.addOperation(operation);
        queue.waitUntilAllOperationsAreFinished();
    }

    // Records made by favourite() lie in this zone, so a test creates it before saving them.
    void createZone(const std::shared_ptr<cloud::Device>& device)
    {
        auto modify = std::make_shared<cloud::ModifyRecordZonesOperation>();
        modify->recordZonesToSave = {cloud::RecordZone{zone}};
        run(device, modify);
    }

    // The record's name is the video ID in decimal, so 7 gives "7" on either device and both
    // address the same record.
    cloud::Record favourite(int videoID, double date)
    {
        cloud::Record record("FavoriteVideo", cloud::RecordID{std::to_string(videoID), zone});
        record.setObject("date", foundation::Value(foundation::Date(date)));
        return record;
    }

    // Keeps the result of each single record beside that of the whole operation, so a test can
    // tell which record an error belongs to.
    struct ModifyOutcome {
        std::vector<cloud::Record> saved;
        std::vector<std::pair<cloud::Record, std::optional<cloud::CloudError>>> perRecord;
        std::optional<cloud::CloudError> error;
    };
    ModifyOutcome modify(const std::shared_ptr<cloud::Device>& device, std::vector<cloud::Record> saves,
                         std::vector<cloud::RecordID> deletes = {})
    {
        ModifyOutcome outcome;
        auto operation = std::make_shared<cloud::ModifyRecordsOperation>(std::move(saves), std::move(deletes));
        operation->perRecordCompletionBlock = [&](const cloud::Record& r, const auto& e) {
            outcome.perRecord.emplace_back(r, e);
        };
        operation->modifyRecordsCompletionBlock = [&](const auto& saved, const auto&, const auto& error) {
            outcome.saved = saved;
            outcome.error = error;
        };
        run(device, operation);
        return outcome;
    }

    struct FetchOutcome {
        std::vector<cloud::Record> changed;
        std::vector<cloud::RecordID> deleted;
        std::optional<cloud::ServerChangeToken> token;
        std::optional<cloud::CloudError> error;
        bool moreComing = false;
    };
    // Pass the token of an earlier outcome to get what changed after it, or no token to start from
    // the beginning.
    FetchOutcome fetch(const std::shared_ptr<cloud::Device>& device, std::optional<cloud::ServerChangeToken> since)
    {
        FetchOutcome outcome;
        auto operation = std::make_shared<cloud::FetchRecordChangesOperation>(zone, since);
        operation->recordChangedBlock = [&](const cloud::Record& r) { outcome.changed.push_back(r); };
        operation->recordWithIDWasDeletedBlock = [&](const cloud::RecordID& id) { outcome.deleted.push_back(id); };
        operation->fetchRecordChangesCompletionBlock = [&](const auto& token, const auto& error) {
            outcome.token = token;
            outcome.error = error;
        };
        run(device, operation);
        // This is state of the operation, not an argument of a block, so it is read once the run
        // is over.
        outcome.moreComing = operation->moreComing();
        return outcome;
    }
};

// The contract of the account store, run against each back-end.
class CloudContract : public CloudFixture, public ::testing::WithParamInterface<BackendKind> {
protected:
    // GetParam() is valid here because SetUp runs within an instantiated test.
    BackendKind backendKind() const override { return GetParam(); }
};
