#pragma once
// The arithmetic of the progress bar and of the numbers the package reports.
#include <cstdint>

// The whole percent of a fraction (0.25 -> 25). A product that is a whole
// number in decimal keeps it: 0.29 is 28.999... in binary and still shows 29.
int WholePercent(double fraction);

// The download fills the first share of the bar.
int DownloadPercent(double downloaded, double downloadShare);

// The install fills the rest. floor smooths packages that report rarely or
// not at all: every report moves it 0.15 on, up to 0.95, unless the package's
// own value is further.
int InstallPercent(double& floor, double reported, double downloadShare);

// A number the package reported, as the integer types it stands for: the
// fraction cut off, and values beyond the type's range (or not numbers at
// all) held at its nearest end (0 for NaN).
int32_t TruncatedInt(double value);
uint32_t TruncatedUnsigned(double value);
