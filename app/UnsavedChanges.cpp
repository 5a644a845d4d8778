#include "app/UnsavedChanges.h"

#include "app/FileCommands.h"
#include "app/OpenDocument.h"
#include "app/Platform.h"

bool MayDropChanges(QWidget& form) {
    // A form with no document keeps nothing that could be lost.
    const OpenDocument* document = DocumentOf(form);
    if (document == nullptr || !document->Changed() || document->LetGo()) return true;
    const QString question = QStringLiteral("Сохранить изменения в \"%1\"?").arg(document->Name());
    switch (CurrentPlatform().AskSaveChanges(&form, question)) {
    case SaveChangesAnswer::Save:
        SaveCommand(form);
        // A bad value, a refused overwrite, a cancelled dialog or a failed write: still only here.
        return !document->Changed();
    case SaveChangesAnswer::Discard:
        return true;
    case SaveChangesAnswer::Cancel:
        break;
    }
    return false;
}

bool MayEndSession(QWidget& form, bool mayAsk) {
    OpenDocument* document = DocumentOf(form);
    // Without leave to ask, the session ends as the user asked it to.
    if (!mayAsk || document == nullptr || !document->Changed()) return true;
    if (!MayDropChanges(form)) return false;
    document->LetGoOfChanges();
    return true;
}
