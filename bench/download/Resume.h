#pragma once
#include <cstddef>
#include <string>

class NginxServer;

// A download-run of the type killed once half the package is in its part
// files, then run again to its end: the body bytes nginx sent for both runs
// over the package's size (about 1.5 for a download that starts over, 1.0 for
// one that resumes exactly), or 0 when the second run did not write the
// package right.
double ResumeCost(const std::string& downloadRun, int type, const NginxServer& nginx,
                  const std::string& url, const std::string& target, size_t bytes,
                  const std::string& md5);
