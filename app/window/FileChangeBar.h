// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include <QFrame>

class QFileSystemWatcher;
class QLabel;
class QPushButton;

namespace sheetlark {

// A bar above the sheet that appears when the open file changed on disk since it was opened (the
// recorder or another program wrote it), and offers to read it again, as editors do. It never asks
// in a dialog: the sheets stay as they were until the user chooses Reload. When the file went with
// its volume (the card was pulled out), there is nothing to read again, and the bar says so.
class FileChangeBar final : public QFrame {
    Q_OBJECT

public:
    // mountPointOf names the mount point of the volume that holds a file now.
    explicit FileChangeBar(std::function<QString(const QString&)> mountPointOf, QWidget* parent = nullptr);

    // Watches fileName from now on, as it is now; an empty name watches nothing.
    void watch(const QString& fileName);

signals:
    void reloadWanted();

private:
    void lookAgain();

    std::function<QString(const QString&)> m_mountPointOf;
    QFileSystemWatcher* m_watcher;
    QLabel* m_text;
    QPushButton* m_reload;
    QString m_fileName;
    QString m_mountPoint;
    // What the file was when it was opened; a change of folder alone (the song file, a temporary
    // file of the writer) is no change of it.
    struct FileState {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        bool operator==(const FileState&) const = default;
    };
    static std::optional<FileState> stateOf(const QString& fileName);
    std::optional<FileState> m_opened; // nothing when it was not there
};

} // namespace sheetlark
