// Unpacking the Linux package form, a gzip'd tar of the program's folder (entries relative to
// it, an executable "orvia" at the top), by rules that keep every entry inside the folder.
#pragma once

#include <cstdint>
#include <filesystem>

#include "core/result.h"

namespace orvia::updater {

// What a package may unpack to at most.
inline constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t{2} << 30;

// Unpacks `package` into the empty folder `into` by the package's entry rules: regular files,
// folders and relative symlinks that stay inside; no absolute paths, "..", control characters,
// devices, hard links, set-id bits, or a "binaries" that is not a folder; an executable "orvia" at
// the top; at most `max_bytes` in all (each entry counts one block besides its data). Files get
// 0755 when the package marks them executable, else 0644; folders 0755. A packaged install record
// is not unpacked: the installer writes its own.
Status unpack_package(const std::filesystem::path& package, const std::filesystem::path& into,
                      std::uint64_t max_bytes = kMaxUnpackedBytes);

}  // namespace orvia::updater
