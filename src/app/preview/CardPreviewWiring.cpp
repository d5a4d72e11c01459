// The main window's side of the card preview: the preview follows the deck
// of the current tab and that tab's editor; its hooks run the
// window's actions, so a click builds exactly as the Build card button does.
#include "app/TfrmMain.h"
#include "app/TMainSession.h"
#include "app/linkdata/LinkedData.h"
#include "app/preview/TCardPreview.h"
#include "app/preview/TTagList.h"
#include "app/tabs/TScriptTab.h"
#include "deck/TDeck.h"
#include "engine/TBuildRequest.h"
#include "engine/TEngine.h"
#include "toolkit/ColorTimeGeometry.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QMenu>

namespace {
// The F7 line: yellow under black, a pair of the colour-pair table.
const THighlight kCurrentLineColors{QString(), 0x000000, 0x00FFFF};
} // namespace

// Works on a copy, so the caller's modes stay as they are. Without a highlight key, CurrentLine
// and HighlightColor keep the values they came with, and before the action exists HighlightAll is
// false.
TBuildRequest TfrmMain::WithHighlights(const TBuildRequest& modes) const
{
    TBuildRequest request = modes;
    const QAction* all = findChild<QAction*>(QStringLiteral("actHighlight_all"));
    request.HighlightAll = all && all->isChecked();
    if (m_cardPreview && !m_cardPreview->HighlightKey().isEmpty()) {
        request.CurrentLine = m_cardPreview->HighlightKey();
        request.HighlightColor = ColorToHex(kCurrentLineColors.Back);
    }
    return request;
}

void TfrmMain::ShowHighlights()
{
    // A copy of the constant, which gets the current key as its text; the text stays empty without
    // a preview.
    THighlight current = kCurrentLineColors;
    if (m_cardPreview)
        current.Text = m_cardPreview->HighlightKey();
    CurrentTab().ShowHighlights(Session().Engine().LastBuild().Highlights, current);
}

// Can be called again whenever the current tab may have changed, and returns at once for the deck
// already shown. Later calls only rebind the editor, the deck and the caret connection. The hooks
// and actions are made once and look up Session() when they run, so they follow the tab without
// being set again.
void TfrmMain::WireCardPreview()
{
    TDeck& deck = Session().Deck();
    if (m_cardPreview->Deck() == &deck)
        return;
    const bool first = !m_previewWired;
    m_previewWired = true;
    QsciScintilla* editor = &CurrentTab().Editor();
    m_cardPreview->SetEditor(editor);
    m_cardPreview->SetDeck(&deck);
    // The rectangle follows the element line under the caret of the current tab's editor.
    disconnect(m_previewRectFollow);
    // The connection is kept so that the next switch can cut it; otherwise the caret of a tab left
    // behind would still move the rectangle.
    m_previewRectFollow = connect(editor, &QsciScintilla::cursorPositionChanged, m_cardPreview,
                                  [this](int line, int) { m_cardPreview->ShowPreviewRect(line); });
    if (!first)
        return;
    // Tells whether the action really ran, which lets BuildOrValidate fall back on validation when
    // building is disabled or hidden.
    const auto trigger = [this](const char* name) {
        QAction* action = Action(QLatin1String(name));
        if (action && action->isEnabled() && action->isVisible()) {
            action->trigger();
            return true;
        }
        return false;
    };
    m_cardPreview->BuildCard = [trigger] { trigger("actBuildCard"); };
    m_cardPreview->BuildOrValidate = [trigger] {
        if (!trigger("actBuild"))
            trigger("actValidate");
    };
    // Validation runs only while building is disabled. The answer is the deck's own flag, read
    // afterwards, so a failed validation gives false.
    m_cardPreview->EnsureValidated = [this, trigger] {
        if (!Action(QStringLiteral("actBuild"))->isEnabled())
            trigger("actValidate");
        return Session().Deck().Window.Validated;
    };
    m_cardPreview->CanvasPicture = [this] { return Session().Engine().LastBuild().Canvas; };
    m_cardPreview->CardShown = [this](int card) {
        if (TLinkedData* linked = LinkedDataOf(*this))
            linked->CardShown(card);
    };
    m_cardPreview->SeedText = [this] { return SeedText(); };
    m_cardPreview->ZipProgress = [this](bool show) { ShowZipProgress(show); };

    using K = QKeySequence;
    TCardPreview* preview = m_cardPreview;
    // addAction on the main window makes a shortcut work even for an action that stands in no
    // menu. An empty K() means no shortcut.
    const auto add = [this](const char* name, const char* caption, const QKeySequence& key, auto slot) {
        auto* action = new QAction(QString::fromLatin1(caption), this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        addAction(action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add("actHighlight_current", "Highlight current line", K(Qt::Key_F7), [preview] { preview->HighlightCurrent(); });
    // A checkable action changes its state before it emits triggered, so the build started here
    // already sees the new state in WithHighlights.
    QAction* all = add("actHighlight_all", "Highlight all lines", K(Qt::CTRL | Qt::Key_F7), [this, trigger] {
        if (chkAutoBuild->isChecked())
            trigger("actBuildCard");
    });
    all->setCheckable(true);
    // Ctrl+E flips the tag list's selected entry wherever the keyboard is.
    QAction* flip = add("actCardFlip", "Card flip", K(Qt::CTRL | Qt::Key_E), [preview] { preview->TagList().CardFlip(); });
    if (QMenu* build = MenuOf(QStringLiteral("mnuBuild"))) {
        build->addSeparator();
        for (QAction* action : {findChild<QAction*>(QStringLiteral("actHighlight_current")), all, flip})
            build->addAction(action);
    }
    add("actPreviewSwitchPerc", "Preview rectangle: units / percent", K(),
        [preview] { preview->PreviewRectToScript(TRectWriteMode::Switch); });
    // Steps are one pixel of the picture as displayed, with y growing downwards, so up is -1.
    add("actPreviewMoveUp", "Move up", K(), [preview] { preview->MovePreviewRect(0, -1); });
    add("actPreviewMoveDown", "Move down", K(), [preview] { preview->MovePreviewRect(0, 1); });
    add("actPreviewMoveLeft", "Move left", K(), [preview] { preview->MovePreviewRect(-1, 0); });
    add("actPreviewMoveRight", "Move right", K(), [preview] { preview->MovePreviewRect(1, 0); });
    add("actPreviewEnlargeWidth", "Enlarge width", K(), [preview] { preview->SizePreviewRect(1, 0); });
    add("actPreviewReduceWidth", "Reduce width", K(), [preview] { preview->SizePreviewRect(-1, 0); });
    add("actPreviewEnlargeHeight", "Enlarge height", K(), [preview] { preview->SizePreviewRect(0, 1); });
    add("actPreviewReduceHeight", "Reduce height", K(), [preview] { preview->SizePreviewRect(0, -1); });
}
