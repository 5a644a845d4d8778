#include "app/Unsaved_changes.h"

#include "app/File_commands.h"
#include "app/Lirv_config.h"
#include "app/Open_document.h"
#include "app/Platform.h"

bool MayDropChanges(TForm1& form) {
    OpenDocument& document = *form.Document;
    if (!document.Changed() || document.LetGo()) return true;
    const QString question = QStringLiteral("Сохранить изменения в \"%1\"?").arg(document.Name());
    switch (CurrentPlatform().AskSaveChanges(&form, question)) {
    case SaveChangesAnswer::Save:
        SaveCommand(form);
        // A bad value, a refused overwrite, a cancelled dialog or a failed write: still only here.
        return !document.Changed();
    case SaveChangesAnswer::Discard:
        return true;
    case SaveChangesAnswer::Cancel:
        break;
    }
    return false;
}

bool MayEndSession(TForm1& form, bool mayAsk) {
    // Without leave to ask, the session ends as the user asked it to.
    if (!mayAsk || !form.Document->Changed()) return true;
    if (!MayDropChanges(form)) return false;
    form.Document->LetGoOfChanges();
    return true;
}
