#pragma once
#include <cstddef>
#include <string>

// Writes a package of random bytes (incompressible, so no transfer can shrink
// it) that ends in the signature of the build's test signer, made by tools'
// sign-package, as the installer runs nothing else. False when it could not
// be signed.
bool WritePackage(const std::string& tools, const std::string& path, size_t bytes);
