#include "device/DriveDiscovery.h"

#include <array>
#include <string_view>

namespace sheetlark {

namespace {

// Card labels that the recorders write, in the order of their kinds 1 to 5; compared exactly.
constexpr std::array<std::string_view, 5> kRecorderLabels = {"BOSS_BR-532", "BOSS_BR-864", "BOSS_BR-900",
                                                             "BOSS_BR-600", "MICRO_BR"};
constexpr const char* kUnreadLabel = "xxxx";

} // namespace

unsigned DeviceKindOfLabel(const std::string& label)
{
    for (std::size_t i = 0; i < kRecorderLabels.size(); ++i) {
        if (label == kRecorderLabels[i])
            return static_cast<unsigned>(i + 1);
    }
    return kUnknownDevice;
}

std::string DriveDiscovery::FindDeviceDrive()
{
    for (const std::string& drive : services_.MountedDrives()) {
        if (!DriveReady(drive))
            continue;
        if (!services_.DriveRemovable(drive))
            continue;
        if (ProbeDrive(drive) && deviceKind_ == kMicroBr)
            return drive;
    }
    return {};
}

bool DriveDiscovery::ProbeDrive(const std::string& drive)
{
    if (drive.empty() || !services_.IsDrive(drive))
        return false;
    if (!services_.DriveAnswers(drive))
        return false;
    volumeLabel_ = services_.VolumeLabelOf(drive).value_or(kUnreadLabel);
    deviceKind_ = DeviceKindOfLabel(volumeLabel_);
    return true;
}

bool DriveDiscovery::DriveReady(const std::string& drive)
{
    return services_.DriveAnswers(drive);
}

} // namespace sheetlark
