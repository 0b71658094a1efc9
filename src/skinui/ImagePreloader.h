#pragma once
// The images of an open skin archive, decoded on a thread of their own in
// archive order from the moment the archive opens. The archive puts what a
// window's first frame draws at its front, so the window finds those images
// decoded, or nearly, instead of decoding them while it paints.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "skinui/Image.h"

namespace SkinUI {

class CSkinArchive;

class ImagePreloader {
public:
    // The archive outlives the preloader.
    explicit ImagePreloader(const CSkinArchive& archive);
    // Stops after the file being decoded.
    ~ImagePreloader();
    ImagePreloader(const ImagePreloader&) = delete;
    ImagePreloader& operator=(const ImagePreloader&) = delete;

    // The archive file's image as LoadImage decodes it without a mask, waiting
    // until the thread has reached it; null when the archive has no such
    // file, or it is no image, or it could not be read.
    ImagePtr Find(std::wstring_view name);

private:
    void DecodeAll();

    const CSkinArchive& archive_;
    const std::vector<std::wstring> names_;
    std::mutex mutex_;
    std::condition_variable progressed_;
    std::vector<ImagePtr> images_;  // the first decoded_ are final
    size_t decoded_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace SkinUI
