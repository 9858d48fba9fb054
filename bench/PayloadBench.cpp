// SPDX-License-Identifier: GPL-3.0-or-later
// ReadInfo on a 64 MiB module whose marker lies near the start, next to reading the same file
// once into memory: the ratio of the two is the figure that matters.
#include "Class1.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace {

const std::string& moduleFile() {
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() / ("mk-bench-" + std::to_string(::getpid()) + ".exe");
        std::ofstream out(p, std::ios::binary);
        std::string header(24, 'H');
        out << header;
        std::string marker("\x08\x00\x07\x00[Start]", 11);
        out << marker;
        std::mt19937 rng(7);
        std::string chunk(1 << 20, '\0');
        for (int i = 0; i < 64; ++i) {
            for (auto& c : chunk)
                c = char(rng());
            // Random bytes hold no "[Start]" by chance often enough to matter, but strip '[' to be sure.
            for (auto& c : chunk)
                if (c == '[')
                    c = '{';
            out << chunk;
        }
        return p.string();
    }();
    return path;
}

void BM_ReadWholeFile(benchmark::State& state) {
    const auto& path = moduleFile();
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
        const auto n = std::fread(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadWholeFile)->Unit(benchmark::kMillisecond);

void BM_ReadInfo(benchmark::State& state) {
    tansy::Class1 c;
    c.setStartInfo("[Start]");
    for (auto _ : state) {
        auto bytes = c.ReadInfo(moduleFile());
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadInfo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(moduleFile());
    return 0;
}
