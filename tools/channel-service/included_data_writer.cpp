/*
 * Generates the catalogue once, wraps it in one ChannelState and writes that state's feeds, then
 * its dictionary, as files in a single directory, created if absent. The dictionary comes last, so
 * a failure among the feeds throws before it is replaced, though feeds already written stay
 * replaced.
 */
#include "tools/channel-service/included_data_writer.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tools/channel-service/channel_state.h"

namespace channel_service {

namespace {

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    // Writing beside the target and renaming afterwards means a failed write throws with the
    // existing file still whole. The inner block closes the stream before the rename.
    const std::filesystem::path temporary = path.string() + ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path);
}

}  // namespace

std::string localFeedFileName(const std::string& feedName)
{
    // ASCII is enough for the demo catalogue's names: the punctuation a URL
    // path allows is removed, everything else it does not allow becomes "_".
    static const char* removed = "!&'()*,./:@";
    static const char* kept = "$+=~_-";
    std::string name;
    // Bytes are judged one by one: "Sky & Space" becomes "Sky__Space", the "&" dropped and each
    // space turned into "_".
    for (unsigned char c : feedName) {
        if (std::isalnum(c) || std::strchr(kept, c))
            name += static_cast<char>(c);
        else if (!std::strchr(removed, c))
            name += '_';
    }
    return "OVLFeed_" + name + ".json";
}

void writeIncludedData(const std::string& directory, const CatalogueOptions& options, const std::string& baseURL)
{
    const std::filesystem::path dir(directory);
    std::filesystem::create_directories(dir);
    const ChannelState state(generateCatalogue(options), baseURL);
    for (const auto& feed : state.feeds()) writeFile(dir / localFeedFileName(feed.name), feed.body);
    writeFile(dir / localFeedFileName("Dictionary"), state.dictionary({}));
}

}  // namespace channel_service
