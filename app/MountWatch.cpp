/*
 * Watches the mount table for the kernel's change mark and emits mountsChanged after each mount or
 * unmount.
 */
#include "app/MountWatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include <QFile>
#include <QSocketNotifier>

namespace sheetlark {

MountWatch::MountWatch(const QString& mountTable, QObject* parent)
    : QObject(parent), m_table(::open(QFile::encodeName(mountTable).constData(), O_RDONLY | O_CLOEXEC))
{
    // Without the table no notifier is made, so isWatching stays false and nothing signals.
    if (m_table.Get() < 0)
        return;
    // The kernel raises the mark for changes made after the table was last read to its end.
    readToEnd();
    m_notifier = std::make_unique<QSocketNotifier>(m_table.Get(), QSocketNotifier::Exception);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &MountWatch::noticeChange);
}

MountWatch::~MountWatch() = default;

bool MountWatch::isWatching() const
{
    return m_notifier != nullptr;
}

void MountWatch::readToEnd()
{
    std::array<char, 16384> buffer {};
    // Rewinds, then reads 16 KiB at a time until end of file or a real error, retrying interrupted
    // reads; the data is discarded.
    if (::lseek(m_table.Get(), 0, SEEK_SET) < 0)
        return;
    ssize_t got = 0;
    do
        got = ::read(m_table.Get(), buffer.data(), buffer.size());
    while (got > 0 || (got < 0 && errno == EINTR));
}

void MountWatch::noticeChange()
{
    // Clears the mark before signalling, or the notifier would report the same change again.
    readToEnd();
    emit mountsChanged();
}

} // namespace sheetlark
