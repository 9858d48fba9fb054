// SPDX-License-Identifier: GPL-3.0-or-later
// GetValue on a 200-line profile file, per call.
#include "ClsIniFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Writes 20 sections of nine keys each to a temp file named by the process id; a value is s*10+k,
// so Section19's Key8 holds "value number 198".
std::string makeProfile() {
    const auto p = std::filesystem::temp_directory_path() / ("mk-bench-" + std::to_string(::getpid()) + ".ini");
    std::ofstream out(p);
    for (int s = 0; s < 20; ++s) {
        out << "[Section" << s << "]\n";
        for (int k = 0; k < 9; ++k)
            out << "Key" << k << " = value number " << s * 10 + k << "\n";
    }
    return p.string();
}

void BM_GetValue(benchmark::State& state) {
    // The file is made and set before the timed loop, so only GetValue is measured; it looks up
    // the last key of the last section.
    const std::string path = makeProfile();
    tansy::ClsIniFile ini;
    ini.setFile(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.GetValue("Section19", "Key8"));
    std::filesystem::remove(path);
}
BENCHMARK(BM_GetValue)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
