#pragma once

#include <optional>

#include <QString>

class QWidget;

namespace sheetlark {

// The open-file dialog of the window: what it proposes, and the full name of the last file that the
// user accepted. The proposal (fileName) and the accepted name are kept apart, so that a cancelled
// dialog leaves the accepted name, which the sheets read, as it was.
class OpenDialog {
public:
    virtual ~OpenDialog() = default;

    const QString title = QStringLiteral("Open BR Effects File");
    QString fileName; // the name the dialog proposes
    QString defaultExt; // appended to a typed name without an extension
    QString filter; // "Description (name)"; the name matches in any letter case
    QString initialDir; // empty: the dialog's own choice of folder

    // Shows the dialog modally over parent. True when the user accepted an existing file, whose
    // absolute, lexically normalised name then becomes acceptedFileName().
    bool exec(QWidget* parent);

    const QString& acceptedFileName() const { return m_acceptedFileName; }

protected:
    // The file the user chose, or nothing when the dialog was cancelled.
    virtual std::optional<QString> choose(QWidget* parent) = 0;

private:
    QString m_acceptedFileName;
};

// The real dialog: Qt's own file dialog (the same on every desktop), refusing names of files that do
// not exist.
class FileOpenDialog final : public OpenDialog {
protected:
    std::optional<QString> choose(QWidget* parent) override;
};

} // namespace sheetlark
