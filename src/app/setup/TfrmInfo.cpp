/*
 * Shows the program's facts in a fixed-size dialog and, in a second dialog, plays the animation.
 * TfrmInfo fills its labels once in the constructor and takes the clicks on logo and links through
 * its event filter, because a QLabel has no click signal. TfrmWoow is driven by two timers that
 * share m_running: the start timer begins an animation when none runs, and the frame timer
 * advances it and asks for a repaint. Painting only copies the animation's canvas to the window.
 */
#include "app/setup/TfrmInfo.h"

#include "platform/IniAccess.h"
#include "shell/VersionCheck.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// What the window says under the program's name.
const QString kAuthorLine = QStringLiteral("Deck scripts to printable cards");

// A frame of the animation about every 15 ms.
constexpr int kFrameIntervalMs = 15;

// Painted in code, so the logo needs no image file. The area outside the rounded card stays
// transparent.
QPixmap infoLogo()
{
    QPixmap logo(96, 128);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(40, 70, 140));
    painter.setPen(QPen(QColor(20, 30, 60), 3));
    painter.drawRoundedRect(QRectF(4, 4, 88, 120), 10, 10);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(64);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("Q"));
    return logo;
}

} // namespace

QString ProductMailAddress()
{
    // Trimming makes a setting of blanks only count as empty, which hides the mail label.
    return IniReadStr(QStringLiteral("main"), QStringLiteral("mail_address"), QString()).trimmed();
}

// ---- The animation window ----

TfrmWoow::TfrmWoow(QWidget* parent, quint32 seed)
    : QDialog(parent), m_animation(seed ? seed : QRandomGenerator::global()->generate())
{
    setObjectName(QStringLiteral("frmWoow"));
    setWindowTitle(QStringLiteral("Click to restart - press a key to close"));
    // Qt then leaves out erasing the background, so paintEvent has to cover the whole window
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setWindowState(windowState() | Qt::WindowMaximized);
    // The start timer begins an animation whenever none runs; the frame
    // timer moves it on.
    m_startTimer = new QTimer(this);
    m_startTimer->setObjectName(QStringLiteral("timStart"));
    // The first animation begins about a second after construction, not in the constructor, so
    // StartAnimation reads the window's size at that later time.
    m_startTimer->setInterval(1000);
    connect(m_startTimer, &QTimer::timeout, this, [this] {
        if (!m_running)
            StartAnimation();
    });
    m_startTimer->start();
    m_frameTimer = new QTimer(this);
    m_frameTimer->setObjectName(QStringLiteral("timFrame"));
    m_frameTimer->setInterval(kFrameIntervalMs);
    connect(m_frameTimer, &QTimer::timeout, this, &TfrmWoow::RunFrame);
}

void TfrmWoow::StartAnimation()
{
    m_running = false;
    // The canvas keeps the size the window has now. If the window grows later, paintEvent fills
    // the rest with black until the next start.
    m_animation.Start(width(), height());
    m_running = true;
    m_frameTimer->start();
    update();
}

void TfrmWoow::RunFrame()
{
    if (!m_running)
        return;
    m_animation.Frame();
    update();
}

void TfrmWoow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // Until the first Start the canvas is a null image and the window is plain black.
    if (!m_animation.Canvas().isNull())
        painter.drawImage(0, 0, m_animation.Canvas());
}

void TfrmWoow::mousePressEvent(QMouseEvent*)
{
    StartAnimation();
}

void TfrmWoow::keyPressEvent(QKeyEvent*)
{
    m_running = false;
    m_frameTimer->stop();
    // The start timer has to stop as well: with m_running false, its next tick would begin a new
    // animation.
    m_startTimer->stop();
    close();
}

// ---- The information window ----

TfrmInfo::TfrmInfo(const TInfoFacts& facts, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(ProgramCaption());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // 212 / 255 is about 0.83, so the window is slightly see-through.
    setWindowOpacity(212.0 / 255.0);
    auto* layout = new QHBoxLayout(this);
    lbLogo = new QLabel(this);
    lbLogo->setObjectName(QStringLiteral("imgLogo"));
    lbLogo->setPixmap(infoLogo());
    lbLogo->setCursor(Qt::PointingHandCursor);
    lbLogo->installEventFilter(this);
    layout->addWidget(lbLogo, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout();
    // Creates a label under its object name and appends it to the text column, so the order of the
    // calls is the order on screen.
    const auto label = [this, texts](const char* name, const QString& text) {
        auto* item = new QLabel(text, this);
        item->setObjectName(QLatin1String(name));
        texts->addWidget(item);
        return item;
    };
    lbInfo = label("lbInfo", ProgramCaption() + QLatin1Char('\n') + kAuthorLine);
    QFont bold = lbInfo->font();
    bold.setBold(true);
    lbInfo->setFont(bold);
    const QString site = ProductSiteUrl();
    const QString mail = ProductMailAddress();
    lbSite = label("lbSite", site);
    lbMail = label("lbMail", mail);
    for (QLabel* link : {lbSite, lbMail}) {
        // An address that is not set leaves no blank underlined line in the window.
        link->setVisible(!link->text().isEmpty());
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(QStringLiteral("color: #1a4fb0; text-decoration: underline;"));
        link->installEventFilter(this);
    }
    // The default locale groups the digits, so 12345 reads 12,345 in an English one.
    const QLocale locale;
    lbCards = label("lbCards", QStringLiteral("Cards: ") + locale.toString(facts.CardCount));
    lbRuns = label("lbRuns", QStringLiteral("Current: ") + locale.toString(facts.SessionBuilds)
                                 + QStringLiteral(" / All time: ") + locale.toString(facts.AllTimeBuilds));
    lbSystem = label("lbSystem", QStringLiteral("Linux"));
    texts->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    texts->addWidget(close, 0, Qt::AlignRight);
    layout->addLayout(texts);
    // The size hint is read only now, when the labels are all in the layout; long texts widen the
    // window beyond 380 x 180.
    setFixedSize(sizeHint().expandedTo(QSize(380, 180)));
}

QString TfrmInfo::InfoText() const
{
    return lbInfo->text();
}

QString TfrmInfo::CardsText() const
{
    return lbCards->text();
}

QString TfrmInfo::RunsText() const
{
    return lbRuns->text();
}

QString TfrmInfo::SystemText() const
{
    return lbSystem->text();
}

void TfrmInfo::ShowAnimation(const std::function<void(TfrmWoow&)>& run)
{
    // The dialog lives on the stack and is gone when this returns, so run must not keep the
    // reference.
    TfrmWoow woow(this);
    if (run)
        run(woow);
    else
        woow.exec();
}

bool TfrmInfo::eventFilter(QObject* watched, QEvent* event)
{
    // The button is not checked, so a release of any mouse button on a label counts as a click.
    // Returning true ends the event here.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lbLogo) {
            ShowAnimation();
            return true;
        }
        if (watched == lbSite && !lbSite->text().isEmpty()) {
            // fromUserInput also accepts an address typed without its scheme, which a plain QUrl
            // would take as a relative path.
            QDesktopServices::openUrl(QUrl::fromUserInput(lbSite->text()));
            return true;
        }
        if (watched == lbMail && !lbMail->text().isEmpty()) {
            QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + lbMail->text()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
