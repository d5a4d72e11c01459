// "Insert label" (or "Insert frame"): names listed with their values, the
// chosen name returned. For labels it also builds a SEQUENCE block from the
// values of the selected labels ("Convert to SEQUENCE") and takes the
// options of the ICON and HTMLIMAGE lines its caller writes from a label's
// value ("Insert tags").
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class TfrmLabel : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLabel(QWidget* parent = nullptr);
    ~TfrmLabel() override;

    // The names and their values (value i belongs to name i); repeated
    // names (any case) listed once when skipRepeated.
    void SetItems(const QStringList& names, const QStringList& values, bool showTagsButton, bool skipRepeated);
    // Selects the item of that name (none when absent) and shows its value.
    void SelectItem(const QString& name);

    // The main window finds a name's next place in its editor (middle click).
    std::function<void(const QString& name)> FindNextInEditor;
    // The ICON and HTMLIMAGE option dialogs; tests answer for them. Each
    // returns whether "Insert" was pressed and fills its texts.
    std::function<bool(QString& width)> AskIconOptions;
    struct THtmlImageOptions {
        QString TagStart, TagEnd, Width, Height, Flags;
    };
    std::function<bool(THtmlImageOptions& options)> AskHtmlImageOptions;

    QString Result() const { return m_result; }
    bool IconChosen() const { return m_iconChosen; }
    QString IconWidth() const { return m_iconWidth; }
    bool HtmlImageChosen() const { return m_htmlImageChosen; }
    QString TagStart() const { return m_html.TagStart; }
    QString TagEnd() const { return m_html.TagEnd; }
    QString ImageWidth() const { return m_html.Width; }
    QString ImageHeight() const { return m_html.Height; }
    QString ImageFlags() const { return m_html.Flags; }

    // The memo's text, for tests.
    QString ShownValue() const;
    // The actions of "Insert tags".
    void ChooseIcon();
    void ChooseHtmlImage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowValue();
    QString ValueOf(const QString& name) const;
    QStringList SelectedNames() const;
    void Insert();
    void ConvertToggled(bool on);
    void SelectAllForSequence();

    QStringList m_names;
    QStringList m_values;
    QString m_result;
    bool m_iconChosen = false;
    QString m_iconWidth;
    bool m_htmlImageChosen = false;
    THtmlImageOptions m_html;

    QListWidget* lboLabels = nullptr;
    QPlainTextEdit* memValue = nullptr;
    QPushButton* bntCancel = nullptr;
    QCheckBox* chkList = nullptr;
    QCheckBox* chkConvSeq = nullptr;
    QPushButton* btnInsertTags = nullptr;
    QPushButton* btnInsert = nullptr;
    QMenu* popInsert = nullptr;
};

// "Insert ICON": the width of the icon keys.
class TfrmInsertICONimg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInsertICONimg(QWidget* parent = nullptr);
    ~TfrmInsertICONimg() override;
    bool Inserted() const { return m_inserted; }
    QString IconWidth() const;

private:
    bool m_inserted = false;
    class QLineEdit* edtWidth = nullptr;
};

// "Insert HTMLIMAGE": the tag delimiters, the width, height and flags.
class TfrmInsertHTMLimg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInsertHTMLimg(QWidget* parent = nullptr);
    ~TfrmInsertHTMLimg() override;
    bool Inserted() const { return m_inserted; }
    TfrmLabel::THtmlImageOptions Options() const;

private:
    bool m_inserted = false;
    class QLineEdit* edtTagIni = nullptr;
    class QLineEdit* edtTagEnd = nullptr;
    class QLineEdit* edtWidth = nullptr;
    class QLineEdit* edtHeight = nullptr;
    class QLineEdit* edtFlags = nullptr;
};
