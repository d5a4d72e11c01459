/*
 * Shows the current card of a deck's store and turns buttons, keys, wheel and mouse into moves
 * through the store or calls to the hooks. A move first changes the position in CardStore; Moved
 * then fetches the new picture, enables the buttons to suit and tells the main window through
 * OnNavigate. RefreshCard does the same without the call, for changes that come from elsewhere.
 * The window keeps no position of its own, and Attached guards the paths that reach into the deck.
 */
#include "app/preview/TfrmReport.h"

#include "app/FormPlacementIO.h"
#include "deck/TDeck.h"
#include "platform/IniAccess.h"
#include "run/CardPreviewLookup.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

TfrmReport::TfrmReport(QWidget* parent) : TZoomView(parent)
{
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("Card preview"));
    resize(800, 600);
    pnBottom = new QWidget(this);
    pnBottom->setFixedHeight(32);
    auto* buttons = new QHBoxLayout(pnBottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    const auto button = [&](const char* name, const char* caption) {
        auto* created = new QPushButton(QString::fromLatin1(caption), pnBottom);
        created->setObjectName(QString::fromLatin1(name));
        // The buttons take no focus, so that the arrow keys reach keyReleaseEvent instead of
        // moving the focus between them.
        created->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(created, 1);
        return created;
    };
    btnFirst = button("btnFirst", "|<");
    btnPrior = button("btnPrior", "<");
    btnNext = button("btnNext", ">");
    btnLast = button("btnLast", ">|");
    // Relies on TZoomView having set a vertical box layout; the cast is unchecked, so a change of
    // layout there must be followed here.
    static_cast<QVBoxLayout*>(layout())->addWidget(pnBottom);
    connect(btnFirst, &QPushButton::clicked, this, &TfrmReport::FirstCard);
    connect(btnPrior, &QPushButton::clicked, this, [this] { StepCards(-1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { StepCards(1); });
    connect(btnLast, &QPushButton::clicked, this, &TfrmReport::LastCard);
    connect(&SaveButton(), &QPushButton::clicked, this, [this] {
        // The DPI is read from the script at the click, so a changed resolution counts at once.
        if (Attached())
            SavePictureAs(m_deck->Script().Dpi);
    });

    SetStretch(IniReadBool(QStringLiteral("main"), QStringLiteral("preview_stretch"), false));
    LoadFormPlacement(*this, QStringLiteral("form_rep"), 800, 600, false);
    UpdateNavigation(false);
}

TfrmReport::~TfrmReport()
{
    if (!m_place.EverShown())
        return;
    IniWriteBool(QStringLiteral("main"), QStringLiteral("preview_stretch"), Stretch());
    SaveFormPlacement(*this, QStringLiteral("form_rep"));
}

bool TfrmReport::Attached() const
{
    // A deck pointer alone is not enough: the deck must also have its GUI attached before its
    // store or script is used here.
    return m_deck && m_deck->Window.GuiAttached;
}

void TfrmReport::SetDeck(TDeck* deck)
{
    m_deck = deck;
    RefreshCard();
}

void TfrmReport::RefreshCard()
{
    // Without an attached deck a null image clears the view. The factor 1 makes the size at zoom 1
    // equal to the picture's own pixels.
    SetPicture(Attached() ? m_deck->CardStore.CurrentImage() : QImage(), 1);
    UpdateNavigation(false);
}

void TfrmReport::UpdateNavigation(bool refreshMain)
{
    // A null store stands for no deck, which lets the buttons be set without a separate branch.
    const TNavigationState state = NavigationState(Attached() ? &m_deck->CardStore : nullptr);
    btnFirst->setEnabled(!state.AtFirst);
    btnPrior->setEnabled(!state.AtFirst);
    btnNext->setEnabled(!state.AtLast);
    btnLast->setEnabled(!state.AtLast);
    if (refreshMain && OnNavigate)
        OnNavigate();
}

// The common end of the moves. It uses m_deck unchecked, so callers test Attached first.
void TfrmReport::Moved()
{
    SetPicture(m_deck->CardStore.CurrentImage(), 1);
    UpdateNavigation(true);
}

void TfrmReport::FirstCard()
{
    if (!Attached())
        return;
    m_deck->CardStore.FirstCard();
    Moved();
}

void TfrmReport::LastCard()
{
    if (!Attached())
        return;
    m_deck->CardStore.LastCard();
    Moved();
}

void TfrmReport::StepCards(int count)
{
    if (!Attached())
        return;
    StepStore(m_deck->CardStore, count);
    Moved();
}

void TfrmReport::UpdateCaption()
{
    const QSize base = BaseSize();
    QString caption = QStringLiteral("Card %1 x %2").arg(base.width()).arg(base.height());
    const QSize shown = Image().size();
    // The shown size is added only when the picture is scaled to another size: a card of 800 x 600
    // shown at twice that reads "Card 800 x 600 (1600 x 1200)".
    if (Image().hasScaledContents() && shown != base)
        caption += QStringLiteral(" (%1 x %2)").arg(shown.width()).arg(shown.height());
    setWindowTitle(caption);
}

QPoint TfrmReport::CardPixel(const QPointF& point) const
{
    // The image control's current size goes into the conversion, so the result follows zoom and
    // stretch. The deck must be attached.
    const TDeckScript& script = m_deck->Script();
    return QPoint(ImageToCardPixel(point.x(), Image().width(), script.OversampledCardWidth()),
                  ImageToCardPixel(point.y(), Image().height(), script.OversampledCardHeight()));
}

QString TfrmReport::PointText(const QPointF& point, bool percent) const
{
    return CardPointText(m_deck->Script(), point.x(), point.y(), Image().width(), Image().height(), percent);
}

void TfrmReport::ImageMouseMove(QMouseEvent* event)
{
    // A control without width or height has no card pixel to map to, and calling an empty hook
    // would throw.
    if (!Attached() || Image().width() <= 0 || Image().height() <= 0 || !OnHint)
        return;
    const QPoint pixel = CardPixel(event->position());
    // Shift asks for the coordinates in percent, here as in the Alt+click text.
    const QString hint = OnHint(pixel.x(), pixel.y(), PointText(event->position(), event->modifiers() & Qt::ShiftModifier));
    // Set even when empty, so that the hint of the previous point does not linger; showText then
    // shows a new one at once, without the usual hover delay.
    Image().setToolTip(hint);
    if (!hint.isEmpty())
        QToolTip::showText(event->globalPosition().toPoint(), hint, &Image());
}

void TfrmReport::ImageMouseRelease(QMouseEvent* event)
{
    if (!Attached() || event->button() != Qt::LeftButton)
        return;
    // Ctrl comes before Alt when both are held, unless its hook is not set. A click without either
    // key does nothing here.
    if ((event->modifiers() & Qt::ControlModifier) && OnPointOperation) {
        const QPoint pixel = CardPixel(event->position());
        OnPointOperation(pixel.x(), pixel.y());
    } else if ((event->modifiers() & Qt::AltModifier) && OnInsertText) {
        OnInsertText(PointText(event->position(), event->modifiers() & Qt::ShiftModifier));
    }
}

void TfrmReport::ImageDoubleClick(QMouseEvent*)
{
    if (Attached() && OnDoubleClick)
        OnDoubleClick();
}

void TfrmReport::keyReleaseEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left: StepCards(-1); break;
    case Qt::Key_Right: StepCards(1); break;
    case Qt::Key_PageUp: StepCards(-10); break;
    case Qt::Key_PageDown: StepCards(10); break;
    case Qt::Key_Home: FirstCard(); break;
    case Qt::Key_End: LastCard(); break;
    case Qt::Key_Up: SetZoom(Zoom() + 1); break;
    case Qt::Key_Down: SetZoom(Zoom() - 1); break;
    // Returns without accepting, so the base class decides about other keys.
    default: TZoomView::keyReleaseEvent(event); return;
    }
    event->accept();
}

// One event moves one card whatever its size: a delta of -240 steps as far as -120.
void TfrmReport::wheelEvent(QWheelEvent* event)
{
    // Towards the user: the next card.
    StepCards(event->angleDelta().y() <= 0 ? 1 : -1);
    event->accept();
}

void TfrmReport::closeEvent(QCloseEvent* event)
{
    TZoomView::closeEvent(event);
    if (Attached() && OnClosed)
        OnClosed();
}

void TfrmReport::showEvent(QShowEvent* event)
{
    TZoomView::showEvent(event);
    m_place.Shown(*this);
    RefreshCard();
}

void TfrmReport::hideEvent(QHideEvent* event)
{
    m_place.Hidden(*this);
    TZoomView::hideEvent(event);
}

void TfrmReport::resizeEvent(QResizeEvent* event)
{
    TZoomView::resizeEvent(event);
}
