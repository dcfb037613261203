#pragma once

// The demo catalogue for the scene benchmarks: the build's shipped data
// folder copied into a fresh documents folder in the temporary directory,
// and a store over it with a user-data provider of its own.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "lmcode/source/platform.h"
#include "platform/foundation/bundle.h"
#include "services/data/user_data_provider.h"
#include "tablet/data/store.h"

namespace benchmarks {

inline std::filesystem::path shippedDataFolder()
{
    return std::filesystem::path(foundation::resourceDirectory()).parent_path() / "tablet-resources" / "data";
}

// The documents folder's path ends in "/"; null (and a line on standard error) without a catalogue.
inline std::unique_ptr<OVL::Data::Store> loadShippedCatalogue(const std::string& benchmark, std::string& folder)
{
    const auto documents = std::filesystem::temp_directory_path() / benchmark;
    std::filesystem::remove_all(documents);
    std::filesystem::create_directories(documents / "images" / "ShowImages");
    std::filesystem::create_directories(documents / "user");
    std::filesystem::copy(shippedDataFolder(), documents / "data", std::filesystem::copy_options::recursive);
    folder = documents.string() + "/";
    lm::setDocumentsDirectory(folder);
    auto store = std::make_unique<OVL::Data::Store>(folder);
    ovl::OVLUserDataProvider::Environment environment;
    environment.userDataDirectory = folder + "user";
    store->setUserDataProvider(ovl::OVLUserDataProvider::initWithEnvironment(environment));
    if (!store->loadCatalogue()) {
        std::fprintf(stderr, "%s: no catalogue in %s\n", benchmark.c_str(), shippedDataFolder().c_str());
        return nullptr;
    }
    return store;
}

}  // namespace benchmarks
