/*
 * Runs MinisignCheck on real minisign files from the test data, encoded to Base64 as the settings
 * hold them. One test accepts both signature forms; the other walks a table in which each case
 * spoils one input and expects the cause of the step that should notice it. Changed packages are
 * written to temporary files, so the test data stays untouched.
 */
#include "updater/signature_check.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "core/base64.h"

namespace orvia::updater {
namespace {

const std::filesystem::path kData = std::filesystem::path(ORVIA_TEST_DATA) / "updater";

// A file that cannot be opened reads as an empty string, so missing test data shows up as a
// refused key or signature.
std::string read(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The settings' form: Base64 of the files minisign writes.
std::string setting(const char* file) { return base64_encode(read(kData / file)); }

// A temporary file holding `content`, removed with the object. The process id keeps parallel runs
// apart and the counter keeps copies within one run apart.
class TempCopy {
 public:
  explicit TempCopy(const std::string& content)
      : path_(std::filesystem::temp_directory_path() /
              ("orvia-sig-" + std::to_string(::getpid()) + "-" + std::to_string(next_++))) {
    // The unnamed stream closes at the end of this statement, so the content is on disk before the
    // path is used.
    std::ofstream(path_, std::ios::binary) << content;
  }
  ~TempCopy() { std::filesystem::remove(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  static inline int next_ = 0;
  std::filesystem::path path_;
};

TEST(MinisignCheck, AcceptsAGoodSignatureInBothForms) {
  MinisignCheck check(setting("key.pub"));
  for (const char* signature : {"package.minisig", "legacy.minisig"}) {
    const Status verified = check.verify(kData / "package.bin", setting(signature), "0.4.0");
    EXPECT_TRUE(verified) << signature << ": " << verified.error();
  }
  // The manifest may write the version with a leading "v".
  EXPECT_TRUE(check.verify(kData / "package.bin", setting("package.minisig"), "v0.4.0"));
}

TEST(MinisignCheck, Refusals) {
  std::string flipped = read(kData / "package.bin");
  // Flips a single bit and keeps the length, so only the signature over the content can tell the
  // difference.
  flipped[3] ^= 0x01;
  const TempCopy tampered(flipped);
  std::string comment = read(kData / "package.minisig");
  // Replaces the 13 characters of "version:0.4.0" but keeps the old global signature. The case
  // asks for 0.5.0, so the version check would pass and the refusal has to come from that
  // signature.
  comment.replace(comment.find("version:0.4.0"), 13, "version:0.5.0");

  struct Case {
    const char* name;
    std::filesystem::path package;
    std::string key, signature, version, cause;
  };
  const std::vector<Case> cases = {
      {"flipped byte", tampered.path(), setting("key.pub"), setting("package.minisig"), "0.4.0",
       "the package's signature does not match"},
      {"flipped byte, legacy form", tampered.path(), setting("key.pub"), setting("legacy.minisig"),
       "0.4.0", "the package's signature does not match"},
      {"another key", kData / "package.bin", setting("other.pub"), setting("package.minisig"),
       "0.4.0", "the signature was made with another key"},
      {"signed by another key", kData / "package.bin", setting("key.pub"),
       setting("other-key.minisig"), "0.4.0", "the signature was made with another key"},
      {"edited trusted comment", kData / "package.bin", setting("key.pub"), base64_encode(comment),
       "0.5.0", "the trusted comment's signature does not match"},
      // A validly signed older package offered as a newer version (a replay).
      {"other version", kData / "package.bin", setting("key.pub"), setting("older.minisig"),
       "0.4.0", "the trusted comment does not name version 0.4.0"},
      {"not minisign", kData / "package.bin", setting("key.pub"), base64_encode("hello"), "0.4.0",
       "the signature is not a minisign signature"},
      {"not Base64", kData / "package.bin", setting("key.pub"), "!!", "0.4.0",
       "the signature is not a minisign signature"},
      {"bad key setting", kData / "package.bin", "AAAA", setting("package.minisig"), "0.4.0",
       "the configured public key is not a minisign public key"},
  };
  for (const auto& c : cases) {
    MinisignCheck check(c.key);
    const Status verified = check.verify(c.package, c.signature, c.version);
    ASSERT_FALSE(verified) << c.name;
    // Only the start is compared, because the message for another key goes on with both key ids.
    EXPECT_TRUE(verified.error().starts_with(c.cause)) << c.name << ": " << verified.error();
  }
}

}  // namespace
}  // namespace orvia::updater
