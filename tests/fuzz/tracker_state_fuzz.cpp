// Any bytes as the tracker's state file: loading must give a usable identity, and saving that
// state then loading it again must give the same state back.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <tuple>

#include "ScratchFile.h"
#include "analytics/tracker/TrackerState.h"

namespace {

using varen::tracking::TrackerState;

bool FixedGuid(platform::Guid& guid) {
    guid = platform::Guid{0x01234567, 0x89ab, 0xcdef, {1, 2, 3, 4, 5, 6, 7, 8}};
    return true;
}

// A state that was saved has its distinct id, so reading it back needs no new one.
bool NoGuid(platform::Guid&) {
    __builtin_trap();
}

auto Persisted(const TrackerState& s) {
    return std::tie(s.loggedIn, s.userId, s.distinctId, s.primaryDistinctId, s.vipLevel,
                    s.storedUrl);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::ScratchFile scratch("tracker_state_fuzz");
    const std::string path = scratch.path.string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<long>(size));

    TrackerState loaded;
    loaded.stateFilePath = path;
    varen::tracking::LoadState(loaded, FixedGuid);
    if (loaded.distinctId.empty() || loaded.primaryDistinctId.empty()) __builtin_trap();

    varen::tracking::SaveState(loaded);
    TrackerState again;
    again.stateFilePath = path;
    varen::tracking::LoadState(again, NoGuid);
    if (Persisted(again) != Persisted(loaded)) __builtin_trap();
    return 0;
}
