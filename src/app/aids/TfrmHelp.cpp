/*
 * Finds the help text for a name and shows it in a window meant to be used again and again.
 * ShowHelp turns the name into a resource name, LoadHelp fetches its HTML through HelpHtml, and an
 * empty result means there is no help. The Close button and Escape merely hide the window; its
 * placement is saved when it is destroyed.
 */
#include "app/aids/TfrmHelp.h"

#include "app/FormPlacementIO.h"
#include "platform/AppPaths.h"
#include "toolkit/HelpTexts.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

QString HelpHtml(const QString& resource)
{
    // A resource name is a catalogue word: nothing but letters and digits
    // ever reaches a file name.
    for (QChar c : resource) {
        // One bad character refuses the whole name: "../x" stops at the first dot, and an accented
        // letter fails the ASCII test.
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return {};
    }
    if (resource.isEmpty())
        return {};
    // A file that opens wins; the built-in text is asked for when opening fails.
    QFile file(AppPaths::FileToRead(QStringLiteral("help/") + HelpFileName(resource)));
    if (file.open(QIODevice::ReadOnly))
        return QString::fromUtf8(file.readAll());
    return BuiltInHelpText(resource);
}

TfrmHelp::TfrmHelp(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Help"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("reHelp"));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A clicked link would otherwise make the browser load its target in place of the help text.
    m_text->setOpenLinks(false);
    layout->addWidget(m_text, 1);
    auto* bar = new QHBoxLayout();
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    bar->addStretch(1);
    bar->addWidget(close);
    layout->addLayout(bar);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    LoadFormPlacement(*this, QStringLiteral("form_hlp"), 560, 480, false);
}

TfrmHelp::~TfrmHelp()
{
    SaveFormPlacement(*this, QStringLiteral("form_hlp"));
}

bool TfrmHelp::LoadHelp(const QString& resource)
{
    const QString html = HelpHtml(resource);
    // The box is left untouched on failure, so the help shown before stays in it.
    if (html.isEmpty())
        return false;
    m_text->setHtml(html);
    return true;
}

bool TfrmHelp::ShowHelp(const QString& name)
{
    if (!LoadHelp(HelpResourceName(name))) {
        const QString text = QStringLiteral("No help found for <") + name + QLatin1Char('>');
        if (Message)
            Message(text);
        else
            QMessageBox::information(this, QStringLiteral("Help"), text);
        return false;
    }
    setWindowTitle(QStringLiteral("Help: ") + name);
    // Puts the view at the top of the new text, whatever the cursor's place was.
    QTextCursor cursor = m_text->textCursor();
    cursor.movePosition(QTextCursor::Start);
    m_text->setTextCursor(cursor);
    m_text->ensureCursorVisible();
    show();
    raise();
    return true;
}

void TfrmHelp::keyPressEvent(QKeyEvent* event)
{
    // Unlike a QDialog, a plain QWidget window does not close on Escape by itself.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}
