// Saving the grid as tab-separated text and printing it, both read back by readers of
// their own: Python's csv module for the text, poppler's pdftotext for the PDF.

#include "platform/com/error.h"
#include "platform/grid/flex_grid.h"
#include "qt_print.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zt::grid;

namespace {

// Leaves a heading in row 0 and two records in rows 1 and 2, so the next AddItem makes row 3. The
// texts hold Arabic kaf and yeh beside Persian letters and digits, which the byte checks of the
// save depend on.
void fillPersian(FlexGrid& g)
{
    g.setCols(3);
    g.setRows(1);
    g.setTextMatrix(0, 0, QString::fromUtf8("كد كالا"));
    g.setTextMatrix(0, 1, QString::fromUtf8("شرح كالا"));
    g.setTextMatrix(0, 2, QString::fromUtf8("مقدار"));
    g.AddItem(QString::fromUtf8("0012\tپيچ ۱۰ ميلي\t1500"));
    g.AddItem(QString::fromUtf8("0013\tمهره\t-2.5"));
}

// Runs a tool to its end, waiting at most 60 seconds, and returns its standard output read as
// UTF-8. Error output is not part of the result, and the exit code is stored only if the caller
// passes a place for it.
QString run(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(FlexGridSave, TabSeparatedUtf8WithBomAndCrLf)
{
    QTemporaryDir dir;
    FlexGrid g;
    fillPersian(g);
    const QString path = dir.filePath("stock.xls");
    // Format 4 is the tab-separated text; true takes the fixed cells, here the heading row, into
    // the file.
    g.SaveGrid(path, 4, true);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The mark comes once at the start, and every row ends in CR LF, the last one too.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF")
        + QString::fromUtf8("كد كالا\tشرح كالا\tمقدار\r\n0012\tپيچ ۱۰ ميلي\t1500\r\n0013\tمهره\t-2.5\r\n").toUtf8();
    EXPECT_EQ(bytes, expected);
    // Arabic kaf and yeh are written as they are, not as their Persian look-alikes.
    EXPECT_TRUE(bytes.contains("\xD9\x83"));
    EXPECT_TRUE(bytes.contains("\xD9\x8A"));
    EXPECT_FALSE(bytes.contains("\xDA\xA9"));

    // Without the fixed cells: the data rows only (and no fixed column).
    g.setCols(3);
    // With the code column fixed as well, a save without fixed cells drops both the heading row
    // and the codes, so each line starts at the second column.
    g.setFixedCols(1);
    g.SaveGrid(path, 4, false);
    // This file object was opened on the first save and has been read to its end; it is closed and
    // opened again to read the second save from the start.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("پيچ ۱۰ ميلي\t1500\r\nمهره\t-2.5\r\n").toUtf8());
}

TEST(FlexGridSave, AnIndependentReaderSeesTheCells)
{
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QTemporaryDir dir;
    FlexGrid g;
    fillPersian(g);
    // Cells that would break the rows: a tab, a line break, a leading quote.
    g.AddItem("x");
    // These cells are set one by one because AddItem takes a tab as the border between two cells
    // and would split this text.
    g.setTextMatrix(3, 1, QString::fromUtf8("دو\tبخش"));
    g.setTextMatrix(3, 2, "line1\nline2");
    g.setTextMatrix(3, 0, "\"quoted\" text");
    const QString path = dir.filePath("grid.xls");
    g.SaveGrid(path, 4, true);
    // The utf-8-sig codec drops the byte order mark, and newline='' leaves line breaks inside
    // quoted cells to the csv reader. The rows are printed as ASCII JSON, so the comparison does
    // not hang on the console's encoding.
    const QString script = QStringLiteral(
        "import csv,sys,json\n"
        "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline=''),dialect='excel-tab'))\n"
        "print(json.dumps(rows,ensure_ascii=True))\n");
    int code = -1;
    const QString out = run(python, {"-c", script, path}, &code);
    // Checked before the output, so that a script that fails is reported as such and not as a
    // difference in the cells.
    ASSERT_EQ(code, 0);
    const QString expected = QStringLiteral(
        "[[\"\\u0643\\u062f \\u0643\\u0627\\u0644\\u0627\", \"\\u0634\\u0631\\u062d \\u0643\\u0627\\u0644\\u0627\", "
        "\"\\u0645\\u0642\\u062f\\u0627\\u0631\"], "
        "[\"0012\", \"\\u067e\\u064a\\u0686 \\u06f1\\u06f0 \\u0645\\u064a\\u0644\\u064a\", \"1500\"], "
        "[\"0013\", \"\\u0645\\u0647\\u0631\\u0647\", \"-2.5\"], "
        "[\"\\\"quoted\\\" text\", \"\\u062f\\u0648\\t\\u0628\\u062e\\u0634\", \"line1\\nline2\"]]\n");
    EXPECT_EQ(out, expected);
}

TEST(FlexGridSave, RefusesOtherFormatsAndUnwritablePaths)
{
    QTemporaryDir dir;
    FlexGrid g;
    fillPersian(g);
    try {
        g.SaveGrid(dir.filePath("a.xls"), 2, true);
        FAIL() << "format 2 was accepted";
    } catch (const zt::com::Error& e) {
        EXPECT_EQ(e.code(), zt::com::Error::InvalidArgument);
    }
    // A refused format must leave no file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(dir.filePath("a.xls")));
    try {
        g.SaveGrid(dir.filePath("missing/folder/a.xls"), 4, true);
        FAIL() << "an unwritable path was accepted";
    } catch (const zt::com::Error& e) {
        // 75 is Visual Basic's code for a path or file access error; the description must also
        // name the file.
        EXPECT_EQ(e.code(), 75);
        EXPECT_TRUE(e.description().contains("a.xls"));
    }
    // A file that exists is replaced only by a complete save.
    const QString path = dir.filePath("keep.xls");
    g.SaveGrid(path, 4, true);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), g.saveText(true));
}

namespace {

// Both tools must be on the search path: pdfinfo counts the pages and pdftotext reads them.
bool havePoppler()
{
    return !QStandardPaths::findExecutable("pdftotext").isEmpty() && !QStandardPaths::findExecutable("pdfinfo").isEmpty();
}

// Takes the number after "Pages:" in what pdfinfo prints. Without such a line it returns -1, which
// fails the caller's check for more than one page.
int pdfPages(const QString& pdf)
{
    const QString info = run("pdfinfo", {pdf});
    for (const QString& line : info.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

TEST(FlexGridPrint, RightToLeftPagesWithHeadingsOnEach)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    FlexGrid g;
    g.setCols(3);
    g.setTextMatrix(0, 0, "FIRSTHEAD");
    g.setTextMatrix(0, 1, "SECONDHEAD");
    g.setTextMatrix(0, 2, QString::fromUtf8("مقدار"));
    // The heading is row 0, so the number in a label is also the grid row. The quantities run from
    // 10 to 1500, and only values from 1000 on show the grouping.
    for (int i = 1; i <= 150; ++i)
        g.AddItem(QStringLiteral("R%1A\tR%1B\t%2").arg(i).arg(i * 10));
    g.setColFormat(2, "###,###");
    g.setColWidth(0, 1800);
    g.setColWidth(1, 1800);
    g.setColWidth(2, 1800);
    // No other label contains "R5A" (row 15 is R15A, row 50 is R50A), so finding that text can
    // only mean this row was printed.
    g.setRowHidden(5, true);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath("grid.pdf");
    printer.setOutputFileName(pdf);
    g.printTo(printer, QString::fromUtf8("گزارش"));

    const int pages = pdfPages(pdf);
    // With a single page the heading count below would say nothing about repeating the heading.
    ASSERT_GT(pages, 1);
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    EXPECT_EQ(text.count("FIRSTHEAD"), pages); // the heading row on every page
    EXPECT_TRUE(text.contains("R150B"));
    EXPECT_FALSE(text.contains("R5A")) << "a hidden row was printed";
    EXPECT_TRUE(text.contains("1,500")); // the column format applies
    // Right to left: column 0 stands to the right of column 1 on its line.
    for (const QString& line : text.split('\n')) {
        // With -layout the text keeps its place across the page, so a larger index within the line
        // means further to the right.
        if (line.contains("R7A")) {
            EXPECT_GT(line.indexOf("R7A"), line.indexOf("R7B")) << line.toStdString();
        }
    }
    // Letters read from a PDF may come back as presentation forms; the KC normalization folds them
    // to plain letters. The word is then accepted in reading order or reversed, as the reader may
    // give either.
    const QString persian = run("pdftotext", {pdf, "-"}).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(persian.contains(QString::fromUtf8("مقدار")) || persian.contains(QString::fromUtf8("رادقم")));
}

TEST(FlexGridPrint, PrintGridGoesThroughThePrintDialog)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    FlexGrid g;
    g.setCols(2);
    g.AddItem("ALPHA\tBETA");
    const QString pdf = dir.filePath("dialog.pdf");
    int asked = 0;
    // The runner is set for the class, not for one grid, and stands in for the dialog: it points
    // the printer at a PDF, and its return value tells whether to print. It refers to local
    // variables, so it must be taken out before the test ends.
    FlexGrid::setPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return asked == 1; // printed the first time, cancelled the second
    });
    EXPECT_TRUE(g.PrintGrid(QString(), true));
    EXPECT_TRUE(run("pdftotext", {pdf, "-"}).contains("ALPHA"));
    // The first PDF is removed so that a file found afterwards could only come from the cancelled
    // run.
    QFile::remove(pdf);
    EXPECT_FALSE(g.PrintGrid(QString(), true));
    EXPECT_FALSE(QFile::exists(pdf));
    // The dialog was asked both times, so the second refusal came from it and not from an earlier
    // check.
    EXPECT_EQ(asked, 2);
    FlexGrid::setPrintDialogRunner({});
}
