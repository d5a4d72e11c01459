// The game-icons picker: downloads and installs the icon font when the user
// asks for it, keeps the list of its icons (name and character), shows a
// filtered list with a preview, and returns HTMLKEY lines or GAMEICONS
// label lines for the chosen icons. Created once and kept.
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;

class TfrmGameIcons : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGameIcons(QWidget* parent = nullptr);

    // What the picker asks and tells; tests put their own answers here.
    std::function<bool(const QString& question)> AskYesNo;
    std::function<void(const QString& text)> Message;
    // Plain http for the download address: only tests serving locally.
    bool AllowPlainHttp = false;

    // True when the icon list is loaded: from "gameicons.txt" when it
    // exists, else after the font was downloaded and installed (asking
    // first when askFirst).
    bool EnsureIconList(const QString& fontName, bool askFirst);
    bool Ready() const { return m_ready; }
    // The download address of the icon-font archive (setting
    // "gameicons_url" of section "main").
    static QString ArchiveAddress();

    // The character reference of "(name)" (any two enclosing characters).
    QString IconCharOfKey(const QString& key) const;
    QStringList IconNames() const { return m_names; }
    // The names the list shows.
    QStringList ShownNames() const;
    void SetFilter(const QString& text);
    // Selects the shown names (the rest unselected).
    void SelectNames(const QStringList& names);
    // The preview of the current name.
    QString PreviewHtml() const;

    // The buttons: the text is the result and the window closes, or the
    // message comes when nothing is selected.
    void InsertHtmlKey();
    void InsertGameIcons();
    // Deletes the installed font and the icon list after "Are you sure?".
    void EraseFont();
    QString Result() const { return m_result; }
    QString FontColor() const { return m_fontColor; }
    void SetFontColor(const QString& colour) { m_fontColor = colour; }

private:
    void LoadList(const QString& file);
    void ShowPreview();
    QStringList SelectedNamesInListOrder() const;
    // The selected names, or the message when there is none; the result emptied.
    bool SelectionForInsert(QStringList& names);
    bool Ask(const QString& question);
    void Tell(const QString& text);

    QStringList m_lines; // the list file's lines with an icon
    QStringList m_names;
    QStringList m_characters;
    QString m_fontName;
    bool m_ready = false;
    QString m_result;
    QString m_fontColor = QStringLiteral("#000000");

    QLineEdit* edtIconDescFilter = nullptr;
    QListWidget* lboIconDesc = nullptr;
    QTextBrowser* htpSelected = nullptr;
    QCheckBox* cboUseAuto = nullptr;
    QCheckBox* cboAddFont = nullptr;
    QPushButton* btnFontColor = nullptr;
    QPushButton* btnConfirm1 = nullptr;
    QPushButton* btnConfirm2 = nullptr;
    QPushButton* btnErase = nullptr;
    QLabel* labSite = nullptr;
};
