// The small pieces the module dialogs are made of: named controls, as the
// tests and the settings find them.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;

// A button that never takes Enter from the edits beside it.
inline QPushButton* ModuleButton(QWidget* parent, const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// The small button that opens a file or folder dialog for the edit beside it.
inline QPushButton* BrowseButton(QWidget* parent, const char* name)
{
    QPushButton* button = ModuleButton(parent, QStringLiteral("..."), name);
    button->setMaximumWidth(36);
    return button;
}

inline QLineEdit* ModuleEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// The section of the modules' settings files.
inline const QString kModuleSection = QStringLiteral("main");

// A dialog's controls bound to the keys of its settings file (section
// "main"), read when it opens and written when it closes: texts as they
// are, check boxes as 1 or 0, radio groups as the index of their choice.
class TModuleSettings {
public:
    explicit TModuleSettings(const QString& file) : m_file(file) {}
    void Text(const char* key, QLineEdit* edit, const QString& fallback = QString());
    void Text(const char* key, QComboBox* combo, const QString& fallback = QString());
    void Flag(const char* key, QCheckBox* box, bool fallback);
    void Choice(const char* key, QButtonGroup* group, int fallback);
    // The row of a list that is not edited.
    void Index(const char* key, QComboBox* combo, int fallback);
    void Read() const;
    void Write() const;

private:
    struct TBinding {
        const char* Key;
        QString Fallback;
        std::function<void(const QString&)> Set;
        std::function<QString()> Get;
    };
    QString m_file;
    std::vector<TBinding> m_bindings;
};
