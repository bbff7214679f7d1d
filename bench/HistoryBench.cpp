// SPDX-License-Identifier: GPL-3.0-or-later
// The history engine on 1000 states of a card: one patch's history, as the window's History panel
// asks for it when a patch is chosen, and the whole card's; from states in memory, and from a store
// on disk through catalog/ as the window and `sheetlark-snapshot log` read it.
#include <filesystem>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/HistoryStates.h"
#include "catalog/StoreHistory.h"
#include "device/LinuxDrives.h"
#include "sheets/PatchHistory.h"

namespace {

using namespace sheetlark;

constexpr int kStates = 1000;
constexpr PatchPosition kGt3 {0, 3};

const std::vector<testing::Bytes>& States()
{
    static const std::vector<testing::Bytes> states = bench::GeneratedStates(kStates);
    return states;
}

std::vector<HistoryState> HistoryStates()
{
    std::vector<HistoryState> states;
    for (std::size_t i = 0; i < States().size(); ++i)
        states.push_back({bench::StateTime(static_cast<int>(i)), std::to_string(i), States()[i]});
    return states;
}

void SetVersionsLabel(benchmark::State& state, const PatchHistory& history)
{
    std::size_t versions = 0;
    for (const SlotHistory& slot : history.patchSlots)
        versions += slot.versions.size();
    state.SetLabel(std::to_string(history.states.size()) + " states, " + std::to_string(versions) + " versions");
}

void BM_EngineOnePatch(benchmark::State& state)
{
    const std::vector<HistoryState> states = HistoryStates();
    PatchHistory history;
    for (auto _ : state) {
        history = BuildPatchHistory(states, kGt3);
        benchmark::DoNotOptimize(history);
    }
    SetVersionsLabel(state, history);
}
BENCHMARK(BM_EngineOnePatch)->Name("History/Engine/1000States/GT3")->Unit(benchmark::kMillisecond);

void BM_EngineWholeCard(benchmark::State& state)
{
    const std::vector<HistoryState> states = HistoryStates();
    PatchHistory history;
    for (auto _ : state) {
        history = BuildPatchHistory(states);
        benchmark::DoNotOptimize(history);
    }
    SetVersionsLabel(state, history);
}
BENCHMARK(BM_EngineWholeCard)->Name("History/Engine/1000States/All130")->Unit(benchmark::kMillisecond);

// A store written once into a temporary folder, removed at the end of the program.
class GeneratedStore {
public:
    GeneratedStore() : folder_(std::filesystem::temp_directory_path() / ("history-bench-" + std::to_string(::getpid())))
    {
        LinuxDrives drives;
        key_ = bench::WriteStore(States(), folder_ / "store", folder_ / "card", drives);
    }
    ~GeneratedStore() { std::filesystem::remove_all(folder_); }
    GeneratedStore(const GeneratedStore&) = delete;
    GeneratedStore& operator=(const GeneratedStore&) = delete;
    std::filesystem::path Root() const { return folder_ / "store"; }
    std::string Card() const { return (folder_ / "card" / "ROLAND" / "BR0" / "Effects3.br1").string(); }
    const std::string& Key() const { return key_; }

private:
    std::filesystem::path folder_;
    std::string key_;
};

void BM_StoreOnePatch(benchmark::State& state)
{
    static const GeneratedStore store;
    StoreHistory read;
    for (auto _ : state) {
        read = ReadStoreHistory(SnapshotStore(store.Root()), {store.Key(), kGt3, store.Card()});
        benchmark::DoNotOptimize(read);
    }
    SetVersionsLabel(state, read.history);
}
BENCHMARK(BM_StoreOnePatch)->Name("History/Store/1000Snapshots/GT3")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
