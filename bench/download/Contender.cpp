#include "Contender.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "utils/Md5.h"

namespace {

using Clock = std::chrono::steady_clock;

struct RunResult {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;
    long peakKiB = 0;
};

// One run under GNU time: the wall time measured here, the peak resident size
// and the processor time from time's report.
RunResult RunOnce(const Contender& contender, const RoundPlan& plan) {
    std::string command = contender.command;
    for (size_t at; (at = command.find("TARGET")) != std::string::npos;) {
        command.replace(at, 6, Quote(plan.target));
    }
    const std::string line = "/usr/bin/time -f '%M %U %S' -o " + Quote(plan.timeFile) + " " +
                             command + " >/dev/null 2>&1";
    RunResult result;
    const auto start = Clock::now();
    result.ok = std::system(line.c_str()) == 0;
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::istringstream report(ReadAll(plan.timeFile));
    double user = 0, system = 0;
    report >> result.peakKiB >> user >> system;
    result.cpuSeconds = user + system;
    return result;
}

}  // namespace

void RunRounds(std::vector<Contender>& contenders, const RoundPlan& plan) {
    for (int round = 0; round < plan.rounds; ++round) {
        for (auto& contender : contenders) {
            std::filesystem::remove(plan.target);
            // Each run starts with the files of the one before on disk, so that
            // none pays for writing back what another left in memory.
            sync();
            const RunResult run = RunOnce(contender, plan);
            if (run.seconds < contender.best) {
                contender.best = run.seconds;
                contender.cpuAtBest = run.cpuSeconds;
            }
            contender.peakKiB = std::max(contender.peakKiB, run.peakKiB);
            // Every written file is checked once, after its last round: hashing
            // each one would double the benchmark's time.
            const bool checked = !contender.writesTarget || round < plan.rounds - 1 ||
                                 Utils::GetFileMd5(plan.target) == plan.expectedMd5;
            if (!run.ok || !checked) contender.correct = false;
        }
    }
    std::filesystem::remove(plan.target);
}

std::string Quote(const std::string& text) {
    return "'" + text + "'";
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
