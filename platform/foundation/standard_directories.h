#pragma once

#include <string>

namespace foundation {

// The per-user directories of the application. They follow the XDG base
// directories ($XDG_DATA_HOME, $XDG_CACHE_HOME, $XDG_CONFIG_HOME,
// $XDG_RUNTIME_DIR, with their usual defaults under $HOME), each with an
// "orvandelyte" folder; when OVL_HOME is set, every one of them lies below it
// instead ("data", "caches", "config", "run"), which is how tests and demos
// keep a whole installation in one temporary directory.
enum class StandardDirectory {
    ApplicationData,     // the application's folder of per-user data, holding the next three
    Documents,           // the viewer's documents
    ApplicationGroup,    // the container shared with the watch extension and background downloads
    ApplicationSupport,  // files the application keeps for itself
    Caches,              // anything that can be fetched or rendered again
    Configuration,       // user defaults
    Runtime,             // sockets and other files of the running instance
};

// The absolute path of a standard directory. Nothing is created: callers that
// write create it with createDirectory().
std::string standardDirectoryPath(StandardDirectory which);

}  // namespace foundation
