#pragma once

#include <QString>

#include "device/DriveDiscovery.h"

namespace sheetlark {

// The window's questions about cards and volumes, answered through the drive services it was given.
class CardLocator {
public:
    explicit CardLocator(DriveServices& drives);

    // The ROLAND/BR0 folder of the first Micro BR card found, or an empty text when there is none.
    // Shows the busy cursor while it looks.
    QString findCardFolder();

    // The status bar's text for the volume that holds a file: " LABEL (MOUNT POINT)". A volume
    // without a device (tmpfs, a network or FUSE file system) has no label: " (MOUNT POINT)".
    QString volumeText(const QString& fileName);

    // Whether the volume that holds a file is backed by a device, and so can be asked about files
    // without the risk of a hung server.
    bool isOnDeviceVolume(const QString& fileName);

private:
    DriveDiscovery m_discovery;
};

} // namespace sheetlark
