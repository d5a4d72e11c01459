// Small hostile files and scripts, each handled in a child process of its
// own so that its figures are its own: the child's peak resident memory
// (peak_MB) and its wall time (seconds). Each is refused, except the COPYCARD
// deck, which is built. "baseline" is the child doing nothing, for scale.
//
//   ./bench/quillor_bench --benchmark_filter=Hostile
#include "BenchDeck.h"
#include "HostileFiles.h"
#include "support/HostileBytes.h"

#include "images/PictureDecoding.h"
#include "labels/XlsxWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtEndian>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <zlib.h>

namespace {

QByteArray Chunk(const char* type, const QByteArray& data, quint32 length)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(length, chunk.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
                          crc.data());
    return chunk + body + crc;
}

QByteArray Ihdr(quint32 width, quint32 height)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(width, ihdr.data());
    qToBigEndian<quint32>(height, ihdr.data() + 4);
    ihdr[8] = 8;
    ihdr[9] = 2;
    return ihdr;
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// An archive entry written in blocks of the same bytes.
void WriteRepeatedEntry(QuaZip& zip, const QString& name, const QByteArray& head, const QByteArray& block,
                        qint64 blocks, const QByteArray& tail)
{
    QuaZipFile entry(&zip);
    entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, Z_DEFLATED, 1);
    entry.write(head);
    for (qint64 i = 0; i < blocks; ++i)
        entry.write(block);
    entry.write(tail);
    entry.close();
}

// The files of every case, made once in the folder.
void MakeHostileFiles(const QString& dir)
{
    const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // A hundred bytes whose text chunk claims two gigabytes.
    Write(dir + "/text.png", signature + Chunk("IHDR", Ihdr(1, 1), 13) + QByteArray("\x7f\xff\xff\xf0tEXtComment", 15)
                                 + QByteArray(64, 'x'));
    // 16000 x 16000 pixels claimed by some five hundred bytes.
    const QByteArray zeros = qCompress(QByteArray(1000, '\0')).mid(4);
    Write(dir + "/big.png", signature + Chunk("IHDR", Ihdr(16000, 16000), 13)
                                + Chunk("IDAT", zeros, quint32(zeros.size())) + Chunk("IEND", {}, 0)
                                + QByteArray(400, '\0'));
    // A TIFF header of 130 bytes claiming 16000 x 16000 pixels.
    Write(dir + "/big.tif", TiffClaiming(16000, 16000));

    // A workbook of two cells, one of them at XFD1048576.
    WriteXlsx(dir + "/far.xlsx", {TXlsxSheet{QStringLiteral("Sheet1"), {{TXlsxCell{QStringLiteral("name")}}}}});
    {
        QuaZip in(dir + "/far.xlsx");
        in.open(QuaZip::mdUnzip);
        QList<QPair<QString, QByteArray>> parts;
        for (bool more = in.goToFirstFile(); more; more = in.goToNextFile()) {
            QuaZipFile part(&in);
            part.open(QIODevice::ReadOnly);
            parts.append({in.getCurrentFileName(), part.readAll()});
        }
        in.close();
        QuaZip out(dir + "/far.xlsx");
        out.open(QuaZip::mdCreate);
        for (auto& [name, bytes] : parts) {
            if (name == QLatin1String("xl/worksheets/sheet1.xml"))
                bytes.replace("</sheetData>", "<row r=\"1048576\"><c r=\"XFD1048576\" t=\"inlineStr\"><is><t>x</t>"
                                              "</is></c></row></sheetData>");
            WriteRepeatedEntry(out, name, bytes, {}, 0, {});
        }
        // The same parts again, with a gigabyte of zeros in one cell.
        out.close();
        QuaZip zeros(dir + "/zeros.xlsx");
        zeros.open(QuaZip::mdCreate);
        for (const auto& [name, bytes] : parts) {
            if (name != QLatin1String("xl/worksheets/sheet1.xml")) {
                WriteRepeatedEntry(zeros, name, bytes, {}, 0, {});
                continue;
            }
            const qsizetype at = bytes.indexOf("</sheetData>");
            WriteRepeatedEntry(zeros, name, bytes.left(at) + "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>",
                               QByteArray(1 << 20, '0'), 1024, "</t></is></c></row>" + bytes.mid(at));
        }
        zeros.close();
    }
    // A million fields in the header of a CSV file.
    QByteArray header;
    for (int f = 0; f < 1000000; ++f)
        header += (f ? ",f" : "f") + QByteArray::number(f);
    Write(dir + "/wide.csv", header + "\n1\n");
    // A packed store whose one entry unpacks to three gigabytes of zeros.
    {
        QuaZip store(dir + "/big.qls");
        store.open(QuaZip::mdCreate);
        WriteRepeatedEntry(store, QStringLiteral("store.qls"), {}, QByteArray(1 << 20, '\0'), 3072, {});
        store.close();
    }
    // A database and its connection file.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hostile"));
        db.setDatabaseName(dir + "/cards.db");
        db.open();
        QSqlQuery(QStringLiteral("CREATE TABLE Cards (name TEXT)"), db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("hostile"));
    Write(dir + "/cards.conn", "driver=QSQLITE\ndatabase=" + QFile::encodeName(dir) + "/cards.db\n");
}

// Validates (and with build, builds) the script in the folder.
void RunScript(const QString& dir, const QString& script, bool build = false)
{
    TQuietEngine quiet;
    TDeck deck;
    deck.SetGuiAttached(false);
    deck.Folder = dir + QLatin1Char('/');
    deck.FileName = dir + QStringLiteral("/deck.qlr");
    if (quiet.engine.Validate(deck, script) && build) {
        TBuildRequest request;
        request.FromMainWindow = false;
        request.First = 1;
        request.Last = deck.CardCount;
        quiet.engine.Build(deck, request);
    }
}

struct THostileCase {
    const char* Name;
    std::function<void(const QString& dir)> Run;
};

const THostileCase kCases[] = {
    {"baseline", [](const QString&) {}},
    {"png_text_chunk_2GB", [](const QString& dir) { DecodePictureFile(dir + "/text.png"); }},
    {"png_16000x16000", [](const QString& dir) { DecodePictureFile(dir + "/big.png"); }},
    {"tiff_16000x16000", [](const QString& dir) { DecodePictureFile(dir + "/big.tif"); }},
    {"xlsx_cell_at_XFD1048576", [](const QString& dir) { RunScript(dir, QStringLiteral("LINK = far.xlsx")); }},
    {"xlsx_1GB_of_zeros", [](const QString& dir) { RunScript(dir, QStringLiteral("LINK = zeros.xlsx")); }},
    {"csv_1000000_fields", [](const QString& dir) { RunScript(dir, QStringLiteral("LINK = wide.csv")); }},
    {"storeload_3GB_entry", [](const QString& dir) { RunScript(dir, QStringLiteral("STORELOAD=big.qls")); }},
    {"sql_1GB_blob",
     [](const QString& dir) {
         RunScript(dir, QStringLiteral("LINK = \"cards.conn!SELECT randomblob(1000000000) AS name\""));
     }},
    {"duplex_1_to_1000000000", [](const QString& dir) { RunScript(dir, QStringLiteral("DUPLEX=1-1000000000,1-2")); }},
    {"cards_1000000000", [](const QString& dir) { RunScript(dir, QStringLiteral("CARDS=1000000000")); }},
    {"copycard_539_copies",
     [](const QString& dir) {
         RunScript(dir,
                   QStringLiteral("CARDS=540\nCARDSIZE=6.3,8.8\nDPI=300\n"
                                  "RECTANGLE=1,0.5,0.5,5,7,#336699\nELLIPSE=1,1,1,4,6,#FFCC00\nCOPYCARD=2-540,1"),
                   true);
     }},
};

// The folder of the files, made on first use; kept until the program ends.
QString HostileFolder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        MakeHostileFiles(dir.path());
        return true;
    }();
    (void)made;
    return dir.path();
}

void BM_HostileInput(benchmark::State& state)
{
    const THostileCase& c = kCases[state.range(0)];
    state.SetLabel(c.Name);
    const QString dir = HostileFolder();
    double peakMb = 0;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const pid_t child = fork();
        if (child == 0) {
            const QByteArray name = QByteArray("--hostile-case=") + c.Name;
            const QByteArray folder = "--hostile-dir=" + QFile::encodeName(dir);
            execl("/proc/self/exe", "quillor_bench", name.constData(), folder.constData(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        seconds = double(clock.nsecsElapsed()) / 1e9;
        peakMb = double(usage.ru_maxrss) / 1024.0;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the child failed");
    }
    state.counters["peak_MB"] = peakMb;
    state.counters["seconds"] = seconds;
}
BENCHMARK(BM_HostileInput)->DenseRange(0, int(std::size(kCases)) - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

bool RunHostileCaseIfAsked(int argc, char** argv)
{
    QString name;
    QString dir;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--hostile-case=", 15) == 0)
            name = QString::fromLocal8Bit(argv[i] + 15);
        else if (std::strncmp(argv[i], "--hostile-dir=", 14) == 0)
            dir = QFile::decodeName(argv[i] + 14);
    }
    if (name.isEmpty())
        return false;
    for (const THostileCase& c : kCases) {
        if (name == QLatin1String(c.Name))
            c.Run(dir);
    }
    return true;
}
