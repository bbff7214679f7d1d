#pragma once

#include <string>
#include <vector>

#include <QFrame>

class QPlainTextEdit;

namespace sheetlark {

// A stretch of one line of the sheet, in UTF-16 units as the pane counts its text.
struct TextMark {
    int line = 0;
    int start = 0;
    int length = 0;
};

// The pane on the right that shows a patch sheet. The user may edit the text (it is theirs to copy);
// the program replaces it whole with each new sheet. The edit commands act only while the pane has
// the keyboard focus, so that the window's Ctrl+C never copies a list row.
class SheetPane final : public QFrame {
    Q_OBJECT

public:
    explicit SheetPane(QWidget* parent = nullptr);

    // Replaces the text with a sheet's lines and puts the caret at the start with nothing selected.
    void showSheet(const std::vector<std::string>& lines);

    // Marks found text in the shown sheet and scrolls to it; the next sheet clears the mark.
    void markText(TextMark mark);

    QString text() const;
    bool hasText() const;

public slots:
    // The Copy button: the whole text to the clipboard, then the caret at the start.
    void copyWholeSheet();

    void copySelection();
    void cutSelection();
    void pasteText();
    void selectAllText();
    void deleteSelection();

signals:
    // After every change of the text, by the program or by the user: whether it holds anything.
    void textPresenceChanged(bool hasText);

private:
    void putCaretAtStart();
    bool editorHasFocus() const;

    QPlainTextEdit* m_editor;
};

} // namespace sheetlark
