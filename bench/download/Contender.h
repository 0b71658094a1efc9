#pragma once
// A program the download benchmark times, and the rounds that time it.
#include <string>
#include <vector>

struct Contender {
    std::string name;
    // A shell command; every TARGET in it becomes the quoted path of the output file.
    std::string command;
    bool writesTarget = true;
    double best = 1e9;        // wall seconds of the fastest run
    double cpuAtBest = 0;     // user + system seconds of that run
    long peakKiB = 0;         // the largest peak resident size of any run
    bool correct = true;      // every run succeeded and every file it wrote was right
    double boundSeconds = 0;  // the fastest any run could be, for the "vs bound" column
};

struct RoundPlan {
    int rounds = 0;
    std::string target;       // where every contender writes
    std::string timeFile;     // GNU time's report
    std::string expectedMd5;  // of the file every contender writes
};

// Runs every contender once per round, one after another, so that a busy spell
// of a shared machine slows them all alike rather than one of them.
void RunRounds(std::vector<Contender>& contenders, const RoundPlan& plan);

std::string Quote(const std::string& text);
std::string ReadAll(const std::string& path);
