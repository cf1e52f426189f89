#include "platform/plain_paint.h"
#include "tests/support/sequence_source.h"
#include "tests/support/window_fixture.h"
#include "ui/form1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QTest>

#include <unistd.h>

#include <cstdint>
#include <set>

// What the start at 1x maps of the program's own file: the larger bakes are
// never read there, and the kernel maps a file's pages in blocks around each
// page read, so they must lie where nothing the start reads is near them.
class StartPagesTest final : public QObject {
    Q_OBJECT

private slots:
    void largerBakesStayUnmapped();
};

namespace {

const std::uintptr_t pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));

// The pages of the program's own file that are mapped into the process now.
std::set<std::uintptr_t> mappedPagesOfTheProgram()
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    QFile maps(QStringLiteral("/proc/self/maps"));
    QFile pagemap(QStringLiteral("/proc/self/pagemap"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text) || !pagemap.open(QIODevice::ReadOnly))
        qFatal("cannot read the process's maps and pagemap");
    std::set<std::uintptr_t> mapped;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || QString::fromLocal8Bit(fields[5]) != program)
            continue;
        const QList<QByteArray> range = fields[0].split('-');
        const std::uintptr_t start = range[0].toULongLong(nullptr, 16);
        const std::uintptr_t end = range[1].toULongLong(nullptr, 16);
        for (std::uintptr_t page = start; page < end; page += pageSize) {
            quint64 entry = 0;
            pagemap.seek(qint64(page / pageSize * sizeof entry));
            if (pagemap.read(reinterpret_cast<char *>(&entry), sizeof entry) != sizeof entry)
                qFatal("cannot read the pagemap at %llx", static_cast<unsigned long long>(page));
            if (entry >> 63)
                mapped.insert(page);
        }
    }
    return mapped;
}

// How many pages of the resource's data are among the mapped ones. Finding
// the data reads its head, so this comes after the pages are taken.
int mappedPagesOf(const QString &resource, const std::set<std::uintptr_t> &mapped)
{
    const QResource data(resource);
    if (!data.isValid() || data.size() == 0)
        qFatal("no resource %s", qPrintable(resource));
    const auto start = reinterpret_cast<std::uintptr_t>(data.data());
    int count = 0;
    for (std::uintptr_t page = start / pageSize * pageSize; page < start + std::uintptr_t(data.size());
         page += pageSize)
        count += int(mapped.count(page));
    return count;
}

bool inputPanelShown(const QWidget &window)
{
    const QImage shown = surfaceOf(window);
    const QImage picture = QImage(QStringLiteral(":/assets/main.bmp")).convertToFormat(QImage::Format_RGB32);
    for (int x = 0; x < picture.width(); ++x)
        if (shown.pixel(x, 0) != picture.pixel(x, 0))
            return false;
    return true;
}

} // namespace

void StartPagesTest::largerBakesStayUnmapped()
{
    if (platform::plainPaint)
        QSKIP("the plain build lists the pictures' folder through a name filter, which reads every bake's head");
    if (!LARGE_DATA_SECTION)
        QSKIP("the compiler has no large read-only section to keep the larger bakes apart");
    // Every page of the file in the page cache, as for a program run before:
    // the kernel maps only pages it holds around a page read.
    QFile program(QCoreApplication::applicationFilePath());
    QVERIFY(program.open(QIODevice::ReadOnly));
    while (!program.read(1 << 20).isEmpty()) {
    }

    SequenceSource generator;
    ui::Form1 form(generator);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY_WITH_TIMEOUT(inputPanelShown(form), 20000);
    const std::set<std::uintptr_t> mapped = mappedPagesOfTheProgram();

    QVERIFY2(mappedPagesOf(QStringLiteral(":/assets/main.bmp"), mapped) > 0,
             "the input panel's picture, read at the start, is on no mapped page: the pages are not read right");
    const QStringList larger = QDir(QStringLiteral(":/assets")).entryList({QStringLiteral("*@*.png")});
    QVERIFY(!larger.isEmpty());
    QStringList seen;
    for (const QString &name : larger)
        if (const int pages = mappedPagesOf(QStringLiteral(":/assets/") + name, mapped); pages > 0)
            seen << QStringLiteral("%1 (%2 pages)").arg(name).arg(pages);
    QVERIFY2(seen.isEmpty(), qPrintable(QStringLiteral("larger bakes mapped at the start at 1x: ") + seen.join(u", ")));
}

QTEST_MAIN(StartPagesTest)
#include "start_pages_test.moc"
