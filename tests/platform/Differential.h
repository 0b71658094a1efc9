#pragma once
// What the differential tests share: the tally that holds the system's answers
// against the portable code's, and the random picks their inputs are made of.
#include <gtest/gtest.h>

#include <cstddef>
#include <iostream>
#include <random>
#include <string>
#include <utility>

namespace differential {

// Counts what was compared and reports the first few disagreements in full;
// the rest would only repeat the pattern. Prints the count when it goes.
class Comparison {
public:
    explicit Comparison(std::string what) : what_(std::move(what)) {}
    ~Comparison() {
        std::cout << "compared " << compared_ << " " << what_ << ", " << failures_
                  << " differed\n";
    }
    Comparison(const Comparison&) = delete;
    Comparison& operator=(const Comparison&) = delete;

    template <typename T>
    void Check(const T& system, const T& portable, const std::string& where) {
        ++compared_;
        if (system == portable) return;
        if (++failures_ <= kReportedFailures) {
            ADD_FAILURE() << where << "\n  system:   " << testing::PrintToString(system)
                          << "\n  portable: " << testing::PrintToString(portable);
        }
    }

private:
    static constexpr int kReportedFailures = 12;
    std::string what_;
    int compared_ = 0;
    int failures_ = 0;
};

// A fixed-seed source of the choices random inputs are made of.
class RandomPicks {
public:
    explicit RandomPicks(unsigned seed) : random_(seed) {}

protected:
    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    bool OneIn(size_t n) { return Below(n) == 0; }
    template <typename T, size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(N)];
    }

private:
    std::mt19937 random_;
};

}  // namespace differential
