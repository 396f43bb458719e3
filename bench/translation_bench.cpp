#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>
#include <string>

#include "content/LocalizationTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "support/ResidentMemory.h"
#include "world/L10n.h"
#include "world/Localization.h"

namespace cf {
namespace {

// The shipped table followed by 50 MB of lines with two cells too many: a table an editor's
// search-and-replace went wrong on. Every line warns, so the warnings' own cost shows too.
std::string DamagedTable() {
    std::string table = LocalizationTemplate::ReadTable(LocalizationTemplate::TablePath());
    constexpr size_t size = 50u * 1024 * 1024;
    for (int i = 0; table.size() < size; ++i)
        table += "row." + std::to_string(i) + ",Play,Spielen,Jouer,Jugar,Gioca,Jogar,x,y,z,extra\n";
    return table;
}

// Start-up's share of a damaged table: reading it into the translator and the first lookup.
void LoadDamagedTable(benchmark::State& state) {
    const std::string table = DamagedTable();
    long most = 0;
    for (auto _ : state) {
        Scene scene(1);
        Template translator{"Localization", 0, [&table](Scene& s, Transform*) -> GameObject& {
                                GameObject& root = s.CreateObject("Localization");
                                Localization& l = root.AddComponent<Localization>();
                                l.translation = table;
                                l.languages = LocalizationTemplate::Languages();
                                l.test = true;
                                l.testLanguage = "de";
                                return root;
                            }};
        std::streambuf* log = std::cerr.rdbuf(nullptr);  // the warnings' text is not measured
        scene.Instantiate(translator);
        benchmark::DoNotOptimize(L10n::T("Settings"));
        std::cerr.rdbuf(log);
        most = std::max(most, ResidentKilobytes());
    }
    state.counters["MB"] = static_cast<double>(table.size()) / (1024 * 1024);
    state.counters["peakRSS_MB"] = static_cast<double>(most) / 1024;
}
BENCHMARK(LoadDamagedTable)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace cf

BENCHMARK_MAIN();
