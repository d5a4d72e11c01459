/*
 * Shows the current card of a deck as a scaled picture, with navigation, an element rectangle that
 * can be written back into its script line, and separate report, canvas and log windows. SetDeck
 * and SetEditor bind it to a tab. Navigation first moves the deck's CardStore, then RefreshImage
 * fetches the picture and UpdateNavigation brings the buttons, the number and the open windows in
 * line, so that order matters. Builds are started through hooks such as BuildCard, which the owner
 * sets and which may be empty. Mouse points are in pixels of the displayed picture and are
 * converted to card pixels before a script line is looked up.
 */
#include "app/preview/TCardPreview.h"

#include "app/preview/TfrmCanvas.h"
#include "app/preview/TfrmLog.h"
#include "app/preview/TTagList.h"
#include "app/preview/TfrmReport.h"
#include "app/preview/TzubStandardShape.h"
#include "deck/TDeck.h"

#include <Qsci/qsciscintilla.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The values index m_nav as well as the caption and name tables in the constructor, so all of them
// must keep the same order.
enum TNavButton { kNavFirst, kNavPrior, kNavNext, kNavLast };

} // namespace

TCardPreview::TCardPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CardPreview"));

    pnCard = new QWidget(this);
    pnCard->setMinimumSize(160, 220);
    // The picture is placed by hand in LayoutCard and not by a layout, so the panel's size changes
    // have to be watched.
    pnCard->installEventFilter(this);
    dbiCard = new QLabel(pnCard);
    dbiCard->setObjectName(QStringLiteral("dbiCard"));
    dbiCard->setScaledContents(true);
    // Tab reaches the card too.
    dbiCard->setFocusPolicy(Qt::WheelFocus);
    // Without tracking, mouse moves arrive only while a button is held, and the hints would not
    // follow the pointer.
    dbiCard->setMouseTracking(true);
    dbiCard->installEventFilter(this);
    // A child of the picture label, so its geometry is in pixels of the displayed picture, the
    // same space that PreviewRectOnImage and PreviewRectToLine get through the label's size.
    m_rect = new TzubStandardShape(dbiCard);
    m_rect->hide();
    connect(m_rect, &TzubStandardShape::clicked, this, [this] { PreviewRectToScript(TRectWriteMode::Keep); });
    connect(m_rect, &TzubStandardShape::doubleClicked, this, [this] { PreviewRectToScript(TRectWriteMode::Switch); });

    auto* nav = new QHBoxLayout;
    nav->setSpacing(1);
    const char* const captions[] = {"|<", "<", ">", ">|"};
    const char* const names[] = {"btnFirst", "btnPrior", "btnNext", "btnLast"};
    for (int k = 0; k < 4; ++k) {
        m_nav[k] = new QPushButton(QString::fromLatin1(captions[k]), this);
        m_nav[k]->setObjectName(QString::fromLatin1(names[k]));
        // Taking no focus, the buttons leave the keyboard where it was, for example in the editor.
        m_nav[k]->setFocusPolicy(Qt::NoFocus);
        nav->addWidget(m_nav[k], 1);
    }
    m_nav[kNavPrior]->setToolTip(QStringLiteral("Right click: back to the first different card"));
    m_nav[kNavNext]->setToolTip(QStringLiteral("Right click: on to the next different card"));
    // clicked is emitted for the left button only; the right click has to be caught in
    // eventFilter.
    m_nav[kNavPrior]->installEventFilter(this);
    m_nav[kNavNext]->installEventFilter(this);
    connect(m_nav[kNavFirst], &QPushButton::clicked, this, &TCardPreview::FirstCard);
    connect(m_nav[kNavPrior], &QPushButton::clicked, this, [this] { StepCards(-1); });
    connect(m_nav[kNavNext], &QPushButton::clicked, this, [this] { StepCards(1); });
    connect(m_nav[kNavLast], &QPushButton::clicked, this, &TCardPreview::LastCard);

    auto* windows = new QHBoxLayout;
    labCard = new QLabel(this);
    labCard->setObjectName(QStringLiteral("labCard"));
    labCard->setMinimumWidth(48);
    labCard->setToolTip(QStringLiteral("Click to type a card number"));
    labCard->installEventFilter(this);
    edCard = new QLineEdit(labCard);
    edCard->setObjectName(QStringLiteral("edCard"));
    edCard->hide();
    edCard->installEventFilter(this);
    const auto toggle = [this](const char* name, const QString& caption) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    btnCardPre = toggle("btnCardPre", QStringLiteral("Card preview"));
    btnCanvasPre = toggle("btnCanvasPre", QStringLiteral("Canv"));
    btnLog = toggle("btnLog", QStringLiteral("Log"));
    windows->addWidget(labCard, 1);
    windows->addWidget(btnCardPre);
    windows->addWidget(btnCanvasPre);
    windows->addWidget(btnLog);

    // The tag and to-do lists; the main window puts them in its tag panel.
    auto* lists = new QTabWidget(this);
    lists->setObjectName(QStringLiteral("tabTagLists"));
    m_lists = lists;
    lbTags = new TTagList(lists);
    lbTodo = new TToDoList(lists);
    lists->addTab(lbTags, QStringLiteral("Tags"));
    lists->addTab(lbTodo, QStringLiteral("To do"));
    lbTags->ShowCard = [this](int card) { ShowCard(card); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnCard, 1);
    layout->addLayout(nav);
    layout->addLayout(windows);

    m_report = std::make_unique<TfrmReport>();
    m_canvas = std::make_unique<TfrmCanvas>();
    m_log = std::make_unique<TfrmLog>();
    // clicked passes the new checked state, which becomes the show argument.
    connect(btnCardPre, &QPushButton::clicked, this, &TCardPreview::SetShowPreview);
    connect(btnCanvasPre, &QPushButton::clicked, this, &TCardPreview::SetShowCanvas);
    connect(btnLog, &QPushButton::clicked, this, &TCardPreview::SetShowLog);
    // A window closed from its own side goes the same way as the button, so the button and the
    // deck's switch follow.
    m_report->OnClosed = [this] { SetShowPreview(false); };
    m_canvas->OnClosed = [this] { SetShowCanvas(false); };
    m_log->OnClosed = [this] { SetShowLog(false); };
    m_report->OnNavigate = [this] { UpdateNavigation(false); };
    // The report hands over card pixels already, so unlike HintAt nothing is converted here.
    m_report->OnHint = [this](int px, int py, const QString& coordinates) {
        if (!m_showCardHint || !HasDeck() || m_deck->CardStore.IsEmpty())
            return QString();
        return CardHintText(*m_deck, EditorLines(), CurrentCard(), px, py, coordinates);
    };
    m_report->OnPointOperation = [this](int px, int py) { FindLineAtPoint(px, py); };
    m_report->OnInsertText = [this](const QString& text) { InsertText(text); };
    m_report->OnDoubleClick = [this] {
        if (BuildOrValidate)
            BuildOrValidate();
    };
    // Looked up at each call, because the owner sets SeedText and ZipProgress after this
    // constructor; copying them here would copy empty functions.
    m_log->SeedText = [this] { return SeedText ? SeedText() : QString(); };
    m_log->ZipProgress = [this](bool show) {
        if (ZipProgress)
            ZipProgress(show);
    };
    UpdateNavigation(false);
}

// Defined here, where the three window classes are complete types, as their unique_ptrs need to
// delete them.
TCardPreview::~TCardPreview() = default;

// A deck whose GuiAttached is off counts as no deck for display and navigation, although m_deck
// still points to it.
bool TCardPreview::HasDeck() const
{
    return m_deck && m_deck->Window.GuiAttached;
}

// Takes null for no deck. Open windows are refreshed by UpdateNavigation; those that the new deck
// wants and that are still hidden are filled by ShowPanel.
void TCardPreview::SetDeck(TDeck* deck)
{
    m_deck = deck;
    lbTags->SetDeck(deck);
    m_report->SetDeck(deck);
    m_log->SetDeck(deck);
    // Has to come before RefreshImage: it resets m_rectLine, and otherwise a change of picture
    // size would make LayoutCard draw the former deck's line again.
    HidePreviewRect();
    RefreshImage();
    UpdateNavigation(true);
    // The windows of this deck as its switches say; another deck's go.
    const bool own = HasDeck();
    // ShowPanel rather than SetShowPreview, because this reads the deck's switches and must not
    // overwrite them. The test of own also protects the access when deck is null.
    ShowPanel(TDeckPanel::Preview, own && deck->Window.ShowPreview);
    ShowPanel(TDeckPanel::Canvas, own && deck->Window.ShowCanvas);
    ShowPanel(TDeckPanel::Log, own && deck->Window.ShowLog);
}

void TCardPreview::SetEditor(QsciScintilla* editor)
{
    m_editor = editor;
    lbTodo->SetEditor(editor);
}

// 0 stands for no deck.
int TCardPreview::CurrentCard() const
{
    return HasDeck() ? m_deck->CardStore.CardNumber() : 0;
}

// A number that cannot be located falls back to the first card. Beyond what the step buttons do,
// this also refreshes the to-do list, the tag list and the canvas, so it suits a changed script or
// a new build.
void TCardPreview::ShowCard(int card)
{
    if (!HasDeck())
        return;
    TDMData& store = m_deck->CardStore;
    if (!store.LocateCard(card))
        store.FirstCard();
    RefreshImage();
    UpdateNavigation(true);
    lbTodo->SetEntries(m_deck->Script().TodoList.ToStringList());
    // The card-tag lines of the last build; not filled while the panel is hidden.
    if (lbTags->isVisible())
        lbTags->SetEntries(m_deck->Run.CardTagListText(m_deck->Script().CardCount).split(QLatin1Char('\n'),
                                                                                           Qt::SkipEmptyParts));
    if (m_canvas->isVisible() && CanvasPicture)
        m_canvas->SetCanvas(CanvasPicture(), m_deck->Script().Oversample, m_deck->Script().Dpi);
}

void TCardPreview::RefreshImage()
{
    // Kept at full size: LayoutCard takes the proportions from it and a left click copies it to
    // the clipboard, while the label only scales its own pixmap.
    m_shown = HasDeck() ? m_deck->CardStore.CurrentImage() : QImage();
    if (m_shown.isNull())
        dbiCard->clear();
    else
        dbiCard->setPixmap(QPixmap::fromImage(m_shown));
    LayoutCard();
}

void TCardPreview::LayoutCard()
{
    // The largest size with the card's proportions, centred in the panel.
    const QSize area = pnCard->size();
    // A card of 750 x 1050 in a panel of 300 x 400 becomes 285 x 400 and starts at x = 7, y = 0.
    // Without a picture the label shrinks to nothing.
    QSize size = m_shown.isNull() ? QSize(0, 0) : m_shown.size().scaled(area, Qt::KeepAspectRatio);
    const QSize old = dbiCard->size();
    dbiCard->setGeometry((area.width() - size.width()) / 2, (area.height() - size.height()) / 2, size.width(),
                         size.height());
    // The rectangle was placed in pixels of the old size, so it is worked out again from its
    // editor line.
    if (old != dbiCard->size() && m_rectLine >= 0)
        ShowPreviewRect(m_rectLine);
}

// With refreshPreview false the report window is left alone; its own OnNavigate hook calls it that
// way, so that the report is not refreshed from inside its own navigation.
void TCardPreview::UpdateNavigation(bool refreshPreview)
{
    const bool empty = !HasDeck() || m_deck->CardStore.IsEmpty();
    const TNavigationState state = NavigationState(HasDeck() ? &m_deck->CardStore : nullptr);
    m_nav[kNavFirst]->setEnabled(!state.AtFirst);
    m_nav[kNavPrior]->setEnabled(!state.AtFirst);
    m_nav[kNavNext]->setEnabled(!state.AtLast);
    m_nav[kNavLast]->setEnabled(!state.AtLast);
    labCard->setText(empty ? QString() : QString::number(CurrentCard()));
    if (refreshPreview && m_report->isVisible())
        m_report->RefreshCard();
    if (m_log->isVisible()) {
        if (HasDeck())
            m_log->TakeTextsFrom(*m_deck);
        m_log->RefreshMemos();
    }
    // Reported only while there is a card, so listeners do not get the 0 of a missing deck.
    if (CardShown && !empty)
        CardShown(CurrentCard());
}

void TCardPreview::FirstCard()
{
    if (!HasDeck())
        return;
    m_deck->CardStore.FirstCard();
    RefreshImage();
    UpdateNavigation(true);
}

void TCardPreview::LastCard()
{
    if (!HasDeck())
        return;
    m_deck->CardStore.LastCard();
    RefreshImage();
    UpdateNavigation(true);
}

// Negative counts go back. The arrow keys pass 1 and the page keys 10.
void TCardPreview::StepCards(int count)
{
    if (!HasDeck())
        return;
    StepStore(m_deck->CardStore, count);
    RefreshImage();
    UpdateNavigation(true);
}

void TCardPreview::SkipIdentical(bool forward)
{
    if (!HasDeck())
        return;
    SkipIdenticalCards(m_deck->CardStore, forward);
    RefreshImage();
    UpdateNavigation(true);
}

// Text that is not a whole number is ignored, an empty field included. In a deck of 54 cards, 99
// goes to card 54 and 0 to card 1. The inner max keeps the upper bound at 1 or more when there are
// no cards, because std::clamp needs its bounds in order.
void TCardPreview::GoToTypedCard(const QString& text)
{
    bool ok = false;
    const int typed = text.trimmed().toInt(&ok);
    if (!ok || !HasDeck())
        return;
    ShowCard(std::clamp(typed, 1, std::max(1, m_deck->Script().CardCount)));
}

// Reads m_deck unchecked, so callers test HasDeck first.
QPoint TCardPreview::CardPixelOf(const QPoint& point) const
{
    const TDeckScript& script = m_deck->Script();
    return QPoint(ImageToCardPixel(point.x(), dbiCard->width(), script.OversampledCardWidth()),
                  ImageToCardPixel(point.y(), dbiCard->height(), script.OversampledCardHeight()));
}

// Counts from 0, and gives 0 without an editor.
int TCardPreview::EditorCaretLine() const
{
    int line = 0;
    int index = 0;
    if (m_editor)
        m_editor->getCursorPosition(&line, &index);
    return line;
}

// Carriage returns are dropped before the split, so lines compare equal whatever the line ends,
// and the list index is the editor's line number counted from 0.
QStringList TCardPreview::EditorLines() const
{
    if (!m_editor)
        return {};
    QString text = m_editor->text();
    text.remove(QLatin1Char('\r'));
    return text.split(QLatin1Char('\n'));
}

int TCardPreview::FindLineAtPoint(int px, int py)
{
    if (!HasDeck() || !m_editor)
        return -1;
    // The leading :: picks the free function; without it the name would find this member. A
    // negative result leaves the caret and the focus alone.
    const int line = ::FindLineAtPoint(*m_deck, EditorLines(), EditorCaretLine(), CurrentCard(), px, py);
    if (line >= 0) {
        m_editor->setFocus();
        m_editor->setCursorPosition(line, 0);
    }
    return line;
}

void TCardPreview::InsertText(const QString& text)
{
    if (!m_editor)
        return;
    // Straight into the editor's selection: the caret ends after the text.
    m_editor->replaceSelectedText(text);
    m_editor->setFocus();
}

QString TCardPreview::HintAt(const QPoint& point, Qt::KeyboardModifiers modifiers)
{
    // A label of width 0 shows no picture, so there is no point on it to convert.
    if (!m_showCardHint || !HasDeck() || m_deck->CardStore.IsEmpty() || dbiCard->width() <= 0)
        return QString();
    const QString coordinates = CardPointText(m_deck->Script(), point.x(), point.y(), dbiCard->width(),
                                              dbiCard->height(), modifiers & Qt::ShiftModifier);
    const QPoint pixel = CardPixelOf(point);
    return CardHintText(*m_deck, EditorLines(), CurrentCard(), pixel.x(), pixel.y(), coordinates);
}

// The left button looks up a line with Ctrl or inserts the point's coordinates with Alt, the
// middle button empties the card store, and the right button builds, with Ctrl after moving the
// caret.
void TCardPreview::ClickCard(const QPoint& point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (!HasDeck())
        return;
    if (button == Qt::LeftButton) {
        if (modifiers & Qt::ControlModifier) {
            const QPoint pixel = CardPixelOf(point);
            FindLineAtPoint(pixel.x(), pixel.y());
        } else if (modifiers & Qt::AltModifier) {
            InsertText(CardPointText(m_deck->Script(), point.x(), point.y(), dbiCard->width(), dbiCard->height(),
                                     modifiers & Qt::ShiftModifier));
        }
        // Reached by plain and modified left clicks alike, so Ctrl and Alt clicks put the picture
        // on the clipboard too.
        if (!m_shown.isNull())
            QGuiApplication::clipboard()->setImage(m_shown);
    } else if (button == Qt::MiddleButton) {
        m_deck->CardStore.Clear();
        m_canvas->RecreateCanvasBitmap();
        RefreshImage();
        UpdateNavigation(true);
    } else if (button == Qt::RightButton) {
        // A build under way finishes first: no second build starts inside it.
        if (m_deck->Run.Building)
            return;
        if ((modifiers & Qt::ControlModifier) && m_editor) {
            int line = EditorCaretLine();
            const int last = m_editor->lines() - 1;
            const auto skipped = [this](int at) {
                const QString text = m_editor->text(at).trimmed();
                return text.isEmpty() || m_deck->Script().IsCommentLine(text);
            };
            while (line < last && skipped(line))
                ++line;
            m_editor->setCursorPosition(line, 0);
        }
        if (BuildCard)
            BuildCard();
    }
}

void TCardPreview::ShowPreviewRect(int line)
{
    // Hiding first means that each early return below leaves no rectangle and m_rectLine at -1.
    HidePreviewRect();
    if (!m_showPreviewRect || !HasDeck() || !m_editor || !dbiCard->isVisible() || m_shown.isNull())
        return;
    // value gives an empty string for a line outside the text, so a stale number does no harm.
    const QString text = EditorLines().value(line);
    const int xIndex = PreviewRectXIndex(text);
    if (xIndex < 0)
        return;
    const QRect place = PreviewRectOnImage(*m_deck, text, xIndex, dbiCard->width(), dbiCard->height());
    if (place.isNull())
        return;
    // Line, text and x index are kept together, because PreviewRectToScript later rewrites the
    // line from them and not from the editor.
    m_rectXIndex = xIndex;
    m_rectLine = line;
    m_rectText = text;
    m_rect->SetBounds(place.left(), place.top(), place.width(), place.height());
    m_rect->SetSelected(true);
    m_rect->show();
    m_rect->raise();
}

void TCardPreview::HidePreviewRect()
{
    m_rect->hide();
    m_rectLine = -1;
    m_rectXIndex = -1;
}

bool TCardPreview::PreviewRectVisible() const
{
    // isHidden, not isVisible: the rectangle still counts as shown while a parent widget is
    // hidden.
    return !m_rect->isHidden();
}

void TCardPreview::ReplaceEditorLine(int line, const QString& text)
{
    const QString old = m_editor->text(line);
    // The editor's text includes the line end. It is left out of the selection, as replacing it
    // too would join the line to the next one.
    int end = int(old.size());
    while (end > 0 && (old[end - 1] == QLatin1Char('\n') || old[end - 1] == QLatin1Char('\r')))
        --end;
    // QScintilla counts a line's index in bytes of UTF-8.
    m_editor->setSelection(line, 0, line, int(old.left(end).toUtf8().size()));
    m_editor->replaceSelectedText(text);
}

void TCardPreview::PreviewRectToScript(TRectWriteMode mode)
{
    if (!PreviewRectVisible() || !HasDeck() || !m_editor || m_rectLine < 0)
        return;
    const QString written = PreviewRectToLine(m_deck->Script(), m_deck->Run, m_rectText, m_rectXIndex,
                                              m_rect->geometry(), dbiCard->width(), dbiCard->height(), mode);
    // Editing the line moves the caret, and the main window's caret connection then calls
    // ShowPreviewRect, which resets m_rectLine. The local copy carries the number through the edit
    // and is put back at the end.
    const int line = m_rectLine;
    m_rectText = written;
    ReplaceEditorLine(line, written);
    m_editor->setCursorPosition(line, 0);
    m_rectLine = line;
}

void TCardPreview::MovePreviewRect(int dx, int dy)
{
    // The rectangle stays on the card.
    if (!PreviewRectVisible() || !m_rect->CanMoveBy(dx, dy))
        return;
    const QRect place = m_rect->geometry();
    m_rect->SetBounds(place.left() + dx, place.top() + dy, place.width(), place.height());
    // Written to the script at once, so the line and the rectangle agree after each step.
    PreviewRectToScript(TRectWriteMode::Keep);
}

void TCardPreview::SizePreviewRect(int dw, int dh)
{
    if (!PreviewRectVisible())
        return;
    const QRect place = m_rect->geometry();
    // The top left corner stays in place; only the right and bottom edges move.
    m_rect->SetBounds(place.left(), place.top(), place.width() + dw, place.height() + dh);
    PreviewRectToScript(TRectWriteMode::Keep);
}

void TCardPreview::HighlightCurrent()
{
    if (!HasDeck() || !m_editor)
        return;
    // Stops before the highlight is touched when the script does not validate. Without the hook it
    // goes on unvalidated.
    if (EnsureValidated && !EnsureValidated())
        return;
    // The caret line counts from 0 and the script's lines from 1, so the first line is passed as
    // 1.
    m_highlight = ToggledHighlightKey(m_deck->Script(), EditorCaretLine() + 1, m_highlight);
    m_editor->update();
    if (BuildCard && !m_deck->Run.Building)
        BuildCard();
}

void TCardPreview::SetShowPreview(bool show)
{
    // Stored in the deck, so SetDeck can bring the window back when this deck is shown again. The
    // button, the double click and the window's own closing all come through here.
    if (m_deck)
        m_deck->Window.ShowPreview = show;
    ShowPanel(TDeckPanel::Preview, show);
}

void TCardPreview::SetShowCanvas(bool show)
{
    if (m_deck)
        m_deck->Window.ShowCanvas = show;
    ShowPanel(TDeckPanel::Canvas, show);
}

void TCardPreview::SetShowLog(bool show)
{
    if (m_deck)
        m_deck->Window.ShowLog = show;
    ShowPanel(TDeckPanel::Log, show);
}

void TCardPreview::ShowPanel(TDeckPanel panel, bool show)
{
    QPushButton* button = panel == TDeckPanel::Preview ? btnCardPre : panel == TDeckPanel::Canvas ? btnCanvasPre : btnLog;
    QWidget* window = panel == TDeckPanel::Preview ? static_cast<QWidget*>(m_report.get())
        : panel == TDeckPanel::Canvas              ? static_cast<QWidget*>(m_canvas.get())
                                                   : static_cast<QWidget*>(m_log.get());
    // setChecked does not emit clicked, so this does not lead back into the SetShow methods.
    button->setChecked(show);
    if (!show) {
        window->hide();
        return;
    }
    if (window->isVisible())
        return;
    // Updates skip hidden windows, so a window has to be filled when it opens.
    switch (panel) {
    case TDeckPanel::Preview:
        m_report->show();
        m_report->RefreshCard();
        break;
    case TDeckPanel::Canvas:
        if (CanvasPicture && HasDeck())
            m_canvas->SetCanvas(CanvasPicture(), m_deck->Script().Oversample, m_deck->Script().Dpi);
        m_canvas->show();
        break;
    case TDeckPanel::Log:
        if (HasDeck())
            m_log->TakeTextsFrom(*m_deck);
        m_log->show();
        break;
    }
}

bool TCardPreview::PanelShown(TDeckPanel panel) const
{
    // Reads the button, which ShowPanel sets on each call, rather than asking the window.
    const QPushButton* button = panel == TDeckPanel::Preview ? btnCardPre
        : panel == TDeckPanel::Canvas                        ? btnCanvasPre
                                                             : btnLog;
    return button->isChecked();
}

void TCardPreview::ShowInspectionTexts(const TInspectionTexts& texts)
{
    // Kept even while the log is hidden; ShowPanel and UpdateNavigation bring the memos up to date
    // later.
    m_log->SetTexts(texts);
    if (m_log->isVisible())
        m_log->RefreshMemos();
}

void TCardPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutCard();
}

// Returning true keeps an event from the watched widget. Branches without a return fall through to
// the base class, so the widget still gets its normal handling.
bool TCardPreview::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == pnCard && type == QEvent::Resize) {
        LayoutCard();
    } else if (watched == dbiCard) {
        if (type == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            ClickCard(mouse->position().toPoint(), mouse->button(), mouse->modifiers());
        } else if (type == QEvent::MouseButtonDblClick) {
            // Qt sends press, release, double click, release, so ClickCard runs on both releases
            // around this switch.
            SetShowPreview(!btnCardPre->isChecked());
        } else if (type == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QString hint = HintAt(mouse->position().toPoint(), mouse->modifiers());
            dbiCard->setToolTip(hint);
            // Shown at once, so the hint follows the pointer instead of waiting for the tooltip
            // delay.
            if (!hint.isEmpty())
                QToolTip::showText(mouse->globalPosition().toPoint(), hint, dbiCard);
        } else if (type == QEvent::KeyRelease) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Left: StepCards(-1); return true;
            case Qt::Key_Right: StepCards(1); return true;
            case Qt::Key_PageUp: StepCards(-10); return true;
            case Qt::Key_PageDown: StepCards(10); return true;
            case Qt::Key_Home: FirstCard(); return true;
            case Qt::Key_End: LastCard(); return true;
            default: break;
            }
        } else if (type == QEvent::Wheel) {
            // The wheel over the card pages through the cards and gives the
            // card the keyboard, so the arrow keys go on from there.
            if (HasDeck() && !m_deck->CardStore.IsEmpty()) {
                dbiCard->setFocus(Qt::MouseFocusReason);
                // Turning the wheel towards the user gives a negative delta and goes on by one
                // card; turning it away goes back by one. The size of the turn does not count.
                StepCards(static_cast<QWheelEvent*>(event)->angleDelta().y() <= 0 ? 1 : -1);
                return true;
            }
        }
    } else if ((watched == m_nav[kNavPrior] || watched == m_nav[kNavNext]) && type == QEvent::MouseButtonPress
               && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        SkipIdentical(watched == m_nav[kNavNext]);
        return true;
    } else if (watched == labCard && type == QEvent::MouseButtonRelease) {
        // The field is laid over the label and starts with the number shown, all selected, so
        // typing replaces it.
        edCard->setGeometry(labCard->rect());
        edCard->setText(labCard->text());
        edCard->show();
        edCard->setFocus();
        edCard->selectAll();
    } else if (watched == edCard) {
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_editor) {
                // Enter only moves the focus. The FocusOut this causes hides the field and jumps
                // to the card, so Enter and clicking elsewhere share one path and the jump happens
                // once.
                m_editor->setFocus();
                return true;
            }
        } else if (type == QEvent::FocusOut) {
            edCard->hide();
            GoToTypedCard(edCard->text());
        }
    }
    return QWidget::eventFilter(watched, event);
}
