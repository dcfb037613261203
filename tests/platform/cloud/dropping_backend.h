#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "platform/cloud/account_store.h"

// A back-end whose stores lose the connection when a test says so: each
// store of another back-end, forwarded, except that the next calls of a
// kind, or a share of all calls, throw StoreError Unreachable as a dropped
// connection does, and the next opens may find nothing (a database another
// process is creating, a server restarting). The watcher of changes is the
// real store's.
class DroppingBackend : public cloud::StoreBackend {
public:
    enum class Call { FetchChanges, ChangedByOthers, Subscriptions, Modify };

    explicit DroppingBackend(std::shared_ptr<const cloud::StoreBackend> inner) : inner_(std::move(inner)) {}

    // The next `count` calls of `call` fail.
    void dropNext(Call call, int count)
    {
        std::lock_guard lock(mutex_);
        pending_[call] += count;
    }
    // Every call fails with this chance (0 stops it), drawn from `seed`.
    void dropShare(double share, unsigned seed)
    {
        std::lock_guard lock(mutex_);
        share_ = share;
        random_.seed(seed);
    }
    int dropped() const { return dropped_; }
    // The next `count` opens find the database unreachable.
    void refuseNextOpens(int count) { refusedOpens_ += count; }

    std::shared_ptr<cloud::AccountStore> open(const std::string& account) const override
    {
        if (refusedOpens_.fetch_sub(1) > 0) return nullptr;
        refusedOpens_ = 0;
        auto store = inner_->open(account);
        if (!store) return nullptr;
        return std::make_shared<Store>(std::move(store), *this);
    }

private:
    void maybeDrop(Call call) const
    {
        std::lock_guard lock(mutex_);
        bool drop = false;
        if (auto it = pending_.find(call); it != pending_.end() && it->second > 0) {
            --it->second;
            drop = true;
        } else if (share_ > 0) {
            drop = std::uniform_real_distribution<double>(0, 1)(random_) < share_;
        }
        if (!drop) return;
        ++dropped_;
        throw cloud::StoreError("the connection was dropped (test)", cloud::StoreError::Kind::Unreachable);
    }

    class Store : public cloud::AccountStore {
    public:
        Store(std::shared_ptr<cloud::AccountStore> inner, const DroppingBackend& backend)
            : inner_(std::move(inner)), backend_(backend)
        {
        }
        std::string location() const override { return inner_->location(); }
        std::string identity() override { return inner_->identity(); }
        std::int64_t latestSequence() override { return inner_->latestSequence(); }
        bool hasZone(const cloud::ZoneID& zone) override { return inner_->hasZone(zone); }
        void saveZone(const cloud::ZoneID& zone) override { inner_->saveZone(zone); }
        std::vector<cloud::Subscription> subscriptions() override
        {
            backend_.maybeDrop(Call::Subscriptions);
            return inner_->subscriptions();
        }
        void saveSubscription(const cloud::Subscription& subscription) override { inner_->saveSubscription(subscription); }
        ModifyResult modifyRecords(const std::vector<cloud::Record>& saves, const std::vector<cloud::RecordID>& deletes,
                                   const std::string& deviceIdentifier) override
        {
            backend_.maybeDrop(Call::Modify);
            return inner_->modifyRecords(saves, deletes, deviceIdentifier);
        }
        std::optional<ChangePage> fetchChanges(const cloud::ZoneID& zone, std::optional<std::int64_t> since,
                                               int limit) override
        {
            backend_.maybeDrop(Call::FetchChanges);
            return inner_->fetchChanges(zone, since, limit);
        }
        void purgeRecords(const cloud::ZoneID& zone, const std::vector<cloud::Record>& records) override
        {
            backend_.maybeDrop(Call::Modify);
            inner_->purgeRecords(zone, records);
        }
        std::vector<cloud::ZoneID> zonesChangedByOthers(std::int64_t since, const std::string& deviceIdentifier,
                                                        std::int64_t& latest) override
        {
            backend_.maybeDrop(Call::ChangedByOthers);
            return inner_->zonesChangedByOthers(since, deviceIdentifier, latest);
        }
        std::unique_ptr<cloud::ChangeWatcher> watchChanges(std::function<void()> changed) override
        {
            return inner_->watchChanges(std::move(changed));
        }

    private:
        std::shared_ptr<cloud::AccountStore> inner_;
        const DroppingBackend& backend_;
    };

    std::shared_ptr<const cloud::StoreBackend> inner_;
    mutable std::mutex mutex_;
    mutable std::map<Call, int> pending_;
    double share_ = 0;
    mutable std::mt19937 random_;
    mutable std::atomic<int> dropped_{0};
    mutable std::atomic<int> refusedOpens_{0};
};
