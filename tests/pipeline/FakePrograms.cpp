/*
 * Builds signed fake package programs for the pipeline tests and collects the status events a run
 * reports. MakeFake writes the script beside the output, runs the make-fake-package tool on it and
 * then signs the result. EventLog guards its events and file rules with one mutex. Callback hands
 * out a lambda capturing this, so the log must outlive every caller of it. WaitFor polls snapshots
 * taken through Events.
 */
#include "FakePrograms.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "support/PackageSigning.h"
#include "support/TestSupport.h"

namespace pipeline_test {

namespace fs = std::filesystem;

// Only Windows adds a suffix, so on Windows "fake-package" becomes "fake-package.exe".
fs::path ToolPath(const std::string& name) {
#ifdef _WIN32
    const std::string suffix = ".exe";
#else
    const std::string suffix;
#endif
    return testing_support::ToolPath(name + suffix);
}

std::wstring Wide(const fs::path& path) {
    // The path goes through its UTF-8 form, so a non-ASCII folder name such as "Quill mark"
    // variants survives the conversion.
    const std::u8string utf8 = path.u8string();
    return platform::FromUtf8(std::string(utf8.begin(), utf8.end()));
}

void MakeFake(const std::string& tool, const std::string& script, const fs::path& out,
              const fs::path& attach) {
    // For out "pkg.exe" the script lands in "pkg.exe.script", next to it.
    const fs::path scriptFile = out.string() + ".script";
    testing_support::WriteFile(scriptFile, script);
    std::wstring line = platform::QuoteArgument(Wide(ToolPath("make-fake-package"))) +
                        L" --program " + platform::QuoteArgument(Wide(ToolPath(tool))) +
                        L" --script " + platform::QuoteArgument(Wide(scriptFile)) + L" --out " +
                        platform::QuoteArgument(Wide(out));
    if (!attach.empty()) line += L" --attach " + platform::QuoteArgument(Wide(attach));
    const auto result = testing_support::RunProgram(line);
    // On failure this ASSERT returns from MakeFake, so an unbuilt output is never signed.
    ASSERT_EQ(result.exitCode, 0u) << result.output;
    // The installer runs only what its publisher signed.
    testing_support::SignWithTestPublisher(out, out);
}

std::ostream& operator<<(std::ostream& out, const Event& event) {
    return out << "{" << event.code << ", " << event.value << ", \"" << platform::ToUtf8(event.text)
               << "\"}";
}

StatusCallback EventLog::Callback() {
    return [this](int code, double value, const wchar_t* text) {
        std::lock_guard<std::mutex> guard(lock_);
        events_.push_back({code, value, text});
        // Each rule whose event equals the new one fires, on every equal event; the file is
        // written under the lock, before the callback returns to the program's reader.
        for (const auto& [event, file] : fileRules_) {
            if (event == events_.back()) testing_support::WriteFile(file, "");
        }
    };
}

void EventLog::CreateFileOn(const Event& event, fs::path file) {
    std::lock_guard<std::mutex> guard(lock_);
    fileRules_.emplace_back(event, std::move(file));
}

std::string AwaitLine(const fs::path& file) {
    const std::u8string utf8 = file.u8string();
    return "await " + std::string(utf8.begin(), utf8.end()) + "\n";
}

void EventLog::Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    events_.clear();
}

std::vector<Event> EventLog::Events() const {
    std::lock_guard<std::mutex> guard(lock_);
    return events_;
}

std::vector<int> EventLog::Codes() const {
    std::vector<int> codes;
    for (const auto& event : Events()) codes.push_back(event.code);
    return codes;
}

// Events cleared by Clear no longer count, so a second run's wait cannot be met by the first run's
// event.
bool EventLog::WaitFor(int code, int timeoutMs) const {
    return testing_support::WaitUntil(
        [&] {
            for (const auto& event : Events()) {
                if (event.code == code) return true;
            }
            return false;
        },
        timeoutMs);
}

}  // namespace pipeline_test
