// Reading a performance table of 8 criteria as CSV and as an Excel workbook
// written by this program, of 1,000 and of 32,767 alternatives. Each run reads
// the file into a fresh problem; the counters give the file's size and the
// growth of the process's peak memory while reading.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "files/csv_file.h"
#include "files/spreadsheet_file.h"
#include "generated_problem.h"
#include "model/problem.h"

namespace {

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::string Scratch(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("korplus_table_bench_" + name)).string();
}

template <class Save, class Read>
void ReadTable(benchmark::State& state, const char* extension, Save save, Read read) {
  Problem problem;
  GenerateProblem(problem, static_cast<int>(state.range(0)), 0, 7);
  const std::string path = Scratch(std::to_string(state.range(0)) + extension);
  if (!save(problem, path)) {
    state.SkipWithError("the table could not be written");
    return;
  }
  const long before = PeakKilobytes();
  for (auto _ : state) {
    Problem read_into;
    if (!read(read_into, path)) state.SkipWithError("the table could not be read");
    benchmark::DoNotOptimize(read_into.alternativeCount);
  }
  state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
  state.counters["peak_growth_kB"] = static_cast<double>(PeakKilobytes() - before);
  std::remove(path.c_str());
}

void Csv(benchmark::State& state) {
  ReadTable(state, ".csv", [](Problem& p, const std::string& f) { return SaveCsvProblem(p, f).has_value(); },
            [](Problem& p, const std::string& f) { return ImportCsvProblem(p, f).has_value(); });
}

void Workbook(benchmark::State& state) {
  ReadTable(state, ".xlsx", [](Problem& p, const std::string& f) { return SaveXlsxProblem(p, f).has_value(); },
            [](Problem& p, const std::string& f) { return ImportXlsxProblem(p, f).has_value(); });
}

}  // namespace

BENCHMARK(Csv)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(Workbook)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
