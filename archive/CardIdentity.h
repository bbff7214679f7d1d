// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "archive/SnapshotInfo.h"
#include "device/DriveDiscovery.h"

namespace sheetlark {

// Which card an effects file belongs to, for the snapshot store. The recorder's own folder on a
// removable volume whose file system has a serial number (FAT's volume serial) is that card, wherever
// it is mounted and whatever copies share its label; anything else (a copy on disk, a card whose serial
// cannot be read) is known by its folder's absolute path, resolved through links. The key begins with
// the name people know it by (SnapshotNameOf: the label, else the folder's name).
CardIdentity CardIdentityOf(const std::string& absoluteEffectsFile, DriveServices& drives);

// The key alone: what SnapshotStore::ListOf takes and Take keeps a snapshot under.
std::string CardKeyOf(const std::string& absoluteEffectsFile, DriveServices& drives);

} // namespace sheetlark
