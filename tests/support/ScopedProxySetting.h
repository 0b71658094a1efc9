#pragma once
// The installer's proxy setting ("-proxy=", "Proxy" in the file) while it
// lives, then the one before. Header-only: only tests that link the
// configuration use it.
#include <string>

#include "config/InstallerConfig.h"

namespace testing_support {

class ScopedProxySetting {
public:
    explicit ScopedProxySetting(const std::string& value) : saved_(GetInstallerConfig().Proxy) {
        GetInstallerConfig().Proxy = std::wstring(value.begin(), value.end());
    }
    ~ScopedProxySetting() { GetInstallerConfig().Proxy = saved_; }
    ScopedProxySetting(const ScopedProxySetting&) = delete;
    ScopedProxySetting& operator=(const ScopedProxySetting&) = delete;

private:
    std::wstring saved_;
};

}  // namespace testing_support
