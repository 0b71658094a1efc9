#pragma once
// Packages signed by the build's test publisher, whom the build trusts: on
// POSIX with tools/sign-package (a trailer), on Win32 with Authenticode by
// osslsigncode, which runs outside Wine. A build that trusts real publishers
// only has no test publisher, and signing throws.
#include <filesystem>

namespace testing_support {

// Writes the signed copy of in to out (which may be in).
void SignWithTestPublisher(const std::filesystem::path& in, const std::filesystem::path& out);

}  // namespace testing_support
