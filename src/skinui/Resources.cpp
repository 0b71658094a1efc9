/*
 * Keeps one process-wide resource state in a function-local static: module handles, the skin path
 * and the current skin archive. Choosing a file or memory archive first closes the old one,
 * preloader before archive, and when the archive is cached and of the seven-zip kind, opens the
 * new one and starts an image preloader reading it. Readers reach the archive and preloaded images
 * through the accessors, and ResetResources closes both and forgets the name.
 */
#include "skinui/Resources.h"

#include <memory>

#include "platform/Paths.h"
#include "skinui/ImagePreloader.h"
#include "skinui/SkinArchive.h"

namespace SkinUI {
namespace {

constexpr wchar_t kMemoryArchiveName[] = L"membuffer";

struct ResourceState {
    void* instance = nullptr;
    void* resourceInstance = nullptr;
    std::wstring path;
    std::wstring zipName;
    bool cached = false;
    bool sevenZip = true;
    std::unique_ptr<CSkinArchive> archive;
    // Declared after the archive it reads, so that it stops first.
    std::unique_ptr<ImagePreloader> preloader;

    // The preloader reads the archive, so it is stopped before the archive it holds a reference to
    // is freed.
    void Close() {
        preloader.reset();
        archive.reset();
    }
    // After Close.
    void Keep(std::unique_ptr<CSkinArchive> opened) {
        archive = std::move(opened);
        if (archive) preloader = std::make_unique<ImagePreloader>(*archive);
    }
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

std::unique_ptr<CSkinArchive> OpenArchiveBytes(const uint8_t* bytes, size_t length) {
    return State().sevenZip ? CSkinArchive::OpenMemory(bytes, length) : nullptr;
}

}  // namespace

void SetInstance(void* module) {
    State().instance = module;
}
void* GetInstance() {
    return State().instance;
}
void SetResourceInstance(void* module) {
    State().resourceInstance = module;
}
void* GetResourceInstance() {
    // Falls back to the main module when no resource module was set.
    return State().resourceInstance ? State().resourceInstance : State().instance;
}

void SetResourcePath(const std::wstring& path) {
    State().path = path;
    // A non-empty path always ends in a separator, so names can be appended directly; an empty
    // path stays empty.
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') {
        State().path += platform::kPathSeparator;
    }
}

const std::wstring& GetResourcePath() {
    return State().path;
}

void SetResourceZipFile(const std::wstring& name, bool cached) {
    ResourceState& state = State();
    // Choosing the same name and caching again is a no-op, so the open archive and its preloader
    // survive.
    if (name == state.zipName && cached == state.cached) return;
    state.Close();
    state.zipName = name;
    state.cached = cached;
    // An uncached or non-seven-zip choice only records the name; no archive is held.
    if (cached && state.sevenZip) state.Keep(CSkinArchive::OpenFile(state.path + name));
}

void SetResourceZipMemory(const uint8_t* bytes, size_t length) {
    ResourceState& state = State();
    // While the memory archive is current, further calls are ignored, even with other bytes, until
    // another file is chosen or ResetResources clears the name.
    if (state.zipName == kMemoryArchiveName) return;
    state.Close();
    state.zipName = kMemoryArchiveName;
    state.cached = true;
    state.Keep(OpenArchiveBytes(bytes, length));
}

void SetArchiveKind(bool sevenZip) {
    State().sevenZip = sevenZip;
}

const std::wstring& GetResourceZipName() {
    return State().zipName;
}
const CSkinArchive* GetCachedArchive() {
    return State().archive.get();
}
ImagePtr FindPreloadedImage(std::wstring_view name) {
    ImagePreloader* preloader = State().preloader.get();
    return preloader ? preloader->Find(name) : nullptr;
}
bool IsSevenZipKind() {
    return State().sevenZip;
}
bool IsArchiveCached() {
    return State().cached;
}

void ResetResources() {
    ResourceState& state = State();
    state.Close();
    state.zipName.clear();
    state.cached = false;
}

}  // namespace SkinUI
