/*
 * Holds what one syncer remembers between runs: the pending local changes, the last known state of
 * each record, and the change and identity tokens. Pending changes live in two ID lists plus a map
 * of dates, and the lists alone decide whether a video is pending. Record states stay in their
 * saved dictionary form and are decoded on each lookup, so fields missing from a state show up as
 * empty results there. Tokens and record system fields are kept as base64 text. Nothing here
 * locks, so callers must keep all access on one queue.
 */
#include "services/data/video_queue_cloud_sync_state_model.h"

#include <limits>
#include <string_view>

#include "platform/foundation/base64.h"

namespace ovl {

using foundation::Value;

const foundation::ClassInfo& OVLVideoQueueCloudSyncStateModel::staticClassInfo()
{
    using C = OVLVideoQueueCloudSyncStateModel;
    // The three lists and dictionaries that are rebuilt from other members go through getter and
    // setter pairs, while the name and the encoded tokens bind straight to their fields.
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<C>("OVLVideoQueueCloudSyncStateModel", OVLObjectModel::staticClassInfo())
            .property("name", &C::name_)
            .property("toSyncAddedChangedVideoIDArray", &C::toSyncAddedChangedVideoIDArray,
                      &C::setToSyncAddedChangedVideoIDArray)
            .property("toSyncRemovedVideoIDArray", &C::toSyncRemovedVideoIDArray, &C::setToSyncRemovedVideoIDArray)
            .property("encodedServerChangeToken", &C::encodedServerChangeToken_)
            .property("encodedUbiquityIdentityToken", &C::encodedUbiquityIdentityToken_)
            .property("recordStateDictionaries", &C::recordStateDictionaries, &C::setRecordStateDictionaries)
            .property("toSyncVersionDictionaries", &C::toSyncVersionDictionaries, &C::setToSyncVersionDictionaries)
            .build();
    return info;
}

std::shared_ptr<OVLVideoQueueCloudSyncStateModel> OVLVideoQueueCloudSyncStateModel::initWithName(
    const std::string& name)
{
    auto state = std::make_shared<OVLVideoQueueCloudSyncStateModel>();
    state->name_ = name;
    return state;
}

const KeyMap& OVLVideoQueueCloudSyncStateModel::dictionaryKeyMap() const
{
    static const KeyMap map{{"name", "name"},
                            {"toSyncAddedChangedVideoIDArray", "toSyncAddedChangedVideoIDArray"},
                            {"toSyncRemovedVideoIDArray", "toSyncRemovedVideoIDArray"},
                            {"encodedServerChangeToken", "encodedServerChangeToken"},
                            {"encodedUbiquityIdentityToken", "encodedUbiquityIdentityToken"},
                            {"recordStateDictionaries", "recordStateDictionaries"},
                            {"toSyncVersionDictionaries", "toSyncVersionDictionaries"}};
    return map;
}

const KeySet& OVLVideoQueueCloudSyncStateModel::requiredKeys() const
{
    // toSyncVersionDictionaries is mapped but not listed as required. Pending videos may therefore
    // have no date, a case pendingVersion handles.
    static const KeySet keys{"name",
                             "toSyncAddedChangedVideoIDArray",
                             "toSyncRemovedVideoIDArray",
                             "encodedServerChangeToken",
                             "encodedUbiquityIdentityToken",
                             "recordStateDictionaries"};
    return keys;
}

namespace {

// Rounds down, also below zero, where plain division would round towards zero: -1 gives -(1000 /
// 1000) = -1 and -1001 gives -(2000 / 1000) = -2. dateOf compares against this result, so writing
// and reading must round the same way.
std::int64_t wholeSecondsOf(std::int64_t milliseconds)
{
    return milliseconds >= 0 ? milliseconds / 1000 : -((999 - milliseconds) / 1000);
}

// A version's date as the files keep it: "milliseconds", and beside it the
// whole seconds that earlier readers take from "date".
void putDate(foundation::Dictionary& into, std::int64_t milliseconds)
{
    // Both fields must be written together, since dateOf accepts the milliseconds only if they
    // match the seconds: 12345 is stored as milliseconds 12345 and date 12.
    into["milliseconds"] = Value(milliseconds);
    into["date"] = Value(wholeSecondsOf(milliseconds));
}

// The date of a file's version: "milliseconds" when it lies in the second
// "date" names, else that second's start (a file of an earlier version, or
// one an earlier version wrote over); nothing without a date or beyond any.
std::optional<std::int64_t> dateOf(std::optional<std::int64_t> seconds, std::optional<std::int64_t> milliseconds)
{
    // The bound keeps the multiplication by 1000 below from overflowing, for negative seconds too.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 1000 - 1;
    if (!seconds || *seconds > kLimit || *seconds < -kLimit) return std::nullopt;
    // With date 12 and milliseconds 12345 the result is 12345; with date 20 and the same
    // milliseconds it is 20000, because the date is what counts when the two disagree.
    if (milliseconds && wholeSecondsOf(*milliseconds) == *seconds) return *milliseconds;
    return *seconds * 1000;
}

std::optional<std::int64_t> dateOf(const Value& version)
{
    return dateOf(version["date"].getInteger(), version["milliseconds"].getInteger());
}

// A field of a known record's state, read in place: a merge looks states up
// for every video it weighs, and copying the whole state each time cost most
// of its time.
const Value& fieldOf(const foundation::Dictionary& state, std::string_view key)
{
    // Static because a reference to it is returned. A reference to a found field stays good only
    // while the state itself is left unchanged.
    static const Value missing;
    auto it = state.find(key);
    return it == state.end() ? missing : it->second;
}

std::optional<foundation::Data> decoded(const std::optional<std::string>& text)
{
    if (!text) return std::nullopt;
    return foundation::base64Decode(*text);
}

}  // namespace

std::optional<cloud::ServerChangeToken> OVLVideoQueueCloudSyncStateModel::serverChangeToken() const
{
    // An absent token, text that is not valid base64 and data that does not decode all end as no
    // token, so a caller cannot tell them apart.
    auto data = decoded(encodedServerChangeToken_);
    return data ? cloud::ServerChangeToken::decode(*data) : std::nullopt;
}

void OVLVideoQueueCloudSyncStateModel::setServerChangeToken(const std::optional<cloud::ServerChangeToken>& token)
{
    encodedServerChangeToken_ = token ? std::optional(foundation::base64Encode(token->encoded())) : std::nullopt;
}

std::optional<cloud::IdentityToken> OVLVideoQueueCloudSyncStateModel::ubiquityIdentityToken() const
{
    auto data = decoded(encodedUbiquityIdentityToken_);
    return data ? cloud::IdentityToken::decode(*data) : std::nullopt;
}

void OVLVideoQueueCloudSyncStateModel::setUbiquityIdentityToken(const std::optional<cloud::IdentityToken>& token)
{
    encodedUbiquityIdentityToken_ = token ? std::optional(foundation::base64Encode(token->encoded())) : std::nullopt;
}

foundation::Array OVLVideoQueueCloudSyncStateModel::recordStateDictionaries() const
{
    foundation::Array out;
    out.reserve(recordStates_.size());
    for (const auto& entry : recordStates_) out.emplace_back(entry.second);
    return out;
}

void OVLVideoQueueCloudSyncStateModel::setRecordStateDictionaries(const foundation::Array& dictionaries)
{
    // Replaces all states. Elements that are not dictionaries or have no integer videoID are
    // skipped, and of two with the same ID the later one stays.
    recordStates_.clear();
    for (const auto& element : dictionaries) {
        auto* state = element.getDictionary();
        if (!state) continue;
        auto id = element["videoID"].getInteger();
        if (!id) continue;
        recordStates_[static_cast<std::int32_t>(*id)] = *state;
    }
}

// Refreshes only the system fields and leaves a date and removal flag already in the state alone.
// A state first created here has no date, so knownVersion returns nothing for it until
// setKnownRecord fills it in.
void OVLVideoQueueCloudSyncStateModel::addCloudKitStateFromRecord(const cloud::Record* record, std::int32_t videoID)
{
    if (!record) return;
    auto& state = recordStates_[videoID];
    state["videoID"] = Value(videoID);
    state["encodedRecord"] = Value(foundation::base64Encode(record->encodeSystemFields()));
}

// The record is rebuilt from its system fields alone; the date and removal flag of the state are
// not put into it. purgeExpiredRemovals passes over a video for which this returns nothing.
std::optional<cloud::Record> OVLVideoQueueCloudSyncStateModel::recordFromCloudKitStateForVideoID(
    std::int32_t videoID) const
{
    auto it = recordStates_.find(videoID);
    if (it == recordStates_.end()) return std::nullopt;
    auto* text = fieldOf(it->second, "encodedRecord").getString();
    if (!text) return std::nullopt;
    auto data = foundation::base64Decode(*text);
    return data ? cloud::Record::fromSystemFields(*data) : std::nullopt;
}

// Additions come first, then removals, each in its list's own order.
std::vector<std::int32_t> OVLVideoQueueCloudSyncStateModel::pendingVideoIDs() const
{
    std::vector<std::int32_t> ids = added_.array();
    ids.insert(ids.end(), removed_.array().begin(), removed_.array().end());
    return ids;
}

std::optional<OVLQueueEntryVersion> OVLVideoQueueCloudSyncStateModel::pendingVersion(std::int32_t videoID) const
{
    const bool removed = removed_.contains(videoID);
    if (!removed && !added_.contains(videoID)) return std::nullopt;
    // A listed video without a stored date is still pending, with date 0. If an ID is in both
    // lists, it counts as removed.
    auto it = pendingMilliseconds_.find(videoID);
    return OVLQueueEntryVersion{it == pendingMilliseconds_.end() ? 0 : it->second, removed};
}

// Taking the video out of the opposite list keeps it from being pending both ways. If video 7 is
// pending as added and a removal dated 5000 arrives, it moves from added_ to removed_ and its date
// becomes 5000.
void OVLVideoQueueCloudSyncStateModel::setPendingVersion(std::int32_t videoID, const OVLQueueEntryVersion& version)
{
    (version.removed ? added_ : removed_).remove(videoID);
    (version.removed ? removed_ : added_).add(videoID);
    pendingMilliseconds_[videoID] = version.milliseconds;
}

void OVLVideoQueueCloudSyncStateModel::dropPendingVersion(std::int32_t videoID)
{
    added_.remove(videoID);
    removed_.remove(videoID);
    pendingMilliseconds_.erase(videoID);
}

foundation::Array OVLVideoQueueCloudSyncStateModel::toSyncVersionDictionaries() const
{
    foundation::Array out;
    // Goes by the lists, so a date whose video is no longer pending is not written. An undated
    // pending video is left out rather than written as 0.
    for (auto videoID : pendingVideoIDs())
        if (auto it = pendingMilliseconds_.find(videoID); it != pendingMilliseconds_.end()) {
            foundation::Dictionary version{{"videoID", Value(videoID)}};
            putDate(version, it->second);
            out.emplace_back(std::move(version));
        }
    return out;
}

// Restores the dates only; the two ID lists have their own properties. Entries without an ID or a
// usable date are dropped, which leaves the video undated but does not stop it from being pending.
void OVLVideoQueueCloudSyncStateModel::setToSyncVersionDictionaries(const foundation::Array& dictionaries)
{
    pendingMilliseconds_.clear();
    for (const auto& element : dictionaries) {
        auto id = element["videoID"].getInteger();
        auto milliseconds = dateOf(element);
        if (id && milliseconds) pendingMilliseconds_[static_cast<std::int32_t>(*id)] = *milliseconds;
    }
}

std::optional<OVLQueueEntryVersion> OVLVideoQueueCloudSyncStateModel::knownVersion(std::int32_t videoID) const
{
    auto it = recordStates_.find(videoID);
    if (it == recordStates_.end()) return std::nullopt;
    const auto& state = it->second;
    // A state without a usable date yields no version at all, even if it holds a record. The purge
    // relies on this: it never takes an undated state for an expired removal.
    auto milliseconds = dateOf(fieldOf(state, "date").getInteger(), fieldOf(state, "milliseconds").getInteger());
    if (!milliseconds) return std::nullopt;
    auto removed = fieldOf(state, "removed").getBool();
    return OVLQueueEntryVersion{*milliseconds, removed && *removed};
}

// Returns the base64 text as stored, the same form setKnownRecord takes, so it can be handed back
// without decoding.
std::optional<std::string> OVLVideoQueueCloudSyncStateModel::knownSystemFields(std::int32_t videoID) const
{
    auto it = recordStates_.find(videoID);
    if (it == recordStates_.end()) return std::nullopt;
    auto* text = fieldOf(it->second, "encodedRecord").getString();
    return text ? std::optional(*text) : std::nullopt;
}

// Builds the state anew instead of updating it. Without encodedSystemFields, any stored before are
// lost and recordFromCloudKitStateForVideoID finds no record, so a caller that wants to keep them
// must pass them in again.
void OVLVideoQueueCloudSyncStateModel::setKnownRecord(std::int32_t videoID, const OVLQueueEntryVersion& version,
                                                      std::optional<std::string> encodedSystemFields)
{
    foundation::Dictionary state{{"videoID", Value(videoID)}, {"removed", Value(version.removed)}};
    putDate(state, version.milliseconds);
    if (encodedSystemFields) state["encodedRecord"] = Value(std::move(*encodedSystemFields));
    recordStates_[videoID] = std::move(state);
}

}  // namespace ovl
