#pragma once
// The unattended install (-silent=true): the window's checks, pipeline,
// analytics events and installation record without a window or a message
// box. What happens is written as lines for the console the installer was
// started from; the outcome is the exit code (ExitCodes.h). The product is
// not started afterwards and a failed download is not tried again.
#include "ui/InstallEnvironment.h"

// Runs the whole install into the folder of -installdir (else the default
// install folder) and returns its exit code.
int RunSilentInstall(InstallEnvironment env = SystemEnvironment());
