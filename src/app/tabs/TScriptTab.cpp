/*
 * Builds one editor page and keeps its editor and its script session in step. The session works on
 * a deck that holds plain pointers back to the editor and the tab, so the editor has to exist
 * before the session and outlive it. Results flow the other way: the Show methods copy what the
 * session's deck found, or what the caller passes in, into the editor.
 */
#include "app/tabs/TScriptTab.h"

#include "app/MainWindowSettings.h"
#include "app/TMainSession.h"
#include "app/TfrmMain.h"
#include "app/editor/TScriptEditor.h"
#include "deck/TDeck.h"

#include <Qsci/qsciscintilla.h>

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
    auto* editor = new TScriptEditor(parent);
    editor->setFrameShape(QFrame::NoFrame);
    editor->ApplyWindowSettings(settings);
    return editor;
}

void TScriptTab::ShowValidation()
{
    // The cast holds because m_editor is set only from CreateEditor, which makes nothing but a
    // TScriptEditor.
    auto* editor = static_cast<TScriptEditor*>(m_editor);
    const TDeck& deck = m_session->Deck();
    editor->SetCommentPrefix(deck.Script().GetCommentPrefix());
    QStringList faulty;
    for (int i = 0; i < deck.Script().FaultyLines.Count(); ++i)
        faulty.append(deck.Script().FaultyLines[i]);
    editor->SetFaultyLines(faulty);
    TCompletionSources sources;
    const TLabelList& labels = deck.Run.Labels;
    for (int i = 0; i < labels.Count(); ++i) {
        sources.LabelNames.append(labels.Name(i));
        sources.LabelValues.append(labels.Value(i));
    }
    sources.FrameNames = deck.Run.GetFrameNames();
    sources.FrameCoords = deck.Run.GetFrameCoordList();
    editor->SetCompletionSources(sources);
}

void TScriptTab::ShowHighlights(const QList<THighlight>& records, const THighlight& current)
{
    auto* editor = static_cast<TScriptEditor*>(m_editor);
    editor->SetHighlights(records);
    editor->SetCurrentHighlight(current);
}

void TScriptTab::ShowText(const QString& text)
{
    // setText emits its change signals before it returns, so a handler that asks Loading() during
    // the call can tell this text from typing.
    m_loading = true;
    m_editor->setText(text);
    m_loading = false;
}
