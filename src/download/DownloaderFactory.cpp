#include "download/DownloaderFactory.h"

#include <cstdio>

#include "download/CurlClient.h"
#include "download/CurlDownloader.h"
#include "download/MTCurlDownloader.h"
#include "download/ResumeRecord.h"
#include "download/WinDownloader.h"
#include "utils/Encoding.h"

std::unique_ptr<CDownloader> CreateDownloader(int downloadType, DownloadCallback callback,
                                              std::wstring url, std::wstring targetPath,
                                              PackageCheck check) {
    switch (downloadType) {
        case 2:
            return std::make_unique<CWinDownloader>(std::move(callback), std::move(url),
                                                    std::move(targetPath), check);
        case 3:
            return std::make_unique<CMTCurlDownloader>(std::move(callback), std::move(url),
                                                       std::move(targetPath), check);
        default:
            return std::make_unique<CCurlDownloader>(std::move(callback), std::move(url),
                                                     std::move(targetPath), check);
    }
}

void DiscardResumableParts(const std::wstring& targetPath) {
    const std::string target = Utils::ToNarrow(targetPath, Utils::kAnsiCodePage);
    std::remove(Utils::ToNarrow(CurlClient::PartPath(targetPath), Utils::kAnsiCodePage).c_str());
    for (int i = 0; i < CMTCurlDownloader::kMaxParts; ++i) {
        std::remove(CMTCurlDownloader::PartPath(target, i).c_str());
    }
    std::remove(ResumeRecordPath(target).c_str());
}
