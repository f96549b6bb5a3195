// Min / median / max of a benchmark's repetitions, as every shell benchmark prints them.
#pragma once

#include <algorithm>
#include <vector>

namespace orvia::bench {

struct Spread {
  double min = 0;
  double median = 0;
  double max = 0;
};

// `values` must not be empty.
inline Spread spread_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  const double median = values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
  return {values.front(), median, values.back()};
}

}  // namespace orvia::bench
