/*
 * Shows cards as a sorted grid of captioned pictures and keeps the one double-clicked. The caption
 * is the only place where an item holds its card number: AddCard writes it and ItemDoubleClicked
 * reads it back. SetIconSize has to come before AddCard, which draws each picture at the size set
 * by then.
 */
#include "table/ui/TfrmCardList.h"

#include "table/TTableObject.h"
#include "toolkit/NumberRead.h"
#include "toolkit/TextOps.h"

#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

TfrmCardList::TfrmCardList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCardList"));
    setWindowTitle(QStringLiteral("Select a card"));
    resize(600, 400);
    lvCards = new QListWidget(this);
    lvCards->setObjectName(QStringLiteral("lvCards"));
    lvCards->setViewMode(QListView::IconMode);
    lvCards->setResizeMode(QListView::Adjust);
    lvCards->setMovement(QListView::Static);
    lvCards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorts by caption as text, so the zero padding matters: "Card 02" comes before "Card 10",
    // while "Card 2" would come after it.
    lvCards->setSortingEnabled(true);
    lvCards->setSpacing(6);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lvCards);
    connect(lvCards, &QListWidget::itemDoubleClicked, this, &TfrmCardList::ItemDoubleClicked);
}

TfrmCardList::~TfrmCardList() = default;

void TfrmCardList::SetIconSize(const QSize& size)
{
    lvCards->setIconSize(size);
    lvCards->setGridSize(size + QSize(16, 32));
}

void TfrmCardList::AddCard(const QImage& picture, int card, int width)
{
    QPixmap icon(lvCards->iconSize());
    icon.fill(Qt::white);
    {
        // The inner block ends the painter before the pixmap is made into an icon.
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // The picture is stretched to the icon without keeping its proportions; the caller's icon
        // size has to match them.
        painter.drawImage(QRect(QPoint(0, 0), icon.size()), picture);
    }
    auto* item = new QListWidgetItem(QIcon(icon),
                                     QStringLiteral("Card ") + PadLeft(QString::number(card), width, QLatin1Char('0')));
    lvCards->addItem(item);
}

void TfrmCardList::showEvent(QShowEvent* event)
{
    setWindowTitle(QStringLiteral("Select a card (") + QString::number(lvCards->count()) + QLatin1Char(')'));
    QDialog::showEvent(event);
}

void TfrmCardList::ItemDoubleClicked(QListWidgetItem* item)
{
    int card = 0;
    // Skips the five characters of "Card ", so "Card 007" gives 7. Text that is no number leaves
    // the window open.
    if (!item || !TryStrToInt(item->text().mid(5), card))
        return;
    m_selection = CardKey(card);
    accept();
}
