/*
 * Streams a gzip'd tar archive, one 512-byte header at a time, and passes each real entry to a
 * visitor along with a function that reads its data. Headers carrying long names or pax records
 * are consumed here and applied to the entry that follows. Whatever the visitor leaves unread is
 * skipped, so the stream stands at a header again on each turn. Reading succeeds only on reaching
 * an all-zero block; running out of data earlier counts as damage.
 */
#include "updater/tar_reader.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace orvia::updater {
namespace {

constexpr std::size_t kBlock = 512;
const Error kDamaged{"update package is not a valid gzip'd tar archive"};

class GzFile {
 public:
  explicit GzFile(const std::filesystem::path& path) : file_(gzopen(path.c_str(), "rb")) {}
  ~GzFile() {
    if (file_) gzclose(file_);
  }
  GzFile(const GzFile&) = delete;
  GzFile& operator=(const GzFile&) = delete;
  bool open() const { return file_ != nullptr; }
  // Reads exactly `size` bytes; false at the end or on damage.
  bool read(char* into, std::size_t size) {
    // gzread may return fewer bytes than asked and reports its count as an int, hence the loop and
    // the 1 MiB cap per call. On failure `into` may be partly filled.
    while (size > 0) {
      const int got =
          gzread(file_, into, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 20)));
      if (got <= 0) return false;
      into += got;
      size -= static_cast<std::size_t>(got);
    }
    return true;
  }

 private:
  gzFile file_;
};

// A name may fill its field with no terminating NUL, so the length is bounded by the field.
std::string field(const char* at, std::size_t size) { return {at, strnlen(at, size)}; }

// Parses a header number: leading blanks, octal digits, then only blanks or NULs. "0000644" gives
// 420. A field without digits or with any other byte, such as a binary size, gives nothing.
std::optional<std::uint64_t> octal(const char* at, std::size_t size) {
  std::uint64_t value = 0;
  std::size_t i = 0;
  while (i < size && at[i] == ' ') ++i;
  bool any = false;
  for (; i < size && at[i] >= '0' && at[i] <= '7'; ++i) {
    if (value > (UINT64_MAX >> 3)) return std::nullopt;
    value = value * 8 + static_cast<std::uint64_t>(at[i] - '0');
    any = true;
  }
  for (; i < size; ++i)
    if (at[i] != ' ' && at[i] != '\0') return std::nullopt;
  return any ? std::optional(value) : std::nullopt;
}

// The sum is taken as if the checksum's own eight bytes were blanks, which adds 8 * 32 = 256. The
// other bytes count as unsigned, so names beyond ASCII add up correctly.
bool checksum_ok(const std::array<char, kBlock>& header) {
  const auto stored = octal(header.data() + 148, 8);
  if (!stored) return false;
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < kBlock; ++i)
    sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(header[i]);
  return sum == *stored;
}

// The "path" and "linkpath" records of a pax extended header ("<length> <key>=<value>\n").
void read_pax(std::string_view records, std::string& path, std::string& link) {
  while (!records.empty()) {
    const auto blank = records.find(' ');
    if (blank == std::string_view::npos) return;
    std::size_t length = 0;
    for (char c : records.substr(0, blank)) {
      if (c < '0' || c > '9') return;
      length = length * 10 + static_cast<std::size_t>(c - '0');
    }
    // The length counts the whole record, its own digits and newline included: "12 path=a/b\n" is
    // 12 bytes. Requiring more than the digits and blank keeps the subtraction below from
    // wrapping. A malformed record ends the parsing but keeps the values found before it.
    if (length <= blank + 1 || length > records.size()) return;
    std::string_view record = records.substr(blank + 1, length - blank - 1);
    if (record.ends_with('\n')) record.remove_suffix(1);
    const auto equals = record.find('=');
    if (equals != std::string_view::npos) {
      const auto key = record.substr(0, equals);
      if (key == "path") path = std::string(record.substr(equals + 1));
      if (key == "linkpath") link = std::string(record.substr(equals + 1));
    }
    records.remove_prefix(length);
  }
}

TarEntry::Kind kind_of(char type) {
  switch (type) {
    case '0':
    case '\0':
      return TarEntry::Kind::File;
    case '5':
      return TarEntry::Kind::Directory;
    case '2':
      return TarEntry::Kind::Symlink;
    default:
      return TarEntry::Kind::Other;
  }
}

}  // namespace

Status read_tar_gz(const std::filesystem::path& archive,
                   const std::function<Status(const TarEntry&, const EntryData&)>& visit) {
  GzFile in(archive);
  if (!in.open()) return kDamaged;
  std::string long_path, long_link;
  std::array<char, kBlock> header{};
  std::array<char, 64 * 1024> buffer{};
  for (;;) {
    if (!in.read(header.data(), kBlock)) return kDamaged;
    if (std::all_of(header.begin(), header.end(), [](char c) { return c == '\0'; })) return {};
    if (!checksum_ok(header)) return kDamaged;
    const auto size = octal(header.data() + 124, 12);
    const auto mode = octal(header.data() + 100, 8);
    if (!size || !mode) return kDamaged;
    const char type = header[156];
    // Data is padded to whole blocks: a size of 1000 occupies 1024 bytes. Twelve octal digits stay
    // below 2^36, so the rounding cannot overflow.
    const std::uint64_t padded = (*size + kBlock - 1) / kBlock * kBlock;

    // Headers that describe the next entry.
    if (type == 'L' || type == 'K' || type == 'x' || type == 'g') {
      // These headers are held in memory whole, so their size is capped; the cap does not apply to
      // file data.
      if (*size > 1024 * 1024) return kDamaged;
      std::string data(padded, '\0');
      if (!in.read(data.data(), data.size())) return kDamaged;
      data.resize(*size);
      if (type == 'L') long_path = field(data.data(), data.size());
      if (type == 'K') long_link = field(data.data(), data.size());
      if (type == 'x') read_pax(data, long_path, long_link);
      continue;
    }

    TarEntry entry;
    entry.type = type;
    entry.kind = kind_of(type);
    entry.mode = static_cast<std::uint32_t>(*mode);
    entry.size = entry.kind == TarEntry::Kind::File ? *size : 0;
    const bool ustar = std::memcmp(header.data() + 257, "ustar", 5) == 0;
    const std::string prefix = ustar ? field(header.data() + 345, 155) : "";
    entry.path = !long_path.empty() ? long_path
                 : prefix.empty()   ? field(header.data(), 100)
                                    : prefix + "/" + field(header.data(), 100);
    entry.link = !long_link.empty() ? long_link : field(header.data() + 157, 100);
    // Long names belong to one entry only; left in place, they would rename the next one too.
    long_path.clear();
    long_link.clear();

    // Shared by the data function and the skip below. The function refers to this turn's locals,
    // so a visitor must not keep it, and the views it hands out last only until the next block is
    // read.
    std::uint64_t left = *size;
    bool damaged = false;
    const EntryData data = [&](const std::function<Status(std::string_view)>& sink) -> Status {
      while (left > 0) {
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        if (!in.read(buffer.data(), n)) {
          damaged = true;
          return kDamaged;
        }
        // Counted before the sink runs, so the position stays right even if the sink fails and the
        // visitor ignores that.
        left -= n;
        if (Status taken = sink({buffer.data(), n}); !taken) return taken;
      }
      return {};
    };
    if (Status visited = visit(entry, data); !visited) return visited;
    // Catches a visitor that swallowed the read error and reported success.
    if (damaged) return kDamaged;
    // Skips what the visit did not read, and the padding.
    std::uint64_t skip = left + (padded - *size);
    while (skip > 0) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(skip, buffer.size()));
      if (!in.read(buffer.data(), n)) return kDamaged;
      skip -= n;
    }
  }
}

}  // namespace orvia::updater
