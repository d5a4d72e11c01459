/*
 * Lists missing pictures and fills them in one at a time. ShowPlaceholders loads the names and the
 * deck; from then on the list's current row is what SelectImage and CreateEmpty act on, and
 * CreateAll drives CreateEmpty by moving that row. Both check InsideDeckFolder before writing. A
 * picture dealt with leaves the deck's placeholders and the list together, which keeps the two in
 * step.
 */
#include "app/aids/TfrmPlaceholders.h"

#include "app/FormPlacementIO.h"
#include "deck/TDeck.h"
#include "platform/FileHelpers.h"
#include "platform/PlaceholderImage.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QString PlaceholderFilter(const QString& fileName)
{
    // Only the last suffix counts and its case does not: "card.old.PNG" gets the PNG filter. For a
    // suffix not listed here the filter is empty, and SelectImage then does nothing.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == QLatin1String("bmp"))
        return QStringLiteral("Bitmaps (*.bmp)|*.bmp");
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return QStringLiteral("JPEG Image File (*.jpg; *.jpeg)|*.jpg;*.jpeg");
    if (extension == QLatin1String("gif"))
        return QStringLiteral("GIF Image File (*.gif)|*.gif");
    if (extension == QLatin1String("png"))
        return QStringLiteral("PNG Image File (*.png)|*.png");
    if (extension == QLatin1String("tif") || extension == QLatin1String("tiff"))
        return QStringLiteral("TIFF Image File (*.tif; *.tiff)|*.tif;*.tiff");
    return {};
}

TfrmPlaceholders::TfrmPlaceholders(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmPlaceholders"));
    setWindowTitle(QStringLiteral("Placeholders"));
    setMinimumSize(100, 150);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout();
    auto* empty = new QPushButton(QStringLiteral("Create empty image"), this);
    empty->setObjectName(QStringLiteral("btnCreateEmpty"));
    auto* all = new QPushButton(QStringLiteral("All"), this);
    all->setObjectName(QStringLiteral("btnAll"));
    top->addWidget(empty, 1);
    top->addWidget(all);
    layout->addLayout(top);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbFiles"));
    // The widget sorts the rows, so a row number says nothing about a name's position in the list
    // given to ShowPlaceholders.
    m_list->setSortingEnabled(true);
    layout->addWidget(m_list, 1);
    auto* select = new QPushButton(QStringLiteral("Select image..."), this);
    select->setObjectName(QStringLiteral("btnSelectImage"));
    layout->addWidget(select);
    connect(empty, &QPushButton::clicked, this, &TfrmPlaceholders::CreateEmpty);
    connect(all, &QPushButton::clicked, this, &TfrmPlaceholders::CreateAll);
    connect(select, &QPushButton::clicked, this, &TfrmPlaceholders::SelectImage);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TfrmPlaceholders::SelectImage);
    LoadFormPlacement(*this, QStringLiteral("form_hol"), 300, 300, false);
}

TfrmPlaceholders::~TfrmPlaceholders()
{
    SaveFormPlacement(*this, QStringLiteral("form_hol"));
}

void TfrmPlaceholders::Hide()
{
    // The base class's part needs the qualified name, as a bare Hide() would call this override
    // again. The lower-case hide() is QWidget's.
    TPlaceholdersView::Hide();
    hide();
}

void TfrmPlaceholders::ShowPlaceholders(TDeck* deck, const QStringList& names)
{
    TPlaceholdersView::ShowPlaceholders(deck, names);
    // Starts from an empty list, so that names from an earlier call do not stay beside the new
    // ones.
    ClearFiles();
    SetDeck(deck);
    for (const QString& name : names)
        AddFile(name);
    show();
}

void TfrmPlaceholders::ClearFiles()
{
    m_list->clear();
}

void TfrmPlaceholders::AddFile(const QString& name)
{
    m_list->addItem(name);
}

bool TfrmPlaceholders::InsideDeckFolder(const QString& name) const
{
    if (!m_deck)
        return false;
    const QString script = m_deck->Script().FileName;
    // A deck without a file name counts as lying in the current folder. For a script
    // /decks/a/main.txt the folder is /decks/a, and the name "img/../../b/x.png" cleans to
    // /decks/b/x.png, which is outside.
    const QString folder = QDir::cleanPath(script.isEmpty() ? QDir::currentPath() : QFileInfo(script).absolutePath());
    const QString file = QDir::cleanPath(QFileInfo(name).isAbsolute() ? name : folder + QLatin1Char('/') + name);
    // The slash at the end matters: without it /decks/ab/x.png would pass as being inside
    // /decks/a.
    return file.startsWith(folder + QLatin1Char('/'));
}

void TfrmPlaceholders::RemoveSelected(const QString& name)
{
    // Needs a deck, and name has to be the text of the current row, because the row below is
    // removed by position and not by name.
    m_deck->Run.RemovePlaceholder(name);
    // takeItem gives the item to the caller, so it is deleted here.
    delete m_list->takeItem(m_list->currentRow());
}

void TfrmPlaceholders::SelectImage()
{
    if (!m_deck || !m_list->currentItem())
        return;
    const QString name = m_list->currentItem()->text();
    const QString filter = PlaceholderFilter(name);
    if (filter.isEmpty() || !ChooseImage)
        return;
    const QString chosen = ChooseImage(filter);
    if (chosen.isEmpty())
        return;
    if (!InsideDeckFolder(name)) {
        if (Message)
            Message(QStringLiteral("Unable to replace <") + name + QStringLiteral(">: it is outside the deck's folder"));
        return;
    }
    // A failed copy keeps both the row and the deck's placeholder, so the picture can be chosen
    // again.
    if (CopyFileOverwrite(chosen, name))
        RemoveSelected(name);
}

void TfrmPlaceholders::CreateEmpty()
{
    if (!m_deck || !m_list->currentItem())
        return;
    const QString name = m_list->currentItem()->text();
    if (!InsideDeckFolder(name)) {
        if (Message)
            Message(QStringLiteral("Unable to create <") + name + QStringLiteral(">: it is outside the deck's folder"));
        return;
    }
    const QString script = m_deck->Script().FileName;
    // The same base folder that InsideDeckFolder tests relative names against.
    const QString folder = script.isEmpty() ? QDir::currentPath() : QFileInfo(script).absolutePath();
    // Removed from the list also when writing fails, as the deck forgets it
    // first: nothing is left to retry.
    m_deck->Run.RemovePlaceholder(name);
    CreatePlaceholderImage(name, false, 0, 0xFFFFFF, folder);
    delete m_list->takeItem(m_list->currentRow());
}

void TfrmPlaceholders::CreateAll()
{
    if (!m_deck)
        return;
    while (m_list->count() > 0) {
        const int before = m_list->count();
        // CreateEmpty works on the current row, so the last one is made current first. With 3
        // rows, a row dealt with leaves 2 and the loop goes on; a count still at 3 means the row
        // was refused, and the loop ends.
        m_list->setCurrentRow(m_list->count() - 1);
        CreateEmpty();
        // A file outside the deck's folder stays: stop rather than loop.
        if (m_list->count() == before)
            break;
    }
}
