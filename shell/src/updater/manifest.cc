#include "updater/manifest.h"

#include <charconv>

#include <nlohmann/json.hpp>

namespace orvia::updater {
namespace {

std::string_view strip_v(std::string_view text) {
  return !text.empty() && (text[0] == 'v' || text[0] == 'V') ? text.substr(1) : text;
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::optional<unsigned long long> number(std::string_view s) {
  if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  unsigned long long value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::vector<std::string_view> split(std::string_view s, char by) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const auto at = s.find(by, start);
    parts.push_back(
        s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

bool identifier(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'))
      return false;
  return true;
}

int compare_identifiers(const std::string& a, const std::string& b) {
  const bool an = all_digits(a), bn = all_digits(b);
  if (an && bn) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  }
  if (an != bn) return an ? -1 : 1;  // numeric identifiers sort first
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

Error failed(std::string_view cause) { return Error{"update check failed: " + std::string(cause)}; }

}  // namespace

std::optional<Version> parse_version(std::string_view text) {
  text = strip_v(text);
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    for (auto part : split(text.substr(plus + 1), '.'))
      if (!identifier(part)) return std::nullopt;
    text = text.substr(0, plus);
  }
  Version version;
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    for (auto part : split(text.substr(dash + 1), '.')) {
      if (!identifier(part) || (all_digits(part) && !number(part))) return std::nullopt;
      version.prerelease.emplace_back(part);
    }
    text = text.substr(0, dash);
  }
  const auto core = split(text, '.');
  if (core.size() != 3) return std::nullopt;
  const auto major = number(core[0]), minor = number(core[1]), patch = number(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

int compare_versions(const Version& a, const Version& b) {
  if (a.major != b.major) return a.major < b.major ? -1 : 1;
  if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
  if (a.patch != b.patch) return a.patch < b.patch ? -1 : 1;
  // A release ranks above its pre-releases.
  if (a.prerelease.empty() != b.prerelease.empty()) return a.prerelease.empty() ? 1 : -1;
  for (std::size_t i = 0; i < a.prerelease.size() && i < b.prerelease.size(); ++i)
    if (const int c = compare_identifiers(a.prerelease[i], b.prerelease[i])) return c;
  if (a.prerelease.size() == b.prerelease.size()) return 0;
  return a.prerelease.size() < b.prerelease.size() ? -1 : 1;
}

Result<Release> parse_manifest(std::string_view document) {
  if (document.size() > kManifestMaxBytes) return failed("manifest larger than 1 MiB");
  const auto json = nlohmann::json::parse(document, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return failed("manifest is not valid JSON");
  const auto text = [&json](const char* key) -> std::optional<std::string> {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  const auto version = text("version");
  if (!version || !parse_version(*version)) return failed("manifest has no valid version");
  const auto platforms = json.find("platforms");
  if (platforms == json.end() || !platforms->is_object())
    return failed("manifest has no linux-x86_64 entry");
  const auto entry = platforms->find(kPlatformKey);
  if (entry == platforms->end() || !entry->is_object())
    return failed("manifest has no linux-x86_64 entry");
  const auto url = entry->find("url");
  const auto signature = entry->find("signature");
  if (url == entry->end() || !url->is_string() || signature == entry->end() ||
      !signature->is_string())
    return failed("manifest's linux-x86_64 entry needs url and signature");
  return Release{std::string(strip_v(*version)), text("notes").value_or(""),
                 text("pub_date").value_or(""), url->get<std::string>(),
                 signature->get<std::string>()};
}

Result<std::optional<Release>> newer_release(std::string_view document,
                                             std::string_view current_version) {
  auto release = parse_manifest(document);
  if (!release) return Error{release.error()};
  const auto current = parse_version(current_version);
  if (!current)
    return Error{"update check failed: running version is not a version: " +
                 std::string(current_version)};
  const Version offered = *parse_version(release.value().version);
  // A pre-release is for those who run one already.
  if (!offered.prerelease.empty() && current->prerelease.empty()) return std::optional<Release>{};
  if (compare_versions(offered, *current) <= 0) return std::optional<Release>{};
  return std::optional<Release>{std::move(release.value())};
}

}  // namespace orvia::updater
