// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "device/FileDescriptor.h"

class QSocketNotifier;

namespace sheetlark {

// Tells when the mount table changes. The kernel marks /proc/self/mountinfo with POLLPRI (and
// POLLERR) after every mount and unmount, which Qt reports as an exception on the descriptor. The
// mark is per open file and the poll that reports it clears it, so the table itself is never read
// here; the card scan reads it afresh. No timer runs.
class MountWatch final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kMountTable = "/proc/self/mountinfo";

    explicit MountWatch(const QString& mountTable = QString::fromLatin1(kMountTable), QObject* parent = nullptr);
    ~MountWatch() override;

    // False when the table could not be opened; the watch then never signals.
    bool isWatching() const;

signals:
    void mountsChanged();

private:
    FileDescriptor m_table;
    // Declared after the descriptor, so that it stops watching before the descriptor closes.
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace sheetlark
