// orvia_bench's entry: Google Benchmark with every benchmark run in repetitions interleaved at
// random (defaults that the command line can override), and one summary instead of a line per
// repetition: min / median / max of each benchmark's real time per iteration, then the ratio
// of each pair registered with ORVIA_COMPARE, taken repetition by repetition.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "spread.h"

namespace orvia::bench {
namespace {

// What one benchmark gathered over its repetitions, filled run by run in ReportRuns and read only
// once all have finished.
struct Series {
  // Pairs compare by family first and instance second, so sorting on this restores registration
  // order.
  std::pair<std::int64_t, std::int64_t> registered;  // the family's place, then the instance's
  // Keyed by repetition rather than appended, so that two benchmarks can be matched by index
  // although interleaving mixes their runs.
  std::map<std::int64_t, double> seconds;            // real time per iteration, by repetition
  benchmark::TimeUnit unit = benchmark::kNanosecond;
  std::string label;
  std::string error;
};

class SummaryReporter final : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override {
    // The context goes to the error stream, which leaves standard output to the summary.
    PrintBasicContext(&GetErrorStream(), context);
    return true;
  }

  // Prints nothing: interleaving spreads a benchmark's repetitions over several calls, so the runs
  // are only stored here under their name.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions the library also reports aggregates such as mean and standard deviation;
      // stored here they would count as further samples.
      if (run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.run_name.str();
      Series& series = series_[name];
      series.registered = {run.family_index, run.per_family_instance_index};
      // The place is already recorded above, so a failed benchmark still gets its row in order.
      if (run.error_occurred) {
        series.error = run.error_message;
        continue;
      }
      series.unit = run.time_unit;
      series.label = run.report_label;
      // A run without a repetition index takes the next free number, counting from 0.
      const std::int64_t repetition = run.repetition_index >= 0
                                          ? run.repetition_index
                                          : static_cast<std::int64_t>(series.seconds.size());
      // Dividing by units per second turns the time into seconds: 2500 ns / 1e9 = 0.0000025 s.
      // Pairs that report in different units can then be divided directly.
      series.seconds[repetition] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }

  void Finalize() override {
    std::vector<std::string> order;  // as registered, whatever order the repetitions ran in
    for (const auto& [name, series] : series_) order.push_back(name);
    // The map iterates by name, so the order has to be rebuilt from the recorded places.
    std::sort(order.begin(), order.end(), [this](const std::string& a, const std::string& b) {
      return series_.at(a).registered < series_.at(b).registered;
    });
    std::size_t width = 0;
    for (const std::string& name : order) width = std::max(width, name.size());
    std::printf("\n%-*s %10s %10s %10s     (real time per iteration over the repetitions)\n",
                static_cast<int>(width), "", "min", "median", "max");
    for (const std::string& name : order) {
      const Series& series = series_.at(name);
      // One failed repetition marks the whole benchmark as skipped, even if others left times. The
      // check for no times also keeps the precondition of spread_of.
      if (!series.error.empty() || series.seconds.empty()) {
        std::printf("%-*s skipped: %s\n", static_cast<int>(width), name.c_str(),
                    series.error.c_str());
        continue;
      }
      std::vector<double> values;
      for (const auto& [repetition, seconds] : series.seconds)
        values.push_back(seconds * benchmark::GetTimeUnitMultiplier(series.unit));
      const Spread spread = spread_of(values);
      std::printf("%-*s %10.3f %10.3f %10.3f %-2s  n=%zu %s\n", static_cast<int>(width),
                  name.c_str(), spread.min, spread.median, spread.max,
                  benchmark::GetTimeUnitString(series.unit), values.size(), series.label.c_str());
    }
    print_comparisons();
  }

 private:
  void print_comparisons() const {
    std::vector<Comparison> run;  // both of the pair ran (a filter may have left one out)
    // Names must match exactly, arguments included, for a pair to be found.
    for (const Comparison& pair : comparisons())
      if (series_.contains(pair.measured) && series_.contains(pair.reference)) run.push_back(pair);
    if (run.empty()) return;
    const auto title_of = [](const Comparison& pair) {
      return pair.measured + " / " + pair.reference;
    };
    int width = 0;
    for (const Comparison& pair : run) width = std::max(width, int(title_of(pair).size()));
    std::printf("\nagainst the reference of the same run, repetition by repetition:\n");
    std::printf("%-*s %7s %7s %7s\n", width, "", "min", "median", "max");
    for (const Comparison& pair : run) {
      const auto measured = series_.find(pair.measured);
      const auto reference = series_.find(pair.reference);
      const std::string title = title_of(pair);
      std::vector<double> ratios;
      // Each ratio is taken within one repetition before the spread, so the median printed is the
      // median of ratios, not the ratio of medians. 3 ms against 2 ms gives 1.50x; below 1 the
      // measured one is faster. Repetitions that the reference lacks, or where its time is 0, are
      // left out.
      for (const auto& [repetition, seconds] : measured->second.seconds) {
        const auto other = reference->second.seconds.find(repetition);
        if (other != reference->second.seconds.end() && other->second > 0)
          ratios.push_back(seconds / other->second);
      }
      // spread_of needs at least one value.
      if (ratios.empty()) {
        std::printf("%-*s not compared: one of them was skipped\n", width, title.c_str());
        continue;
      }
      const Spread spread = spread_of(ratios);
      std::printf("%-*s %6.2fx %6.2fx %6.2fx\n", width, title.c_str(), spread.min, spread.median,
                  spread.max);
    }
  }

  std::map<std::string, Series> series_;
};

}  // namespace
}  // namespace orvia::bench

int main(int argc, char** argv) {
  // Defaults first: a flag given on the command line comes later and wins.
  static char repetitions[] = "--benchmark_repetitions=11";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  static char min_time[] = "--benchmark_min_time=0.2";
  // The program's name must stay first, as Initialize does not read it as a flag.
  std::vector<char*> args{argv[0], repetitions, interleaving, min_time};
  args.insert(args.end(), argv + 1, argv + argc);
  // Counted before the null terminator is added, as argc leaves it out too.
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  // Initialize has removed the flags it knows and lowered count, so whatever remains is a mistake.
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  orvia::bench::SummaryReporter reporter;
  // Passing a reporter replaces the default console output; the library calls its Finalize after
  // the last run.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
