// SPDX-License-Identifier: GPL-3.0-or-later
// The list page rewrite on a search answer of 100 KB and 1 MB: the plain
// loops against the linear rewrite, with the CP932 decoding of the same
// answer as the floor. Prints the two ratios at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "listing/list_page.h"
#include "tests/listing/list_page_reference.h"

namespace mirune {
namespace {

const std::u16string kBase = u"http://127.0.0.1:8930/";

struct Answer {
  std::string label;
  std::string bytes;    // as it comes over the wire
  std::u16string text;  // as the fetch hands it over
  std::size_t links = 0;
};

// A generated answer of at least `bytes` bytes in CP932.
Answer MakeAnswer(const std::string& label, std::size_t bytes) {
  Answer a{label, {}, {}, 0};
  std::size_t chars = bytes;
  for (;;) {
    a.text = reference::GenerateSearchAnswer(chars);
    a.bytes = EncodeCp932(a.text).bytes;
    if (a.bytes.size() >= bytes) break;
    chars += bytes - a.bytes.size();
  }
  for (std::size_t p = a.text.find(u"../"); p != std::u16string::npos;
       p = a.text.find(u"../", p + 1)) {
    ++a.links;
  }
  return a;
}

// Keeps each run's processor time per iteration, by benchmark name (the
// processor time, so other work on the machine does not skew the ratios).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.iterations == 0) continue;
      seconds[r.run_name.function_name] =
          r.cpu_accumulated_time / static_cast<double>(r.iterations);
    }
  }
  std::map<std::string, double> seconds;
};

void Register(const Answer& a, int literal_iterations) {
  benchmark::RegisterBenchmark(
      ("decode/" + a.label).c_str(),
      [&a](benchmark::State& st) {
        for (auto _ : st) benchmark::DoNotOptimize(DecodeCp932(a.bytes));
        st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * a.bytes.size()));
      })
      ->Unit(benchmark::kMillisecond)
      ->MinTime(0.3);
  benchmark::RegisterBenchmark(
      ("linear/" + a.label).c_str(),
      [&a](benchmark::State& st) {
        for (auto _ : st) benchmark::DoNotOptimize(RewriteListPage(a.text, kBase));
        st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * a.bytes.size()));
      })
      ->Unit(benchmark::kMillisecond)
      ->MinTime(0.3);
  benchmark::RegisterBenchmark(("literal/" + a.label).c_str(),
                               [&a](benchmark::State& st) {
                                 std::u16string out;
                                 for (auto _ : st) out = reference::RewriteListPage(a.text, kBase);
                                 if (out != RewriteListPage(a.text, kBase))
                                   st.SkipWithError("results differ");
                                 st.counters["links"] = static_cast<double>(a.links);
                               })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(literal_iterations);
}

void PrintRatios(const RatioReporter& r, const std::vector<std::string>& labels) {
  std::printf("\n");
  for (const std::string& label : labels) {
    auto get = [&](const std::string& kind) {
      auto it = r.seconds.find(kind + "/" + label);
      return it == r.seconds.end() ? 0.0 : it->second;
    };
    const double literal = get("literal"), linear = get("linear"), decode = get("decode");
    if (linear <= 0) continue;
    if (literal > 0) {
      std::printf("%-6s linear vs literal: %.0fx faster\n", label.c_str(), literal / linear);
    }
    if (decode > 0) {
      std::printf("%-6s linear vs decode: %.1fx the decoding time\n", label.c_str(),
                  linear / decode);
    }
  }
}

}  // namespace
}  // namespace mirune

int main(int argc, char** argv) {
  using namespace mirune;
  const Answer small = MakeAnswer("100KB", 100 * 1024);
  const Answer large = MakeAnswer("1MB", 1024 * 1024);
  Register(small, 3);
  Register(large, 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                               : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintRatios(reporter, {small.label, large.label});
  return 0;
}
