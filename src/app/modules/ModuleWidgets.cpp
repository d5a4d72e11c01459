/*
 * Ties dialog controls to keys of a settings file. Each binding method stores a key, a fallback
 * and two closures, one that sets the control and one that reads it; Read and Write then run
 * through these in the order they were bound. All controls must be bound before Read, and they
 * must outlive the calls, because the closures hold plain pointers. The key is kept as a pointer
 * too, so it should be a string literal.
 */
#include "app/modules/ModuleWidgets.h"

#include "platform/IniAccess.h"
#include "toolkit/NumberRead.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>

void TModuleSettings::Text(const char* key, QLineEdit* edit, const QString& fallback)
{
    m_bindings.push_back({key, fallback, [edit](const QString& value) { edit->setText(value); },
                          [edit] { return edit->text(); }});
}

void TModuleSettings::Text(const char* key, QComboBox* combo, const QString& fallback)
{
    // Setting the edit text works only on an editable combo box; a fixed list needs Index instead.
    m_bindings.push_back({key, fallback, [combo](const QString& value) { combo->setEditText(value); },
                          [combo] { return combo->currentText(); }});
}

void TModuleSettings::Flag(const char* key, QCheckBox* box, bool fallback)
{
    m_bindings.push_back({key, fallback ? QStringLiteral("1") : QStringLiteral("0"),
                          [box](const QString& value) { box->setChecked(value.trimmed() != QLatin1String("0")); },
                          [box] { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }});
}

void TModuleSettings::Choice(const char* key, QButtonGroup* group, int fallback)
{
    m_bindings.push_back({key, QString::number(fallback),
                          [group, fallback](const QString& value) {
                              int index = fallback;
                              // The value must be a number that is the id of a button in the
                              // group. With ids 0 to 2 and fallback 1, a stored 5 selects button
                              // 1. If the fallback has no button either, the group stays as it is.
                              if (!TryStrToInt(value.trimmed(), index) || !group->button(index))
                                  index = fallback;
                              if (QAbstractButton* button = group->button(index))
                                  button->setChecked(true);
                          },
                          [group] { return QString::number(group->checkedId()); }});
}

void TModuleSettings::Index(const char* key, QComboBox* combo, int fallback)
{
    m_bindings.push_back({key, QString::number(fallback),
                          [combo, fallback](const QString& value) {
                              int index = fallback;
                              // The range is checked against the entries present when Read runs,
                              // so the list must be filled before that. With four entries, a
                              // stored 4 is already out of range.
                              if (!TryStrToInt(value.trimmed(), index) || index < 0 || index >= combo->count())
                                  index = fallback;
                              combo->setCurrentIndex(index);
                          },
                          [combo] { return QString::number(combo->currentIndex()); }});
}

void TModuleSettings::Read() const
{
    for (const TBinding& binding : m_bindings)
        binding.Set(IniFileReadStr(m_file, kModuleSection, QLatin1String(binding.Key), binding.Fallback));
}

void TModuleSettings::Write() const
{
    for (const TBinding& binding : m_bindings)
        IniFileWriteStr(m_file, kModuleSection, QLatin1String(binding.Key), binding.Get());
}
