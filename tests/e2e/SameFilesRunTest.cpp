// The same script writes the same files whatever the number of threads:
// the program run on one processor, as it chooses on all of them (the cards
// drawn side by side) and over THREADS child processes, on a plain deck and
// on a rich one (an HTML text fitted to its box with inline icons, a
// gradient, a picture with alpha, stars, polygons and a PDF sheet). The
// children of THREADS count the linked rows past every line's range and
// hand back the cards that DUPLEX copies, whichever child drew them.
#include "e2e/QuillorProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <map>

namespace {

const char* const kPlainDeck =
    "LINK=cards.csv\nCARDSIZE=6.35,8.89\nDPI=80\nBORDER=NONE\n"
    "ROUNDRECT=1-10,0.4,0.4,5.55,1.4,#203040,#C0D0E0,0.1,30\n"
    "FONT=DejaVu Sans,14,B,#202020\nTEXT=1-10,\"[NAME]\",0.4,0.4,5.55,1.4,center,center\n"
    "IMAGE=1-10,art.png,0.6,2,5.15,3.6\nCIRCLE=1-10,4.6,7.3,1.2,1.2,#A02020\n"
    "FONT=DejaVu Serif,10,T,#000000\nTEXT=1-10,\"[RULE]\",0.6,5.8,5.15,1.8,left,wordwrap\n"
    "SAVE=1-10,\"out/card{\xc2\xa7}.png\"\n";

// Card 11 is the back of every front on the sheets. The text fits its box
// at this resolution.
const char* const kRichDeck =
    "LINK=cards.csv\nCARDSIZE=6.3,8.8\nDPI=150\nBORDER=NONE\n"
    "PAGE=21,29.7,PORTRAIT,HV,#FFFFFF\nGAP=0.3,0.3\nDUPLEX=1-10,11\nPRINT=DUPLEX\nSAVEPDF=\"sheets.pdf\"\n"
    "RECTANGLE=1-10,0,0,6.3,8.8,#1E3C72,#1E3C72#2A5298#6DD5FA@90\n"
    "ROUNDRECT=1-10,0.3,0.3,5.7,1.3,#3A2A10,#F5E6C8,0.05,30\n"
    "FONT=DejaVu Sans,16,BT,#202020\nTEXT=1-10,\"[NAME]\",0.3,0.3,5.7,1.3,center,center\n"
    "IMAGE=1-10,art.png,0.5,1.8,5.3,2.8\n"
    "STAR=1-10,0.45,0.45,1,1,5,0,45,#8D6E00,#FFC107,0.03\n"
    "POLYGON=1-10,5.1,7.7,0.8,0.8,6,0,#E0E0E0,#455A64,0.03\n"
    "HTMLFONT=rule,DejaVu Serif,15,,#1A1A1A\nHTMLFONT=key,DejaVu Sans,15,B,#8B1A1A\n"
    "HTMLIMAGE=1-10,(moon),moon.png,0.45,0.45\nHTMLIMAGE=1-10,(sun),sun.png,0.45,0.45\n"
    "HTMLTEXT=1-10,\"[RULE]\",0.5,4.8,5.3,2.7,#F5F0E6,0,AF,,rule\n"
    "SAVE=1-10,\"out/card{\xc2\xa7}.png\"\n"
    "RECTANGLE=11,0,0,6.3,8.8,#3E1E72,#3E1E72#8A52C8@45\n"
    "STAR=11,1.15,2.4,4,4,8,0,50,#FFE082,#FFB300,0.05\n";

// Rule texts long enough to be made smaller to fit, repeated over the deck.
const char* const kRules[] = {
    "<key>Night:</key> the wolves wake (moon) and choose one villager; at dawn (sun) the village votes one "
    "player out of the game.",
    "<key>Seer:</key> once a night (moon) look at the card of another player; keep it to yourself until the "
    "morning (sun).",
    "<key>Guard:</key> each night (moon) protect one player; never the same twice; rest at noon (sun).",
};

QImage Disc(int size, QColor colour, bool gradientBehind)
{
    QImage picture(size * 3 / 2, size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (gradientBehind) {
        QLinearGradient ramp(0, 0, picture.width(), picture.height());
        ramp.setColorAt(0, QColor(40, 90, 160, 200));
        ramp.setColorAt(1, QColor(240, 240, 160, 90));
        painter.fillRect(picture.rect(), ramp);
    }
    QRadialGradient fade(picture.width() / 2.0, size / 2.0, size / 2.0);
    fade.setColorAt(0.7, colour);
    fade.setColorAt(1, Qt::transparent);
    painter.setBrush(fade);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(picture.width() / 2.0, size / 2.0), size / 2.0, size / 2.0);
    return picture;
}

class SameFilesRun : public ::testing::Test {
protected:
    // The deck's folder: its script (with the lines before it), the linked
    // table, the picture and the icons.
    QString Deck(const QString& name, const QByteArray& before, const char* script)
    {
        const QString deck = folder.filePath(name);
        EXPECT_TRUE(QDir().mkpath(deck + QStringLiteral("/tmp")));
        QByteArray table = "NAME,RULE\n";
        for (int k = 1; k <= 10; ++k)
            table += "Card " + QByteArray::number(k) + ",\"" + kRules[k % 3] + "\"\n";
        table += "Back,\n";
        EXPECT_TRUE(WriteTestFile(deck + QStringLiteral("/cards.csv"), table));
        EXPECT_TRUE(Disc(200, QColor(250, 250, 250), true).save(deck + QStringLiteral("/art.png")));
        EXPECT_TRUE(Disc(48, QColor(70, 80, 160), false).save(deck + QStringLiteral("/moon.png")));
        EXPECT_TRUE(Disc(48, QColor(230, 160, 30), false).save(deck + QStringLiteral("/sun.png")));
        EXPECT_TRUE(WriteTestFile(deck + QStringLiteral("/deck.qlr"), before + script));
        return deck;
    }

    // Every file the run wrote (the cards of SAVE and the switch's in the
    // output folder, the sheets beside the script), by name.
    static std::map<QString, QByteArray> Written(const QString& deck)
    {
        std::map<QString, QByteArray> files;
        const QDir output(deck + QStringLiteral("/png"));
        QDirIterator it(output.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            files[output.relativeFilePath(file)] = ReadTestFile(file);
        }
        // The sheets but their time of making and the name made from it.
        if (QFile::exists(deck + QStringLiteral("/sheets.pdf"))) {
            QString pdf = QString::fromLatin1(ReadTestFile(deck + QStringLiteral("/sheets.pdf")));
            pdf.remove(QRegularExpression(QStringLiteral("/CreationDate \\(D:[0-9]+Z?\\)")));
            pdf.remove(QRegularExpression(QStringLiteral("/ID \\[<[0-9a-f]+><[0-9a-f]+>\\]")));
            files[QStringLiteral("sheets.pdf")] = pdf.toLatin1();
        }
        return files;
    }

    static QString Names(const std::map<QString, QByteArray>& files)
    {
        QStringList names;
        for (const auto& [name, bytes] : files)
            names << name;
        return names.join(QLatin1Char(' '));
    }

    // The deck built with SAVE and /CREATEPNG; what the run wrote.
    std::map<QString, QByteArray> Build(const QString& deck, bool oneProcessor, QString& errors)
    {
        TRunLimits limits;
        limits.OneProcessor = oneProcessor;
        const TRun run = RunQuillor(deck, {deck + QStringLiteral("/deck.qlr"), QStringLiteral("/CREATEPNG"),
                                           QStringLiteral("/OUTPUT=") + deck + QStringLiteral("/png/"),
                                           QStringLiteral("/HIDE")},
                                    limits);
        EXPECT_EQ(run.Status, 0) << run.Errors.toStdString();
        errors = run.Errors;
        return Written(deck);
    }

    QTemporaryDir folder;
};

TEST_F(SameFilesRun, OneThreadCardsSideBySideAndChildProcessesWriteTheSameBytes)
{
    const struct {
        const char* What;
        const char* Script;
        const char* LastCard; // of /CREATEPNG
        bool Sheets;          // the deck writes a PDF
    } decks[] = {
        {"plain", kPlainDeck, "deck_11.png", false},
        {"rich", kRichDeck, "deck_12.png", true},
    };
    for (const auto& d : decks) {
        SCOPED_TRACE(d.What);
        const QString name = QString::fromLatin1(d.What);
        QString errors;
        const auto one = Build(Deck(name + QStringLiteral("-one"), {}, d.Script), true, errors);
        // The cards of SAVE and of /CREATEPNG (12 and more), and the sheets.
        for (int k = 1; k <= 10; ++k) {
            ASSERT_TRUE(one.count(QStringLiteral("out/card%1.png").arg(k))) << k;
        }
        ASSERT_TRUE(one.count(QString::fromLatin1(d.LastCard))) << Names(one).toStdString();
        ASSERT_EQ(one.count(QStringLiteral("sheets.pdf")), size_t(d.Sheets));
        const auto many = Build(Deck(name + QStringLiteral("-many"), {}, d.Script), false, errors);
        // On several processors the cards are drawn side by side.
        if (QThread::idealThreadCount() > 1) {
            EXPECT_FALSE(errors.contains(QStringLiteral("Cards built one after another"))) << errors.toStdString();
        }
        const auto children = Build(Deck(name + QStringLiteral("-children"), "THREADS=3\n", d.Script), false, errors);
        EXPECT_TRUE(errors.contains(QStringLiteral("Building with 3 processes..."))) << errors.toStdString();
        for (const auto& [run, files] : {std::pair{"side by side", &many}, std::pair{"THREADS=3", &children}}) {
            SCOPED_TRACE(run);
            ASSERT_EQ(files->size(), one.size());
            for (const auto& [file, bytes] : one) {
                ASSERT_TRUE(files->count(file)) << file.toStdString();
                EXPECT_TRUE(files->at(file) == bytes) << file.toStdString();
            }
        }
    }
}

} // namespace
