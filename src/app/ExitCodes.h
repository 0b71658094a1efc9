#pragma once
// The installer's exit codes. The window ends with kInstalled whatever
// happened in it; an unattended install (-silent=true) ends with the code of
// its outcome. The README lists them for administrators: a code once given
// out keeps its meaning, new outcomes take the next free number. 1 is left
// out: runtimes and shells use it for any failure, so it would say nothing.
enum ExitCode : int {
    kExitInstalled = 0,
    // Another installer holds the instance guard.
    kExitAnotherInstaller = -1,
    // The install folder cannot be created.
    kExitInvalidFolder = 2,
    // Less than 1 GiB free on the folder's drive.
    kExitLowDiskSpace = 3,
    // The product or its uninstaller is running.
    kExitProductRunning = 4,
    // The network check found no usable network.
    kExitNoNetwork = 5,
    // The old copy's uninstaller failed or could not start.
    kExitOldCopyNotRemoved = 6,
    // The package could not be downloaded or failed its checksum.
    kExitDownloadFailed = 7,
    // The package reported a failure, or could not start.
    kExitPackageFailed = 8,
    // The package is not signed by a publisher the build trusts; it never ran.
    kExitPackageNotSigned = 9,
};
