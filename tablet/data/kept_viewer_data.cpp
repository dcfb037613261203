/*
 * Saves the viewer's settings and legacy rows as one JSON file and reads them back, with jsonValue
 * and sqliteValue as opposite conversions for a row's id and timestamp. FileMover writes the file
 * before it removes the old data folder and looks for it first at each run. A failed write must
 * therefore return false, because that result stops the removal.
 */
#include "tablet/data/kept_viewer_data.h"

#include <filesystem>
#include <iostream>
#include <variant>

#include <json/value.h>

#include "platform/foundation/atomic_write.h"
#include "platform/foundation/error.h"
#include "tablet/data/json_text.h"

namespace OVL {

namespace {

Json::Value jsonValue(const lm::SqliteValue& value)
{
    return std::visit(
        [](const auto& item) -> Json::Value {
            using Item = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<Item, std::nullptr_t>) return Json::Value();
            else if constexpr (std::is_same_v<Item, std::int64_t>) return Json::Value(Json::Int64(item));
            else return Json::Value(item);
        },
        value);
}

lm::SqliteValue sqliteValue(const Json::Value& value)
{
    if (value.isString()) return value.asString();
    // Tested before isInt64, which also accepts a real without a fraction: in the other order 5.0
    // would come back as the integer 5.
    if (value.type() == Json::realValue) return value.asDouble();
    if (value.isInt64()) return std::int64_t(value.asInt64());
    // Null, a missing member, a boolean, an array or an object ends here as a database null.
    return nullptr;
}

}  // namespace

bool writeKeptViewerData(const std::string& path, const KeptViewerData& kept)
{
    Json::Value root(Json::objectValue);
    root["channel"] = kept.settings.channel;
    root["provider"] = kept.settings.provider;
    Json::Value& rows = root["rows"] = Json::Value(Json::arrayValue);
    for (const LegacyRows::Row& row : kept.legacy.rows) {
        Json::Value entry(Json::objectValue);
        entry["table"] = row.table;
        entry["id"] = jsonValue(row.id);
        entry["timestamp"] = jsonValue(row.timestamp);
        rows.append(entry);
    }
    foundation::Error error;
    if (foundation::writeFileAtomically(path, Data::indentedJson(root), &error)) return true;
    std::cout << "Could not keep the viewer's data in " << path << ": " << error.localizedDescription() << std::endl;
    return false;
}

std::optional<KeptViewerData> readKeptViewerData(const std::string& path)
{
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) return std::nullopt;
    Json::Value root;
    if (!Data::readJsonFile(path, root) || !root.isObject()) {
        std::cout << "The viewer's data kept in " << path << " cannot be read" << std::endl;
        // To FileMover this is the same as no file, so it goes on to look at the installed
        // settings.
        return std::nullopt;
    }
    KeptViewerData kept;
    kept.settings = {Data::jsonString(root, "channel"), Data::jsonString(root, "provider")};
    const Json::Value& rows = root["rows"];
    // Without a rows array the settings are still returned, and FileMover takes that result as a
    // reinstallation to finish.
    if (!rows.isArray()) return kept;
    for (const Json::Value& entry : rows) {
        const std::string table = Data::jsonString(entry, "table");
        if (!isLegacyTable(table)) continue;
        kept.legacy.rows.push_back({table, sqliteValue(entry["id"]), sqliteValue(entry["timestamp"])});
    }
    return kept;
}

}  // namespace OVL
