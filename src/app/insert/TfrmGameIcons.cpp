/*
 * Lets the user pick game icons from a list file and builds the script lines that use them.
 * EnsureIconList comes first: it finds the list, or has font and list downloaded, and LoadList
 * then fills m_lines, m_names and m_characters, where one index means one icon. The visible list
 * may be filtered, so preview and insertion go from a row's name back to that index. The two
 * insert methods leave their text in m_result and accept the dialog; EraseFont removes the files
 * and empties the lists again.
 */
#include "app/insert/TfrmGameIcons.h"

#include "app/insert/TfrmColor.h"
#include "platform/AppPaths.h"
#include "platform/IniAccess.h"
#include "text/GameIconRenderer.h"
#include "text/GameIconsFont.h"
#include "toolkit/TStringListD.h"
#include "toolkit/TextFile.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr char kDefaultArchiveAddress[] = "https://game-icons.net/archives/ttf/game-icons-net-font.zip";
constexpr char kSiteAddress[] = "https://game-icons.net";

// The installed font files of the icons, in the folders the program's own
// files live in.
QStringList GameIconsFontFiles()
{
    QStringList files;
    for (const QString& folder : {AppPaths::WritableFolder(), AppPaths::ProgramFolder()}) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("game-icons-net*.ttf"), QStringLiteral("game-icons-net*.otf")},
                                                 QDir::Files)) {
            const QString file = dir.filePath(name);
            // Both calls can give the same folder; the test then keeps a file from being listed
            // twice.
            if (!files.contains(file))
                files.append(file);
        }
    }
    return files;
}

} // namespace

TfrmGameIcons::TfrmGameIcons(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGameIcons"));
    setWindowTitle(QStringLiteral("Game icons"));
    edtIconDescFilter = new QLineEdit(this);
    edtIconDescFilter->setObjectName(QStringLiteral("edtIconDescFilter"));
    edtIconDescFilter->setPlaceholderText(QStringLiteral("Filter"));
    lboIconDesc = new QListWidget(this);
    lboIconDesc->setObjectName(QStringLiteral("lboIconDesc"));
    // Several icons can be inserted at once, while the preview follows the current row alone.
    lboIconDesc->setSelectionMode(QAbstractItemView::ExtendedSelection);
    htpSelected = new QTextBrowser(this);
    htpSelected->setObjectName(QStringLiteral("htpSelected"));
    htpSelected->setFont(QFont(QStringLiteral("Tahoma")));
    htpSelected->setMinimumSize(220, 220);
    cboUseAuto = new QCheckBox(QStringLiteral("Use automatic code"), this);
    cboUseAuto->setObjectName(QStringLiteral("cboUseAuto"));
    cboAddFont = new QCheckBox(QStringLiteral("Add a HTMLFONT line"), this);
    cboAddFont->setObjectName(QStringLiteral("cboAddFont"));
    btnFontColor = new QPushButton(QStringLiteral("Font color"), this);
    btnFontColor->setObjectName(QStringLiteral("btnFontColor"));
    // Matches the unchecked box at the start; from then on its toggled signal switches the button.
    btnFontColor->setEnabled(false);
    btnConfirm1 = new QPushButton(QStringLiteral("Insert HTMLKEY"), this);
    btnConfirm1->setObjectName(QStringLiteral("btnConfirm1"));
    btnConfirm2 = new QPushButton(QStringLiteral("Insert GAMEICONS"), this);
    btnConfirm2->setObjectName(QStringLiteral("btnConfirm2"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    btnErase = new QPushButton(QStringLiteral("Delete font"), this);
    btnErase->setObjectName(QStringLiteral("btnErase"));
    labSite = new QLabel(QStringLiteral("<a href=\"%1\">Icons from game-icons.net</a>, licensed under "
                                        "Creative Commons Attribution 3.0")
                             .arg(QLatin1String(kSiteAddress)),
                         this);
    labSite->setObjectName(QStringLiteral("labSite"));
    labSite->setWordWrap(true);

    connect(edtIconDescFilter, &QLineEdit::textChanged, this, &TfrmGameIcons::SetFilter);
    connect(lboIconDesc, &QListWidget::currentRowChanged, this, &TfrmGameIcons::ShowPreview);
    connect(cboAddFont, &QCheckBox::toggled, btnFontColor, &QPushButton::setEnabled);
    connect(btnFontColor, &QPushButton::clicked, this, [this] {
        // No editor is passed, so the colour comes back only as the return value. An empty text
        // means cancelled and keeps the earlier colour.
        const QString chosen = PickColor(m_fontColor, nullptr, this);
        if (!chosen.isEmpty())
            m_fontColor = chosen;
    });
    connect(btnConfirm1, &QPushButton::clicked, this, &TfrmGameIcons::InsertHtmlKey);
    connect(btnConfirm2, &QPushButton::clicked, this, &TfrmGameIcons::InsertGameIcons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnErase, &QPushButton::clicked, this, &TfrmGameIcons::EraseFont);
    connect(labSite, &QLabel::linkActivated, this, [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });

    auto* left = new QVBoxLayout;
    left->addWidget(edtIconDescFilter);
    left->addWidget(lboIconDesc);
    auto* right = new QVBoxLayout;
    right->addWidget(htpSelected, 1);
    right->addWidget(cboUseAuto);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(cboAddFont);
    fontRow->addWidget(btnFontColor);
    right->addLayout(fontRow);
    right->addWidget(btnConfirm1);
    right->addWidget(btnConfirm2);
    right->addWidget(cancel);
    right->addWidget(btnErase);
    right->addWidget(labSite);
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    resize(560, 460);
}

// The ini entry "gameicons_url" in section "main" takes the place of the built-in address.
QString TfrmGameIcons::ArchiveAddress()
{
    return IniReadStr(QStringLiteral("main"), QStringLiteral("gameicons_url"), QLatin1String(kDefaultArchiveAddress));
}

// AskYesNo, when set, answers in place of the message box. In the box anything but Yes, closing it
// included, counts as no.
bool TfrmGameIcons::Ask(const QString& question)
{
    if (AskYesNo)
        return AskYesNo(question);
    return QMessageBox::question(this, QStringLiteral("Quillor"), question) == QMessageBox::Yes;
}

void TfrmGameIcons::Tell(const QString& text)
{
    if (Message)
        Message(text);
    else
        QMessageBox::information(this, QStringLiteral("Quillor"), text);
}

// Returns whether the icons can be used and keeps the same answer in m_ready. The list file alone
// decides: if it exists, nothing is asked or downloaded. With askFirst false a missing list is
// fetched without a question.
bool TfrmGameIcons::EnsureIconList(const QString& fontName, bool askFirst)
{
    // Drops the text of an earlier use, so that cancelling this time cannot leave old lines in the
    // result.
    m_result.clear();
    m_fontName = fontName.isEmpty() ? QString::fromLatin1(kGameIconsFamily) : fontName;
    const QString listName = QString::fromLatin1(kGameIconsListFile);
    QString list = AppPaths::FileToRead(listName);
    if (!QFileInfo::exists(list)) {
        const bool wanted
            = !askFirst
              || Ask(QStringLiteral("GameIcons Font file not found, do you want to download it?\r\n"
                                    "Note: To function properly, the program must be closed and reopened."));
        TIconFontFetch fetch;
        fetch.Url = ArchiveAddress();
        fetch.Folder = AppPaths::WritableFolder();
        fetch.HttpsOnly = !AllowPlainHttp;
        // A refusal skips the download and carries on with an empty result. The list is then still
        // missing, so it ends in the same message and the same false as a failed download.
        const TIconFontResult installed = wanted ? InstallGameIconsFont(fetch) : TIconFontResult{};
        if (installed.Installed)
            m_fontName = installed.Family;
        // The path is looked up again because the file may now exist in a folder where the first
        // search found nothing.
        list = AppPaths::FileToRead(listName);
        if (!installed.Installed || !QFileInfo::exists(list)) {
            Tell(QStringLiteral("Unable to download GameIcons Font file, unable to continue.")
                 + (installed.Error.isEmpty() ? QString() : QStringLiteral("\n") + installed.Error));
            return m_ready = false;
        }
    }
    LoadList(list);
    // LoadList ends by showing all names, so a filter text left in the edit from an earlier use
    // has to be applied again.
    if (!edtIconDescFilter->text().isEmpty())
        SetFilter(edtIconDescFilter->text());
    return m_ready = true;
}

// Keeps lines with at least four comma-separated items. From a line such as a,(sword),X,b the name
// is "sword" and the character "X"; the shorter a,(sword),X is skipped, as are blank lines. The
// three lists are cleared and extended together, since the other methods use one index for all of
// them.
void TfrmGameIcons::LoadList(const QString& file)
{
    m_lines.clear();
    m_names.clear();
    m_characters.clear();
    QString text;
    ReadTextFile(file, text);
    for (const QString& raw : text.split(u'\n')) {
        // Splitting at the line feed leaves a carriage return at the end of Windows lines, which
        // would otherwise get into the last item and the inserted text.
        const QString line = QString(raw).remove(u'\r');
        TStringListD items;
        items.SetCommaText(line);
        if (items.Count() <= 3)
            continue;
        // The whole line is kept because InsertHtmlKey copies it into the script.
        m_lines.append(line);
        m_names.append(QString(items[1]).remove(u'(').remove(u')'));
        m_characters.append(items[2]);
    }
    SetFilter(QString());
}

QString TfrmGameIcons::IconCharOfKey(const QString& key) const
{
    if (key.size() < 2)
        return QString();
    // Drops the first and last character whatever they are: "(sword)" becomes "sword". The search
    // then needs the exact name, including case, and an unknown one gives an empty text.
    const qsizetype at = m_names.indexOf(key.mid(1, key.size() - 2));
    return at < 0 ? QString() : m_characters[at];
}

// Rebuilds the rows in the order of the file. The selection goes with the old rows, so icons
// selected before a filter change have to be selected again.
void TfrmGameIcons::SetFilter(const QString& text)
{
    lboIconDesc->clear();
    for (const QString& name : m_names)
        if (text.isEmpty() || name.contains(text, Qt::CaseInsensitive))
            lboIconDesc->addItem(name);
}

QStringList TfrmGameIcons::ShownNames() const
{
    QStringList names;
    for (int i = 0; i < lboIconDesc->count(); ++i)
        names.append(lboIconDesc->item(i)->text());
    return names;
}

// Names hidden by the filter have no row and are passed over. The last match in list order becomes
// the current row and so the one previewed.
void TfrmGameIcons::SelectNames(const QStringList& names)
{
    lboIconDesc->clearSelection();
    for (int i = 0; i < lboIconDesc->count(); ++i) {
        QListWidgetItem* item = lboIconDesc->item(i);
        if (names.contains(item->text())) {
            item->setSelected(true);
            // The Select command adds to the selection, so rows selected earlier in the loop stay
            // selected when this one becomes current.
            lboIconDesc->setCurrentItem(item, QItemSelectionModel::Select);
        }
    }
}

// Walks the rows because selectedItems() promises no order. The inserted lines thus follow the
// list, not the order of the clicks.
QStringList TfrmGameIcons::SelectedNamesInListOrder() const
{
    QStringList names;
    for (int i = 0; i < lboIconDesc->count(); ++i)
        if (lboIconDesc->item(i)->isSelected())
            names.append(lboIconDesc->item(i)->text());
    return names;
}

QString TfrmGameIcons::PreviewHtml() const
{
    return htpSelected->toHtml();
}

void TfrmGameIcons::ShowPreview()
{
    const QListWidgetItem* item = lboIconDesc->currentItem();
    // A row number is no index into m_names once a filter is set: the third name may stand in row
    // 0 but still has index 2. If a name occurs twice, its first entry is used.
    const qsizetype at = item ? m_names.indexOf(item->text()) : -1;
    if (at < 0) {
        htpSelected->clear();
        return;
    }
    htpSelected->setHtml(QStringLiteral("<html><body><p style=\"font-family:'") + m_fontName
                         + QStringLiteral("'; font-size:128px\">") + m_characters[at]
                         + QStringLiteral("</p></body></html>"));
}

bool TfrmGameIcons::SelectionForInsert(QStringList& names)
{
    names = SelectedNamesInListOrder();
    if (names.isEmpty())
        Tell(QStringLiteral("You must select one or more icons."));
    // Both insert methods append to m_result, so it has to be empty before they start. When
    // nothing is selected it stays empty, and the caller returns with the dialog still open.
    m_result.clear();
    return !names.isEmpty();
}

void TfrmGameIcons::InsertHtmlKey()
{
    QStringList names;
    if (!SelectionForInsert(names))
        return;
    // The font line goes in ahead of the icon lines, once for all of them.
    if (cboAddFont->isChecked())
        m_result += QStringLiteral("HTMLFONT=gameicons,game-icons-net,16,,") + m_fontColor + u'\n';
    for (const QString& name : names) {
        // The search cannot fail here, since the rows are filled from m_names and both change
        // together.
        const qsizetype at = m_names.indexOf(name);
        QString line = m_lines[at];
        // Reading the list took the quotes off the character, so they are put back for the search.
        // In a line that holds "X" in quotes, the three characters give way to gameicons_auto and
        // the rest stays.
        if (cboUseAuto->isChecked())
            line.replace(u'"' + m_characters[at] + u'"', QStringLiteral("gameicons_auto"));
        m_result += line + u'\n';
    }
    accept();
}

void TfrmGameIcons::InsertGameIcons()
{
    QStringList names;
    if (!SelectionForInsert(names))
        return;
    // The key is in upper case, the quoted name unchanged: sword gives [SWORD]=GAMEICONS("sword").
    // The boxes for automatic code and the font line have no effect here.
    for (const QString& name : names)
        m_result += u'[' + name.toUpper() + QStringLiteral("]=GAMEICONS(\"") + name + QStringLiteral("\")\n");
    accept();
}

void TfrmGameIcons::EraseFont()
{
    const QStringList fonts = GameIconsFontFiles();
    // Without a font file the method ends before the question, and the list file and the loaded
    // icons stay.
    if (fonts.isEmpty()) {
        Tell(QStringLiteral("The GameIcons font was not found."));
        return;
    }
    if (!Ask(QStringLiteral("Are you sure?")))
        return;
    // The font stays usable until the program is restarted.
    for (const QString& font : fonts)
        QFile::remove(font);
    // EnsureIconList looks for this file, not for the font, so it must go too or the download
    // would not be offered again.
    for (const QString& folder : {AppPaths::WritableFolder(), AppPaths::ProgramFolder()})
        QFile::remove(QDir(folder).filePath(QString::fromLatin1(kGameIconsListFile)));
    // Brings the loaded state in line with the removed files: no ready flag, no icons and an empty
    // list. The dialog then closes as cancelled, so the caller gets no text to insert.
    m_ready = false;
    m_lines.clear();
    m_names.clear();
    m_characters.clear();
    SetFilter(QString());
    reject();
}
