// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/DriveDiscovery.h"

namespace sheetlark::testing {

struct FakeDrive {
    std::string mountPoint;
    std::optional<std::string> label; // nothing: the label cannot be read
    bool removable = true;
    bool answers = true;
    std::optional<std::string> serial = {}; // the file system's serial number, when it has one
};

// Drives as a test declares them, in mount order; a path belongs to the drive with the longest mount
// point above it. Every question about one drive is logged as "Answers D", "Removable D" or "Label D".
class FakeDrives final : public DriveServices {
public:
    FakeDrives() = default;
    explicit FakeDrives(std::vector<FakeDrive> drives) : drives_(std::move(drives)) { }

    std::vector<std::string> MountedDrives() override;
    std::string DriveOfPath(const std::string& absolutePath) override;
    bool IsDrive(const std::string& drive) override;
    bool DriveAnswers(const std::string& drive) override;
    bool DriveRemovable(const std::string& drive) override;
    std::optional<std::string> VolumeLabelOf(const std::string& drive) override;
    std::optional<std::string> VolumeSerialOf(const std::string& drive) override;

    void AddDrive(FakeDrive drive) { drives_.push_back(std::move(drive)); }
    void RemoveDrive(const std::string& mountPoint)
    {
        std::erase_if(drives_, [&](const FakeDrive& drive) { return drive.mountPoint == mountPoint; });
    }
    int Scans() const { return scans_; }
    const std::vector<std::string>& Questions() const { return questions_; }

    // Runs at the start of every scan; a test makes it throw to see a failing handler.
    std::function<void()> onScan;

private:
    const FakeDrive* Find(const std::string& drive) const;

    std::vector<FakeDrive> drives_;
    std::vector<std::string> questions_;
    int scans_ = 0;
};

} // namespace sheetlark::testing
