// The diagram routine's own work (normalise, split, convert, walk, fill the point series),
// with the chart detached from painting, beside a bare reference that splits the same text,
// converts with std::from_chars and fills two vectors. The same as the window runs it
// (diagram::Walker): from the list's start, as after an edit at the start or at start-up,
// and after " 17" typed at the end of the list, where it walks only the end.
#include <benchmark/benchmark.h>

#include <QString>
#include <charconv>
#include <string>
#include <vector>

#include "bench/NumberList.h"
#include "bench/WalkBench.h"
#include "chart/Chart.h"
#include "chart/Series.h"
#include "window/Diagram.h"

namespace {

void Walk(benchmark::State& state) {
    bench::RunWalk(state);
}

void WalkReference(benchmark::State& state) {
    const std::string list = bench::NumberList(static_cast<int>(state.range(0))).toStdString();
    for (auto _ : state) {
        std::vector<double> xs;
        std::vector<double> ys;
        int balance = 0;
        const char* p = list.data();
        const char* end = p + list.size();
        int position = 0;
        while (p <= end) {
            const char* stop =
                static_cast<const char*>(memchr(p, ' ', static_cast<size_t>(end - p)));
            if (!stop) stop = end;
            int n = 0;
            std::from_chars(p, stop, n);
            balance += (n % 2 == 0) ? 1 : -1;
            xs.push_back(position++);
            ys.push_back(balance);
            p = stop + 1;
        }
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(ys.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The window's walker from the list's start: what Walk measures, plus keeping where every
// entry ends.
void WalkFromStart(benchmark::State& state) {
    const QString list = bench::NumberList(static_cast<int>(state.range(0)));
    chart::TChart chart;
    auto* series = new chart::TPointSeries(&chart);  // owned by the chart
    chart.AddSeries(series);
    roulette::SpinRecord record;
    diagram::Walker walker;
    for (auto _ : state) {
        diagram::Result r = walker.Walk(
            0, [&list](qsizetype from) { return list.mid(from); }, *series, record);
        benchmark::DoNotOptimize(r.text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The window's walker after " 17" typed at the end of the list (the list written back with
// its space after each walk, as Enter leaves it).
void WalkTypedAtEnd(benchmark::State& state) {
    QString box = bench::NumberList(static_cast<int>(state.range(0)));
    chart::TChart chart;
    auto* series = new chart::TPointSeries(&chart);  // owned by the chart
    chart.AddSeries(series);
    roulette::SpinRecord record;
    diagram::Walker walker;
    const auto read = [&box](qsizetype from) { return box.mid(from); };
    walker.Walk(0, read, *series, record);
    box += u' ';
    for (auto _ : state) {
        const qsizetype unchanged = box.size();
        box += QStringLiteral("17");
        diagram::Result r = walker.Walk(unchanged, read, *series, record);
        box.replace(r.from, box.size() - r.from, r.text + u' ');
        benchmark::DoNotOptimize(r.text.data());
    }
    if (walker.Kept() == 0) state.SkipWithError("the walk went from the start");
}

BENCHMARK(Walk)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkFromStart)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkTypedAtEnd)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(WalkReference)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
