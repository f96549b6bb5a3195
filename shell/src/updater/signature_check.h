// Checking a downloaded package against the release channel's minisign key before anything
// touches the installation.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.h"

namespace orvia::updater {

// The answer the page gets for every refusal; the cause goes to the log only.
inline constexpr std::string_view kSignatureFailed = "update signature verification failed";

class SignatureCheck {
 public:
  virtual ~SignatureCheck() = default;
  // Success when `package` carries a valid signature of the channel's key whose trusted
  // comment names `version`; else the cause. Blocking; safe from any thread.
  virtual Status verify(const std::filesystem::path& package, std::string_view signature,
                        std::string_view version) = 0;
};

// minisign with libsodium. `pubkey` is Base64 of the two-line public-key file, `signature`
// Base64 of the four-line .minisig file. "ED" signatures (BLAKE2b-512 prehash) are checked
// streaming in constant memory; legacy "Ed" ones over the whole file, mapped, not read.
class MinisignCheck final : public SignatureCheck {
 public:
  explicit MinisignCheck(std::string pubkey);
  Status verify(const std::filesystem::path& package, std::string_view signature,
                std::string_view version) override;

 private:
  std::string pubkey_;
};

}  // namespace orvia::updater
