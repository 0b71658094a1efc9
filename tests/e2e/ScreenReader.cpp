#include "ScreenReader.h"

#ifdef _WIN32
#include <chrono>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "platform/CommandLine.h"
#include "platform/Pipe.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

namespace e2e {

namespace {

std::wstring ClientCommand(const std::string& client, const std::vector<std::string>& arguments) {
    std::wstring line = platform::QuoteArgument(testing_support::ToolPath(client).wstring());
    for (const std::string& argument : arguments) {
        line += L" " + platform::QuoteArgument(platform::FromUtf8(argument));
    }
    return line;
}

std::vector<std::string> OutputLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// One "a11y "NAME" "ROLE" STATES "VALUE" X Y W H" line.
std::optional<Element> ParseElement(const std::string& line) {
    static const std::regex kLine(
        R"re(^a11y "(.*)" "(.*)" (\S+) "(.*)" (-?\d+) (-?\d+) (-?\d+) (-?\d+)$)re");
    std::smatch match;
    if (!std::regex_match(line, match, kLine)) return std::nullopt;
    Element element;
    element.name = match[1];
    element.role = match[2];
    element.states = match[3];
    element.value = match[4];
    element.x = std::stoi(match[5]);
    element.y = std::stoi(match[6]);
    element.width = std::stoi(match[7]);
    element.height = std::stoi(match[8]);
    return element;
}

}  // namespace

std::string Element::Said() const {
    return "\"" + name + "\" \"" + role + "\" " + states + " \"" + value + "\"";
}

std::vector<Element> ReadWindow(const std::string& client, uint32_t processId,
                                const std::string& title) {
    const testing_support::ProgramResult result = testing_support::RunProgram(
        ClientCommand(client, {"tree", std::to_string(processId), title}));
    if (result.exitCode != 0) {
        throw std::runtime_error("a11y-client tree ended with " + std::to_string(result.exitCode) +
                                 ": " + result.output);
    }
    std::vector<Element> elements;
    for (const std::string& line : OutputLines(result.output)) {
        if (auto element = ParseElement(line)) elements.push_back(*element);
    }
    return elements;
}

std::vector<std::string> SaidOfShownParts(const std::vector<Element>& elements) {
    std::vector<std::string> said;
    for (size_t i = 1; i < elements.size(); ++i) {
        if (elements[i].Shown()) said.push_back(elements[i].Said());
    }
    return said;
}

std::optional<Element> ElementAt(const std::string& client, uint32_t processId,
                                 const std::string& title, int x, int y) {
    const testing_support::ProgramResult result = testing_support::RunProgram(
        ClientCommand(client, {"point", std::to_string(processId), std::to_string(x),
                               std::to_string(y), "--title", title}));
    const std::vector<std::string> lines = OutputLines(result.output);
    if (result.exitCode != 0 || lines.empty()) return std::nullopt;
    return ParseElement(lines.front());
}

namespace {

// One of the client's commands on the part with that name.
bool ActOn(const std::string& client, const std::string& command, uint32_t processId,
           const std::string& title, const std::string& name) {
    return testing_support::RunProgram(
               ClientCommand(client, {command, std::to_string(processId), name, "--title", title}))
               .exitCode == 0;
}

}  // namespace

bool Press(const std::string& client, uint32_t processId, const std::string& title,
           const std::string& name) {
    return ActOn(client, "do", processId, title, name);
}

bool Focus(const std::string& client, uint32_t processId, const std::string& title,
           const std::string& name) {
    return ActOn(client, "focus", processId, title, name);
}

Listener::Listener(const std::string& client, uint32_t processId) {
    platform::NativeHandle inRead, outWrite;
    if (!platform::CreatePipe(inRead, input_)) throw std::runtime_error("no pipe");
    if (!platform::CreatePipe(output_, outWrite)) {
        platform::CloseHandle(inRead);
        throw std::runtime_error("no pipe");
    }
    platform::SpawnOptions spawn;
    spawn.stdIn = inRead;
    spawn.stdOut = outWrite;
    const bool started =
        process_.Start(ClientCommand(client, {"watch", std::to_string(processId)}), spawn);
    platform::CloseHandle(inRead);
    platform::CloseHandle(outWrite);
    reader_ = std::thread([this] { Read(); });
    if (!started) throw std::runtime_error("a11y-client did not start");
    WaitFor("ready");
}

Listener::~Listener() {
    platform::CloseHandle(input_);  // the client ends at the end of its input
    process_.WaitFor(kWaitMs);
    process_.Kill();
    if (reader_.joinable()) reader_.join();
    platform::CloseHandle(output_);
}

void Listener::Read() {
    std::string pending;
    char buffer[4096];
    for (long n; (n = platform::ReadHandle(output_, buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, static_cast<size_t>(n));
        std::lock_guard<std::mutex> hold(lock_);
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, end);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines_.push_back(line);
            pending.erase(0, end + 1);
        }
        arrived_.notify_all();
    }
    std::lock_guard<std::mutex> hold(lock_);
    ended_ = true;
    arrived_.notify_all();
}

size_t Listener::WaitFor(const std::string& text, size_t from, int timeoutMs) {
    std::unique_lock<std::mutex> hold(lock_);
    std::optional<size_t> found;
    const auto seen = [&] {
        for (size_t i = from; i < lines_.size() && !found; ++i) {
            if (lines_[i].find(text) != std::string::npos) found = i;
        }
        return found || ended_;
    };
    arrived_.wait_for(hold, std::chrono::milliseconds(timeoutMs), seen);
    if (!found) throw std::runtime_error("the screen reader never heard \"" + text + "\"");
    return *found;
}

std::vector<std::string> Listener::Lines() const {
    std::lock_guard<std::mutex> hold(lock_);
    return lines_;
}

}  // namespace e2e
#endif
