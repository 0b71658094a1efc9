/*
 * Gives each end-to-end test its own package server, analytics collector and sandboxed installer,
 * all under the case's folder, and drives the installer's window through the Desktop helpers. A
 * test makes a package, calls Configure, then Launch, then clicks controls found by page and name,
 * answering message boxes as they come. A page counts as shown once its main button has one of the
 * button blues, and a box counts as shown once its title bar has its colour. Results are read back
 * from the sandbox's recorded install path, the server's request ranges and the collector's
 * records.
 */
#include "InstallerFixture.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <stdexcept>

#include "FakePrograms.h"
#include "platform/Text.h"
#include "utils/Registry.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The install buttons' colours: normal, under the pointer, pressed.
const std::vector<std::string> kButtonBlues = {"#227EFA", "#4896FF", "#066AF2"};
// The message boxes' title bar.
const std::vector<std::string> kBoxTitleBar = {"#F5FAFE"};

// The install (or finish) button of each page: drawn only while it is shown.
const char* PageButton(int page) {
    // Page 2 is the progress page, so it falls to the default and throws, as does any other
    // number; waiting for it is a mistake in the test rather than a wait.
    switch (page) {
        case 0:
            return "defaultInstallBtn";
        case 1:
            return "customeInstallBtn";
        case 3:
            return "openProduceBtn";
        default:
            throw std::logic_error("the progress page has no button to wait for");
    }
}

// A file name for the case: "Suite.Name/param" as "Suite.Name-param".
std::string CaseName() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // A parameterised case such as suite "Faults/RecoveringDownload", name "X/Dropped" becomes
    // "Faults-RecoveringDownload.X-Dropped", one file name rather than nested folders.
    for (char& c : name) {
        if (c == '/') c = '-';
    }
    return name;
}

}  // namespace

// The given clicks come first, then the fixed download-and-install sequence; {"立即安装"} gives six
// entries, the first "KxEventClick 立即安装".
std::vector<std::string> InstallEvents(std::vector<std::string> clicks) {
    std::vector<std::string> events;
    for (const auto& click : clicks) events.push_back("KxEventClick " + click);
    for (const char* event :
         {"KxEventView 安装中", "KxEventTask 下载器启动", "KxEventTask 开始下载大包",
          "KxEventTask 大包下载完毕", "KxEventTask 安装成功"}) {
        events.push_back(event);
    }
    return events;
}

InstallerTest::InstallerTest() {
    // The display must be there before any window can be searched for; the server's folder is
    // created before the server is started on it.
    EnsureDisplay();
    fs::create_directories(dir / "server");
    server = std::make_unique<download_tests::PackageServer>(dir / "server");
    collector = std::make_unique<sdk_tests::CollectorProcess>(dir / "records.txt");
    sandbox = std::make_unique<Sandbox>(dir / "sandbox");
}

void InstallerTest::TearDown() {
    if (HasFailure()) {
        const std::string output = sandbox->Output();
        // A limit of 0 only asks whether the installer has ended, so the report never stalls on a
        // running installer.
        const auto ended = sandbox->WaitExit(0);
        std::cout << "The installer "
                  << (ended ? "ended with " + std::to_string(*ended) : std::string("still runs"))
                  << "; its last output:\n"
                  << output.substr(output.size() > 4000 ? output.size() - 4000 : 0) << "\n";
        SaveScreenshot(testing_support::ProgramFolder().parent_path() / "test-results" / "e2e" /
                       (CaseName() + ".png"));
    }
    sandbox.reset();
}

void InstallerTest::MakePackage(const std::string& script, const fs::path& attach) {
    pipeline_test::MakeFake("fake-package", script, dir / "server" / "pkg.exe", attach);
}

void InstallerTest::TamperWithPackage() {
    const fs::path package = dir / "server" / "pkg.exe";
    std::string bytes = download_tests::ReadFileBytes(package);
    // ASSERT_FALSE returns from this method on an empty file, so the middle byte is only indexed
    // when one exists.
    ASSERT_FALSE(bytes.empty());
    // Flips the lowest bit of the middle byte: for 1000 bytes, byte 500 changes.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x01);
    testing_support::WriteFile(package, bytes);
}

fs::path InstallerTest::MakeInstalledCopy(const std::string& uninstallerScript) {
    const fs::path old = dir / "old" / "Quillmark";
    fs::create_directories(old);
    pipeline_test::MakeFake("fake-uninstaller", uninstallerScript, old / "uninst.ep");
    // These values make the installer find an old copy at start and offer to remove it with
    // uninst.ep.
    Utils::WriteRegString(L"InstallPath", old.wstring());
    Utils::WriteRegString(L"UnInstallEp", (old / "uninst.ep").wstring());
    return old;
}

void InstallerTest::Configure(int downloadType, const std::string& query) {
    // The query is appended to the download path, so fault options such as "?drop=200000&first=1"
    // reach the server.
    sandbox->WriteConfig(
        "DownloadUrl=" + platform::ToUtf8(server->Url("/download/pkg.exe" + query)) +
        "\nDownloadType=" + std::to_string(downloadType) +
        "\nIsCheckNet=false\nAnalyticsServerUrl=" + collector->Url() + "\n");
}

void InstallerTest::Launch(const std::wstring& switches) {
    sandbox->Start(switches);
    // An empty WindowPlace puts the origin at 0,0, so the point is an offset from the window's top
    // left corner, as WaitForDrawnWindow expects.
    const Point button = ControlCorner(WindowPlace{}, PageTree(0), PageButton(0));
    if (!WaitForDrawnWindow(kMainTitle, button, kButtonBlues, window)) {
        throw std::runtime_error("no installer window with its start page");
    }
}

void InstallerTest::WaitForPage(int page) {
    if (!WaitForColour(ControlCorner(window, PageTree(page), PageButton(page)), kButtonBlues)) {
        throw std::runtime_error("page " + std::to_string(page) + " was not shown");
    }
}

void InstallerTest::Click(int page, const std::string& control) {
    ClickAt(ControlCentre(window, PageTree(page), control));
}

void InstallerTest::AnswerBox(const std::string& tree, const std::string& button) {
    ClickInBox(WaitForBox(tree), tree, button);
}

WindowPlace InstallerTest::WaitForBox(const std::string& tree) {
    WindowPlace box;
    // The point 250,6 lies in the box's title bar.
    if (!WaitForDrawnWindow(kBoxTitle, {250, 6}, kBoxTitleBar, box)) {
        throw std::runtime_error("no message box for " + tree);
    }
    return box;
}

void InstallerTest::ClickInBox(const WindowPlace& box, const std::string& tree,
                               const std::string& button) {
    ClickAt(ControlCentre(box, tree, button));
    // A click that missed its button throws here rather than leaving a later step waiting on a
    // hidden window.
    if (!WaitWindowGone(box.id)) {
        throw std::runtime_error("the message box stayed after " + button + " of " + tree);
    }
}

void InstallerTest::WaitInstalled() {
    const bool recorded = testing_support::WaitUntil(
        [&] {
            const std::wstring folder = sandbox->Recorded(L"InstallPath");
            return folder != L"<none>" && !folder.empty();
        },
        kWaitMs);
    if (!recorded) throw std::runtime_error("the installation was not recorded");
    WaitForPage(3);
}

uint32_t InstallerTest::ExitCode() {
    const auto code = sandbox->WaitExit();
    if (!code) throw std::runtime_error("the installer did not end");
    return *code;
}

testing::AssertionResult InstallerTest::PassedThrough(const std::string& proxyLog) const {
    // The first request missing from the log decides the failure message; both must be present to
    // pass.
    for (const std::string& request :
         {"GET http://127.0.0.1:" + std::to_string(server->port()) + "/files/",
          "POST http://127.0.0.1:" + std::to_string(collector->port()) + "/sa"}) {
        if (proxyLog.find(request) == std::string::npos) {
            return testing::AssertionFailure() << "no \"" << request << "\" in\n" << proxyLog;
        }
    }
    return testing::AssertionSuccess();
}

std::vector<std::string> InstallerTest::Events() const {
    std::vector<std::string> events;
    for (const auto& line : collector->Records()) {
        const auto record = nlohmann::json::parse(line);
        const auto& properties = record["properties"];
        std::string name;
        if (properties.contains("kx_name")) name = properties["kx_name"];
        // When a record has both properties, kx_task_name wins over kx_name. A record with event
        // KxEventTask, task name 下载失败原因 and a reason gives "KxEventTask 下载失败原因 | " followed by
        // that reason; with no name at all, the entry ends in a space.
        if (properties.contains("kx_task_name")) name = properties["kx_task_name"];
        std::string event = record["event"].get<std::string>() + " " + name;
        if (properties.contains("kx_reason"))
            event += " | " + properties["kx_reason"].get<std::string>();
        events.push_back(event);
    }
    return events;
}

std::vector<std::string> InstallerTest::Downloads() const {
    // One range for each body the server sent; tests count them to tell how many requests were
    // made.
    return server->BodyRanges();
}

}  // namespace e2e
