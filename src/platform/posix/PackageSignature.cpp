#include "platform/PackageSignature.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "PackageSigners.h"
#include "platform/PackageTrailer.h"
#include "platform/Text.h"

namespace platform {

namespace {

using Sha256 = std::array<uint8_t, SHA256_DIGEST_LENGTH>;
using PublicKey = std::array<uint8_t, 32>;

struct DigestFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestFree>;
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

SignerKeyId KeyIdOf(const PublicKey& key) {
    Sha256 hash;
    SHA256(key.data(), key.size(), hash.data());
    SignerKeyId id;
    std::copy_n(hash.begin(), id.size(), id.begin());
    return id;
}

bool Ed25519Verifies(const PublicKey& publicKey, const PackageTrailer& trailer,
                     const Sha256& message) {
    const Key key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    const DigestContext context(EVP_MD_CTX_new());
    return key && context &&
           EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), trailer.signature.data(), trailer.signature.size(),
                            message.data(), message.size()) == 1;
}

SignatureResult Rejected(int code, std::string detail) {
    return {false, code, std::move(detail)};
}

// The trailer against the pinned keys. Two keys could share an id; each of
// them gets its chance.
SignatureResult CheckTrailer(std::span<const uint8_t> fileEnd, const Sha256& message) {
    const std::optional<PackageTrailer> trailer = ReadPackageTrailer(fileEnd);
    if (!trailer) return Rejected(kSignatureMissing, "no signature");
    bool known = false;
    for (const PublicKey& key : kPackageSigners) {
        if (KeyIdOf(key) != trailer->keyId) continue;
        known = true;
        if (Ed25519Verifies(key, *trailer, message)) {
            return {true, kSignatureOk, "signed by " + SignerKeyIdText(trailer->keyId)};
        }
    }
    if (!known) {
        return Rejected(kSignatureUnknownSigner,
                        "signer " + SignerKeyIdText(trailer->keyId) + " is not trusted");
    }
    return Rejected(kSignatureMismatch, "signature does not match");
}

SignatureResult Unreadable() {
    return Rejected(kSignatureUnreadable, "cannot read the file");
}

// The SHA-256 of everything but the last kPackageTrailerSize bytes seen, which
// wait in `held`: until the end they may be the trailer.
struct Follower {
    Follower() : context(EVP_MD_CTX_new()) {
        usable = context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1;
    }

    void Update(const uint8_t* data, size_t bytes) {
        if (heldCount + bytes <= held.size()) {
            std::memcpy(held.data() + heldCount, data, bytes);
            heldCount += bytes;
            return;
        }
        // These many bytes can no longer be part of the trailer: the oldest
        // held ones first, then the front of the new ones.
        const size_t settled = heldCount + bytes - held.size();
        const size_t fromHeld = std::min(settled, heldCount);
        Hash(held.data(), fromHeld);
        std::memmove(held.data(), held.data() + fromHeld, heldCount - fromHeld);
        heldCount -= fromHeld;
        const size_t fromData = settled - fromHeld;
        Hash(data, fromData);
        std::memcpy(held.data() + heldCount, data + fromData, bytes - fromData);
        heldCount += bytes - fromData;
    }

    // The digest so far; the state itself goes on.
    bool Digest(Sha256& out) const {
        const DigestContext copy(EVP_MD_CTX_new());
        unsigned int size = 0;
        return usable && copy && EVP_MD_CTX_copy_ex(copy.get(), context.get()) == 1 &&
               EVP_DigestFinal_ex(copy.get(), out.data(), &size) == 1 && size == out.size();
    }

    SignatureResult Check() const {
        Sha256 message;
        if (!Digest(message)) return Unreadable();
        return CheckTrailer(std::span<const uint8_t>(held.data(), heldCount), message);
    }

    void Hash(const uint8_t* data, size_t bytes) {
        if (bytes > 0 && usable) usable = EVP_DigestUpdate(context.get(), data, bytes) == 1;
    }

    DigestContext context;
    bool usable = false;
    std::array<uint8_t, kPackageTrailerSize> held{};
    size_t heldCount = 0;
};

}  // namespace

// Follows the bytes on a thread of its own, so that the writer of a download
// pays at most for a copy of each block instead of its hash. Copies, and
// blocks taken whole, wait in a queue; with enough of them waiting, the
// writer waits for the hash.
struct PackageSignature::State {
    ~State() {
        {
            std::lock_guard<std::mutex> guard(lock);
            closing = true;
        }
        changed.notify_all();
        if (worker.joinable()) worker.join();
    }

    void Update(const char* data, size_t bytes) {
        fed += bytes;
        while (bytes > 0) {
            if (current.capacity() < kBlockBytes) current.reserve(kBlockBytes);
            const size_t n = std::min(bytes, kBlockBytes - current.size());
            current.insert(current.end(), data, data + n);
            data += n;
            bytes -= n;
            if (current.size() == kBlockBytes) Hand(current);
        }
    }

    void Take(std::vector<char>& block) {
        // The bytes copied before come first.
        if (!current.empty()) Hand(current);
        fed += block.size();
        if (!block.empty()) Hand(block);
    }

    // Waits until every byte given so far is in the follower.
    void Settle() {
        if (!current.empty()) Hand(current);
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return queued.empty() && !busy; });
    }

    // Queues the block and leaves a spare one, or an empty one, in its place.
    void Hand(std::vector<char>& block) {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return queued.size() < kMaxQueuedBlocks; });
        queued.push_back(std::move(block));
        if (spare.empty()) {
            block = std::vector<char>();
        } else {
            block = std::move(spare.back());
            spare.pop_back();
        }
        if (!worker.joinable()) worker = std::thread(&State::Run, this);
        changed.notify_all();
    }

    void Run() {
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            changed.wait(guard, [this] { return closing || !queued.empty(); });
            if (closing) return;
            std::vector<char> block = std::move(queued.front());
            queued.pop_front();
            busy = true;
            guard.unlock();
            follower.Update(reinterpret_cast<const uint8_t*>(block.data()), block.size());
            block.clear();
            guard.lock();
            busy = false;
            spare.push_back(std::move(block));
            changed.notify_all();
        }
    }

    static constexpr size_t kBlockBytes = 1 << 20;
    static constexpr size_t kMaxQueuedBlocks = 4;

    Follower follower;  // the worker's while it runs, anyone's once settled
    uint64_t fed = 0;
    std::vector<char> current;  // the caller's
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::vector<char>> queued;
    std::vector<std::vector<char>> spare;
    bool busy = false;
    bool closing = false;
    std::thread worker;
};

PackageSignature::PackageSignature() : state_(std::make_unique<State>()) {}

PackageSignature::~PackageSignature() = default;

void PackageSignature::Update(const void* data, size_t bytes) {
    state_->Update(static_cast<const char*>(data), bytes);
}

void PackageSignature::Take(std::vector<char>& block) {
    state_->Take(block);
}

SignatureResult PackageSignature::Verify(const std::wstring& path) const {
    const int file = ::open(ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return Unreadable();
    struct stat info {};
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(file);
        return Unreadable();
    }
    if (static_cast<uint64_t>(info.st_size) == state_->fed) {
        ::close(file);
        state_->Settle();
        return state_->follower.Check();
    }
    Follower read;
    std::vector<uint8_t> block(1 << 20);
    ssize_t got;
    while ((got = ::read(file, block.data(), block.size())) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        read.Update(block.data(), static_cast<size_t>(got));
    }
    ::close(file);
    if (got < 0) return Unreadable();
    return read.Check();
}

}  // namespace platform
