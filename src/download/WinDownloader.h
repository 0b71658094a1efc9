#pragma once
// The system downloader: the whole job goes to the operating system's URL
// download, three attempts a second apart, no checksum check; the package's
// signature is checked as for every download type.
#include <atomic>
#include <memory>

#include "download/Downloader.h"
#include "download/PackageCheck.h"
#include "platform/PackageSignature.h"
#include "platform/UrlDownload.h"
#include "utils/Thread.h"

class CWinDownloader : public CDownloader {
public:
    // The progress sink of the system download, and the signature that
    // follows the bytes of the attempt under way where the system shows them.
    class CBindCallback : public platform::UrlDownloadSink {
    public:
        ~CBindCallback() override { cancelled = true; }
        bool OnProgress(uint64_t progress, uint64_t progressMax) override;
        void OnBytes(const char* data, size_t bytes) override { signature->Update(data, bytes); }
        // A new attempt writes the file from its start.
        void Restart() { signature = std::make_unique<platform::PackageSignature>(); }
        const platform::PackageSignature& Signature() const { return *signature; }
        // Ends the download under way at its next progress notice.
        void Cancel() { cancelled = true; }
        bool Cancelled() const { return cancelled; }

        DownloadCallback callback;

    private:
        std::atomic<bool> cancelled{false};
        std::unique_ptr<platform::PackageSignature> signature =
            std::make_unique<platform::PackageSignature>();
    };

    CWinDownloader(DownloadCallback callback, std::wstring url, std::wstring targetPath,
                   PackageCheck check);
    // Aborts a download under way and waits for the thread.
    ~CWinDownloader() override;

    // Lets the thread run; the run happens once per object.
    void Start() override;

    static uint32_t RunProcedure(void* downloader);

private:
    void Run();
    void Report(int code, double value, const wchar_t* text);

    CBindCallback bindCallback;
    DownloadCallback callback;
    PackageCheck check;
    std::wstring targetPath;
    std::wstring url;
    bool started = false;
    Utils::Thread thread;
};
