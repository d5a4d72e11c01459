// A free text of a line comes out of the script the same way in every
// handler that reads one (what TEXT draws, what LOG writes to its file or
// to the log, the description an INPUT line asks with, the names SAVE and
// LOG write and IMAGE reads): the quotes around it go with the line's split
// and a doubled quote inside stays as one, also at either end; character
// codes are decoded; a brace group that is no expression keeps its braces.
// Names then lose their double quotes.
#include "engine/BuildSupport.h"

#include "deck/TInputDialogView.h"
#include "engine/TCardContext.h"
#include "engine/TDirectiveCall.h"
#include "support/FreeTexts.h"
#include "support/TestSupport.h"
#include "text/TextLineReader.h"
#include "toolkit/CommandIds.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <memory>
#include <vector>

namespace {

// An input dialog that keeps what it was asked and confirms the defaults.
class TAskedDialog : public TInputDialogView {
public:
    std::vector<TInputRow> Asked;

    bool CanShow() const override { return true; }
    bool Execute(const std::vector<TInputRow>& rows, const QString&, TDeck*, std::vector<TInputAnswer>& answers,
                 bool&) override
    {
        Asked = rows;
        for (const TInputRow& row : rows)
            answers.push_back({row.Label, row.Value, row.LineIndex});
        return true;
    }
};

class FreeText : public BuildRun {
protected:
    FreeText()
    {
        auto asking = std::make_unique<TAskedDialog>();
        dialog = asking.get();
        host.InstallWindow<TInputDialogView>(std::move(asking));
    }

    TAskedDialog* dialog = nullptr;

    // TEXT's reading of its working line, as the build reads it for card 1.
    QString TextOfTheTextLine()
    {
        for (int index = 0; index < deck.Script().Lines.Count(); ++index) {
            const QString line = deck.Script().Lines[index];
            if (!line.startsWith(QLatin1String("TEXT=")))
                continue;
            TCardSurface surface;
            surface.Begin(deck.Script().CardWidthPx, deck.Script().CardHeightPx);
            TCardContext context(engine.CardServices(), deck.Script(), deck.Run, surface, 1);
            TDirectiveCall call;
            call.Id = Cmd::TEXT;
            call.Params = line.mid(5);
            call.LineIndex = index;
            return ReadTextLine(context, call, false).Text;
        }
        ADD_FAILURE() << "no TEXT line";
        return QString();
    }
};

TEST_F(FreeText, EveryHandlerReadsItsTextTheSameWay)
{
    for (const TFreeText& t : kFreeTexts) {
        SCOPED_TRACE(t.Written);
        const QString written = QString::fromUtf8(t.Written);
        const QString text = QString::fromUtf8(t.Text);
        const QString name = QString::fromUtf8(t.Name);
        // The picture IMAGE reads under the name: red.
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(folder.filePath(name + QStringLiteral(".png"))));
        QFile::remove(folder.filePath(QStringLiteral("log.txt")));
        QFile::remove(folder.filePath(name + QStringLiteral(".txt")));
        const QString quoted = QLatin1Char('"') + written;
        const QStringList lines = Build(QStringLiteral("CARDS=1\nCARDSIZE=1,1\nDPI=30\nBORDER=NONE\n")
                                        + QStringLiteral("INPUTTEXT=ask,") + quoted + QStringLiteral("\",x\n")
                                        + QStringLiteral("LOG=1,") + quoted + QStringLiteral(".txt\",named\n")
                                        + QStringLiteral("LOG=1,\"log.txt\",") + quoted + QStringLiteral("\"\n")
                                        + QStringLiteral("LOG=1,\"\",") + quoted + QStringLiteral("\"\n")
                                        + QStringLiteral("IMAGE=1,") + quoted + QStringLiteral(".png\",0,0,1,1\n")
                                        + QStringLiteral("SAVE=1,\"saved ") + written + QStringLiteral(".png\"\n")
                                        + QStringLiteral("TEXT=1,") + quoted + QStringLiteral("\",0,0,1,1\n"));
        EXPECT_EQ(QString::fromUtf8(ReadTestFile(folder.filePath(QStringLiteral("log.txt")))),
                  text + QLatin1Char('\n'));
        EXPECT_TRUE(lines.contains(text)) << lines.join(QLatin1Char('\n')).toStdString();
        // SAVE wrote the card as IMAGE had drawn it.
        const QImage saved(folder.filePath(QStringLiteral("saved ") + name + QStringLiteral(".png")));
        ASSERT_FALSE(saved.isNull()) << QDir(folder.path()).entryList(QDir::Files).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(saved.pixel(5, 5) & 0xFFFFFFu, 0xFF0000u);
        EXPECT_EQ(TextOfTheTextLine(), text);
        ASSERT_EQ(dialog->Asked.size(), 1u);
        EXPECT_EQ(dialog->Asked.front().Prompt, text);
        EXPECT_EQ(QString::fromUtf8(ReadTestFile(folder.filePath(name + QStringLiteral(".txt")))),
                  QStringLiteral("named\n"));
    }
}

} // namespace
