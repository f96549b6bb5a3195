// Verifying a 200 MB package: the prehashed form reads it in blocks, so the process's peak
// memory must not grow with the package.
#include <benchmark/benchmark.h>
#include <sodium.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base64.h"
#include "updater/signature_check.h"

namespace orvia::updater {
namespace {

// Large enough that holding the package in memory would stand out clearly against the 16 MiB
// allowed below.
constexpr std::size_t kPackageBytes = 200 * 1000 * 1000;

// Linux reports ru_maxrss in KiB, as the highest value the process has reached; it does not fall
// when memory is freed.
long peak_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A package of pseudo-random bytes, a fresh key and its "ED" signature, in the settings' form.
struct SignedPackage {
  // Hashes each block as it is written instead of building the package in memory. Otherwise the
  // peak would already be high before the measurement and hide any growth. If libsodium cannot
  // start, both settings stay empty and the benchmark reports the failed verification.
  SignedPackage() {
    if (sodium_init() < 0) return;
    std::vector<unsigned char> block(1 << 20);
    crypto_generichash_state hash;
    crypto_generichash_init(&hash, nullptr, 0, crypto_generichash_BYTES_MAX);
    std::ofstream out(path, std::ios::binary);
    // Whole blocks only: 191 blocks of 1 MiB, so the file is 200,278,016 bytes, slightly more than
    // kPackageBytes.
    for (std::size_t written = 0; written < kPackageBytes; written += block.size()) {
      randombytes_buf(block.data(), block.size());
      out.write(reinterpret_cast<const char*>(block.data()),
                static_cast<std::streamsize>(block.size()));
      crypto_generichash_update(&hash, block.data(), block.size());
    }
    out.close();
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash_final(&hash, digest, sizeof digest);

    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    const unsigned char key_id[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The key's letters are "Ed" even though the signature made with it is marked "ED"; the reader
    // accepts no other letters for a key.
    std::string key_line = "Ed";
    key_line.append(reinterpret_cast<const char*>(key_id), 8);
    key_line.append(reinterpret_cast<const char*>(pk), sizeof pk);
    pubkey = base64_encode("untrusted comment: minisign public key 0807060504030201\n" +
                           base64_encode(key_line) + "\n");

    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, digest, sizeof digest, sk);
    std::string sig_line = "ED";
    sig_line.append(reinterpret_cast<const char*>(key_id), 8);
    sig_line.append(reinterpret_cast<const char*>(sig), sizeof sig);
    const std::string comment = "version:1.0.0";
    // Must match what verify rebuilds: the raw signature, then the comment without its prefix.
    std::string global(reinterpret_cast<const char*>(sig), sizeof sig);
    global += comment;
    unsigned char global_sig[crypto_sign_BYTES];
    crypto_sign_detached(global_sig, nullptr, reinterpret_cast<const unsigned char*>(global.data()),
                         global.size(), sk);
    signature = base64_encode(
        "untrusted comment: signature\n" + base64_encode(sig_line) +
        "\ntrusted comment: " + comment + "\n" +
        base64_encode(std::span<const std::uint8_t>(global_sig, sizeof global_sig)) + "\n");
  }
  ~SignedPackage() { std::filesystem::remove(path); }

  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("orvia-bench-package-" + std::to_string(::getpid()));
  std::string pubkey, signature;
};

void BM_Verify200MBPackage(benchmark::State& state) {
  // Static, so the package is written and signed once even if the function is entered again; its
  // file is removed at exit.
  static const SignedPackage package;
  MinisignCheck check(package.pubkey);
  // Taken after the setup, so that only memory used by verifying counts as growth.
  const long before = peak_kib();
  for (auto _ : state) {
    const Status verified = check.verify(package.path, package.signature, "1.0.0");
    if (!verified) {
      state.SkipWithError(verified.error().c_str());
      return;
    }
  }
  const long grown = peak_kib() - before;
  state.counters["peak_growth_KiB"] = static_cast<double>(grown);
  // Holding the whole package would add about 195,000 KiB, far beyond this limit of 16,384.
  if (grown > 16 * 1024) state.SkipWithError("verifying grew the peak memory by more than 16 MiB");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPackageBytes));
}
BENCHMARK(BM_Verify200MBPackage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace orvia::updater
