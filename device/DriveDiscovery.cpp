// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/DriveDiscovery.h"

#include <array>
#include <string_view>

namespace sheetlark {

namespace {

// Card labels that the recorders write, in the order of their kinds 1 to 5; compared exactly.
constexpr std::array<std::string_view, 5> kRecorderLabels
    = {"BOSS_BR-532", "BOSS_BR-864", "BOSS_BR-900", "BOSS_BR-600", "MICRO_BR"};
constexpr const char* kUnreadLabel = "xxxx";

} // namespace

DeviceKind DeviceKindOfLabel(const std::string& label)
{
    for (std::size_t i = 0; i < kRecorderLabels.size(); ++i) {
        if (label == kRecorderLabels[i])
            return static_cast<DeviceKind>(i + 1);
    }
    return DeviceKind::Unknown;
}

// A drive just found ready is not asked again whether it answers before its label is read.
std::string DriveDiscovery::FindDeviceDrive()
{
    for (const std::string& drive : services_.MountedDrives()) {
        if (!services_.DriveAnswers(drive) || !services_.DriveRemovable(drive))
            continue;
        ReadLabel(drive);
        if (kind_ == DeviceKind::MicroBr)
            return drive;
    }
    return {};
}

bool DriveDiscovery::ProbeDrive(const std::string& drive)
{
    if (drive.empty() || !services_.IsDrive(drive) || !services_.DriveAnswers(drive))
        return false;
    ReadLabel(drive);
    return true;
}

void DriveDiscovery::ReadLabel(const std::string& drive)
{
    volumeLabel_ = services_.VolumeLabelOf(drive).value_or(kUnreadLabel);
    kind_ = DeviceKindOfLabel(volumeLabel_);
}

} // namespace sheetlark
