// How a failed download or install is described to the analytics collector.
#include "pipeline/ProgramFile.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/VolumeRoot.h"
#include "ui/AnalyticsGroup.h"
#include "ui/InstallChecks.h"
#include "ui/InstallerTexts.h"
#include "ui/ProgressMath.h"
#include "ui/StageReports.h"
#include "utils/Format.h"

namespace {

constexpr size_t kMaxReason = 200;
constexpr double kBytesPerGb = 1073741824.0;

// Whether a file can be made in the folder, tried with the package's own
// name: a package file that is there and cannot be removed fails, as does
// one that cannot be created. Nothing is left behind.
bool CanWritePackage(const std::wstring& folder) {
    // Without a folder there is nothing to try (and no place to try it in).
    if (folder.empty()) return false;
    const std::wstring packagePath =
        platform::JoinPath(folder, std::wstring(L"__Package_") + kProductFolderName + L".exe");
    if (platform::FileExists(packagePath) && !DeleteProgramFile(packagePath)) return false;
    const bool created = platform::OpenCFile(packagePath, "wb") != nullptr;
    if (created) DeleteProgramFile(packagePath);
    return created;
}

std::wstring Cut(std::wstring text) {
    if (text.size() > kMaxReason) text.resize(kMaxReason);
    return text;
}

}  // namespace

void ReportDownloadFailure(const InstallEnvironment& env, const std::wstring& installFolder,
                           const StatusRecord& record) {
    const uint32_t network = ProbeNetwork(env);
    const bool writable = CanWritePackage(installFolder);
    uint64_t freeBytes = 0;
    if (!env.freeSpace(platform::VolumeRootOf(installFolder), freeBytes)) freeBytes = 0;
    const std::wstring reason = Utils::FormatWide(
        L"1.code=%ld；2.msg=%s；3.缓存磁盘容量=%.2fG；4.缓存读写权限=%s；5.服务器连接状态code=%d",
        {TruncatedInt(record.value), record.text, static_cast<double>(freeBytes) / kBytesPerGb,
         writable ? L"可读" : L"无权限", network});
    varen::tracking::ReportTask(L"下载失败原因", Cut(reason), AbGroupProperties(), 0);
}

void ReportFailure(const StatusRecord& record, bool download) {
    const std::wstring reason =
        Utils::FormatWide(L":1.code=%ld；2.msg=%s", {TruncatedInt(record.value), record.text});
    varen::tracking::ReportTask(download ? L"下载失败原因" : L"安装失败原因", Cut(reason),
                                AbGroupProperties(), 0);
}
