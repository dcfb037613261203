/*
 * Decides for each video whether the pending local version or the known server version stands, and
 * passes changes for the local queue to apply_. Server news goes through learn, which updates the
 * known version, and usually on to settle, which compares it with the pending one. A syncer takes
 * the list from saves and reports each result through saved, conflicted or recordIsGone. All
 * versions live in the state model, which is held by reference and must outlive this object.
 */
#include "services/data/video_queue_merge.h"

#include <algorithm>
#include <set>

namespace ovl {

// A re-dating before the device's own pending one (its clock went back)
// loses like any other.
OVLQueueEntryVersion OVLVideoQueueMerge::localChange(std::int32_t videoID, const OVLQueueEntryVersion& version,
                                                     bool toggle)
{
    const auto pending = state_.pendingVersion(videoID);
    // The pending version comes first because it is this device's own latest change, not yet known
    // to the server.
    const auto held = pending ? pending : state_.knownVersion(videoID);
    OVLQueueEntryVersion kept = version;
    // If the device holds a removal at 5000 and its clock says 4000, adding the video is dated
    // 5001. Adding it at exactly 5000 also becomes 5001, since the removal wins a tie, but
    // removing at 5000 a video queued at 5000 stands unchanged.
    if (toggle && held && held->removed != version.removed && !version.supersedes(*held)) {
        kept.milliseconds = held->milliseconds + 1;
        apply_(videoID, kept);
    }
    // Equal versions do not supersede each other, so recording the same change twice simply stores
    // it again.
    if (pending && pending->supersedes(kept)) {
        apply_(videoID, *pending);
        return *pending;
    }
    state_.setPendingVersion(videoID, kept);
    return kept;
}

std::vector<OVLVideoQueueMerge::Save> OVLVideoQueueMerge::saves()
{
    std::vector<Save> out;
    // The IDs are a copy, so settle may drop pending versions while the loop runs.
    for (auto videoID : state_.pendingVideoIDs()) {
        const auto pending = state_.pendingVersion(videoID);
        const auto known = state_.knownVersion(videoID);
        if (!pending) continue;
        // A pending version equal to the known one has nothing left to send, so it is settled here
        // as well.
        if (known && !pending->supersedes(*known)) {
            settle(videoID);
            continue;
        }
        out.push_back({videoID, *pending, state_.knownSystemFields(videoID)});
    }
    return out;
}

void OVLVideoQueueMerge::learn(std::int32_t videoID, const OVLQueueEntryVersion& version,
                               std::optional<std::string> fields)
{
    // An answer may come late or twice: what the server holds only ever
    // moves to a winning version, so an older one is news of the past.
    if (const auto known = state_.knownVersion(videoID); known && known->supersedes(version)) return;
    // An equal version gets this far, so fresh system fields replace the stored ones even when the
    // date has not moved.
    state_.setKnownRecord(videoID, version, std::move(fields));
}

// The pending version stays when it wins over the known one (it is saved by
// the next run); otherwise the known version becomes the local one.
void OVLVideoQueueMerge::settle(std::int32_t videoID)
{
    const auto known = state_.knownVersion(videoID);
    const auto pending = state_.pendingVersion(videoID);
    if (pending && (!known || pending->supersedes(*known))) return;
    // The pending version goes first, so a callback that reads the state finds only the known
    // version it is being given.
    state_.dropPendingVersion(videoID);
    if (known) apply_(videoID, *known);
}

void OVLVideoQueueMerge::saved(std::int32_t videoID, const OVLQueueEntryVersion& version,
                               const std::string& encodedSystemFields)
{
    learn(videoID, version, encodedSystemFields);
    // Only the version that was sent is cleared. If the video was changed again while the save was
    // under way, the pending version differs and stays for the next run.
    if (state_.pendingVersion(videoID) == version) state_.dropPendingVersion(videoID);
}

void OVLVideoQueueMerge::conflicted(std::int32_t videoID, const OVLQueueEntryVersion& serverVersion,
                                    const std::string& encodedSystemFields)
{
    // The known version has to be updated first, because settle compares the pending one against
    // it.
    learn(videoID, serverVersion, encodedSystemFields);
    settle(videoID);
}

void OVLVideoQueueMerge::recordIsGone(std::int32_t videoID)
{
    // Only the system fields are cleared. The known version stays, so a pending change must still
    // win over it before saves lists it, now as a new record.
    if (auto known = state_.knownVersion(videoID)) state_.setKnownRecord(videoID, *known, std::nullopt);
}

void OVLVideoQueueMerge::pulled(std::int32_t videoID, const OVLQueueEntryVersion& version,
                                const std::string& encodedSystemFields)
{
    learn(videoID, version, encodedSystemFields);
    settle(videoID);
}

void OVLVideoQueueMerge::pulledWithoutDate(std::int32_t videoID, const std::string& encodedSystemFields,
                                           std::int64_t nowMilliseconds)
{
    // This bypasses learn, so it replaces even a later known version. Millisecond 0 lets a pending
    // change with a later date win, and the next saves then writes that date to the record.
    state_.setKnownRecord(videoID, OVLQueueEntryVersion{0, false}, encodedSystemFields);
    if (state_.pendingVersion(videoID)) return;
    const OVLQueueEntryVersion queuedNow{nowMilliseconds, false};
    state_.setPendingVersion(videoID, queuedNow);
    apply_(videoID, queuedNow);
}

void OVLVideoQueueMerge::pulledDeletion(std::int32_t videoID)
{
    const auto known = state_.knownVersion(videoID);
    // With a known version at 5000 the deletion becomes a removal at 5000: it beats a pending
    // entry queued at 5000 but loses to one at 5001, which is then saved as a new record.
    state_.setKnownRecord(videoID, OVLQueueEntryVersion{known ? known->milliseconds : 0, true}, std::nullopt);
    settle(videoID);
}

std::map<std::int32_t, std::int64_t> OVLVideoQueueMerge::boundedEntries(std::size_t maximum) const
{
    // A set, so that a video with both a known and a pending version is counted once.
    std::set<std::int32_t> videoIDs;
    for (const auto& [videoID, record] : state_.recordStates()) videoIDs.insert(videoID);
    for (auto videoID : state_.pendingVideoIDs()) videoIDs.insert(videoID);
    std::vector<std::pair<std::int64_t, std::int32_t>> queued;  // latest first
    for (auto videoID : videoIDs) {
        auto version = state_.pendingVersion(videoID);
        if (!version) version = state_.knownVersion(videoID);
        if (version && !version->removed) queued.emplace_back(version->milliseconds, videoID);
    }
    // Pairs compare by date and then by ID, so of videos 7 and 9 at the same millisecond, 9 comes
    // first and 7 is cut first. A maximum of 0 cuts nothing.
    std::sort(queued.begin(), queued.end(), std::greater<>());
    if (maximum > 0 && queued.size() > maximum) queued.resize(maximum);
    std::map<std::int32_t, std::int64_t> entries;
    for (const auto& [milliseconds, videoID] : queued) entries[videoID] = milliseconds;
    return entries;
}

}  // namespace ovl
