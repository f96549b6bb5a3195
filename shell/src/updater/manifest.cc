/*
 * Turns a release manifest into a Release and decides whether it beats the running version.
 * parse_manifest checks size, JSON, version and platform entry in that order, and the first
 * failure names the error. newer_release builds on it and has three outcomes: an error, no update,
 * or the release.
 */
#include "updater/manifest.h"

#include <nlohmann/json.hpp>

#include "core/semver.h"

namespace orvia::updater {
namespace {

Error failed(std::string_view cause) { return Error{"update check failed: " + std::string(cause)}; }

}  // namespace

std::string_view without_leading_v(std::string_view version) {
  // Cuts one letter at most. The result points into the argument's text and must not outlive it.
  return !version.empty() && (version[0] == 'v' || version[0] == 'V') ? version.substr(1) : version;
}

Result<Release> parse_manifest(std::string_view document) {
  if (document.size() > kManifestMaxBytes) return failed("manifest larger than 1 MiB");
  // The last argument turns exceptions off: bad input gives a discarded value, tested next.
  const auto json = nlohmann::json::parse(document, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return failed("manifest is not valid JSON");
  // A value of another type counts as missing, so numeric notes become "" while a numeric version
  // fails.
  const auto text = [&json](const char* key) -> std::optional<std::string> {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  const auto version = text("version");
  if (!version || !parse_semver(without_leading_v(*version)))
    return failed("manifest has no valid version");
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
  return Release{std::string(without_leading_v(*version)), text("notes").value_or(""),
                 text("pub_date").value_or(""), url->get<std::string>(),
                 signature->get<std::string>()};
}

Result<std::optional<Release>> newer_release(std::string_view document,
                                             std::string_view current_version) {
  auto release = parse_manifest(document);
  if (!release) return Error{release.error()};
  const auto current = parse_semver(without_leading_v(current_version));
  if (!current)
    return Error{"update check failed: running version is not a version: " +
                 std::string(current_version)};
  // This value() has a result, since parse_manifest accepted the same text as a version.
  const SemVer offered = parse_semver(release.value().version).value();
  // A pre-release is for those who run one already.
  if (!offered.pre_release.empty() && current.value().pre_release.empty())
    return std::optional<Release>{};
  // Equal versions give no update: 0.4.0 is not offered to 0.4.0.
  if (compare_semver(offered, current.value()) <= 0) return std::optional<Release>{};
  return std::optional<Release>{std::move(release.value())};
}

}  // namespace orvia::updater
