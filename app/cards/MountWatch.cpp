// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cards/MountWatch.h"

#include <fcntl.h>

#include <QFile>
#include <QSocketNotifier>

namespace sheetlark {

MountWatch::MountWatch(const QString& mountTable, QObject* parent)
    : QObject(parent), m_table(::open(QFile::encodeName(mountTable).constData(), O_RDONLY | O_CLOEXEC))
{
    if (m_table.Get() < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_table.Get(), QSocketNotifier::Exception);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &MountWatch::mountsChanged);
}

MountWatch::~MountWatch() = default;

bool MountWatch::isWatching() const
{
    return m_notifier != nullptr;
}

} // namespace sheetlark
