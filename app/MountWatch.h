#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "device/FileDescriptor.h"

class QSocketNotifier;

namespace sheetlark {

// Tells when the mount table changes. The kernel marks /proc/self/mountinfo with POLLPRI (and
// POLLERR) after every mount and unmount, which Qt reports as an exception on the descriptor; reading
// the table to its end clears the mark again. No timer runs.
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
    void readToEnd();
    void noticeChange();

    FileDescriptor m_table;
    // Declared after the descriptor, so that it stops watching before the descriptor closes.
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace sheetlark
