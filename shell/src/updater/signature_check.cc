/*
 * Checks a package against a minisign public key with libsodium. Both settings are decoded from
 * Base64, split into lines and decoded again into fixed-size fields. The verify method then goes
 * from cheap to costly: key ids, the signature over the trusted comment, the version named there,
 * and last the package's own bytes, either as a BLAKE2b digest or as a mapped file. The first step
 * that fails ends the check with its cause, so a package is opened only after its signature text
 * has passed.
 */
#include "updater/signature_check.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "core/semver.h"
#include "core/unique_fd.h"
#include "updater/manifest.h"

namespace orvia::updater {
namespace {

constexpr std::size_t kKeyIdBytes = 8;
constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";

struct PublicKey {
  std::array<unsigned char, kKeyIdBytes> key_id;
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key;
};

// One decoded signature file. The first signature covers the package or its digest; the global one
// covers that signature plus the trusted comment.
struct Signature {
  bool prehashed = false;  // "ED"
  std::array<unsigned char, kKeyIdBytes> key_id;
  std::array<unsigned char, crypto_sign_BYTES> signature;
  std::string trusted_comment;
  std::array<unsigned char, crypto_sign_BYTES> global_signature;
};

// With no ignore set and no end pointer, libsodium refuses any stray character, a trailing newline
// included, and the original variant demands padding. The buffer rounds up: 10 characters reserve
// 2 * 3 + 3 = 9 bytes, and the real length is set afterwards.
std::optional<std::vector<unsigned char>> from_base64(std::string_view text) {
  std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                        nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  bytes.resize(length);
  return bytes;
}

// Views into `text`, which must outlive them. A final newline adds no line, so "a\nb\n" and "a\nb"
// both give two, while an empty line in between is kept and counted. A carriage return before the
// newline is dropped.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string hex(const std::array<unsigned char, kKeyIdBytes>& key_id) {
  // minisign prints the key id as a little-endian number.
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  // Walking backwards puts the last byte first: the bytes 01 02 ... 08 print as
  // "0807060504030201".
  for (auto it = key_id.rbegin(); it != key_id.rend(); ++it) {
    out += digits[*it >> 4];
    out += digits[*it & 0xf];
  }
  return out;
}

Result<PublicKey> read_public_key(std::string_view setting) {
  const Error bad{"the configured public key is not a minisign public key"};
  const auto file = from_base64(setting);
  if (!file) return bad;
  const auto lines = lines_of({reinterpret_cast<const char*>(file->data()), file->size()});
  if (lines.size() != 2 || !lines[0].starts_with(kUntrusted)) return bad;
  const auto key = from_base64(lines[1]);
  // The decoded line holds two algorithm letters, the 8-byte key id and the 32-byte key, 42 bytes
  // in all. The exact size check is what keeps the copies below within bounds.
  if (!key || key->size() != 2 + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES || (*key)[0] != 'E' ||
      (*key)[1] != 'd')
    return bad;
  PublicKey out;
  std::memcpy(out.key_id.data(), key->data() + 2, kKeyIdBytes);
  std::memcpy(out.key.data(), key->data() + 2 + kKeyIdBytes, out.key.size());
  return out;
}

Result<Signature> read_signature(std::string_view setting) {
  const Error bad{"the signature is not a minisign signature"};
  const auto file = from_base64(setting);
  if (!file) return bad;
  const auto lines = lines_of({reinterpret_cast<const char*>(file->data()), file->size()});
  // Exactly four lines: untrusted comment, signature, trusted comment, global signature. The first
  // is only checked for its prefix; its text is covered by neither signature and is not kept.
  if (lines.size() != 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted))
    return bad;
  const auto signature = from_base64(lines[1]);
  const auto global = from_base64(lines[3]);
  if (!signature || signature->size() != 2 + kKeyIdBytes + crypto_sign_BYTES || !global ||
      global->size() != crypto_sign_BYTES)
    return bad;
  Signature out;
  if ((*signature)[0] != 'E') return bad;
  // The second letter picks how the package is checked later: "ED" over its digest, "Ed" over its
  // bytes.
  if ((*signature)[1] == 'D')
    out.prehashed = true;
  else if ((*signature)[1] != 'd')
    return bad;
  std::memcpy(out.key_id.data(), signature->data() + 2, kKeyIdBytes);
  std::memcpy(out.signature.data(), signature->data() + 2 + kKeyIdBytes, crypto_sign_BYTES);
  out.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  std::memcpy(out.global_signature.data(), global->data(), crypto_sign_BYTES);
  return out;
}

// Some field of the trusted comment (fields are split by blanks and tabs) is "version:"
// followed by the same version.
bool names_version(std::string_view comment, std::string_view version) {
  // Comparing parsed versions rather than text lets "v0.4.0" match "version:0.4.0". A wanted
  // version that does not parse matches nothing.
  const auto wanted = parse_semver(without_leading_v(version));
  if (!wanted) return false;
  constexpr std::string_view kField = "version:";
  while (!comment.empty()) {
    const auto end = comment.find_first_of(" \t");
    const auto field = comment.substr(0, end);
    if (field.starts_with(kField)) {
      const auto named = parse_semver(without_leading_v(field.substr(kField.size())));
      // A field that does not parse or names another version does not end the search; a later one
      // may still match.
      if (named && compare_semver(named.value(), wanted.value()) == 0) return true;
    }
    if (end == std::string_view::npos) break;
    comment.remove_prefix(end + 1);
  }
  return false;
}

// BLAKE2b-512 of the file, read in blocks.
Result<std::array<unsigned char, crypto_generichash_BYTES_MAX>> prehash(int fd) {
  // Reads from the descriptor's current position, so it must be freshly opened for the digest to
  // cover the whole file.
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
  std::vector<unsigned char> block(64 * 1024);
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    // A signal may interrupt the read before any data arrives; that is no failure, so the block is
    // tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Error{std::string("the package cannot be read: ") + std::strerror(errno)};
    if (got == 0) break;
    crypto_generichash_update(&state, block.data(), static_cast<std::size_t>(got));
  }
  std::array<unsigned char, crypto_generichash_BYTES_MAX> digest;
  crypto_generichash_final(&state, digest.data(), digest.size());
  return digest;
}

// The legacy form signs the file itself: mapped, so that it is never copied into memory.
Status verify_whole_file(int fd, const Signature& signature, const PublicKey& key) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Error{"the package cannot be read"};
  const auto size = static_cast<std::size_t>(info.st_size);
  void* mapped = nullptr;
  // mmap refuses a length of zero, so an empty package is left unmapped and checked as a message
  // of no bytes.
  if (size > 0) {
    mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) return Error{"the package cannot be read"};
  }
  const int failed = crypto_sign_verify_detached(
      signature.signature.data(), static_cast<const unsigned char*>(mapped), size, key.key.data());
  if (mapped) ::munmap(mapped, size);
  if (failed != 0) return Error{"the package's signature does not match"};
  return {};
}

}  // namespace

MinisignCheck::MinisignCheck(std::string pubkey) : pubkey_(std::move(pubkey)) {
  // An empty setting decodes to no lines, which read_public_key refuses, so each later verify
  // returns that error.
  if (sodium_init() < 0) pubkey_.clear();  // nothing can be checked then: every check fails
}

Status MinisignCheck::verify(const std::filesystem::path& package, std::string_view signature_text,
                             std::string_view version) {
  const auto key = read_public_key(pubkey_);
  if (!key) return Error{key.error()};
  const auto signature = read_signature(signature_text);
  if (!signature) return Error{signature.error()};
  const Signature& s = signature.value();
  // Comparing ids first gives a clear cause for a wrong key. It proves nothing by itself: both
  // signatures below are still checked with the configured key.
  if (s.key_id != key.value().key_id)
    return Error{"the signature was made with another key (key id " + hex(s.key_id) +
                 ", expected " + hex(key.value().key_id) + ")"};

  // The global signature binds the trusted comment to the file signature.
  std::vector<unsigned char> global(s.signature.begin(), s.signature.end());
  // The signed message is the 64 signature bytes followed by the comment's text without its
  // "trusted comment: " prefix.
  global.insert(global.end(), s.trusted_comment.begin(), s.trusted_comment.end());
  if (crypto_sign_verify_detached(s.global_signature.data(), global.data(), global.size(),
                                  key.value().key.data()) != 0)
    return Error{"the trusted comment's signature does not match"};
  // Must stay after the global signature check: until then the comment is unproven text and could
  // name any version.
  if (!names_version(s.trusted_comment, version))
    return Error{"the trusted comment does not name version " + std::string(version)};

  const UniqueFd file(::open(package.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0)
    return Error{std::string("the package cannot be read: ") + std::strerror(errno)};
  if (!s.prehashed) return verify_whole_file(file.get(), s, key.value());
  const auto digest = prehash(file.get());
  if (!digest) return Error{digest.error()};
  if (crypto_sign_verify_detached(s.signature.data(), digest.value().data(), digest.value().size(),
                                  key.value().key.data()) != 0)
    return Error{"the package's signature does not match"};
  return {};
}

}  // namespace orvia::updater
