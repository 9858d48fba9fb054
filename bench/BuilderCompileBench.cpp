// SPDX-License-Identifier: GPL-3.0-or-later
// Compiling a buddy of 72 files of 1 MiB each, next to copying the same 72 MiB into one file:
// the ratio of the two is the figure that matters (goal: at most 1.5).
#include "ModuleCompiler.h"
#include "ModuleHeader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace {

constexpr int Files = 72;
constexpr std::size_t FileSize = 1 << 20;

struct Fixture {
    std::filesystem::path folder;
    std::vector<std::string> tags;
    std::string target;

    Fixture() {
        folder = std::filesystem::temp_directory_path() / ("mk-bench-builder-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::mt19937 rng(11);
        std::string bytes(FileSize, '\0');
        for (int i = 0; i < Files; ++i) {
            for (auto& c : bytes)
                c = char(rng());
            const auto path = folder / ("slot" + std::to_string(i) + ".gif");
            std::ofstream(path, std::ios::binary) << bytes;
            tags.push_back(path.string());
        }
        target = (folder / "out.exe").string();
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The plain way to put the same bytes into one file: read each file, append it.
void BM_CopyIntoOneFile(benchmark::State& state) {
    auto& f = fixture();
    std::vector<char> buffer(FileSize);
    for (auto _ : state) {
        std::FILE* out = std::fopen(f.target.c_str(), "wb");
        for (const auto& tag : f.tags) {
            std::FILE* in = std::fopen(tag.c_str(), "rb");
            const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
            std::fclose(in);
            std::fwrite(buffer.data(), 1, n, out);
        }
        std::fclose(out);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(Files * FileSize));
}
BENCHMARK(BM_CopyIntoOneFile)->Unit(benchmark::kMillisecond);

void BM_CompileModule(benchmark::State& state) {
    auto& f = fixture();
    const std::string header = *builder::moduleHeader();
    clsEXE exe;
    for (auto _ : state) {
        const bool ok = builder::ModuleCompiler::compile(
            f.tags, f.target, f.tags, header, exe, [](const std::string&, builder::StatusIcon) {}, [] {});
        if (!ok)
            state.SkipWithError("compile failed");
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(Files * FileSize));
}
BENCHMARK(BM_CompileModule)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
