/*
 * Decides whether the window's configuration differs from the one last opened or saved, and keeps
 * the title and its modified mark in step with that. Took stores a snapshot built by Now, and
 * Changed takes a fresh one and has Differs compare the two. The stages share one set of controls,
 * so the stage on show is compared by its controls' values and the others by their bytes in
 * DeviceConfig. StageShown must run after the page is refilled from the record, since it stores
 * what the controls then read. Once FollowEdits has connected the controls, each edit runs
 * Refresh.
 */
#include "app/OpenDocument.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include "app/MainWindow.h"
#include "convert/WindowTable.h"
#include "file/FileLayout.h"

const QString ProgramTitle = QStringLiteral("ЛИРВ конфигуратор 1.08");
const QString UnnamedFile = QStringLiteral("Без имени");

namespace {

constexpr int TakeOffPage = 4;

// Guards the array indexes below: a list with nothing selected gives -1, which must not become a
// size_t.
bool IsStage(int index) {
    return index >= 0 && index < StageCount;
}

// Where each field of each stage lies in the record and how many of its bytes a file holds.
struct FieldBytes {
    const EntryInstance* entry;
    size_t width;
};
// Built once, on first use. Section items count from 1, so item 1 fills slot 0 and items outside
// the stage range are skipped. The stored pointers refer into the layout's entries, which must
// therefore stay in place.
const std::array<std::vector<FieldBytes>, StageCount>& StageFields() {
    static const auto fields = [] {
        std::array<std::vector<FieldBytes>, StageCount> found;
        const Layout& layout = FileLayout();
        for (const SectionInstance& section : layout.sections) {
            if (section.def->name != "BOTx" || !IsStage(section.item - 1)) continue;
            for (int i = section.firstEntry; i < section.firstEntry + section.entryCount; ++i) {
                const EntryInstance& entry = layout.entries[static_cast<size_t>(i)];
                found[static_cast<size_t>(section.item - 1)].push_back({&entry, entry.entry->width});
            }
        }
        return found;
    }();
    return fields;
}

// The fields of stage `stage` as a file holds them: what Save would write of it.
std::vector<uint8_t> StageFileBytes(const DeviceConfig_t& cfg, int stage) {
    std::vector<uint8_t> bytes;
    for (const FieldBytes& field : StageFields()[static_cast<size_t>(stage)]) {
        const uint8_t* at = FieldAddress(cfg, *field.entry);
        bytes.insert(bytes.end(), at, at + field.width);
    }
    return bytes;
}

// The name for the file dialog; none where the dialog could not give the same bytes back.
QString DialogName(const FilePath& path) {
#if defined(_WIN32)
    return QString::fromStdString(path.native());
#else
    const QString name = QFile::decodeName(QByteArray::fromStdString(path.native()));
    // A name that does not encode back to the same bytes yields an empty string instead of a path
    // to some other file.
    return QFile::encodeName(name).toStdString() == path.native() ? name : QString();
#endif
}

} // namespace

// Cuts after the last separator: "/data/a.cfg" gives "a.cfg", and a path without a separator is
// shown whole.
QString ShownFileName(const FilePath& path) {
    const std::string& native = path.native();
#if defined(_WIN32)
    const size_t folderEnd = native.find_last_of("/\\");
#else
    const size_t folderEnd = native.find_last_of('/');
#endif
    const std::string name = folderEnd == std::string::npos ? native : native.substr(folderEnd + 1);
    return QString::fromStdString(EscapeForDisplay(name));
}

// Finds the document through the parent link its constructor sets, looking at direct children
// only.
OpenDocument* DocumentOf(QWidget& form) {
    return form.findChild<OpenDocument*>(QString(), Qt::FindDirectChildrenOnly);
}

// The form's controls must exist by now, because the pointers are collected once. Their order
// fixes each control's position in Values, so snapshots line up.
OpenDocument::OpenDocument(MainWindow& form) : QObject(&form), form_(form) {
    for (const WindowControl& row : WindowControls()) {
        if (row.reading == Reading::None) continue;
        if (QWidget* control = form.ControlOf(row))
            (row.tab == TakeOffPage ? stageControls_ : pageControls_).push_back(control);
    }
}

void OpenDocument::FollowEdits() {
    // A second pass would connect every signal twice and run Refresh twice per edit.
    if (following_) return;
    following_ = true;
    for (QWidget* control : pageControls_)
        Follow(control);
    for (QWidget* control : stageControls_)
        Follow(control);
    Refresh();
}

void OpenDocument::Follow(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        connect(edit, &QLineEdit::textChanged, this, &OpenDocument::Refresh);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        connect(list, &QComboBox::currentIndexChanged, this, &OpenDocument::Refresh);
        // Typing in an editable list can change its text while its index stays the same.
        connect(list, &QComboBox::editTextChanged, this, &OpenDocument::Refresh);
    } else if (auto* check = qobject_cast<QAbstractButton*>(control)) {
        connect(check, &QAbstractButton::toggled, this, &OpenDocument::Refresh);
    }
}

OpenDocument::Values OpenDocument::ValuesOf(const std::vector<QWidget*>& controls) {
    Values values;
    values.texts.reserve(controls.size());
    values.choices.reserve(controls.size());
    for (const QWidget* control : controls) {
        if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
            values.texts.push_back(edit->text());
            // A placeholder that keeps texts and choices the same length, one slot per control.
            values.choices.push_back(0);
        } else if (const auto* list = qobject_cast<const QComboBox*>(control)) {
            // The position too: two items may read alike, and a typed list's text may match none.
            values.texts.push_back(list->currentText());
            values.choices.push_back(list->currentIndex());
        } else if (const auto* check = qobject_cast<const QAbstractButton*>(control)) {
            values.texts.emplace_back();
            values.choices.push_back(check->isChecked() ? 1 : 0);
        }
    }
    return values;
}

// Captures the stage on show twice: as its controls read and as the record holds it. The two can
// differ while an edit has not yet reached the record.
OpenDocument::State OpenDocument::Now() const {
    State now;
    now.page = ValuesOf(pageControls_);
    now.stage = form_.ComboBox19->currentIndex();
    now.stageValues = ValuesOf(stageControls_);
    for (int stage = 0; stage < StageCount; ++stage)
        now.stages[static_cast<size_t>(stage)] = StageFileBytes(DeviceConfig, stage);
    return now;
}

void OpenDocument::Took(std::optional<FilePath> file) {
    file_ = std::move(file);
    took_ = Now();
    // Texts remembered for the former snapshot are void; only the stage on show can be seeded now,
    // the others wait for StageShown.
    tookStageValues_.fill(std::nullopt);
    if (IsStage(took_.stage)) tookStageValues_[static_cast<size_t>(took_.stage)] = took_.stageValues;
    letGo_.reset();
    form_.setWindowFilePath(file_ ? DialogName(*file_) : QString());
    ShowTitle(false);
}

void OpenDocument::StageShown() {
    const State now = Now();
    if (IsStage(now.stage)) {
        const auto stage = static_cast<size_t>(now.stage);
        // Shown from a record that still holds what was taken: these are the texts it was taken with.
        if (!tookStageValues_[stage] && now.stages[stage] == took_.stages[stage])
            tookStageValues_[stage] = now.stageValues;
    }
    ShowTitle(Differs(now));
}

// With no stage selected, or no stored texts for the one on show, the comparison falls back to the
// record's bytes.
bool OpenDocument::Differs(const State& now) const {
    if (now.page != took_.page) return true;
    for (int stage = 0; stage < StageCount; ++stage) {
        const auto s = static_cast<size_t>(stage);
        // The stage on show is what its controls hold; Save reads it from them.
        if (stage == now.stage && tookStageValues_[s]) {
            if (now.stageValues != *tookStageValues_[s]) return true;
        } else if (now.stages[s] != took_.stages[s]) {
            return true;
        }
    }
    return false;
}

bool OpenDocument::Changed() const {
    return Differs(Now());
}

QString OpenDocument::Name() const {
    return file_ ? ShownFileName(*file_) : UnnamedFile;
}

void OpenDocument::Refresh() {
    ShowTitle(Changed());
}

void OpenDocument::ShowTitle(bool changed) {
    // The title holds the mark's place whenever the window is marked, or Qt complains.
    if (!changed) form_.setWindowModified(false);
    QString title;
    if (file_) {
        QString name = Name();
        name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")); // the name's own "[*]" is no mark
        title = name + QStringLiteral("[*] — ") + ProgramTitle;
    } else {
        title = changed ? ProgramTitle + QStringLiteral("[*]") : ProgramTitle;
    }
    // Refresh runs on every keystroke, so an unchanged title is left alone.
    if (form_.windowTitle() != title) form_.setWindowTitle(title);
    if (changed) form_.setWindowModified(true);
}

// Compares the whole state, including which stage is on show, so merely switching stages also ends
// the consent. Took clears it.
bool OpenDocument::LetGo() const {
    return letGo_ && *letGo_ == Now();
}

void OpenDocument::LetGoOfChanges() {
    letGo_ = Now();
}
