#pragma once
// One end-to-end case: a package server with a fake package, an analytics
// collector, the real installer in a sandbox, and the moves of a person at
// its windows. Every wait has an upper bound; one that runs out throws, and
// the case then leaves a picture of the screen where it stopped in
// test-results/e2e/<case>.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CollectorProcess.h"
#include "Desktop.h"
#include "DownloadFixtures.h"
#include "Sandbox.h"
#include "SkinTrees.h"

namespace e2e {

constexpr char kMainTitle[] = "Quillmark Reader";
constexpr char kBoxTitle[] = "消息框";

class InstallerTest : public testing::Test {
protected:
    InstallerTest();
    void TearDown() override;

    // The fake package the server hands out, playing the script; a file
    // attached makes it that much larger.
    void MakePackage(const std::string& script, const std::filesystem::path& attach = {});
    // Changes one byte in the middle of the package on the server, after it
    // was signed, as someone on the way could.
    void TamperWithPackage();
    // An installed copy in its own folder, recorded as the installer finds
    // one, whose uninstaller plays the script; returns its folder.
    std::filesystem::path MakeInstalledCopy(const std::string& uninstallerScript);
    // The installer's configuration: the package's address (with query, the
    // server's faults), the download type, the collector; no network check.
    void Configure(int downloadType = 1, const std::string& query = "");
    // Starts the installer and waits until its start page is drawn.
    void Launch(const std::wstring& switches = L"");
    // Waits until the page's install (or finish) button is drawn.
    void WaitForPage(int page);
    void Click(int page, const std::string& control);
    // Waits for a message box and clicks its button; returns once it has gone.
    void AnswerBox(const std::string& tree, const std::string& button);
    // The same in two steps, for what must happen while the box is open.
    WindowPlace WaitForBox(const std::string& tree);
    void ClickInBox(const WindowPlace& box, const std::string& tree, const std::string& button);
    // Waits until the installation is recorded and the finish page is drawn.
    void WaitInstalled();
    // The installer's exit code; throws when it did not end in time.
    uint32_t ExitCode();

    // What reached the collector, one "event name" a record ("event name | reason"
    // for a record with a reason), in order.
    std::vector<std::string> Events() const;
    // Whether a proxy's log shows the package's body and the analytics upload
    // passing through it; the log when it does not.
    testing::AssertionResult PassedThrough(const std::string& proxyLog) const;
    // The package server's GET requests for the file, as their ranges ("-" for none).
    std::vector<std::string> Downloads() const;

    testing_support::ScratchDir dir;
    std::unique_ptr<download_tests::PackageServer> server;
    std::unique_ptr<sdk_tests::CollectorProcess> collector;
    std::unique_ptr<Sandbox> sandbox;
    WindowPlace window;
};

// The events of a whole installation up to the finish page, in their order,
// after the clicks that started it.
std::vector<std::string> InstallEvents(std::vector<std::string> clicks);

}  // namespace e2e
