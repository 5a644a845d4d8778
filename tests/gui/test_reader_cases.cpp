// The window's readers over the shared table of reader cases (tests/shared/ReaderCaseTable.h): the
// changes typed into the real widgets, each page read by its window reader.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/EditToData.h"
#include "app/FromDataToEdit.h"
#include "shared/ReaderCaseTable.h"
#include "support/WindowFixture.h"

namespace {

using namespace ReaderCaseTable;

using PageReader = QWidget* (*)(MainWindow&, DeviceConfig_t&);

// The lambdas capture nothing and so convert to plain function pointers; the one for "Stage"
// supplies the extra stage argument. at() throws for an unknown page name, so a page added to the
// table without a reader here fails instead of being skipped.
PageReader ReaderOf(const std::string& page) {
    static const std::map<std::string, PageReader> readers = {
        {"Channels", [](MainWindow& f, DeviceConfig_t& c) { return EditToChannels(f, c); }},
        {"Stops", [](MainWindow& f, DeviceConfig_t& c) { return EditToStops(f, c); }},
        {"Heater", [](MainWindow& f, DeviceConfig_t& c) { return EditToHeater(f, c); }},
        {"Display", [](MainWindow& f, DeviceConfig_t& c) { return EditToDisplay(f, c); }},
        {"Stage", [](MainWindow& f, DeviceConfig_t& c) { return EditToStage(f, ShownStage, c); }},
        {"Discrete", [](MainWindow& f, DeviceConfig_t& c) { return EditToDiscrete(f, c); }},
        {"Pressure", [](MainWindow& f, DeviceConfig_t& c) { return EditToPressure(f, c); }},
        {"Pid", [](MainWindow& f, DeviceConfig_t& c) { return EditToPid(f, c); }},
        {"Mqtt", [](MainWindow& f, DeviceConfig_t& c) { return EditToMqtt(f, c); }},
    };
    return readers.at(page);
}

class ReaderCases : public WindowFixture {
protected:
    // Finds the widget by its object name and reads the value by widget type. For a list "#3"
    // selects index 3 and other text is typed in; for a check box anything but "on" unchecks it. A
    // failed assertion leaves just this method, so Run() still goes on.
    void Apply(const Change& change) {
        QWidget* widget = window->findChild<QWidget*>(QString::fromStdString(change.control));
        ASSERT_NE(widget, nullptr) << change.control;
        const QString value = QString::fromStdString(change.value);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            edit->setText(value);
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            // Must be tested before the general '#' case, where "last" would convert to 0 and
            // select the first entry.
            if (value == "#last")
                list->setCurrentIndex(list->count() - 1);
            else if (value.startsWith('#'))
                list->setCurrentIndex(value.mid(1).toInt());
            else
                list->setEditText(value);
        } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            box->setChecked(value == "on");
        } else {
            FAIL() << change.control << " is not an input";
        }
    }

    // Shows a default record, applies the changes, then reads one page into a separate record.
    Outcome Run(const Page& page, const Case& c) {
        DeviceConfig_t shown;
        std::memset(&shown, 0, sizeof shown);
        SetDefaults(shown);
        // Selected before the record is shown, so that the stage page displays the stage the
        // reader is later asked for.
        window->ComboBox19->setCurrentIndex(ShownStage);
        FromDataToEdit(*window, shown);
        for (const Change& change : c.changes)
            Apply(change);

        DeviceConfig_t cfg;
        // The target starts with every byte set to Fill, not with the shown values, so a field the
        // reader leaves alone can be told from one it stored.
        std::memset(&cfg, Fill, sizeof cfg);
        QWidget* returned = ReaderOf(page.name)(*window, cfg);
        Outcome out = OutcomeOf(page, cfg, returned ? returned->objectName().toStdString() : "none");
        // Taken after the reader has run, so the outcome records the list's selection as the
        // reader left it.
        if (page.name == std::string("Stage"))
            out.fields.emplace_back(
                "ComboBox24", std::string("#").append(std::to_string(window->ComboBox24->currentIndex())));
        return out;
    }
};

TEST_F(ReaderCases, EachReaderStoresAndReportsAsRecorded) {
    ExpectOutcomesAsRecorded([this](const Page& page, const Case& c) { return Run(page, c); });
}

} // namespace
