/*
 * Signs a package with the build's test key. Under Win32, SignAuthenticode copies the input into a
 * fresh folder under the Linux /tmp, reached through Wine's Z: drive. It runs osslsigncode there
 * through the Linux shell, polls for a marker file and copies the result out. Elsewhere,
 * SignTrailer runs the sign-package tool into a side file and renames that file over the output.
 * Either path throws std::runtime_error when the build has no test key or signing fails.
 */
#include "support/PackageSigning.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/CommandLine.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32

// Returns the file's bytes unchanged, or an empty string when the file cannot be opened.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// osslsigncode is a Linux program: it signs in a folder under /tmp that both
// sides name, and says it is done by a file, since Wine gives no handle to
// wait on for a Linux program.
void SignAuthenticode(const fs::path& in, const fs::path& out) {
    // Empty macros mean the build was made without a test publisher.
    const std::string cert = QM_AUTHENTICODE_TEST_CERT;
    const std::string key = QM_AUTHENTICODE_TEST_KEY;
    if (cert.empty() || key.empty()) throw std::runtime_error("this build has no test publisher");
    // The process id plus this counter keeps concurrent signings apart. For example, the second
    // call in process 412 uses /tmp/qm-sign-412-2.
    static std::atomic<int> signings{0};
    const std::string linuxDir = "/tmp/qm-sign-" + std::to_string(platform::CurrentProcessId()) +
                                 "-" + std::to_string(++signings);
    // The same folder as Windows sees it through the Z: drive, which maps the Linux root.
    const fs::path dir = fs::path("Z:" + linuxDir);
    // Removes anything left by an earlier process that had the same id.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(in, dir / "in.exe");
    // "ready" is created only when osslsigncode succeeds and "failed" otherwise. Its combined
    // output goes to "log" for the error message.
    const std::string script = "osslsigncode sign -h sha256 -certs '" + cert + "' -key '" + key +
                               "' -in '" + linuxDir + "/in.exe' -out '" + linuxDir +
                               "/out.exe' >'" + linuxDir + "/log' 2>&1 && touch '" + linuxDir +
                               "/ready' || touch '" + linuxDir + "/failed'";
    platform::Process shell;
    if (!shell.Start(std::wstring(kLinuxShell) + L" -c " +
                     platform::QuoteArgument(platform::FromUtf8(script)))) {
        throw std::runtime_error("cannot start the Linux shell to sign " + in.string());
    }
    // Waits up to 120000 ms, two minutes, for either marker.
    const bool ended = WaitUntil(
        [&] { return fs::exists(dir / "ready") || fs::exists(dir / "failed"); }, 120000);
    // On a timeout or a failure, the log is read before the folder is deleted, so its text reaches
    // the exception.
    if (!ended || !fs::exists(dir / "ready")) {
        const std::string log = ReadAll(dir / "log");
        fs::remove_all(dir);
        throw std::runtime_error("osslsigncode could not sign " + in.string() + ": " + log);
    }
    // overwrite_existing lets out be the same file as in.
    fs::copy_file(dir / "out.exe", out, fs::copy_options::overwrite_existing);
    fs::remove_all(dir);
}

#else

// Goes through u8string so non-ASCII path characters reach FromUtf8 as UTF-8.
std::wstring Wide(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return platform::FromUtf8(std::string(utf8.begin(), utf8.end()));
}

void SignTrailer(const fs::path& in, const fs::path& out) {
    if (std::string(QM_TEST_SIGNER_KEY).empty()) {
        throw std::runtime_error("this build has no test publisher");
    }
    // sign-package refuses to write over its input.
    const fs::path signedCopy = out.string() + ".signing";
    // Each path is quoted separately, so spaces in paths stay within one argument.
    const ProgramResult result = RunProgram(
        platform::QuoteArgument(Wide(ToolPath(QM_SIGN_PACKAGE))) + L" " +
        platform::QuoteArgument(Wide(in)) + L" " + platform::QuoteArgument(Wide(signedCopy)));
    if (result.exitCode != 0) {
        throw std::runtime_error("sign-package could not sign " + in.string() + ": " +
                                 result.output);
    }
    // The rename replaces out, which may be in, only after signing succeeded.
    fs::rename(signedCopy, out);
}

#endif

}  // namespace

// The signing method is chosen at compile time; each build has exactly one.
void SignWithTestPublisher(const fs::path& in, const fs::path& out) {
#ifdef _WIN32
    SignAuthenticode(in, out);
#else
    SignTrailer(in, out);
#endif
}

}  // namespace testing_support
