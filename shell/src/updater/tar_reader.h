// Reading a gzip'd tar archive entry by entry, without unpacking it anywhere: ustar headers
// with their name prefix, GNU long names and links, and pax path and linkpath records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace orvia::updater {

struct TarEntry {
  enum class Kind { File, Directory, Symlink, Other };
  Kind kind = Kind::Other;
  char type = 0;  // the header's type flag
  std::string path;
  std::string link;  // a symlink's target
  std::uint32_t mode = 0;
  std::uint64_t size = 0;
};

// Hands the data of a file entry to `sink` block by block; a failing sink stops it.
using EntryData = std::function<Status(const std::function<Status(std::string_view)>& sink)>;

// Calls `visit` for each entry in order; a failing visit stops the reading with its error.
// A visit that does not read the data skips it.
Status read_tar_gz(const std::filesystem::path& archive,
                   const std::function<Status(const TarEntry&, const EntryData&)>& visit);

}  // namespace orvia::updater
