/*
 * Turns a tool's name into the path of its executable by trying a fixed list of places in order.
 * The search and the error text both build on sidecar_candidates, so the folders an error names
 * are the ones searched. Nothing is remembered between calls, so a file placed later is found by
 * the next one.
 */
#include "app/sidecar_lookup.h"

#include <system_error>

#include "app/application.h"

namespace orvia {

std::string sidecar_file_name(std::string_view tool) {
  return std::string(tool) + "-" + std::string(kTargetTriple);
}

std::vector<std::filesystem::path> sidecar_candidates(const AppPaths& paths,
                                                      std::string_view tool) {
  const std::string name = sidecar_file_name(tool);
  std::vector<std::filesystem::path> candidates;
  for (const auto& folder : {paths.resource_dir, paths.executable_dir}) {
    if (!folder) continue;
    candidates.push_back(*folder / name);
    candidates.push_back(*folder / "binaries" / name);
  }
  return candidates;
}

std::optional<std::filesystem::path> find_sidecar_exe(const AppPaths& paths,
                                                      std::string_view tool) {
  for (const auto& candidate : sidecar_candidates(paths, tool)) {
    // With an error code, a path that is missing or cannot be examined counts as no match instead
    // of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> find_sidecar_exe(const Application& app,
                                                      std::string_view tool) {
  return find_sidecar_exe(app.paths, tool);
}

Result<std::filesystem::path> locate_sidecar(const AppPaths& paths, std::string_view tool) {
  if (auto found = find_sidecar_exe(paths, tool)) return *found;
  std::string error = "executable " + sidecar_file_name(tool) + " not found beside the program";
  const auto candidates = sidecar_candidates(paths, tool);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    // Four folders read "; looked in A, B, C and D"; without candidates the loop adds nothing.
    error += i == 0 ? "; looked in " : i + 1 == candidates.size() ? " and " : ", ";
    error += candidates[i].parent_path().string();
  }
  return Error{error};
}

}  // namespace orvia
