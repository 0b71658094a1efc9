// How soon a window is on the screen: from process start to the first
// presented frame of a 600 by 400 skin shaped like the installer's main window
// (skin-view --first-frame, headless on SDL's offscreen driver), against a
// trivial SDL program that presents one frame (window-peer), the two
// taking turns; and how long a full repaint of that window takes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/Launch.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "platform/Window.h"
#include "skinui/PaintManager.h"
#include "skinui/Resources.h"
#include "skinui/SkinFrame.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
// An odd count of rounds, so the median is the single middle entry: index 9 / 2 = 4 of the sorted
// times.
constexpr int kRounds = 9;
constexpr int kRepaints = 200;

// Written to window.xml in the scratch folder; both the skin-view child and RepaintSeconds load it
// from there.
const char kSkin[] = R"(<Window size="600,400" caption="0,0,0,35" roundcorner="2,2">
  <Font id="0" name="微软雅黑" size="12" default="true" />
  <Font id="1" name="微软雅黑" size="22" bold="true" />
  <VerticalLayout name="root" bkcolor="#FFF4F7FB">
    <HorizontalLayout height="35" bkcolor="#FF1675FE">
      <Label text="Quillmark Reader 安装向导" textcolor="#FFFFFFFF" textpadding="12,0,0,0" />
      <Control />
      <Button name="minbtn" width="35" text="_" textcolor="#FFFFFFFF" />
      <Button name="closebtn" width="35" text="×" textcolor="#FFFFFFFF" />
    </HorizontalLayout>
    <HorizontalLayout height="120">
      <Control />
      <Label text="文字识别，从这里开始" font="1" />
      <Control />
    </HorizontalLayout>
    <HorizontalLayout height="44">
      <Control />
      <Button name="installBtn" text="立即安装" width="232" bkcolor="#FF1675FE"
              hotbkcolor="#FF3D8BFF" textcolor="#FFFFFFFF" borderround="4,4" />
      <Control />
    </HorizontalLayout>
    <Control height="30" />
    <HorizontalLayout height="24" inset="40,0,40,0">
      <CheckBox name="agree" width="16" height="16" bordercolor="#FF8899AA" bordersize="1" />
      <Label text="我已阅读并同意《用户许可协议》 I accept the licence" textpadding="6,0,0,0" />
      <Label text="自定义安装" width="80" align="right" textcolor="#FF1675FE" />
    </HorizontalLayout>
    <Control />
    <Label text="安装位置：C:\Program Files\Quillmark Reader" height="30" textpadding="40,0,0,0"
           textcolor="#FF5A6B7C" />
  </VerticalLayout>
</Window>)";

// Resolves names against the folder of this benchmark's own program, so skin-view is looked for in
// the sibling tools folder and window-peer beside the benchmark.
fs::path Beside(const char* name) {
    return fs::path(bench::ProgramFolder()) / name;
}

// Time until the child prints the line first-frame on standard output, which both skin-view
// --first-frame and window-peer do; main treats a negative value as a run that showed no frame.
double UntilFirstFrame(const std::wstring& commandLine) {
    return bench::SecondsUntilLine(commandLine, "first-frame", bench::Stream::Out, false);
}

// The window painted in this process: the time of one full repaint.
double RepaintSeconds(const fs::path& folder) {
    // Points skin resources at the scratch folder, and ResourceKind::File makes the frame read
    // window.xml from disk there.
    SkinUI::SetResourcePath(platform::FromUtf8(folder.string()));
    SkinUI::TSkinFrameSettings settings = SkinUI::InstallerFrameSettings(L"window.xml");
    settings.resourceKind = SkinUI::ResourceKind::File;
    SkinUI::CSkinFrame frame(settings);
    // Returns -1 when the window cannot be created; main prints that value as a negative time and
    // does not stop.
    if (!frame.Create(0, L"bench", platform::ws::kOverlappedWindow, 0)) return -1;
    frame.ShowWindow(true, true);
    const auto paint = [&] {
        // Invalidating the whole client area before each paint message makes every call redraw all
        // controls, not just a dirty part.
        platform::InvalidateWindow(frame.GetHWND(), nullptr);
        frame.SendMessage(platform::wm::kPaint);
    };
    paint();  // the first one lays out
    const auto start = Clock::now();
    for (int i = 0; i < kRepaints; ++i) paint();
    // The average over 200 repaints after the warm-up; for example, 0.3 s in total gives 1.5 ms
    // each.
    return std::chrono::duration<double>(Clock::now() - start).count() / kRepaints;
}

}  // namespace

int main() {
    // Both programs draw on SDL's offscreen driver: no display is measured.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Set before any child starts, so both children inherit an environment that picks the
    // offscreen driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const fs::path folder = fs::temp_directory_path() / "qm-bench-window";
    fs::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete before any
    // child reads it.
    std::ofstream(folder / "window.xml", std::ios::binary) << kSkin;

    // Each path is quoted, so folders with spaces stay one argument on the child's command line.
    const std::wstring ours =
        platform::QuoteArgument(
            platform::FromUtf8((Beside("..") / "tools" / "skin-view").string())) +
        L" --dir " + platform::QuoteArgument(platform::FromUtf8(folder.string())) +
        L" --first-frame window.xml";
    const std::wstring peer =
        platform::QuoteArgument(platform::FromUtf8(Beside("window-peer").string()));
    std::vector<double> ourTimes, peerTimes;
    // The two programs alternate within each round, so changes in machine load affect both alike.
    for (int round = 0; round < kRounds; ++round) {
        ourTimes.push_back(UntilFirstFrame(ours));
        peerTimes.push_back(UntilFirstFrame(peer));
    }
    // One negative time in any round, from either program, fails the whole benchmark.
    if (*std::min_element(ourTimes.begin(), ourTimes.end()) < 0 ||
        *std::min_element(peerTimes.begin(), peerTimes.end()) < 0) {
        std::puts("window: a program did not present its frame");
        return 1;
    }
    std::sort(ourTimes.begin(), ourTimes.end());
    std::sort(peerTimes.begin(), peerTimes.end());
    const double ourBest = ourTimes.front(), peerBest = peerTimes.front();
    const double ourMedian = ourTimes[kRounds / 2], peerMedian = peerTimes[kRounds / 2];
    const double repaint = RepaintSeconds(folder);
    fs::remove_all(folder);

    std::printf("600x400 window, offscreen     best ms   median ms\n");
    std::printf("skin-view to first frame      %7.1f     %7.1f\n", ourBest * 1e3, ourMedian * 1e3);
    std::printf("trivial SDL program           %7.1f     %7.1f\n", peerBest * 1e3,
                peerMedian * 1e3);
    std::printf("full repaint (in process)     %7.2f\n", repaint * 1e3);
    std::printf("first frame within 100 ms: %s\n", ourMedian < 0.1 ? "yes" : "no");
    // The peer's best over ours, so 0.5 means ours takes twice the peer's time to its first frame;
    // the exit status is 0 whatever the ratio.
    std::printf("window: ratio=%.2f (goal 0.5)\n", peerBest / ourBest);
    return 0;
}
