#pragma once
// Which apps are installed on the device, by package name.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InstalledApps {
  public:
    virtual ~InstalledApps() = default;
    virtual std::vector<std::string> installedPackages() = 0;
    // Exact, case-sensitive comparison with each installed package name.
    virtual bool isInstalled(std::string_view packageName);
};

// Desktop: there is no package manager, so no app is installed.
class NoInstalledApps final : public InstalledApps {
  public:
    std::vector<std::string> installedPackages() override { return {}; }
};

}  // namespace engine
