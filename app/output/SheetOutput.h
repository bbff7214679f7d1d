// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>

#include "app/output/SaveDialog.h"
#include "app/output/SheetPageRenderer.h"
#include "sheets/EffectsDocument.h"
#include "sheets/FileSheets.h"
#include "sheets/SheetPages.h"

class QProgressDialog;
class QWidget;

namespace sheetlark {

struct EffectsDocument;
struct SaveOutcome;
class PrintDialogs;
class SaveDialog;
struct SaveFileType;
class SheetChoice;
class UserNotice;

// Which card a file of sheets comes from and of which day, for the name proposed for it.
struct SheetsOrigin {
    std::string effectsFileName; // its folder names the card folder
    std::string songText; // as SongText gives it
    SheetsDay day;
};

// The document's folder and song, and today: which card and day an open file's sheets are of.
SheetsOrigin DocumentOrigin(const EffectsDocument& document);

// The dialogs the output commands talk through: Qt's in the program, stand-ins in tests.
struct SheetOutputDialogs {
    SheetChoice& choice;
    SaveDialog& save;
    PrintDialogs& print;
    UserNotice& notice;
};

// Print, Print Preview, Export PDF and Save Sheets As for the window's document: each asks which
// sheets (this patch, this bank, the whole file), then prints or writes them; Save Sheets As writes
// them as text, JSON or CSV, the type chosen in its dialog. Files are written
// whole or not at all, and a failure reaches the user with its reason.
class SheetOutput final : public QObject {
    Q_OBJECT

public:
    using ChosenPatch = std::function<std::optional<PatchPosition>()>;

    // document, dialogs and window outlive this object; chosenPatch names the patch the browser shows.
    SheetOutput(const EffectsDocument& document, ChosenPatch chosenPatch, SheetOutputDialogs dialogs, QWidget& window);
    ~SheetOutput() override;

    // True when the document has sheets to print or save.
    bool hasSheets() const;

    // The folder the save dialogs start in, where it still exists; by default the Documents folder.
    void setLastFolder(const QString& folder);

    // How the sheets are laid out on paper and in PDF; one sheet a page at first.
    void setLayout(SheetLayout layout);

    // A snapshot's file that the window shows in place of its own (a version of its History), which
    // the commands then act on; none for the window's file.
    void setShownVersion(std::shared_ptr<const EffectsDocument> version);

    // Which card and day the proposed file names name; by default the document's folder and song,
    // and today.
    void setSheetsOrigin(std::function<SheetsOrigin()> originOf);

signals:
    // A file of sheets was written whole at path.
    void saved(const QString& path);

public slots:
    void printSheets();
    void previewSheets();
    void exportPdf();
    void saveSheetsAs();

private:
    struct Chosen {
        PatchSelection selection;
        std::vector<FileSheet> sheets;
    };
    std::optional<Chosen> chooseSheets(const QString& title) const;
    std::optional<SaveChoice> chooseTarget(
        const QString& title, const std::vector<SaveFileType>& types, const PatchSelection& selection) const;
    struct ChosenFile {
        Chosen sheets;
        QString path;
        std::size_t type = 0; // the index of the chosen file type
    };
    // Asks for the sheets, then for the file and its type, and has write save them there; a failure
    // reaches the user.
    void saveSheets(const QString& title, const std::vector<SaveFileType>& types,
        const std::function<SaveOutcome(const ChosenFile&)>& write);
    // Runs an output command unless one is running already; an exception reaches the user and stops here.
    void runAlone(const std::function<void()>& command);
    static PageProgress progressOver(QProgressDialog& dialog);
    void reportSaveFailure(const QString& title, const QString& path, const QString& reason) const;
    EffectsFileView view() const;
    const EffectsDocument& document() const;

    const EffectsDocument& m_fileDocument;
    std::shared_ptr<const EffectsDocument> m_version;
    ChosenPatch m_chosenPatch;
    QWidget& m_window;
    SheetOutputDialogs m_dialogs;
    bool m_busy = false;
    QString m_lastFolder;
    std::function<SheetsOrigin()> m_originOf;
    SheetLayout m_layout = SheetLayout::OneSheetPerPage;
};

} // namespace sheetlark
