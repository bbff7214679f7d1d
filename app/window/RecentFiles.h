// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <QObject>
#include <QStringList>

class QMenu;

namespace sheetlark {

class Settings;

// File > Open Recent: the last files that opened, most recent first, kept in the settings. An entry
// whose file is gone is shown disabled. Whether a file is there is asked through isThere, which the
// window answers without touching volumes that could hang.
class RecentFiles final : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaximum = 8;

    RecentFiles(Settings& settings, QMenu& menu, std::function<bool(const QString&)> isThere);

    QStringList files() const { return m_files; }
    // The folder of the most recent file, or an empty text.
    QString lastFolder() const;

public slots:
    void add(const QString& fileName);
    void clear();

signals:
    void fileChosen(const QString& fileName);

private:
    // The entries, each disabled if askWhetherThere and its file is gone.
    void rebuildMenu(bool askWhetherThere);
    void store();

    Settings& m_settings;
    QMenu& m_menu;
    std::function<bool(const QString&)> m_isThere;
    QStringList m_files;
};

} // namespace sheetlark
