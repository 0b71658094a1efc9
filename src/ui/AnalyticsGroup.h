#pragma once
#include "analytics/tracker/InstallerAnalytics.h"
#include "config/InstallerConfig.h"

// The extra properties every report of the main window carries: its A/B group.
inline varen::tracking::ExtraProperties AbGroupProperties() {
    return {{L"AB", GetInstallerConfig().AbGroup}};
}
