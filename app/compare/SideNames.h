// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QString>

#include "app/snapshots/SnapshotService.h"

namespace sheetlark {

// What the window knows of the file a side of a comparison comes from.
struct FileRole {
    std::optional<SnapshotOrigin> snapshot;
    bool onCard = false; // the file is a card's own (CardLocator::isOnCard)
};

// A side's file named by its role, so that two files in folders of the same name can be told apart:
// "Snapshot 2026-12-17 08:49 (MICRO_BR)", "Card now", or "Effects3.br1 in ~/backup/BR0". The full
// path is the tooltip.
struct SideName {
    QString text;
    QString toolTip;
};
SideName SideNameOf(const QString& fileName, const FileRole& role);

// The file at its time, to put the older state on the Old side: a snapshot's time of taking, or else
// the file's modification time; a snapshot is older than a file that is not one.
bool IsOlderState(const QString& first, const FileRole& firstRole, const QString& second, const FileRole& secondRole);

} // namespace sheetlark
