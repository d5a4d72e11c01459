// The deck's log window ("Log"): the traces of the last validation or
// build in six tabs (COUNTER, IF, LABELRANGE, COLORS, HTMLKEY, Files) and
// the main window's seed numbers in a seventh; "Show only current card"
// keeps the counter and IF lines of the card shown; "Zip" packs the script
// with every file it used into an archive beside it.
#pragma once

#include "app/preview/RememberedPlace.h"
#include "deck/TDeckView.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDeck;

class TfrmLog : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLog(QWidget* parent = nullptr);
    ~TfrmLog() override;

    void SetCounterText(const QString& text) { m_texts.Counters = text; }
    void SetIfText(const QString& text) { m_texts.Ifs = text; }
    void SetLabelRangeText(const QString& text) { m_texts.LabelRanges = text; }
    void SetColorsText(const QString& text) { m_texts.Colors = text; }
    void SetHtmlKeyText(const QString& text) { m_texts.HtmlKeys = text; }
    void SetFilesText(const QString& text) { m_texts.UsedFiles = text; }
    void SetTexts(const TInspectionTexts& texts) { m_texts = texts; }
    // The six texts from the deck's last build.
    void TakeTextsFrom(TDeck& deck);
    // The deck whose script "Zip" packs and whose current card the filter
    // keeps; nullptr for none.
    void SetDeck(TDeck* deck) { m_deck = deck; }
    // The texts into the memos (the current card's lines only when asked).
    void RefreshMemos();
    // The seed numbers alone.
    void RefreshSeeds();
    // "Zip": the archive's path, or empty when refused or failed (message
    // says why, and is shown unless quiet).
    QString ZipScript(QString& message);

    // The seed numbers the main window keeps.
    std::function<QString()> SeedText;
    // Closed by the user: the deck's log switch goes off.
    std::function<void()> OnClosed;
    // The main window's zip meters while "Zip" packs (true) and after (false).
    std::function<void(bool show)> ZipProgress;

    QTabWidget& Pages() const { return *pcLog; }
    QPlainTextEdit& Memo(int page) const;
    QCheckBox& CurrentCardOnly() const { return *chkCurrent; }
    QPushButton& ZipButton() const { return *btnZip; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TDeck* m_deck = nullptr;
    TInspectionTexts m_texts;
    TRememberedPlace m_place;
    QTabWidget* pcLog = nullptr;
    QPlainTextEdit* m_memos[7] = {};
    QCheckBox* chkCurrent = nullptr;
    QPushButton* btnZip = nullptr;
};
