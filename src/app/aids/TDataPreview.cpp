/*
 * Shows data about the caret line in three panes of a splitter: a check list of flags, a picture
 * and a memo. The memo and the picture take turns, each hiding the other, while ShowFlags runs the
 * list separately. Filling the list makes Qt emit itemChanged, so m_filling marks changes made by
 * code. A tick from outside goes through ItemChanged, which sorts the list again and emits the
 * letters.
 */
#include "app/aids/TDataPreview.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>

TDataPreview::TDataPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnDataPreview"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(m_splitter);
    // Panes join the splitter in the order they are made: list 0, picture 1, memo 2. TEditingAids
    // sets and reads their widths by these indexes.
    clbPreview = new QListWidget(m_splitter);
    clbPreview->setObjectName(QStringLiteral("clbPreview"));
    imgPreview = new QLabel(m_splitter);
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    imgPreview->setAlignment(Qt::AlignCenter);
    imgPreview->setMinimumSize(16, 16);
    imgPreview->setToolTip(QStringLiteral("Click to copy the picture"));
    memPreview = new QPlainTextEdit(m_splitter);
    memPreview->setObjectName(QStringLiteral("memPreview"));
    memPreview->setReadOnly(true);
    memPreview->setAutoFillBackground(true);
    clbPreview->hide();
    imgPreview->hide();
    memPreview->hide();
    imgPreview->installEventFilter(this);
    // An item view receives its mouse events at the viewport, not at the list itself.
    clbPreview->viewport()->installEventFilter(this);
    connect(clbPreview, &QListWidget::itemChanged, this, &TDataPreview::ItemChanged);
    connect(clbPreview, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
}

void TDataPreview::SetEditorColours(const QColor& text, const QColor& background)
{
    // Kept because ShowColour overwrites the memo's base colour and ShowValues has to put it back.
    m_background = background;
    for (QWidget* widget : {static_cast<QWidget*>(memPreview), static_cast<QWidget*>(clbPreview)}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::Base, background);
        widget->setPalette(palette);
    }
}

void TDataPreview::ShowValues(const QStringList& values)
{
    memPreview->setPlainText(values.join(QLatin1Char('\n')));
    QPalette palette = memPreview->palette();
    if (m_background.isValid())
        palette.setColor(QPalette::Base, m_background);
    else
        palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    memPreview->setPalette(palette);
    memPreview->show();
    imgPreview->hide();
}

void TDataPreview::ShowColour(const QColor& colour)
{
    memPreview->clear();
    QPalette palette = memPreview->palette();
    palette.setColor(QPalette::Base, colour);
    memPreview->setPalette(palette);
    memPreview->show();
    imgPreview->hide();
}

void TDataPreview::ShowPicture(const QString& file)
{
    if (file != m_lastPicture) {
        QImageReader reader(file);
        const QImage image = reader.read();
        // The name is stored only after a successful read, so a file that failed is tried again
        // next time.
        if (image.isNull())
            return;
        m_lastPicture = file;
        imgPreview->setPixmap(QPixmap::fromImage(image));
        imgPreview->setScaledContents(false);
        // A 400x200 image in a 100x100 label becomes 100x50.
        const QSize room = imgPreview->size().expandedTo(QSize(16, 16));
        imgPreview->setPixmap(
            QPixmap::fromImage(image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        // The unscaled image stays with the label, for the clipboard copy in eventFilter.
        imgPreview->setProperty("picture", QVariant::fromValue(image));
    }
    imgPreview->show();
    memPreview->hide();
}

void TDataPreview::ClearData()
{
    // isHidden() tells whether the pane itself was hidden, so the answer does not depend on the
    // window being on screen.
    if (memPreview->isHidden() && imgPreview->isHidden() && m_lastPicture.isEmpty())
        return;
    memPreview->clear();
    memPreview->hide();
    imgPreview->clear();
    imgPreview->setProperty("picture", QVariant());
    imgPreview->hide();
    m_lastPicture.clear();
}

void TDataPreview::ShowFlags(int directiveId, const QString& flags)
{
    const QStringList legend = FlagLegendItems(directiveId);
    if (legend.isEmpty()) {
        clbPreview->hide();
        clbPreview->clear();
        m_lastFlagDirective = 0;
        return;
    }
    QList<TCheckItem> items;
    if (directiveId == m_lastFlagDirective) {
        // Same directive: the items stay, their checks follow the line.
        const QString upper = flags.toUpper();
        for (const TCheckItem& item : Items())
            items.append({item.Text, upper.contains(item.Text.at(0).toUpper())});
    } else {
        items = FlagCheckItems(legend, flags);
    }
    // Compared before m_lastFlagDirective is overwritten in the next line; afterwards it would
    // always be true.
    const bool same = directiveId == m_lastFlagDirective;
    m_lastFlagDirective = directiveId;
    SortCheckItems(items);
    // The same list with the same ticks stays as it is.
    if (!same || items != Items())
        FillItems(items);
    clbPreview->show();
}

void TDataPreview::FillItems(const QList<TCheckItem>& items)
{
    m_filling = true;
    // Remembered by its text, because clear() deletes the items.
    const QString current = clbPreview->currentItem() ? clbPreview->currentItem()->text() : QString();
    clbPreview->clear();
    for (const TCheckItem& entry : items) {
        auto* item = new QListWidgetItem(entry.Text, clbPreview);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.Checked ? Qt::Checked : Qt::Unchecked);
        if (entry.Text == current)
            clbPreview->setCurrentItem(item);
    }
    m_filling = false;
}

QList<TCheckItem> TDataPreview::Items() const
{
    QList<TCheckItem> items;
    for (int i = 0; i < clbPreview->count(); ++i)
        items.append({clbPreview->item(i)->text(), clbPreview->item(i)->checkState() == Qt::Checked});
    return items;
}

QString TDataPreview::CheckedLetters() const
{
    return CheckedFlagLetters(Items());
}

void TDataPreview::ToggleFlag(QChar letter)
{
    for (int i = 0; i < clbPreview->count(); ++i) {
        QListWidgetItem* item = clbPreview->item(i);
        if (item->text().startsWith(letter)) {
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            // Leaves at once: the change has run ItemChanged, which refilled the list, so item no
            // longer exists.
            return;
        }
    }
}

void TDataPreview::ItemChanged(QListWidgetItem*)
{
    if (m_filling)
        return;
    // Read before the sort, so the letters come in the order the items had when the tick changed.
    const QString letters = CheckedLetters();
    QList<TCheckItem> items = Items();
    SortCheckItems(items);
    FillItems(items);
    emit flagsEdited(letters);
}

bool TDataPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Any mouse button copies the picture, in its full size rather than as scaled for the label.
    if (watched == imgPreview && event->type() == QEvent::MouseButtonRelease) {
        const QImage picture = imgPreview->property("picture").value<QImage>();
        if (!picture.isNull())
            QApplication::clipboard()->setImage(picture);
        return true;
    }
    if (watched == clbPreview->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // The ticks are sent as they stand; the right button changes none of them.
        emit flagsEditedEverywhere(CheckedLetters());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
