// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/FakeDrives.h"

#include <algorithm>

namespace sheetlark::testing {

namespace {

bool IsBelow(const std::string& path, const std::string& mountPoint)
{
    if (mountPoint == "/")
        return path.starts_with('/');
    return path == mountPoint || (path.starts_with(mountPoint) && path[mountPoint.size()] == '/');
}

} // namespace

std::vector<std::string> FakeDrives::MountedDrives()
{
    ++scans_;
    if (onScan)
        onScan();
    std::vector<std::string> mountPoints;
    for (const FakeDrive& drive : drives_)
        mountPoints.push_back(drive.mountPoint);
    return mountPoints;
}

std::string FakeDrives::DriveOfPath(const std::string& absolutePath)
{
    std::string best;
    for (const FakeDrive& drive : drives_) {
        if (IsBelow(absolutePath, drive.mountPoint) && drive.mountPoint.size() > best.size())
            best = drive.mountPoint;
    }
    return best;
}

const FakeDrive* FakeDrives::Find(const std::string& drive) const
{
    const auto found
        = std::find_if(drives_.begin(), drives_.end(), [&](const FakeDrive& d) { return d.mountPoint == drive; });
    return found == drives_.end() ? nullptr : &*found;
}

bool FakeDrives::IsDrive(const std::string& drive)
{
    return Find(drive) != nullptr;
}

bool FakeDrives::DriveAnswers(const std::string& drive)
{
    questions_.push_back("Answers " + drive);
    const FakeDrive* found = Find(drive);
    return found && found->answers;
}

bool FakeDrives::DriveRemovable(const std::string& drive)
{
    questions_.push_back("Removable " + drive);
    const FakeDrive* found = Find(drive);
    return found && found->removable;
}

std::optional<std::string> FakeDrives::VolumeLabelOf(const std::string& drive)
{
    questions_.push_back("Label " + drive);
    const FakeDrive* found = Find(drive);
    return found ? found->label : std::nullopt;
}

std::optional<std::string> FakeDrives::VolumeSerialOf(const std::string& drive)
{
    questions_.push_back("Serial " + drive);
    const FakeDrive* found = Find(drive);
    return found ? found->serial : std::nullopt;
}

} // namespace sheetlark::testing
