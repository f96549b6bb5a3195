// Packages and trees as the updater's tests write and compare them.
#pragma once

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "updater/test_fakes.h"

namespace orvia::updater::testing {

namespace fs = std::filesystem;

// One tar entry as a test writes it: type '0' file, '5' folder, '2' symlink, 'x' pax records
// for the next entry, or any other.
struct Entry {
  std::string path;
  char type = '0';
  std::string data;  // a link's target for '2'
  std::uint32_t mode = 0644;
};

// Zero-padded octal digits filling the field but its last byte, which stays NUL.
inline void octal(char* at, std::size_t size, std::uint64_t value) {
  for (std::size_t i = size - 1; i-- > 0; value >>= 3) at[i] = static_cast<char>('0' + (value & 7));
}

inline std::string header(const std::string& name, char type, std::uint64_t size,
                          std::uint32_t mode, const std::string& link) {
  std::string h(512, '\0');
  std::memcpy(h.data(), name.data(), std::min<std::size_t>(name.size(), 100));
  octal(h.data() + 100, 8, mode);
  octal(h.data() + 108, 8, 0);
  octal(h.data() + 116, 8, 0);
  octal(h.data() + 124, 12, size);
  octal(h.data() + 136, 12, 0);
  h[156] = type;
  std::memcpy(h.data() + 157, link.data(), std::min<std::size_t>(link.size(), 100));
  std::memcpy(h.data() + 257, "ustar\00000", 8);
  std::memset(h.data() + 148, ' ', 8);
  unsigned sum = 0;
  for (unsigned char c : h) sum += c;
  octal(h.data() + 148, 7, sum);
  return h;
}

inline std::string pad(std::string data) {
  data.resize((data.size() + 511) / 512 * 512, '\0');
  return data;
}

// A gzip'd tar of `entries`; names longer than 100 bytes get a GNU long-name record.
inline void write_package(const fs::path& path, const std::vector<Entry>& entries) {
  std::string tar;
  for (const auto& e : entries) {
    if (e.path.size() > 100)
      tar += header("././@LongLink", 'L', e.path.size() + 1, 0, "") + pad(e.path + '\0');
    const bool has_data = e.type == '0' || e.type == 'x';
    tar +=
        header(e.path, e.type, has_data ? e.data.size() : 0, e.mode, e.type == '2' ? e.data : "");
    if (has_data) tar += pad(e.data);
  }
  tar += std::string(1024, '\0');
  gzFile out = gzopen(path.c_str(), "wb");
  gzwrite(out, tar.data(), static_cast<unsigned>(tar.size()));
  gzclose(out);
}

inline const Entry kProgram{"orvia", '0', "#!/bin/sh\necho new\n", 0755};

// A pax record "<length> <key>=<value>\n" (the length counts the whole record).
inline std::string pax(const std::string& key, const std::string& value) {
  const std::string body = " " + key + "=" + value + "\n";
  std::string length = std::to_string(body.size());
  length = std::to_string(body.size() + length.size());
  return length + body;
}

// A snapshot of a tree: each path with its kind, mode and content (or link target).
inline std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (fs::recursive_directory_iterator it(root), end; it != end; ++it) {
    struct stat info {};
    ::lstat(it->path().c_str(), &info);
    std::string what = std::to_string(info.st_mode);
    if (it->is_symlink())
      what += " -> " + fs::read_symlink(it->path()).string();
    else if (it->is_regular_file())
      what += " " + read_file(it->path());
    out[fs::relative(it->path(), root).string()] = what;
  }
  return out;
}

inline std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace orvia::updater::testing
