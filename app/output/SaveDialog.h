// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QString>

class QWidget;

namespace sheetlark {

// A kind of file a save dialog offers.
struct SaveFileType {
    QString filter; // "PDF files (*.pdf)"
    QString suffix; // "pdf", appended to a typed name without one
};

// What a save dialog proposes.
struct SaveRequest {
    QString title; // "Export PDF"
    QString directory;
    QString fileName; // "BR0-GT03.pdf", named for the first type
    std::vector<SaveFileType> types; // offered in this order, the first one chosen
};

// The file the user chose and the index in SaveRequest::types of the type chosen with it.
struct SaveChoice {
    QString path;
    std::size_t type = 0;
};

// The type of the file the user chose: the one its name's suffix names ("gig.json" is JSON whatever
// the filter shown), else the one of the filter the dialog showed (filterIndex).
std::size_t TypeOfChosenFile(const QString& path, const std::vector<SaveFileType>& types, std::size_t filterIndex);

// The save-file dialog of the window. The dialog asks before it names an existing file (a test's
// responder plays the user who confirmed).
class SaveDialog {
public:
    virtual ~SaveDialog() = default;

    // The file to write and its type, or nothing when the user cancelled.
    virtual std::optional<SaveChoice> chooseFile(QWidget* parent, const SaveRequest& request) = 0;
};

// Qt's own file dialog in save mode, with its confirmation before an existing file is replaced.
class FileSaveDialog final : public SaveDialog {
public:
    std::optional<SaveChoice> chooseFile(QWidget* parent, const SaveRequest& request) override;
};

} // namespace sheetlark
