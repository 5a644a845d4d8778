/*
 * Turns a configuration into file bytes only if they read back unchanged, and otherwise tells the
 * user which field stopped it. FileBytesThatLoadBack does the writing and comparing; the rest
 * picks the report, where an empty tag means no tag text is to blame and the message leaves it
 * out.
 */
#include "app/Save_check.h"

#include "app/Lirv_config.h"
#include "app/Platform.h"
#include "convert/Edit_to_data.h"
#include "file/LoadBack.h"

#include <string_view>

std::optional<std::vector<uint8_t>> CheckedFileBytes(TForm1& form, const DeviceConfig_t& cfg) {
    LoadBackResult checked = FileBytesThatLoadBack(cfg);
    // The bytes are a member of a local, so without std::move the return would copy them.
    if (checked.ok()) return std::move(checked.bytes);

    const EntryInstance& field = *checked.field;
    const QString tag = QString::fromStdString(checked.tag);
    if (field.entry->kind == FieldKind::SensorId) {
        QLineEdit* const ids[ChannelCount] = {form.Edit2, form.Edit3, form.Edit4, form.Edit5,
                                              form.Edit6, form.Edit7, form.Edit8, form.Edit9};
        const QString why =
            tag.isEmpty()
                ? QStringLiteral("Этот идентификатор датчика не прочитался бы из файла таким, как есть.")
                : QStringLiteral("Байты этого идентификатора датчика образуют метку «%1»: файл "
                                 "открылся бы с другими значениями. Файл не записан.")
                      .arg(tag);
        // entryItem counts channels from 1 and the array from 0: item 1 is Edit2, item 8 is Edit9.
        ReportControl(form, ids[field.entryItem - 1], why);
        return std::nullopt;
    }
    const QString name = QString::fromStdString(EntryLabel(field));
    CurrentPlatform().ShowError(
        &form,
        tag.isEmpty()
            ? QStringLiteral("Файл не записан: значение поля %1 не прочиталось бы из файла таким, как есть.")
                  .arg(name)
            : QStringLiteral("Файл не записан: значение поля %1 содержит метку «%2», и файл открылся бы "
                             "с другими значениями.")
                  .arg(name, tag));
    return std::nullopt;
}
