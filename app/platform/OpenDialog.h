// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

class QWidget;

namespace sheetlark {

// What an open-file dialog proposes.
struct OpenRequest {
    QString title;
    QString fileName; // the name the dialog proposes
    QString defaultExt; // appended to a typed name without an extension that does not exist as typed
    QStringList filters; // "Description (name)"; the first is chosen; names match in any letter case
    QString initialDir; // empty: the dialog's own choice of folder
};

// The recorder's effects file proposed in folder (empty: the dialog's own choice).
OpenRequest EffectsFileRequest(const QString& folder);

// The open-file dialog of the window, and the full name of the last file that the user accepted. A
// cancelled dialog leaves the accepted name as it was.
class OpenDialog {
public:
    virtual ~OpenDialog() = default;

    // Shows the dialog modally over parent. True when the user accepted an existing file, whose
    // absolute, lexically normalised name then becomes acceptedFileName().
    bool exec(QWidget* parent, const OpenRequest& request);

    const QString& acceptedFileName() const { return m_acceptedFileName; }

protected:
    // The file the user chose, or nothing when the dialog was cancelled.
    virtual std::optional<QString> choose(QWidget* parent, const OpenRequest& request) = 0;

private:
    QString m_acceptedFileName;
};

// The file a typed name stands for: the name itself when such a file exists, else the file of that
// name in another letter case (the proposed Effects3.br1 is EFFECTS3.BR1 in a copy of a FAT card on
// a Linux disk), else, for a name without an extension, the file named so with defaultExt in any
// letter case; nothing when none exists. existingIgnoringCase gives the name of the file that a name
// matches in any letter case, or nothing.
std::optional<QString> ResolveTypedName(const QString& typed, const QString& defaultExt,
    const std::function<bool(const QString&)>& exists,
    const std::function<std::optional<QString>(const QString&)>& existingIgnoringCase);

// The real dialog: Qt's own file dialog (the same on every desktop), refusing names of files that do
// not exist.
class FileOpenDialog final : public OpenDialog {
protected:
    std::optional<QString> choose(QWidget* parent, const OpenRequest& request) override;
};

} // namespace sheetlark
