// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QString>

class QWidget;

namespace sheetlark {

// What a save dialog proposes.
struct SaveRequest {
    QString title; // "Export PDF"
    QString directory;
    QString fileName; // "BR0-sheets.pdf"
    QString filter; // "PDF files (*.pdf)"
    QString defaultSuffix; // "pdf", appended to a typed name without one
};

// The save-file dialog of the window. The dialog asks before it names an existing file (a test's
// responder plays the user who confirmed).
class SaveDialog {
public:
    virtual ~SaveDialog() = default;

    // The file to write, or nothing when the user cancelled.
    virtual std::optional<QString> chooseFile(QWidget* parent, const SaveRequest& request) = 0;
};

// Qt's own file dialog in save mode, with its confirmation before an existing file is replaced.
class FileSaveDialog final : public SaveDialog {
public:
    std::optional<QString> chooseFile(QWidget* parent, const SaveRequest& request) override;
};

} // namespace sheetlark
