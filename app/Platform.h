// The window's way out to the desktop: beeps, questions, file dialogs and error boxes.
#pragma once

#include <QString>

class QWidget;

// The three answers to the question before changes not saved would be lost.
enum class SaveChangesAnswer { Save, Discard, Cancel };

class Platform {
public:
    virtual ~Platform() = default;
    virtual void ErrorBeep() = 0; // MessageBeep(0x10): a bad value in the window
    virtual void Beep() = 0;      // the plain beep: a file that cannot be created
    virtual bool AskYesNoWarning(QWidget* parent, const QString& text) = 0; // true = Yes
    // "Сохранить" / "Не сохранять" / "Отмена"; closing the box is Cancel.
    virtual SaveChangesAnswer AskSaveChanges(QWidget* parent, const QString& text) = 0;
    // filter as the dialogs take it, "Name|*.ext|Name|*.*" pairs or Qt's "Name (*.ext);;..." form;
    // defaultSuffix "*.lcfg", ".lcfg" or "lcfg".
    virtual QString GetSaveFileName(QWidget* parent, const QString& filter,
                                    const QString& defaultSuffix) = 0;           // empty = cancelled
    virtual QString GetOpenFileName(QWidget* parent, const QString& filter) = 0; // empty = cancelled
    virtual void ShowError(QWidget* parent, const QString& text) = 0; // exception text, failed save reason
    // Why a control was refused, in words beside it, since the error beep does not say: shown until
    // the user types or clicks, or for some seconds.
    virtual void ExplainControl(QWidget* control, const QString& text) = 0;
};

Platform& CurrentPlatform();
void SetPlatform(
    Platform* platform); // nullptr: back to the real one (QApplication::beep, QMessageBox, QFileDialog)

// "Name|*.ext|All|*.*" to "Name (*.ext);;All (*.*)"; a filter already in Qt's form is kept.
QString QtFileFilter(const QString& filter);
// "*.lcfg" to "lcfg".
QString QtDefaultSuffix(const QString& defaultSuffix);
