/*
 * Looks for a package by scanning the list, which is fetched anew each call.
 */
#include "engine/platform/installed_apps.h"

namespace engine {

bool InstalledApps::isInstalled(std::string_view packageName) {
    for (const std::string& p : installedPackages())
        if (p == packageName) return true;
    return false;
}

}  // namespace engine
