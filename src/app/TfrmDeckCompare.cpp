/*
 * Lays out the columns of a deck comparison by hand on a canvas inside a scroll area. AddView
 * appends a column to m_views; its buttons call Navigate with the column's index, which moves the
 * store or stores and then redraws the columns through Refresh. Zooming goes column by column
 * through LayoutColumn, which also shifts the columns to the right. The stores belong to the
 * caller and must live as long as their columns, since every refresh reads them again.
 */
#include "app/TfrmDeckCompare.h"

#include "store/TDMData.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kColumnWidth = 200;
constexpr int kNumberHeight = 17;
constexpr int kNavigatorHeight = 30;
constexpr double kZoomFactor = 1.1;

struct TMoveButton {
    TfrmDeckCompare::TMove Move;
    const char* Text;
    const char* Tip;
};
// In the order of TMove's values: AddView creates the buttons in this order and Button uses the
// value as an index into them.
constexpr TMoveButton kMoveButtons[] = {
    {TfrmDeckCompare::TMove::First, "|<", "First"},
    {TfrmDeckCompare::TMove::Prior, "<", "Prior"},
    {TfrmDeckCompare::TMove::Next, ">", "Next"},
    {TfrmDeckCompare::TMove::Last, ">|", "Last"},
};

void MoveStore(TDMData& store, TfrmDeckCompare::TMove move)
{
    switch (move) {
    case TfrmDeckCompare::TMove::First: store.FirstCard(); break;
    case TfrmDeckCompare::TMove::Prior: store.PriorCard(); break;
    case TfrmDeckCompare::TMove::Next: store.NextCard(); break;
    case TfrmDeckCompare::TMove::Last: store.LastCard(); break;
    }
}

} // namespace

TfrmDeckCompare::TfrmDeckCompare(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Compare decks"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(842, 616);
    auto* layout = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    // Made without a parent because setWidget hands it to the scroll area. The area does not
    // resize it, so AddView, Zoom and ClearViews set its size themselves.
    m_canvas = new QWidget();
    scroll->setWidget(m_canvas);
    layout->addWidget(scroll, 1);
    auto* bar = new QHBoxLayout();
    m_linked = new QCheckBox(QStringLiteral("Linked"), this);
    m_linked->setChecked(true);
    auto* plus = new QPushButton(QStringLiteral("+"), this);
    plus->setObjectName(QStringLiteral("btnPlus"));
    auto* minus = new QPushButton(QStringLiteral("-"), this);
    minus->setObjectName(QStringLiteral("btnMinus"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    // Enter does not zoom.
    plus->setAutoDefault(false);
    minus->setAutoDefault(false);
    bar->addWidget(m_linked);
    bar->addStretch(1);
    bar->addWidget(plus);
    bar->addWidget(minus);
    bar->addWidget(close);
    layout->addLayout(bar);
    connect(plus, &QPushButton::clicked, this, &TfrmDeckCompare::ZoomIn);
    connect(minus, &QPushButton::clicked, this, &TfrmDeckCompare::ZoomOut);
    connect(close, &QPushButton::clicked, this, &TfrmDeckCompare::reject);
}

TfrmDeckCompare::~TfrmDeckCompare()
{
    ClearViews();
}

void TfrmDeckCompare::AddView(TDMData& store, double heightToWidth)
{
    const int column = ViewCount();
    const int left = column * kColumnWidth;
    // A ratio of 1.4 gives a picture 280 pixels high; with 17 for the number and 30 for the
    // buttons the column is 327 high.
    const int height = int(std::lround(heightToWidth * kColumnWidth));
    TDeckView view;
    view.Store = &store;
    view.Picture = new QLabel(m_canvas);
    view.Picture->setScaledContents(true);
    view.Picture->setGeometry(left, 0, kColumnWidth, height);
    view.Number = new QLabel(m_canvas);
    view.Number->setAlignment(Qt::AlignCenter);
    view.Number->setGeometry(left, height, kColumnWidth, kNumberHeight);
    view.Navigator = new QWidget(m_canvas);
    view.Navigator->setGeometry(left, height + kNumberHeight, kColumnWidth, kNavigatorHeight);
    auto* buttons = new QHBoxLayout(view.Navigator);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    for (const TMoveButton& entry : kMoveButtons) {
        auto* button = new QToolButton(view.Navigator);
        button->setText(QLatin1String(entry.Text));
        button->setToolTip(QLatin1String(entry.Tip));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        const TMove move = entry.Move;
        // The index stays right for as long as the button lives: columns are only appended, and
        // ClearViews removes them all together with their buttons.
        connect(button, &QToolButton::clicked, this, [this, column, move] { Navigate(column, move); });
        buttons->addWidget(button);
    }
    // Qt keeps a child added to a visible parent hidden until it is shown, and a column may be
    // added while the dialog is open.
    for (QWidget* widget : {static_cast<QWidget*>(view.Picture), static_cast<QWidget*>(view.Number), view.Navigator})
        widget->show();
    m_views.push_back(view);
    Refresh(view);
    // The qMax keeps room for a taller column added earlier.
    m_canvas->resize(left + kColumnWidth, qMax(m_canvas->height(), height + kNumberHeight + kNavigatorHeight));
}

void TfrmDeckCompare::ClearViews()
{
    while (!m_views.empty()) {
        const TDeckView& view = m_views.back();
        delete view.Navigator;
        delete view.Number;
        delete view.Picture;
        m_views.pop_back();
    }
    m_canvas->resize(0, 0);
}

QToolButton* TfrmDeckCompare::Button(int column, TMove move) const
{
    const QList<QToolButton*> buttons = m_views[size_t(column)].Navigator->findChildren<QToolButton*>();
    return buttons.value(int(move));
}

bool TfrmDeckCompare::Linked() const
{
    return m_linked->isChecked();
}

void TfrmDeckCompare::SetLinked(bool linked)
{
    m_linked->setChecked(linked);
}

void TfrmDeckCompare::Navigate(int column, TMove move)
{
    if (column < 0 || column >= ViewCount())
        return;
    MoveStore(*m_views[size_t(column)].Store, move);
    if (Linked()) {
        for (int other = 0; other < ViewCount(); ++other) {
            // Two columns of one store move it once.
            if (other != column && m_views[size_t(other)].Store != m_views[size_t(column)].Store)
                MoveStore(*m_views[size_t(other)].Store, move);
        }
    }
    // Every column, also with "Linked" off, since another one may show the store that moved.
    for (const TDeckView& view : m_views)
        Refresh(view);
}

void TfrmDeckCompare::Refresh(const TDeckView& view) const
{
    const QImage picture = view.Store->CurrentImage();
    // Without the clearing, a store that gives no picture would leave the previous card's on show.
    if (picture.isNull())
        view.Picture->clear();
    else
        view.Picture->setPixmap(QPixmap::fromImage(picture));
    const int number = view.Store->CardNumber();
    view.Number->setText(number > 0 ? QString::number(number) : QString());
}

// Columns up to this one keep their place; the later ones start where the widths before them end.
// With three columns of 200, widening the first to 220 puts the second at 220 and the third at
// 420.
void TfrmDeckCompare::LayoutColumn(int column, int width, int height)
{
    TDeckView& view = m_views[size_t(column)];
    const int left = view.Picture->x();
    view.Picture->setGeometry(left, 0, width, height);
    view.Number->setGeometry(left, height, width, kNumberHeight);
    view.Navigator->setGeometry(left, height + kNumberHeight, width, kNavigatorHeight);
    int next = 0;
    for (int i = 0; i < ViewCount(); ++i) {
        TDeckView& moved = m_views[size_t(i)];
        if (i > column) {
            moved.Picture->move(next, moved.Picture->y());
            moved.Number->move(next, moved.Number->y());
            moved.Navigator->move(next, moved.Navigator->y());
        }
        next += moved.Picture->width();
    }
}

// Works from the sizes on screen, so steps add up: a width of 200 becomes 220, then 242, and one
// step back gives 220 again. Each size is rounded to whole pixels.
void TfrmDeckCompare::Zoom(double factor, bool multiply)
{
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < ViewCount(); ++i) {
        const QLabel* picture = m_views[size_t(i)].Picture;
        const double width = multiply ? picture->width() * factor : picture->width() / factor;
        const double height = multiply ? picture->height() * factor : picture->height() / factor;
        LayoutColumn(i, int(std::lround(width)), int(std::lround(height)));
        // LayoutColumn has already resized the picture, so the canvas size is summed from the new
        // widths and heights.
        right += picture->width();
        bottom = qMax(bottom, picture->height() + kNumberHeight + kNavigatorHeight);
    }
    m_canvas->resize(right, bottom);
}

void TfrmDeckCompare::ZoomIn()
{
    Zoom(kZoomFactor, true);
}

void TfrmDeckCompare::ZoomOut()
{
    Zoom(kZoomFactor, false);
}

void TfrmDeckCompare::reject()
{
    // Hides the dialog without destroying it before the callback runs, so the callback may clear
    // the columns and the window can be shown again later.
    QDialog::reject();
    if (m_onClosed)
        m_onClosed();
}
