/*
 * Shows six trace texts and the seed numbers in read-only tabs, and packs the script with the
 * files it used into a zip archive. The texts wait in m_texts and reach the tabs through
 * RefreshMemos, which runs when the window is shown and when the filter box is clicked. Code that
 * changes the texts while the window is open has to call RefreshMemos itself. Tabs are known by
 * their index alone, so captions, memos and the numbers used in RefreshMemos must keep the same
 * order.
 */
#include "app/preview/TfrmLog.h"

#include "app/FormPlacementIO.h"
#include "deck/TDeck.h"
#include "platform/ZipHelpers.h"
#include "run/CardPreviewLookup.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The pages in their order; the seed numbers last.
const char* const kLogPages[] = {"COUNTER", "IF", "LABELRANGE", "COLORS", "HTMLKEY", "Files", "Seed numbers"};

} // namespace

TfrmLog::TfrmLog(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(QStringLiteral("Log"));
    resize(800, 400);
    pcLog = new QTabWidget(this);
    // The 7 goes with the length of kLogPages and m_memos and with the upper bound 6 in Memo; a
    // new page changes them all.
    for (int page = 0; page < 7; ++page) {
        auto* memo = new QPlainTextEdit(pcLog);
        memo->setReadOnly(true);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_memos[page] = memo;
        pcLog->addTab(memo, QString::fromLatin1(kLogPages[page]));
    }
    pcLog->setCurrentIndex(0);
    chkCurrent = new QCheckBox(QStringLiteral("Show only current card"), this);
    btnZip = new QPushButton(QStringLiteral("Zip"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkCurrent);
    bottom->addStretch(1);
    bottom->addWidget(btnZip);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcLog, 1);
    layout->addLayout(bottom);
    // clicked is not emitted by setChecked, so code that ticks the box that way must refresh the
    // memos itself.
    connect(chkCurrent, &QCheckBox::clicked, this, &TfrmLog::RefreshMemos);
    connect(btnZip, &QPushButton::clicked, this, [this] {
        QString message;
        ZipScript(message);
        QMessageBox::information(this, windowTitle(), message);
    });
    LoadFormPlacement(*this, QStringLiteral("form_log"), 800, 400, false);
}

TfrmLog::~TfrmLog()
{
    if (m_place.EverShown())
        SaveFormPlacement(*this, QStringLiteral("form_log"));
}

QPlainTextEdit& TfrmLog::Memo(int page) const
{
    // A page out of range gives the nearest one: -1 the COUNTER memo, 9 the seed numbers.
    return *m_memos[std::clamp(page, 0, 6)];
}

void TfrmLog::TakeTextsFrom(TDeck& deck)
{
    // Only the stored texts change here; the memos keep the old ones until RefreshMemos.
    TCardRun& run = deck.Run;
    m_texts.Counters = run.GetCounterTrace();
    m_texts.Ifs = run.GetIfTrace();
    m_texts.LabelRanges = run.GetLabelRangeTrace();
    m_texts.Colors = run.GetColorsTrace();
    m_texts.HtmlKeys = run.GetHtmlKeyTrace();
    m_texts.UsedFiles = run.GetUsedFilesText();
}

void TfrmLog::RefreshMemos()
{
    if (chkCurrent->isChecked()) {
        // Without a deck the filter keeps the lines of card 1.
        const int card = m_deck ? m_deck->CardStore.CurrentCard() : 1;
        m_memos[0]->setPlainText(TraceLinesOfCard(m_texts.Counters, card));
        m_memos[1]->setPlainText(TraceLinesOfCard(m_texts.Ifs, card));
    } else {
        m_memos[0]->setPlainText(m_texts.Counters);
        m_memos[1]->setPlainText(m_texts.Ifs);
    }
    m_memos[2]->setPlainText(m_texts.LabelRanges);
    m_memos[3]->setPlainText(m_texts.Colors);
    m_memos[4]->setPlainText(m_texts.HtmlKeys);
    m_memos[5]->setPlainText(m_texts.UsedFiles);
    RefreshSeeds();
}

void TfrmLog::RefreshSeeds()
{
    // Without the hook the seed page keeps the text it has.
    if (SeedText)
        m_memos[6]->setPlainText(SeedText());
}

QString TfrmLog::ZipScript(QString& message)
{
    // A missing deck gives an empty name and so the same refusal as an unsaved script; past that
    // test m_deck is not null.
    const QString script = m_deck ? m_deck->Script().FileName : QString();
    if (script.isEmpty()) {
        message = QStringLiteral("Before you can create the zip file you need to save the current script.");
        return QString();
    }
    QStringList used;
    for (int k = 0; k < m_deck->Run.UsedFileCount(); ++k)
        used << m_deck->Run.GetUsedFileName(k);
    const QString archive = ScriptZipName(script);
    QString error;
    if (ZipProgress)
        ZipProgress(true);
    const bool zipped = ZipNamedFiles(ScriptZipEntries(script, used), archive, &error);
    // Called before the result is tested, so the meters are switched off after a failed pack too.
    if (ZipProgress)
        ZipProgress(false);
    if (!zipped) {
        message = error;
        return QString();
    }
    message = QStringLiteral("Zip file saved as <") + archive + QLatin1Char('>');
    return archive;
}

void TfrmLog::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (OnClosed)
        OnClosed();
}

void TfrmLog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_place.Shown(*this);
    RefreshMemos();
}

void TfrmLog::hideEvent(QHideEvent* event)
{
    m_place.Hidden(*this);
    QWidget::hideEvent(event);
}
