// The file the window shows, whether the window still holds what that file held, and the title
// that says both.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>

#include "file/FileAccess.h"
#include "model/Record.h"

class MainWindow;
class QWidget;

// The window's caption without a file, as it reads at start.
extern const QString ProgramTitle;
// What the question calls the configuration before any file was opened or saved.
extern const QString UnnamedFile;

// The last part of a path as a message shows it: undecodable bytes as \xFF, nothing else changed.
QString ShownFileName(const FilePath& path);

// Whether a configuration differs from what was last opened or saved is told by what the controls
// hold, as text: typing a value and typing the old one back is no change. A stage the take-off page
// does not show is told by the record, where the stage list put it when the user left the stage.
class OpenDocument : public QObject {
    Q_OBJECT
public:
    explicit OpenDocument(MainWindow& form);

    // The window now holds `file` as it was read or written, or the start configuration (no file).
    void Took(std::optional<FilePath> file);

    // The take-off page has just shown another stage from the record.
    void StageShown();

    bool Changed() const;
    const std::optional<FilePath>& File() const { return file_; }
    // The file's name without its folder, or UnnamedFile.
    QString Name() const;

    // The modified mark, after the controls or the record may have changed.
    void Refresh();

    // From now on every edit, choice and tick of a control showing a field refreshes the mark; the
    // window begins it once its first picture is on screen. Whether anything changed is told from
    // the controls themselves, so a question before it loses nothing.
    void FollowEdits();

    // Whether the user already chose to let go of what the window holds now (at the end of a
    // session, so that closing with it does not ask again); a further change is asked about.
    bool LetGo() const;
    void LetGoOfChanges();

private:
    using Texts = std::vector<QString>;
    using StageBytes = std::vector<uint8_t>;

    // What the window holds now.
    // What a group of controls holds: each one's text, and a list's position or a box's tick.
    struct Values {
        Texts texts;
        std::vector<int> choices;
        bool operator==(const Values&) const = default;
    };
    struct State {
        Values page;
        int stage = -1; // the stage the take-off page shows
        Values stageValues;
        std::array<StageBytes, StageCount> stages;
        bool operator==(const State&) const = default;
    };

    static Values ValuesOf(const std::vector<QWidget*>& controls);
    void Follow(QWidget* control);
    State Now() const;
    bool Differs(const State& now) const;
    void ShowTitle(bool changed);

    MainWindow& form_;
    std::vector<QWidget*> pageControls_;  // controls showing a field, take-off page aside
    std::vector<QWidget*> stageControls_; // controls of the take-off page showing a field
    bool following_ = false;
    std::optional<FilePath> file_;
    State took_;
    // What the take-off page showed of each stage while the stage still held what was taken.
    std::array<std::optional<Values>, StageCount> tookStageValues_;
    // What the user already chose to let go at the end of a session: not asked about again.
    std::optional<State> letGo_;
};

// The document of the window `form`; none for a form that only holds the controls.
OpenDocument* DocumentOf(QWidget& form);
