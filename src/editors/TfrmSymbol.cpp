/*
 * Lets the user pick one character of a font from a fixed grid and leaves the text to insert in
 * m_result. The preview label holds the current character: selecting a cell writes it there, and
 * stepping and inserting read it back from there. Stepping also moves the grid's selection, which
 * writes the same character to the label again. The cells and the grid's font size follow the
 * viewport through an event filter, while the font box changes only the family.
 */
#include "editors/TfrmSymbol.h"

#include "platform/FontResolver.h"
#include "toolkit/SymbolCodes.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A cell's character centred, 2 pixels below the cell's top.
class TSymbolCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the cell without its text, and the character is then painted on top at a
    // fixed offset. Without a widget there is no style to ask, so only the character appears.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // Left in, the text would be drawn a second time, at the style's own position.
        background.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        painter->save();
        painter->setFont(option.font);
        painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                              : option.palette.text().color());
        // A glyph taller or wider than its cell is cut off here instead of running into its
        // neighbours.
        painter->setClipRect(option.rect);
        painter->drawText(option.rect.adjusted(0, 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

// Codes run along the rows: with 16 columns and a first code of 32, row 2, column 1 gives 32 + 16
// x 2 + 1 = 65.
int CodeOfCell(int row, int column)
{
    return kFirstSymbolCode + kSymbolColumns * row + column;
}

} // namespace

// The widgets are built and connected first, then the remembered font and form are applied, so the
// setters find the font box, the grid and the radio buttons in place.
TfrmSymbol::TfrmSymbol(const QString& fontName, int form, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSymbol"));
    setWindowTitle(QStringLiteral("Insert symbol"));

    edFont = new QComboBox(this);
    edFont->setObjectName(QStringLiteral("edFont"));
    QStringList families = QFontDatabase::families();
    // A family the system draws with a stand-in (Arial with Liberation
    // Sans) counts as installed.
    if (!fontName.isEmpty() && !families.contains(fontName, Qt::CaseInsensitive) && IsInstalledFont(fontName)) {
        families.append(fontName);
        // The appended name sits at the end until this sort puts it among the others.
        families.sort(Qt::CaseInsensitive);
    }
    edFont->addItems(families);
    auto* fontLabel = new QLabel(QStringLiteral("&Font:"), this);
    fontLabel->setBuddy(edFont);

    stgSymbol = new QTableWidget(kSymbolRows, kSymbolColumns, this);
    stgSymbol->setObjectName(QStringLiteral("stgSymbol"));
    stgSymbol->horizontalHeader()->hide();
    stgSymbol->verticalHeader()->hide();
    stgSymbol->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stgSymbol->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stgSymbol->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stgSymbol->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table does not take ownership of a delegate; the parent given here deletes it.
    stgSymbol->setItemDelegate(new TSymbolCellDelegate(stgSymbol));
    // Each cell gets an item, which SelectCharCell relies on: it reads the items without a null
    // check.
    for (int row = 0; row < kSymbolRows; ++row)
        for (int column = 0; column < kSymbolColumns; ++column)
            stgSymbol->setItem(row, column, new QTableWidgetItem(SymbolOfCode(CodeOfCell(row, column))));
    stgSymbol->setMinimumSize(kSymbolColumns * 28, kSymbolRows * 28);
    // The viewport is watched rather than the table, because its size is the room FitGrid shares
    // out.
    stgSymbol->viewport()->installEventFilter(this);

    labChar = new QLabel(QStringLiteral("A"), this);
    labChar->setObjectName(QStringLiteral("labChar"));
    labChar->setAlignment(Qt::AlignCenter);
    // The text is read back as the character, so it must never be taken for markup.
    labChar->setTextFormat(Qt::PlainText);
    labChar->setMinimumSize(110, 120);

    btnCharDown = new QPushButton(QStringLiteral("&Down"), this);
    btnCharDown->setObjectName(QStringLiteral("btnCharDown"));
    btnCharUp = new QPushButton(QStringLiteral("U&p"), this);
    btnCharUp->setObjectName(QStringLiteral("btnCharUp"));

    auto* styleBox = new QGroupBox(this);
    rgStyle = new QButtonGroup(this);
    rgStyle->setObjectName(QStringLiteral("rgStyle"));
    auto* symbol = new QRadioButton(QStringLiteral("&Symbol"), styleBox);
    auto* code = new QRadioButton(QStringLiteral("&ASCII code"), styleBox);
    // The button ids are the form's numbers, which Form reads back as the checked id.
    rgStyle->addButton(symbol, 0);
    rgStyle->addButton(code, 1);
    auto* styleLayout = new QVBoxLayout(styleBox);
    styleLayout->addWidget(symbol);
    styleLayout->addWidget(code);

    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    btnInsert = new QPushButton(QStringLiteral("&Insert"), this);
    btnInsert->setObjectName(QStringLiteral("btnInsert"));
    btnInsert->setDefault(true);
    // An auto-default button with the focus would take the Enter key; switched off, Enter stays
    // with "Insert".
    for (QPushButton* button : {btnCharDown, btnCharUp})
        button->setAutoDefault(false);

    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(fontLabel);
    fontRow->addWidget(edFont, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(fontRow);
    left->addWidget(stgSymbol, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(btnCharDown);
    right->addWidget(labChar, 1);
    right->addWidget(btnCharUp);
    right->addWidget(styleBox);
    right->addStretch(1);
    right->addWidget(btnCancel);
    right->addWidget(btnInsert);
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left, 1);
    columns->addLayout(right);

    connect(edFont, &QComboBox::currentTextChanged, this, &TfrmSymbol::ApplyFont);
    connect(stgSymbol, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { CellSelected(row, column); });
    // The first click of a double click has already made the cell current, so the preview holds
    // its character when Insert runs.
    connect(stgSymbol, &QTableWidget::cellDoubleClicked, this, &TfrmSymbol::Insert);
    connect(btnCharUp, &QPushButton::clicked, this, &TfrmSymbol::CharUp);
    connect(btnCharDown, &QPushButton::clicked, this, &TfrmSymbol::CharDown);
    connect(btnInsert, &QPushButton::clicked, this, &TfrmSymbol::Insert);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_result.clear();
        reject();
    });

    SetFontName(fontName);
    SetForm(form);
    SelectCharCell(labChar->text());
    m_result.clear();
    resize(640, 440);
}

QString TfrmSymbol::FontName() const
{
    return edFont->currentText();
}

// The group reports -1 when no button is checked, which becomes 0 here.
int TfrmSymbol::Form() const
{
    return qMax(0, rgStyle->checkedId());
}

// A value other than 1 selects form 0.
void TfrmSymbol::SetForm(int form)
{
    if (QAbstractButton* button = rgStyle->button(form == 1 ? 1 : 0))
        button->setChecked(true);
}

// The match is on the whole name, ignoring case; an unknown name falls back to the first entry.
// ApplyFont is called directly because the box sends no signal when its text stays the same.
void TfrmSymbol::SetFontName(const QString& name)
{
    const int index = edFont->findText(name, Qt::MatchFixedString);
    edFont->setCurrentIndex(index >= 0 ? index : 0);
    ApplyFont();
}

// The grid's font is copied and only its family replaced, so the size set by FitGrid survives.
void TfrmSymbol::ApplyFont()
{
    QFont grid = stgSymbol->font();
    grid.setFamily(FontName());
    stgSymbol->setFont(grid);
    QFont preview(FontName());
    preview.setPixelSize(85);
    labChar->setFont(preview);
}

QString TfrmSymbol::Preview() const
{
    return labChar->text();
}

// The preview follows through the table's signal and CellSelected.
void TfrmSymbol::SelectCell(int row, int column)
{
    stgSymbol->setCurrentCell(row, column);
}

void TfrmSymbol::SelectCharCell(const QString& text)
{
    // The last match, column by column from the top.
    int found = -1;
    for (int column = 0; column < kSymbolColumns; ++column)
        for (int row = 0; row < kSymbolRows; ++row)
            if (stgSymbol->item(row, column)->text() == text)
                found = row * kSymbolColumns + column;
    // Row and column are unpacked from one number: 33 gives row 33 / 16 = 2 and column 33 % 16 =
    // 1.
    if (found >= 0)
        stgSymbol->setCurrentCell(found / kSymbolColumns, found % kSymbolColumns);
}

// Zero cannot be mistaken for a cell, as the grid's codes start at 32.
int TfrmSymbol::SelectedCode() const
{
    const int row = stgSymbol->currentRow();
    const int column = stgSymbol->currentColumn();
    return row < 0 || column < 0 ? 0 : CodeOfCell(row, column);
}

void TfrmSymbol::CellSelected(int row, int column)
{
    if (row >= 0 && column >= 0)
        labChar->setText(SymbolOfCode(CodeOfCell(row, column)));
}

// Steps stop at both ends without wrapping: 255 + 1 is refused and the preview stays. A preview
// text that has no code leaves everything as it was.
void TfrmSymbol::StepChar(int step)
{
    const int code = SymbolCodeOf(labChar->text());
    if (code == 0)
        return;
    const int next = code + step;
    if (next < kFirstSymbolCode || next > kLastSymbolCode)
        return;
    labChar->setText(SymbolOfCode(next));
    SelectCharCell(labChar->text());
}

void TfrmSymbol::CharUp()
{
    StepChar(1);
}

void TfrmSymbol::CharDown()
{
    StepChar(-1);
}

// The result is stored before accept, so it is ready when the dialog ends.
void TfrmSymbol::Insert()
{
    m_result = SymbolInsertText(labChar->text(), Form() == 1);
    accept();
}

bool TfrmSymbol::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == stgSymbol->viewport() && event->type() == QEvent::Resize)
        FitGrid();
    return QDialog::eventFilter(watched, event);
}

// A viewport 640 wide and 448 high gives columns of 640 / 16 - 1 = 39 pixels, rows of 448 / 14 - 1
// = 31 and a font of 448 / 32 - 2 = 12 points. The lower limit of 1 keeps sizes positive in a tiny
// window.
void TfrmSymbol::FitGrid()
{
    // A cell 2 pixels less than its share, then its grid line: a section
    // here holds the line.
    const int width = stgSymbol->viewport()->width();
    const int height = stgSymbol->viewport()->height();
    for (int column = 0; column < kSymbolColumns; ++column)
        stgSymbol->setColumnWidth(column, qMax(1, width / kSymbolColumns - 1));
    for (int row = 0; row < kSymbolRows; ++row)
        stgSymbol->setRowHeight(row, qMax(1, height / kSymbolRows - 1));
    QFont grid = stgSymbol->font();
    grid.setPointSize(qMax(1, height / 32 - 2));
    stgSymbol->setFont(grid);
}
