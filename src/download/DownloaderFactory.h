#pragma once
#include <memory>

#include "download/Downloader.h"
#include "download/PackageCheck.h"

// The downloader of a configured download type: 2 the system downloader, 3 the
// multi-part downloader, anything else the single-stream downloader. Every one
// hands over only a package that passed the check.
std::unique_ptr<CDownloader> CreateDownloader(int downloadType, DownloadCallback callback,
                                              std::wstring url, std::wstring targetPath,
                                              PackageCheck check = CheckTrustedSigner);
