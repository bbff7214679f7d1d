// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/OpenDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "device/CardFiles.h"
#include "device/FilePath.h"

namespace sheetlark {

namespace {

std::optional<QString> ExistingIgnoringCase(const QString& name)
{
    const QByteArray path = QFile::encodeName(name);
    const std::string_view typed(path.constData(), static_cast<std::size_t>(path.size()));
    const std::optional<std::string> found = FindIgnoringCase(std::string(FolderOf(typed)), LastComponent(typed));
    if (!found)
        return std::nullopt;
    return QFile::decodeName(found->c_str());
}

// A file dialog that accepts only names of existing files, and appends the default extension to a
// typed name only when the name as typed is not a file. Qt's own default suffix is appended whenever a
// name has no extension, so that a file named "Effects3" could not be chosen by typing its name.
class ExistingFileDialog final : public QFileDialog {
public:
    ExistingFileDialog(QWidget* parent, const QString& title, const QString& folder, QString defaultExt)
        : QFileDialog(parent, title, folder), m_defaultExt(std::move(defaultExt))
    {
    }

    QString chosen() const { return m_chosen; }

protected:
    void accept() override
    {
        const QStringList typed = selectedFiles();
        if (typed.isEmpty())
            return;
        if (QFileInfo(typed.constFirst()).isDir()) {
            QFileDialog::accept(); // enters the folder
            return;
        }
        const auto file = ResolveTypedName(
            typed.constFirst(), m_defaultExt, [](const QString& name) { return QFileInfo::exists(name); },
            ExistingIgnoringCase);
        if (!file) {
            QMessageBox::warning(this, windowTitle(),
                QStringLiteral("%1\nFile not found.").arg(QFileInfo(typed.constFirst()).fileName()));
            return;
        }
        m_chosen = *file;
        QFileDialog::accept();
    }

private:
    QString m_defaultExt;
    QString m_chosen;
};

} // namespace

OpenRequest EffectsFileRequest(const QString& folder)
{
    return {QStringLiteral("Open BR Effects File"), QStringLiteral("Effects3.br1"), QStringLiteral("BR1"),
        QStringList {QStringLiteral("Micro BR Effects files (Effects3.br1)"), QStringLiteral("All files (*)")}, folder};
}

bool OpenDialog::exec(QWidget* parent, const OpenRequest& request)
{
    const std::optional<QString> chosen = choose(parent, request);
    if (!chosen)
        return false;
    m_acceptedFileName = QDir::cleanPath(QFileInfo(*chosen).absoluteFilePath());
    return true;
}

std::optional<QString> ResolveTypedName(const QString& typed, const QString& defaultExt,
    const std::function<bool(const QString&)>& exists,
    const std::function<std::optional<QString>(const QString&)>& existingIgnoringCase)
{
    if (exists(typed))
        return typed;
    if (std::optional<QString> found = existingIgnoringCase(typed))
        return found;
    if (defaultExt.isEmpty() || !QFileInfo(typed).suffix().isEmpty())
        return std::nullopt;
    return existingIgnoringCase(typed + QLatin1Char('.') + defaultExt);
}

std::optional<QString> FileOpenDialog::choose(QWidget* parent, const OpenRequest& request)
{
    ExistingFileDialog dialog(parent, request.title, request.initialDir, request.defaultExt);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(request.filters);
    // FAT cards show the file as EFFECTS3.BR1: the filter must not care about letter case.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty())
        return std::nullopt;
    return dialog.chosen();
}

} // namespace sheetlark
