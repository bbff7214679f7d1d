#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace sheetlark {

class TForm1;

// The About box: maker, product, the main window's version text and the copyright notice. Built
// once, after the main window, and shown modally by the Help menu's About command.
class TFormAbout final : public QDialog {
    Q_OBJECT

public:
    // Reads mainForm's version text; the box is centred over mainForm when shown.
    explicit TFormAbout(TForm1& mainForm);

    QLabel* LabelFernwick = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblAboutVersion = nullptr;
    QLabel* lblAboutCompiled = nullptr;
    QLabel* lblCopyright = nullptr;
    QPushButton* btnAboutOK = nullptr;

    void btnAboutOKClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool labelsCentred_ = false;
};

} // namespace sheetlark
