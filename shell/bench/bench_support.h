// What the shell's benchmarks share: their pairing with a reference measured in the same run,
// the frame the capture benchmarks encode, and the plain encoders they are compared with.
//
// orvia_bench runs every benchmark in repetitions, interleaved at random (bench_main.cc), and
// prints min / median / max of each one over its repetitions; for a benchmark registered
// with a reference it also prints the ratio to that reference, repetition by repetition, so
// that a shared machine's load weighs on both alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "capture/captured_frame.h"

namespace orvia::bench {

struct Comparison {
  std::string measured;   // a benchmark's name
  std::string reference;  // the name of the one it is compared with
};

// Registers a pair; true, so that it can initialise a constant at namespace scope.
bool compare_with_reference(std::string measured, std::string reference);
const std::vector<Comparison>& comparisons();

// Something like a desktop: flat areas and gradients with some noise, so that a PNG encoder
// neither wins nor loses everything.
CapturedFrame desktop_like_frame(std::uint32_t width, std::uint32_t height);

// The plain way to hand an RGBA image (rows `row_stride` bytes apart) to a page: libpng's
// simplified writer at its default settings and GLib's Base64, as a PNG data URL.
std::string reference_png_data_url(const std::uint8_t* rgba, std::uint32_t width,
                                   std::uint32_t height, std::size_t row_stride);

}  // namespace orvia::bench

#define ORVIA_BENCH_CONCAT_(a, b) a##b
#define ORVIA_BENCH_CONCAT(a, b) ORVIA_BENCH_CONCAT_(a, b)
// ORVIA_COMPARE(BM_Program, BM_Reference): the summary prints BM_Program / BM_Reference.
#define ORVIA_COMPARE(measured, reference)                                          \
  [[maybe_unused]] static const bool ORVIA_BENCH_CONCAT(orvia_compare_, __LINE__) = \
      ::orvia::bench::compare_with_reference(#measured, #reference)
