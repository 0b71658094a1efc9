#pragma once
#include <cstddef>
#include <string>

// Writes a package of random bytes: incompressible, so no transfer can shrink it.
void WritePackage(const std::string& path, size_t bytes);
