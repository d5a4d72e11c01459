#include "app/tabs/TScriptTab.h"

#include "app/MainWindowSettings.h"
#include "app/TMainSession.h"
#include "app/TfrmMain.h"
#include "deck/TDeck.h"

#include <Qsci/qsciscintilla.h>

#include <QFontDatabase>
#include <QVBoxLayout>

TScriptTab::TScriptTab(TfrmMain& window, THost& host, TDMBase& settings, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_editor = CreateEditor(this, window.WindowSettings());
    layout->addWidget(m_editor);
    m_session = std::make_unique<TMainSession>(window, *this, host, settings, window.Log());
    m_session->Deck().Window.Editor = m_editor;
    m_session->Deck().Window.TabSheet = this;
}

// The session's deck and log go before the editor they read.
TScriptTab::~TScriptTab()
{
    m_session.reset();
}

QsciScintilla* TScriptTab::CreateEditor(QWidget* parent, const TMainWindowSettings& settings)
{
    auto* editor = new QsciScintilla(parent);
    editor->setUtf8(true);
    editor->setFrameShape(QFrame::NoFrame);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(settings.FontSize);
    editor->setFont(font);
    editor->setMarginsFont(font);
    // A gutter of three digits with the line numbers.
    editor->setMarginLineNumbers(0, true);
    editor->setMarginWidth(0, QStringLiteral("0000"));
    editor->setAutoIndent(true);
    editor->setIndentationsUseTabs(!settings.EditorTab);
    editor->setTabWidth(settings.SpacesTab);
    editor->setCaretLineVisible(true);
    return editor;
}

void TScriptTab::ShowText(const QString& text)
{
    m_loading = true;
    m_editor->setText(text);
    m_loading = false;
}
