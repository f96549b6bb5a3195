// Finding the executables placed beside the program ("{tool}-x86_64-unknown-linux-gnu").
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace orvia {

struct Application;
struct AppPaths;

inline constexpr std::string_view kTargetTriple = "x86_64-unknown-linux-gnu";

std::string sidecar_file_name(std::string_view tool);

// In order: the resource folder, its "binaries", the program's folder, its "binaries";
// a folder that is not known leaves its two candidates out.
std::vector<std::filesystem::path> sidecar_candidates(const AppPaths& paths, std::string_view tool);

// The first candidate that exists and is a regular file.
std::optional<std::filesystem::path> find_sidecar_exe(const AppPaths& paths, std::string_view tool);
std::optional<std::filesystem::path> find_sidecar_exe(const Application& app,
                                                      std::string_view tool);

// The same, or the error a missing executable gives, which names the folders looked in.
Result<std::filesystem::path> locate_sidecar(const AppPaths& paths, std::string_view tool);

}  // namespace orvia
