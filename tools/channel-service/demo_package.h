#pragma once

#include <filesystem>

namespace channel_service {

// A package for load tests: under `root`, resources/IncludedData holds the demo
// feeds at `scale` (the schedule starting now) and home/ an empty
// installation; OVL_HOME and the process's resource directory point at them.
// Returns the IncludedData folder. Throws std::runtime_error when a file cannot
// be written.
std::filesystem::path installDemoPackage(const std::filesystem::path& root, int scale);

// The scale a load test runs at: OVL_BENCHMARK_SCALE, 100 by default.
int benchmarkScale();

}  // namespace channel_service
