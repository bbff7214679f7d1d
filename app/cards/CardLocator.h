// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include <QString>

#include "archive/SnapshotInfo.h"
#include "device/DriveDiscovery.h"

namespace sheetlark {

struct FoundCard {
    QString mountPoint;
    QString folder; // its ROLAND/BR0
};

// The window's questions about cards and volumes, answered through the drive services it was given.
// It remembers the card that the last scan found, so that a card is news only once.
class CardLocator {
public:
    explicit CardLocator(DriveServices& drives);

    // The first Micro BR card mounted, or nothing. Shows the busy cursor while it looks.
    std::optional<FoundCard> findCard();

    // The ROLAND/BR0 folder of the first Micro BR card found, or an empty text when there is none.
    QString findCardFolder();

    // The card found now when the last scan found none or another one; a card that was removed is
    // forgotten, so that it is news again when it comes back.
    std::optional<FoundCard> findNewCard();

    // The name people know this effects file's card by: its card's label or its folder's name.
    std::string snapshotNameOf(const std::string& effectsFile);

    // The card this effects file belongs to, whose key its snapshots are kept under: a card by its
    // volume serial wherever it is mounted, a copy on disk by its folder.
    CardIdentity cardIdentityOf(const std::string& effectsFile);

    // The status bar's text for the volume that holds a file: " LABEL (MOUNT POINT)". A volume
    // without a device (tmpfs, a network or FUSE file system) has no label: " (MOUNT POINT)".
    QString volumeText(const QString& fileName);

    // The mount point of the volume that holds a file, as the mount table says now.
    QString mountPointOf(const QString& fileName);

    // Whether the file is a card's own: in the ROLAND/BR0 folder of a removable volume.
    bool isOnCard(const QString& fileName);

    // Whether the volume that holds a file is backed by a device, and so can be asked about files
    // without the risk of a hung server.
    bool isOnDeviceVolume(const QString& fileName);

private:
    DriveDiscovery m_discovery;
    QString m_lastMountPoint;
};

} // namespace sheetlark
