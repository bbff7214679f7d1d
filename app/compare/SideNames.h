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

// Where the shown file and another file stand in a comparison, and the word that heads each side.
struct FileSides {
    bool otherFirst = false; // the other file takes the first (left) side
    QString shownWord; // "This file", "Old", "New"
    QString otherWord; // "Other file", "Old", "New"
};

// A snapshot is a past state: beside a file that is not one it is Old and comes first, the file New;
// of two snapshots the one taken earlier is Old (the other file, when both were taken at once). Two
// files that are not snapshots are "This file", the one shown, first, and "Other file": when a file
// was last written says nothing of which state came first, since copying or touching it changes that.
FileSides ArrangeFileSides(const FileRole& shown, const FileRole& other);

} // namespace sheetlark
