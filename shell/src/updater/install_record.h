// The install record ".orvia-install": what an install brought into the program's folder, so
// that a later update replaces only what is the program's own. Each install writes it into the
// new copy; a copy without one (unpacked by hand) is judged by what the package brings.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/result.h"

namespace orvia::updater {

inline constexpr std::string_view kInstallRecord = ".orvia-install";
// The record's first line when it tells links apart: no entry's relative path begins with "/".
// Its lines are then "path" for a file, "path/" for a folder and "/link path" for a link; an
// older record without it lists links as files.
inline constexpr std::string_view kRecordWithKinds = "/kinds";
inline constexpr std::string_view kLinkLine = "/link ";
// Where the user puts the engine and its tools: the one folder of the program's that may hold
// anything.
inline constexpr std::string_view kUserFolder = "binaries";

// An entry's kind, which a copy unpacked by hand must share with what the package brings.
enum class EntryKind { File, Folder, Link, Other };
// Entries by path as an install record lists them (folders with a trailing slash).
using Listing = std::map<std::string, EntryKind>;

EntryKind kind_of(std::filesystem::file_type type);

// The error of a folder of the install location that cannot be read.
Error unreadable(const std::filesystem::path& path, const std::string& why);

// Everything below `folder`: the record itself left out, and binaries/ when `skip_user_folder`.
// Links are listed, not followed.
Result<Listing> entries_of(const std::filesystem::path& folder, bool skip_user_folder);

// The lines of the record in `folder`, or none when it has no record.
Result<std::optional<std::set<std::string>>> read_record(const std::filesystem::path& folder);

// Fails, naming the first one, when `folder` holds anything its record does not list. A
// folder without a record is judged by what the package brings (`brought`): a copy unpacked by
// hand holds nothing else, and each entry is of the kind the package brings there. Before the
// package is unpacked (`brought` null) such a folder passes, to be judged once it is.
// `adopted_by`: for the previous copy, the record of the copy that replaced it, which lists what
// an older version adopted without writing the old copy a record of its own.
Status check_owned(const std::filesystem::path& folder, bool skip_user_folder,
                   const Listing* brought, const std::set<std::string>* adopted_by = nullptr);

// Writes the record of `entries` into `folder`, in place of one there.
Status write_record(const std::filesystem::path& folder, const Listing& entries);

}  // namespace orvia::updater
