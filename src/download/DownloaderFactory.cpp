/*
 * Maps the configured download type to one of the three downloaders and passes each the callback,
 * URL, target path and package check unchanged.
 */
#include "download/DownloaderFactory.h"

#include "download/CurlDownloader.h"
#include "download/MTCurlDownloader.h"
#include "download/WinDownloader.h"

std::unique_ptr<CDownloader> CreateDownloader(int downloadType, DownloadCallback callback,
                                              std::wstring url, std::wstring targetPath,
                                              PackageCheck check) {
    // Type 2 gives the system downloader and 3 the multi-part one; every other value, 0 and 1
    // included, falls to the single-stream libcurl downloader.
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
