// What the installer costs the user before and while it works: process start
// to its first painted frame ("first frame" in its diagnostic output) against
// a trivial SDL program that presents one frame, both on SDL's offscreen
// driver and taking turns; QuillmarkSetup.exe under Wine beside them; the size
// of the release QuillmarkSetup.exe; and the installer's peak memory through
// a 512 MiB install from package-server, clicked through under Xvfb.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/Launch.h"
#include "platform/CommandLine.h"
#include "platform/Pipe.h"
#include "platform/Process.h"
#include "platform/Text.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRounds = 9;
constexpr size_t kPackageBytes = size_t{512} << 20;
// The main window's "立即安装" on the start page (the skin's rectangle).
constexpr int kInstallButtonX = (184 + 416) / 2, kInstallButtonY = (246 + 296) / 2;

std::wstring Quoted(const fs::path& path) {
    return platform::QuoteArgument(platform::FromUtf8(path.string()));
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string Run(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    return output;
}

// A scratch home for one installer: the program beside its configuration,
// and the registry and data folders inside.
fs::path MakeHome(const fs::path& root, const fs::path& program, const std::string& ini) {
    fs::remove_all(root);
    fs::create_directories(root / "app");
    fs::create_directories(root / "home");
    fs::copy_file(program, root / "app" / program.filename());
    std::ofstream(root / "app" / "VarenInstallerConfig.ini") << "[Install]\n" << ini;
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("QM_REGISTRY_ROOT", (root / "registry").c_str(), 1);
    return root / "app" / program.filename();
}

const char kQuietIni[] =
    "IsEnableAnalytics=false\nIsCheckNet=false\nDownloadUrl=http://127.0.0.1:1/p.exe\n";

// The installer and the peer, alternating, each to its first frame.
void FirstFrames(const fs::path& installer, const fs::path& peer, std::vector<double>& ours,
                 std::vector<double>& peers) {
    for (int round = 0; round < kRounds; ++round) {
        ours.push_back(bench::SecondsUntilLine(Quoted(installer), "first frame",
                                               bench::Stream::Err, true));
        peers.push_back(
            bench::SecondsUntilLine(Quoted(peer), "first-frame", bench::Stream::Out, false));
    }
}

// The size of the peak resident set of a running process, in KiB.
long PeakKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Serves a fake package of kPackageBytes, lets the installer download and
// run it, and returns its peak memory in MiB when the package has finished.
double InstallPeakMiB(const fs::path& tools, const fs::path& program, const fs::path& root,
                      int downloadType) {
    const fs::path served = root / "served";
    fs::create_directories(served);
    const fs::path payload = root / "payload.bin", script = root / "package.script";
    if (!fs::exists(payload)) {
        std::ofstream out(payload, std::ios::binary);
        std::vector<char> block(1 << 20);
        for (size_t i = 0; i < kPackageBytes; i += block.size()) {
            for (size_t j = 0; j < block.size(); j += 4096) block[j] = static_cast<char>(i / 4096 + j);
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }
    std::ofstream(script) << "out Progress=0.5\nfile done.txt done\nout State=Success\n";
    // The installer runs only a package its build's signer signed.
    const fs::path body = root / "package.unsigned";
    Run((tools / "make-fake-package").string() + " --program " + (tools / "fake-package").string() +
        " --script " + script.string() + " --attach " + payload.string() + " --out " +
        body.string());
    Run((tools / "sign-package").string() + " " + body.string() + " " +
        (served / "package.exe").string());
    fs::remove(body);

    platform::NativeHandle readEnd, writeEnd;
    platform::CreatePipe(readEnd, writeEnd);
    platform::SpawnOptions options;
    options.stdOut = writeEnd;
    platform::NativeHandle inRead, inWrite;
    platform::CreatePipe(inRead, inWrite);
    options.stdIn = inRead;
    platform::Process server;
    server.Start(Quoted(tools / "package-server") + L" --root " + Quoted(served) +
                     L" --exit-on-eof",
                 options);
    platform::CloseHandle(writeEnd);
    platform::CloseHandle(inRead);
    char buffer[64] = {};
    const long n = platform::ReadHandle(readEnd, buffer, sizeof buffer - 1);
    const std::string first(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    const std::string port = first.rfind("port=", 0) == 0 ? first.substr(5, first.find('\n') - 5) : "";

    const fs::path installer = MakeHome(
        root / "install", program,
        "IsEnableAnalytics=false\nIsCheckNet=false\nDownloadType=" +
            std::to_string(downloadType) + "\nDownloadUrl=http://127.0.0.1:" + port +
            "/download/package.exe\n");
    // The installer's diagnostic output would run into the table.
    platform::SpawnOptions quiet;
    quiet.stdErr = open("/dev/null", O_WRONLY | O_CLOEXEC);
    platform::Process process;
    process.Start(Quoted(installer), quiet);
    close(static_cast<int>(quiet.stdErr));
    const pid_t pid = static_cast<pid_t>(process.Id());
    const std::string window =
        Run("xdotool search --sync --onlyvisible --name '^Quillmark Reader$' | head -1");
    Run("xdotool mousemove --window " + window + " " + std::to_string(kInstallButtonX) + " " +
        std::to_string(kInstallButtonY) + " click 1");
    long peak = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    bool finished = false;
    while (!finished && std::chrono::steady_clock::now() < deadline && process.Running()) {
        peak = std::max(peak, PeakKiB(pid));
        for (const auto& entry : fs::recursive_directory_iterator(root / "install" / "home")) {
            if (entry.path().filename() == "done.txt") finished = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    peak = std::max(peak, PeakKiB(pid));
    kill(pid, SIGTERM);
    process.Wait();
    platform::CloseHandle(inWrite);
    platform::CloseHandle(readEnd);
    server.Wait();
    fs::remove_all(served);
    return finished ? static_cast<double>(peak) / 1024.0 : -1;
}

// An Xvfb display for the clicked install, unless there is a display already.
pid_t StartDisplay() {
    if (std::getenv("DISPLAY")) return 0;
    for (int n = 130; n < 160; ++n) {
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
        const pid_t pid = fork();
        if (pid == 0) {
            const std::string name = ":" + std::to_string(n);
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        setenv("DISPLAY", (":" + std::to_string(n)).c_str(), 1);
        for (int i = 0; i < 100 && Run("xdpyinfo >/dev/null 2>&1 && echo up") != "up"; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return pid;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path here = bench::ProgramFolder();
    const fs::path build = here.parent_path();
    const fs::path program = build / "src" / "app" / "quillmark-setup";
    const fs::path peer = here / "window-peer";
    const fs::path root = fs::temp_directory_path() / "qm-bench-startup";
    // The release QuillmarkSetup.exe, built by scripts/bench (win32-release).
    const fs::path exe = argc > 1 ? fs::path(argv[1]) : fs::path();

    // Native: SDL's offscreen driver, so no display is measured.
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::vector<double> ours, peers;
    FirstFrames(MakeHome(root / "native", program, kQuietIni), peer, ours, peers);
    unsetenv("SDL_VIDEODRIVER");
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    const pid_t xvfb = StartDisplay();

    // QuillmarkSetup.exe under Wine: its debug output arrives through the
    // exception Wine logs for every OutputDebugString.
    double wineSeconds = -1;
    if (!exe.empty() && fs::exists(exe)) {
        setenv("WINEDEBUG", "-all,warn+seh", 1);
        const fs::path installed = MakeHome(root / "wine", exe, kQuietIni);
        std::vector<double> wine;
        for (int round = 0; round < 3; ++round) {
            wine.push_back(bench::SecondsUntilLine(L"/usr/lib/wine/wine " + Quoted(installed),
                                                   "first frame", bench::Stream::Err, true));
        }
        wineSeconds = Median(wine);
        unsetenv("WINEDEBUG");
    }

    const double peak1 = InstallPeakMiB(build / "tools", program, root, 1);
    const double peak3 = InstallPeakMiB(build / "tools", program, root, 3);
    if (xvfb > 0) kill(xvfb, SIGTERM);
    fs::remove_all(root);

    if (*std::min_element(ours.begin(), ours.end()) < 0 ||
        *std::min_element(peers.begin(), peers.end()) < 0) {
        std::puts("startup: a program did not present its frame");
        return 1;
    }
    const double ourMedian = Median(ours), peerMedian = Median(peers);
    const double exeMiB = fs::exists(exe) ? static_cast<double>(fs::file_size(exe)) / 1048576.0 : -1;
    std::printf("first painted frame                 median ms\n");
    std::printf("quillmark-setup (offscreen)         %9.1f\n", ourMedian * 1e3);
    std::printf("trivial SDL program (offscreen)     %9.1f\n", peerMedian * 1e3);
    std::printf("QuillmarkSetup.exe under Wine       %9.1f\n", wineSeconds * 1e3);
    std::printf("release QuillmarkSetup.exe          %9.2f MiB\n", exeMiB);
    std::printf("peak memory, 512 MiB install        %9.1f MiB (type 1)  %.1f MiB (type 3)\n", peak1,
                peak3);
    std::printf("first frame under 100 ms: %s; exe under 2 MiB: %s; memory under 64 MiB: %s\n",
                ourMedian < 0.1 ? "yes" : "no", exeMiB >= 0 && exeMiB < 2 ? "yes" : "no",
                peak1 >= 0 && peak3 >= 0 && std::max(peak1, peak3) < 64 ? "yes" : "no");
    std::printf("startup: ratio=%.2f (goal 0.5)\n", peerMedian / ourMedian);
    return 0;
}
