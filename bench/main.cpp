// The benchmarks' program: Google Benchmark's own console output, then the setup dialog's repaint
// beside the memcpy of its pixels as one markdown table row, which stays in this shape so that
// it can be gathered with other figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Keeps the fastest repetitions of the repaint and of its floor as the runs are reported.
class RepaintRowReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.aggregate_name != "min") continue;
            const std::string& name = run.run_name.function_name;
            const double us = run.GetAdjustedRealTime() * to_microseconds(run.time_unit);
            if (name == "BM_SetupDialogRepaint") m_repaint_us = us;
            if (name == "BM_SetupDialogMemcpy") m_memcpy_us = us;
            if (name == "BM_SetupDialogPixelFloor")
                (run.run_name.args == "1" ? m_floor_us : m_bare_floor_us) = us;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (!m_repaint_us || !m_memcpy_us || *m_memcpy_us <= 0) return;
        std::printf(
            "\nsetup-dialog repaint %.1f us, memcpy of its pixels %.2f us (the fastest of the "
            "repetitions)\n",
            *m_repaint_us, *m_memcpy_us);
        if (m_floor_us && m_bare_floor_us)
            std::printf(
                "its pixel work alone %.1f us (%.2f x memcpy), without clearing and "
                "filling the canvases %.1f us (%.2f x memcpy)\n",
                *m_floor_us, *m_floor_us / *m_memcpy_us, *m_bare_floor_us,
                *m_bare_floor_us / *m_memcpy_us);
        const double ratio = *m_repaint_us / *m_memcpy_us;
        std::printf("target: setup-dialog repaint <= 3.5 x memcpy: %s\n",
                    ratio <= target_ratio ? "PASS" : "MISS");
        std::printf("| setup-dialog repaint | %.1f µs | %.2f × memcpy |\n", *m_repaint_us, ratio);
        std::fflush(stdout);
    }

private:
    static constexpr double target_ratio = 3.5;

    static double to_microseconds(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond:
                return 1e-3;
            case benchmark::kMicrosecond:
                return 1;
            case benchmark::kMillisecond:
                return 1e3;
            default:
                return 1e6;
        }
    }

    std::optional<double> m_repaint_us;
    std::optional<double> m_memcpy_us;
    std::optional<double> m_floor_us;
    std::optional<double> m_bare_floor_us;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RepaintRowReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
