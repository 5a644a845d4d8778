// The question before changes not saved would be lost: on closing, on Open, on a dropped file and at
// the end of a session.
#pragma once

class QWidget;

// Asks «Сохранить изменения в "…"?» when the window holds changes not saved. True when the caller
// may go on: nothing changed, the changes were saved, or the user chose not to keep them. False
// (Отмена, or a save that wrote nothing) leaves everything as it is.
bool MayDropChanges(QWidget& form);

// At the end of a session: asks only where the session manager lets the window ask (`mayAsk`);
// false means the session is to go on.
bool MayEndSession(QWidget& form, bool mayAsk);
