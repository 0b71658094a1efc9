/*
 * A thread started by the constructor decodes each archive file in order. It stores each image and
 * advances decoded_ under mutex_, then wakes Find, which waits until its file's position is below
 * that count. The destructor sets stopping_ and joins the thread.
 */
#include "skinui/ImagePreloader.h"

#include "skinui/SkinArchive.h"

namespace SkinUI {

ImagePreloader::ImagePreloader(const CSkinArchive& archive)
    : archive_(archive), names_(archive.FileNames()), images_(names_.size()) {
    thread_ = std::thread([this] { DecodeAll(); });
}

ImagePreloader::~ImagePreloader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    thread_.join();
}

void ImagePreloader::DecodeAll() {
    for (size_t i = 0; i < names_.size(); ++i) {
        {
            std::lock_guard lock(mutex_);
            // This is checked before each file, so the destructor waits for one decode at most.
            if (stopping_) return;
        }
        // Markup and other files are no image: DecodeImage refuses them by
        // their first bytes, and an unreadable file by its missing ones.
        const std::vector<uint8_t> bytes = archive_.Read(names_[i], kMaxImageFileSize);
        ImagePtr image = DecodeImage(bytes.data(), bytes.size(), 0);
        {
            std::lock_guard lock(mutex_);
            images_[i] = std::move(image);
            decoded_ = i + 1;
        }
        progressed_.notify_all();
    }
}

ImagePtr ImagePreloader::Find(std::wstring_view name) {
    const std::optional<size_t> position = archive_.Position(name);
    if (!position) return nullptr;
    std::unique_lock lock(mutex_);
    // Position 2, for example, waits until decoded_ reaches 3.
    progressed_.wait(lock, [&] { return decoded_ > *position; });
    return images_[*position];
}

}  // namespace SkinUI
